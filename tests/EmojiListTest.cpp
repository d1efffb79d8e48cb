// The emoji list read from the real file (a copy of Unicode 15.0's) and from small texts:
// the counts by group, each emoji's forms, name and skin tone, and every malformed line
// refused with its number.
#include "emoji/EmojiList.h"
#include "support/CodePoints.h"
#include "support/FailureText.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <map>

namespace {

// The real list under the test data folder, whose root the build passes in as PELMORA_TESTDATA;
// every count and name asserted from it holds only for this file's contents.
const QString ListFile = QStringLiteral(PELMORA_TESTDATA "/emoji/emoji-test.txt");
// Only given to parse, which appears in its failure messages; the tests hand over bytes held in
// memory and create no file at this path.
const QString SomePath = QStringLiteral("/lists/emoji-test.txt");

// A linear search by each emoji's main text. The pointer points into the vector, so it is valid
// only while that vector lives unchanged. Null when no emoji has that text, which lets the tests
// show that a form is not an emoji of its own.
const Emoji *find(const std::vector<Emoji> &list, const QString &text)
{
    for (const Emoji &emoji : list)
        if (emoji.text == text)
            return &emoji;
    return nullptr;
}

// The three lines every malformed case starts with, then the case's own line 4.
const QByteArray Start = "# group: Smileys & Emotion\n"
                         "# subgroup: face-smiling\n"
                         "1F600 ; fully-qualified # \xF0\x9F\x98\x80 E1.0 grinning face\n";

} // namespace

// Tallies the list by group name and checks each group's size and number of skin-tone emoji, the
// total, and that the file's order is kept at both ends.
TEST(EmojiList, CountsEveryFullyQualifiedEmojiByGroup)
{
    const std::vector<Emoji> list = EmojiList::read(ListFile);
    // Both fields start at zero, so the map's operator[] makes a zeroed tally the first time it
    // meets a group.
    struct Count {
        int all = 0;
        int skinTones = 0;
    };
    std::map<QString, Count> byGroup;
    for (const Emoji &emoji : list) {
        ++byGroup[emoji.group].all;
        // skinTone is a bool, so adding it adds 0 or 1 and counts the emoji that carry a tone.
        byGroup[emoji.group].skinTones += emoji.skinTone;
    }
    const std::map<QString, Count> expected = {
        {QStringLiteral("Smileys & Emotion"), {166, 0}}, {QStringLiteral("People & Body"), {2148, 1785}},
        {QStringLiteral("Animals & Nature"), {152, 0}},  {QStringLiteral("Food & Drink"), {133, 0}},
        {QStringLiteral("Travel & Places"), {218, 0}},   {QStringLiteral("Activities"), {85, 0}},
        {QStringLiteral("Objects"), {261, 0}},           {QStringLiteral("Symbols"), {223, 0}},
        {QStringLiteral("Flags"), {269, 0}},
    };
    // Checked before the loop because byGroup[group] below inserts a zeroed tally for a missing
    // group; a missing group then shows up as a count of 0 rather than as an error.
    ASSERT_EQ(byGroup.size(), expected.size()); // no "Component": the tones alone are no emoji
    for (const auto &[group, count] : expected) {
        EXPECT_EQ(byGroup[group].all, count.all) << group.toStdString();
        EXPECT_EQ(byGroup[group].skinTones, count.skinTones) << group.toStdString();
    }
    // The total is the sum of the table: 166 + 2148 + 152 + 133 + 218 + 85 + 261 + 223 + 269 =
    // 3655.
    EXPECT_EQ(list.size(), 3655u);
    // The first and last entries show that the list keeps the file's order rather than sorting it.
    EXPECT_EQ(list.front().text, cp({0x1F600}));
    EXPECT_EQ(list.back().name, QStringLiteral("flag: Wales"));
}

TEST(EmojiList, KeepsEachEmojisNameGroupAndOtherForms)
{
    const std::vector<Emoji> list = EmojiList::read(ListFile);
    struct Case {
        QString text;
        QString name;
        QString group;
        QString subgroup;
        bool skinTone;
        QStringList otherForms;
    };
    // Each case is keyed by its fully-qualified text. Other spellings of the same emoji are
    // expected in otherForms, for example U+263A alone for U+263A U+FE0F, and emoji with no other
    // spelling expect an empty list.
    const Case cases[] = {
        {cp({0x1F600}), "grinning face", "Smileys & Emotion", "face-smiling", false, {}},
        {cp({0x263A, 0xFE0F}), "smiling face", "Smileys & Emotion", "face-affection", false, {cp({0x263A})}},
        // The plainest form first, then the list's other forms in its order.
        {cp({0x1F441, 0xFE0F, 0x200D, 0x1F5E8, 0xFE0F}), "eye in speech bubble", "Smileys & Emotion", "emotion", false,
         {cp({0x1F441, 0x200D, 0x1F5E8}), cp({0x1F441, 0x200D, 0x1F5E8, 0xFE0F}), cp({0x1F441, 0xFE0F, 0x200D, 0x1F5E8})}},
        {cp({0x1F44B, 0x1F3FD}), "waving hand: medium skin tone", "People & Body", "hand-fingers-open", true, {}},
        {cp({0x1F9D1, 0x1F3FF, 0x200D, 0x1F9B0}), "person: dark skin tone, red hair", "People & Body", "person", true, {}},
        {cp({0x1F9D1, 0x200D, 0x1F9B0}), "person: red hair", "People & Body", "person", false, {}},
        {cp({0x0023, 0xFE0F, 0x20E3}), "keycap: #", "Symbols", "keycap", false, {cp({0x0023, 0x20E3})}},
        {cp({0x1F3F4, 0xE0067, 0xE0062, 0xE0065, 0xE006E, 0xE0067, 0xE007F}), "flag: England", "Flags",
         "subdivision-flag", false, {}},
    };
    for (const Case &c : cases) {
        const Emoji *emoji = find(list, c.text);
        // ASSERT rather than EXPECT, so the test stops before dereferencing a null pointer.
        ASSERT_NE(emoji, nullptr) << c.name.toStdString();
        EXPECT_EQ(emoji->name, c.name);
        EXPECT_EQ(emoji->group, c.group);
        EXPECT_EQ(emoji->subgroup, c.subgroup);
        EXPECT_EQ(emoji->skinTone, c.skinTone) << c.name.toStdString();
        EXPECT_EQ(emoji->otherForms, c.otherForms) << c.name.toStdString();
    }
    // Neither the bare tone modifier nor the unqualified U+263A may be found as a main text; they
    // may occur only inside another emoji's otherForms.
    EXPECT_EQ(find(list, cp({0x1F3FB})), nullptr) << "a skin tone alone is a component";
    EXPECT_EQ(find(list, cp({0x263A})), nullptr) << "an unqualified form is no emoji of its own";
}

// Maps every form, main or other, to the name of the emoji that gives it. A form met a second time
// fails and names both owners.
TEST(EmojiList, NoFormBelongsToTwoEmoji)
{
    QHash<QString, QString> owner;
    for (const Emoji &emoji : EmojiList::read(ListFile))
        for (const QString &form : QStringList{emoji.text} + emoji.otherForms) {
            // gtest evaluates the streamed message only when the check fails, so owner[form] runs
            // only for a form that is already present and never inserts an empty entry.
            EXPECT_FALSE(owner.contains(form)) << emoji.name.toStdString() << " and " << owner[form].toStdString();
            // insert replaces the value of an existing key, so the size below counts distinct
            // forms.
            owner.insert(form, emoji.name);
        }
    // With no repeats the distinct forms are the 3655 main texts plus every other form the list
    // gives.
    EXPECT_EQ(owner.size(), 3655 + 827 + 242); // every form the list gives, the plainest among them
}

TEST(EmojiList, ReadsShortListsWithTheirOwnLineEnds)
{
    // Each line ends in CR LF. The checks on name and subgroup compare them without a trailing CR,
    // so the CR must not be kept in them.
    const QByteArray crlf = "# group: Objects\r\n# subgroup: light & video\r\n"
                            "1F3A5 ; fully-qualified # \xF0\x9F\x8E\xA5 E0.6 movie camera\r\n";
    // A list before versions were written, with a form given before its emoji.
    const QByteArray old = "# group: Symbols\n2764 ; unqualified # \xE2\x9D\xA4 red heart\n"
                           "2764 FE0F ; fully-qualified # \xE2\x9D\xA4\xEF\xB8\x8F red heart";
    const std::vector<Emoji> camera = EmojiList::parse(crlf, SomePath);
    ASSERT_EQ(camera.size(), 1u);
    EXPECT_EQ(camera[0].name, QStringLiteral("movie camera"));
    EXPECT_EQ(camera[0].subgroup, QStringLiteral("light & video"));
    const std::vector<Emoji> heart = EmojiList::parse(old, SomePath);
    ASSERT_EQ(heart.size(), 1u);
    EXPECT_EQ(heart[0].name, QStringLiteral("red heart"));
    // With no "# subgroup:" line the subgroup stays a default-constructed QString.
    EXPECT_EQ(heart[0].subgroup, QString());
    EXPECT_EQ(heart[0].otherForms, QStringList{cp({0x2764})});
}

TEST(EmojiList, RefusesAMalformedLineWithItsNumber)
{
    struct Case {
        QByteArray line;
        QString reason;
    };
    const Case cases[] = {
        {"1F600 fully-qualified # \xF0\x9F\x98\x80 E1.0 grinning face", "No \";\" after the code points"},
        {"1F600 ; fully-qualified \xF0\x9F\x98\x80 E1.0 grinning face", "No \"#\" before the name"},
        {" ; fully-qualified # x", "No code points before \";\""},
        {"1F60G ; fully-qualified # x", "\"1F60G\" is no code point"},
        {"+1F60 ; fully-qualified # x", "\"+1F60\" is no code point"},
        {"110000 ; fully-qualified # x", "\"110000\" is no code point"},
        {"D83D ; fully-qualified # x", "\"D83D\" is no code point"},
        {"0001F600 ; fully-qualified # x", "\"0001F600\" is no code point"},
        {"1F603 ; fully qualified # \xF0\x9F\x98\x83 E0.6 grinning face with big eyes", "Unknown status \"fully qualified\""},
        {"1F603 ; fully-qualified # \xF0\x9F\x98\x80 E0.6 grinning face with big eyes",
         "The emoji after \"#\" is not the code points'"},
        {"1F603 ; fully-qualified # \xF0\x9F\x98\x83\xF0\x9F\x98\x83 E0.6 two faces",
         "The emoji after \"#\" is not the code points'"},
        {"1F603 ; fully-qualified # \xF0\x9F\x98\x83 E0.6", "No name after the emoji"},
        {"1F603 ; fully-qualified # \xF0\x9F\x98\x83 E0.6 grinning \xFF face", "The name is not UTF-8"},
        {"1F600 ; fully-qualified # \xF0\x9F\x98\x80 E1.0 grinning face", QString("The emoji %1 is listed twice").arg(cp({0x1F600}))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(failureOf([&] { EmojiList::parse(Start + c.line + "\n# later comment\n", SomePath); }),
                  QStringLiteral("Cannot read emoji list \"%1\". Line 4: %2").arg(SomePath, c.reason))
            << c.line.toStdString();

    EXPECT_EQ(failureOf([&] { EmojiList::parse("# A list\n\n1F600 ; fully-qualified # \xF0\x9F\x98\x80 E1.0 grinning face\n", SomePath); }),
              QStringLiteral("Cannot read emoji list \"%1\". Line 3: An emoji before the first group").arg(SomePath));
    // An empty input, one with a group but only comments, and one whose only entry is a component
    // all give the same "lists no emoji" failure.
    for (const QByteArray &empty : {QByteArray(), QByteArray("# group: Flags\n\n# comment only\n"),
                                     QByteArray("# group: Component\n1F3FB ; component # \xF0\x9F\x8F\xBB E1.0 light skin tone\n")})
        EXPECT_EQ(failureOf([&] { EmojiList::parse(empty, SomePath); }),
                  QStringLiteral("Cannot read emoji list \"%1\". It lists no emoji").arg(SomePath));
}

// A fresh temporary folder, so the file surely does not exist there. The folder itself is then
// opened as if it were a file. Each message ends with the system's own error text.
TEST(EmojiList, RefusesAFileItCannotRead)
{
    const QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("emoji-test.txt"));
    EXPECT_EQ(failureOf([&] { EmojiList::read(missing); }),
              QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing));
    EXPECT_EQ(failureOf([&] { EmojiList::read(dir.path()); }),
              QStringLiteral("Cannot open file \"%1\". Is a directory").arg(dir.path()));
}
