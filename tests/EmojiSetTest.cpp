// The set "Эмодзи" made from the emoji list: its items' ids, codes, titles, groups and
// hidden skin tones, its fill and quick faces, and which package is missing when it
// cannot be had.
#include "emoji/EmojiPicture.h"
#include "emoji/EmojiSet.h"
#include "model/SmileyIndex.h"
#include "support/CodePoints.h"
#include "support/FailureText.h"
#include "support/Files.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

namespace {

// The same real list the list tests read, so the counts below match those of the list.
const QString ListFile = QStringLiteral(PELMORA_TESTDATA "/emoji/emoji-test.txt");

// Builds the set from the real list, passing nullptr as the second argument; these tests look at
// the items only.
SmileySet setOfTheList() { return emojiSet(EmojiList::read(ListFile), nullptr); }

} // namespace

TEST(EmojiSet, NamesItsItemsByTheFullyQualifiedEmoji)
{
    const SmileySet set = setOfTheList();
    EXPECT_EQ(set.id, EmojiSetId);
    EXPECT_EQ(set.name, QStringLiteral("Эмодзи"));
    // One item per fully-qualified emoji: the same 3655 the list holds.
    EXPECT_EQ(set.size(), 3655);
    struct Case {
        QString id;
        QStringList codes;
        QString title;
        QString group;
        bool hidden;
    };
    // An item's codes start with its id, the fully-qualified text, followed by the list's other
    // forms in list order.
    const Case cases[] = {
        {cp({0x1F600}), {cp({0x1F600})}, "grinning face", "Smileys & Emotion", false},
        {cp({0x2764, 0xFE0F}), {cp({0x2764, 0xFE0F}), cp({0x2764})}, "red heart", "Smileys & Emotion", false},
        {cp({0x1F441, 0xFE0F, 0x200D, 0x1F5E8, 0xFE0F}),
         {cp({0x1F441, 0xFE0F, 0x200D, 0x1F5E8, 0xFE0F}), cp({0x1F441, 0x200D, 0x1F5E8}),
          cp({0x1F441, 0x200D, 0x1F5E8, 0xFE0F}), cp({0x1F441, 0xFE0F, 0x200D, 0x1F5E8})},
         "eye in speech bubble", "Smileys & Emotion", false},
        {cp({0x1F44D, 0x1F3FF}), {cp({0x1F44D, 0x1F3FF})}, "thumbs up: dark skin tone", "People & Body", true},
        {cp({0x1F1FA, 0x1F1E6}), {cp({0x1F1FA, 0x1F1E6})}, "flag: Ukraine", "Flags", false},
    };
    for (const Case &c : cases) {
        const int index = set.indexOf(c.id);
        ASSERT_GE(index, 0) << c.title.toStdString();
        const SetItem &item = set.item(index);
        EXPECT_EQ(item.codes, c.codes) << c.title.toStdString();
        EXPECT_EQ(item.title, c.title);
        EXPECT_EQ(item.group, c.group);
        EXPECT_EQ(item.hidden, c.hidden) << c.title.toStdString();
    }
    int shown = 0;
    for (const SetItem &item : set.items())
        shown += !item.hidden;
    // 3655 items minus the 1785 skin-tone emoji of People & Body leaves 1870 shown, consistent
    // with every toned emoji being hidden.
    EXPECT_EQ(shown, 1870);
}

TEST(EmojiSet, FillsWithTheWhiteSquareAndOffersSixteenFaces)
{
    const SmileySet set = setOfTheList();
    // When the list has the white square, the fill refers to it as an item, and the assertion
    // below shows that item is really in the set.
    EXPECT_EQ(set.fill, (SetFill{SetFill::Item, cp({0x2B1C})}));
    ASSERT_GE(set.indexOf(set.fill.value), 0);
    QSet<QString> quick;
    // Every quick id must be a shown item of Smileys & Emotion. The QSet counts distinct ids, so a
    // repeated id would fall short of QuickItems.
    for (const QString &id : set.quick) {
        const int index = set.indexOf(id);
        ASSERT_GE(index, 0) << id.toStdString();
        EXPECT_TRUE(set.item(index).group == QStringLiteral("Smileys & Emotion")) << id.toStdString();
        EXPECT_FALSE(set.item(index).hidden);
        quick.insert(id);
    }
    EXPECT_EQ(quick.size(), QuickItems);

    // A list without the square, or without the faces, still gives a set.
    const std::vector<Emoji> flags = EmojiList::parse(
        "# group: Flags\n1F3C1 ; fully-qualified # \xF0\x9F\x8F\x81 E0.6 chequered flag\n", QStringLiteral("list"));
    const SmileySet small = emojiSet(flags, nullptr);
    EXPECT_EQ(small.fill, (SetFill{SetFill::Text, cp({0x2B1C})}));
    for (const QString &id : small.quick)
        EXPECT_TRUE(id.isEmpty());
}

// Only whether each path is an existing file matters, not its contents. A folder in the list's
// place counts as missing, and the packages are named list first, then font.
TEST(EmojiSet, NamesThePackageOfEachMissingFile)
{
    const QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("emoji-test.txt"));
    const QString font = dir.filePath(QStringLiteral("NotoColorEmoji.ttf"));
    const QString missing = dir.filePath(QStringLiteral("missing"));
    writeFile(list, "list");
    writeFile(font, "font");
    struct Case {
        QString list;
        QString font;
        QStringList packages;
    };
    const Case cases[] = {
        {list, font, {}},
        {missing, font, {QStringLiteral("unicode-data")}},
        {list, missing, {QStringLiteral("fonts-noto-color-emoji")}},
        {missing, missing, {QStringLiteral("unicode-data"), QStringLiteral("fonts-noto-color-emoji")}},
        {dir.path(), font, {QStringLiteral("unicode-data")}}, // a folder is no list
    };
    for (const Case &c : cases)
        EXPECT_EQ(missingEmojiPackages(EmojiSources{c.list, c.font}), c.packages) << c.list.toStdString();
}

TEST(EmojiSet, LoadsFromItsSourcesWithPicturesOfTheFont)
{
    const QTemporaryDir cache;
    // The font is the default one that EmojiSources{} carries, and the list is the test data copy.
    const EmojiSources sources{ListFile, EmojiSources{}.font};
    const SmileySet set = loadEmojiSet(sources, cache.path());
    EXPECT_EQ(set.size(), 3655);
    ASSERT_NE(set.pictures, nullptr);
    // Pictures are compared only where the font is installed. The set's pictures holder must exist
    // either way.
    if (emojiFontInstalled()) {
        const QImage grinning = set.picture(set.indexOf(cp({0x1F600})));
        EXPECT_EQ(grinning, emojiPicture(cp({0x1F600}), CellPixels));
    }
    const QString missing = cache.filePath(QStringLiteral("missing.txt"));
    // A missing list makes loading fail with the same open failure that EmojiList::read reports.
    EXPECT_EQ(failureOf([&] { loadEmojiSet(EmojiSources{missing, sources.font}, cache.path()); }),
              QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing));
}
