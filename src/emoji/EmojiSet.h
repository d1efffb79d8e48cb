// The built-in set "Эмодзи": the Unicode emoji, drawn from the colour emoji font.
#pragma once

#include "emoji/EmojiList.h"
#include "model/SmileySet.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Where the set comes from: the files Debian's packages install.
struct EmojiSources {
    QString list = QStringLiteral("/usr/share/unicode/emoji/emoji-test.txt");
    QString font = QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
};

// The Debian packages that install them.
inline const QString EmojiListPackage = QStringLiteral("unicode-data");
inline const QString EmojiFontPackage = QStringLiteral("fonts-noto-color-emoji");

// The packages whose file is missing or unreadable, list's first: none when the set can
// be had.
QStringList missingEmojiPackages(const EmojiSources &sources = {});

// The set of list's emoji, id EmojiSetId, named "Эмодзи". Each item's id and first code is
// its fully-qualified emoji, its other codes the forms without some or all U+FE0F (a paste
// reads them all, the export writes the first); its title is the emoji's name, its group
// the list's group; skin-tone variants are hidden. The fill is the item "⬜" (U+2B1C), or
// that text when the list lacks it; the quick items are sixteen common faces.
SmileySet emojiSet(const std::vector<Emoji> &list, std::shared_ptr<const ItemPictures> pictures);

// emojiSet of the list read from sources, its pictures an EmojiPictures of the font under
// cacheRoot. A list that cannot be read rises as FileError.
SmileySet loadEmojiSet(const EmojiSources &sources = {}, const QString &cacheRoot = QString());
