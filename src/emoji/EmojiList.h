// The Unicode emoji list (emoji-test.txt): every fully-qualified emoji with its group,
// subgroup and name, and the other forms a text may write it in.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// U+FE0F, the selector that asks for an emoji's colour presentation.
constexpr char16_t EmojiSelector = 0xFE0F;

struct Emoji {
    // The fully-qualified form: what the list names the emoji by.
    QString text;
    // The same emoji without some or all of its U+FE0F, as texts often hold it: the form
    // without any first, then the list's minimally-qualified ones. Never text itself, and
    // no form is another emoji's.
    QStringList otherForms;
    QString name;
    QString group;
    QString subgroup;
    // A skin-tone variant: one of U+1F3FB..U+1F3FF inside.
    bool skinTone = false;
};

namespace EmojiList {

// The list's emoji in its order, from the bytes of the file at path (path only names it in
// an error). A line that does not parse is refused with its number, as "Cannot read emoji
// list "<full path>". Line 12: <reason>", and a list without emoji as "... It lists no
// emoji"; both rise as FileError. Components (the skin tones alone, hair styles) are no
// emoji of their own; minimally-qualified and unqualified lines give otherForms.
std::vector<Emoji> parse(QByteArrayView bytes, const QString &path);

// parse of the file at path; a file that cannot be read gives "Cannot open file ..." as
// the other readers do.
std::vector<Emoji> read(const QString &path);

// text without any U+FE0F: what is drawn, and the plainest form a paste may bring.
QString withoutSelectors(const QString &text);

} // namespace EmojiList
