// Arbitrary bytes as the emoji list: refused with the list's own error, or read into
// emoji whose forms are each one emoji's and all alike but for U+FE0F.
#include "emoji/EmojiList.h"
#include "storage/FileError.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool hasSkinTone(const QString &text)
{
    for (const char32_t c : text.toUcs4())
        if (c >= 0x1F3FB && c <= 0x1F3FF)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<Emoji> list;
    try {
        list = EmojiList::parse(QByteArrayView(data, qsizetype(size)), QStringLiteral("/list"));
    } catch (const FileError &e) {
        check(e.text().startsWith(QStringLiteral("Cannot read emoji list \"/list\". ")));
        return 0;
    }
    check(!list.empty());
    QSet<QString> forms;
    for (const Emoji &emoji : list) {
        check(!emoji.text.isEmpty() && !emoji.name.isEmpty() && !emoji.group.isEmpty());
        check(emoji.skinTone == hasSkinTone(emoji.text));
        const QString plain = EmojiList::withoutSelectors(emoji.text);
        check(emoji.otherForms.isEmpty() || emoji.otherForms.front() == plain);
        for (const QString &form : QStringList{emoji.text} + emoji.otherForms) {
            check(EmojiList::withoutSelectors(form) == plain);
            check(!forms.contains(form));
            forms.insert(form);
        }
    }
    return 0;
}
