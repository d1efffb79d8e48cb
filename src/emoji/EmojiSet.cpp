// The emoji set made from the list, with its fill and quick items.
#include "emoji/EmojiSet.h"

#include "emoji/EmojiPictures.h"

#include <QFileInfo>

namespace {

// Common faces, most used first, in the palette's sixteen slots.
const char32_t QuickFaces[QuickItems] = {
    0x1F600, // grinning face
    0x1F602, // face with tears of joy
    0x1F642, // slightly smiling face
    0x1F609, // winking face
    0x1F60A, // smiling face with smiling eyes
    0x1F60D, // smiling face with heart-eyes
    0x1F618, // face blowing a kiss
    0x1F61B, // face with tongue
    0x1F60E, // smiling face with sunglasses
    0x1F914, // thinking face
    0x1F610, // neutral face
    0x1F644, // face with rolling eyes
    0x1F62E, // face with open mouth
    0x1F622, // crying face
    0x1F62D, // loudly crying face
    0x1F620, // angry face
};

constexpr char32_t WhiteLargeSquare = 0x2B1C;

QString textOf(char32_t c) { return QString::fromUcs4(&c, 1); }

bool readable(const QString &path)
{
    const QFileInfo file(path);
    return file.isFile() && file.isReadable();
}

} // namespace

QStringList missingEmojiPackages(const EmojiSources &sources)
{
    QStringList missing;
    if (!readable(sources.list))
        missing << EmojiListPackage;
    if (!readable(sources.font))
        missing << EmojiFontPackage;
    return missing;
}

SmileySet emojiSet(const std::vector<Emoji> &list, std::shared_ptr<const ItemPictures> pictures)
{
    SmileySet set;
    set.id = EmojiSetId;
    set.name = QStringLiteral("Эмодзи");
    set.pictures = std::move(pictures);
    for (const Emoji &emoji : list)
        set.addItem(SetItem{emoji.text, QStringList{emoji.text} + emoji.otherForms, emoji.name, emoji.group, emoji.skinTone});
    const QString fill = textOf(WhiteLargeSquare);
    set.fill = set.indexOf(fill) >= 0 ? SetFill{SetFill::Item, fill} : SetFill{SetFill::Text, fill};
    for (int slot = 0; slot < QuickItems; ++slot) {
        const QString face = textOf(QuickFaces[slot]);
        if (set.indexOf(face) >= 0)
            set.quick[size_t(slot)] = face;
    }
    return set;
}

SmileySet loadEmojiSet(const EmojiSources &sources, const QString &cacheRoot)
{
    SmileySet set = emojiSet(EmojiList::read(sources.list), nullptr);
    QStringList texts;
    std::vector<bool> hidden;
    for (const SetItem &item : set.items()) {
        texts << item.id;
        hidden.push_back(item.hidden);
    }
    set.pictures = std::make_shared<EmojiPictures>(texts, hidden, sources.font,
                                                   cacheRoot.isEmpty() ? EmojiPictures::defaultCacheRoot() : cacheRoot);
    return set;
}
