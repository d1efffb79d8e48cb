// The chat theme reader: headers, sections, escapes and hidden smileys, and every way a line can be wrong.
#include "storage/FileError.h"
#include "storage/ThemeFile.h"
#include "support/PackSummary.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

namespace {

// The folder "Smileys" in this path is the name a theme gets when it has no Name header, and the
// whole path appears in each refusal text below.
const QString ThemePath = QStringLiteral("/themes/Smileys/theme");

// Reads the bytes as the theme at ThemePath and lets packOutcome turn the result, pack or error,
// into one string to compare.
QString read(const QByteArray &bytes)
{
    return packOutcome([&] { return ThemeFile::read(bytes, ThemePath); }, true);
}

TEST(ThemeFile, ReadsTheDefaultSection)
{
    const PackCase cases[] = {
        {"headers, then codes after a picture", "Name=Чат\nDescription=Small\nIcon=a.png\nAuthor=Me\n\n[default]\na.png :) :-)\n",
         "Чат: a.png|:) :-)|a|default"},
        {"no Name: the theme's folder names it", "[default]\na.png :)", "Smileys: a.png|:)|a|default"},
        {"tabs and runs of spaces split", "[default]\n\ta.png\t\t:)   ;)  \n", "Smileys: a.png|:) ;)|a|default"},
        {"a backslash keeps a space and a backslash", R"([default]
a.png :a\ b C:\\ \x)",
         R"(Smileys: a.png|:a b C:\ x|a|default)"},
        {"an escaped space ends the line", "[default]\na.png :a\\ ", "Smileys: a.png|:a |a|default"},
        {"a picture with a space in its name", "[default]\nmy\\ smile.png :m:", "Smileys: my smile.png|:m:|my smile|default"},
        {"! hides, with or without a space", "[default]\n! a.png :a:\n!b.png :b:\nc.png :c:",
         "Smileys: a.png|:a:|a|default!; b.png|:b:|b|default!; c.png|:c:|c|default"},
        {"other sections left, [Default] in any case",
         "[XMPP]\nx.png :x:\n[Default]\na.png :a:\n[MSN]\nm.png :m:\nbroken\\", "Smileys: a.png|:a:|a|Default"},
        {"comments, blank lines, CRLF", "# a theme\r\n\r\n[default]\r\n# smiles\r\na.png :a:\r\n",
         "Smileys: a.png|:a:|a|default"},
        {"a repeated code", "[default]\na.png :a:\nb.png :a: :b:", "Smileys: a.png|:a:|a|default; b.png|:b:|b|default; again: :a:@3"},
    };
    for (const PackCase &c : cases)
        EXPECT_EQ(read(c.bytes), c.expected) << c.what;
}

TEST(ThemeFile, RefusesALineThatDoesNotParseNamingFileAndLine)
{
    const QString at = QStringLiteral("Файл набора «/themes/Smileys/theme», строка %1: %2");
    const QString none = QStringLiteral("В файле набора «/themes/Smileys/theme» нет ни одного смайлика");
    // The lone "!" is refused as a picture with an empty name, while a missing [default], an empty
    // one and empty input all give the same no-smileys refusal with no line number.
    const PackCase cases[] = {
        {"a header without =", "Name=A\nAuthor\n[default]\na.png :a:", at.arg(2).arg("ожидалось «Ключ=значение» или [раздел]")},
        {"a section left open", "[default\na.png :a:", at.arg(1).arg("скобка раздела не закрыта")},
        {"a picture without a code", "[default]\na.png :a:\nb.png", at.arg(3).arg("нет кода после картинки «b.png»")},
        {"a hidden mark alone", "[default]\n!", at.arg(2).arg("нет кода после картинки «»")},
        {"a backslash ending the line", "[default]\na.png :a\\", at.arg(2).arg("обратная косая черта в конце строки")},
        {"no [default] section", "Name=A\n[XMPP]\na.png :a:", none},
        {"an empty [default]", "[default]\n\n# nothing\n", none},
        {"nothing at all", "", none},
    };
    for (const PackCase &c : cases)
        EXPECT_EQ(read(c.bytes), c.expected) << c.what;
}

} // namespace
