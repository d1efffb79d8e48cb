// The .pak reader: both formats line by line, every way a line can be wrong, and junk refused at once.
#include "storage/FileError.h"
#include "storage/PakFile.h"
#include "support/PackSummary.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace {

// This path is never opened; PakFile::read gets the bytes directly and uses the path only for the
// set's name and for messages.
const QString PakPath = QStringLiteral("/packs/mypack.pak");

QString read(const QByteArray &bytes)
{
    // A successful read and a failure both come back as one string: either the item summary or the
    // failure's message.
    return packOutcome([&] { return PakFile::read(bytes, PakPath); });
}

TEST(PakFile, ReadsEachLineIntoItsPicturesCodes)
{
    // A phpBB 3 line has six quoted fields: picture, width, height, display, title and code.
    const PackCase cases[] = {
        {"one phpBB 3 line", "'smile.gif', '15', '17', '1', 'Smile', ':)', \n", "smile.gif|:)|Smile|mypack"},
        {"quotes and backslashes escaped",
         R"('it\'s.gif', '1', '1', '1', 'Don\'t', ':\\', )", R"(it's.gif|:\|Don't|mypack)"},
        {"a comma and spaces inside a field", "'a.gif','1','1','1','Yes, sir', ': , :'", "a.gif|: , :|Yes, sir|mypack"},
        {"lines sharing a picture make one item, codes in order",
         "'a.gif', '1', '1', '1', 'A', ':a:', \n'b.gif', '1', '1', '1', 'B', ':b:', \n"
         "'a.gif', '1', '1', '1', 'A2', ':aa:', \n",
         "a.gif|:a: :aa:|A|mypack; b.gif|:b:|B|mypack"},
        {"display 0 hides", "'a.gif', '1', '1', '0', 'A', ':a:', ", "a.gif|:a:|A|mypack!"},
        {"an item shows while one of its codes does",
         "'a.gif', '1', '1', '0', 'A', ':a:', \n'a.gif', '1', '1', '1', 'A', ':b:', \n'a.gif', '1', '1', '0', 'A', ':c:', ",
         "a.gif|:a: :b: :c:|A|mypack"},
        {"the picture percent-decoded", "'my%20smile%C3%A9.gif', '1', '1', '1', 'M', ':m:', ",
         "my smileé.gif|:m:|M|mypack"},
        {"CRLF, blank lines and a byte-order mark",
         "\xEF\xBB\xBF\r\n'a.gif', '1', '1', '1', 'A', ':a:', \r\n\r\n   \n", "a.gif|:a:|A|mypack"},
        {"UTF-8 codes", "'a.gif', '1', '1', '1', 'Улыбка', ':улыбка:', ", "a.gif|:улыбка:|Улыбка|mypack"},
        {"Windows-1251 where the bytes are no UTF-8", "'a.gif', '1', '1', '1', '\xD3\xEB', ':\xF3:', ",
         "a.gif|:у:|Ул|mypack"},
        {"a repeated code: the first stands, the other is listed",
         "'a.gif', '1', '1', '1', 'A', ':x:', \n'b.gif', '1', '1', '1', 'B', ':x:', \n'b.gif', '1', '1', '1', 'B', ':y:', ",
         "a.gif|:x:|A|mypack; b.gif|:y:|B|mypack; again: :x:@2"},
        {"phpBB 2: one code a line", "a.gif=+:Smile=+::)\na.gif=+:Smile=+::-)\nb.gif=+:Sad=+::(\n",
         "a.gif|:) :-)|Smile|mypack; b.gif|:(|Sad|mypack"},
        {"phpBB 2: several codes on a line", "a.gif=+:Smile=+::)=+::-)=+::smile:",
         "a.gif|:) :-) :smile:|Smile|mypack"},
        {"phpBB 2: an empty title, a percent-decoded picture", "my%20a.gif=+:=+::a:", "my a.gif|:a:||mypack"},
    };
    for (const PackCase &c : cases)
        EXPECT_EQ(read(c.bytes), c.expected) << c.what;
}

TEST(PakFile, NamesTheSetAfterItsFile)
{
    // Only the last extension is removed, so the inner ".v2" remains part of the name.
    EXPECT_EQ(PakFile::read("'a.gif', '1', '1', '1', 'A', ':a:', ", "/x/My pack.v2.pak").name, "My pack.v2");
}

TEST(PakFile, RefusesALineThatDoesNotParseNamingFileAndLine)
{
    // %1 takes the line number and %2 the reason.
    const QString at = QStringLiteral("Файл набора «/packs/mypack.pak», строка %1: %2");
    const QString six = "ожидались шесть полей в кавычках: 'картинка', 'ширина', 'высота', 'показ', "
                        "'название', 'код'";
    const PackCase cases[] = {
        {"five fields", "'a.gif', '1', '1', '1', 'A', ", at.arg(1).arg(six)},
        {"seven fields", "'a.gif', '1', '1', '1', 'A', ':a:', 'x', ", at.arg(1).arg(six)},
        {"a quote left open", "'a.gif', '1', '1', '1', 'A', ':a:\\', ", at.arg(1).arg("кавычка поля 6 не закрыта")},
        {"no comma between fields", "'a.gif' '1', '1', '1', 'A', ':a:', ", at.arg(1).arg("после поля 1 нет запятой")},
        {"a bad line after good ones", "'a.gif', '1', '1', '1', 'A', ':a:', \n\n'b.gif', '1', ",
         at.arg(3).arg(six)},
        {"an empty code", "'a.gif', '1', '1', '1', 'A', '', ", at.arg(1).arg("пустой код")},
        {"an empty picture", "'', '1', '1', '1', 'A', ':a:', ", at.arg(1).arg("не указана картинка")},
        {"a phpBB 2 line in a phpBB 3 pack", "'a.gif', '1', '1', '1', 'A', ':a:', \nb.gif=+:B=+::b:",
         at.arg(2).arg(six)},
        {"phpBB 2 without a code", "a.gif=+:Smile", at.arg(1).arg("ожидалось «картинка=+:название=+:код»")},
        {"phpBB 2, a code missing", "a.gif=+:A=+::a:\nb.gif=+:B", at.arg(2).arg("ожидалось «картинка=+:название=+:код»")},
        {"phpBB 2, an empty code", "a.gif=+:A=+::a:=+:", at.arg(1).arg("пустой код")},
        {"phpBB 2, an empty picture", "=+:A=+::a:", at.arg(1).arg("не указана картинка")},
        {"a line of neither format", "smile.gif :)", at.arg(1).arg("это не строка файла .pak: " + six)},
        {"no line at all", "", "В файле набора «/packs/mypack.pak» нет ни одного смайлика"},
        {"blank lines only", "\n  \r\n\t\n", "В файле набора «/packs/mypack.pak» нет ни одного смайлика"},
    };
    for (const PackCase &c : cases)
        EXPECT_EQ(read(c.bytes), c.expected) << c.what;
}

TEST(PakFile, RefusesJunkAtItsFirstLineAndTooManyPicturesAtOnce)
{
    QByteArray junk;
    for (int i = 0; i < 10'000; ++i)
        junk += "junk junk junk " + QByteArray::number(i) + "\n";
    QByteArray tooMany;
    // The loop runs from 0 to MaxPackEntries inclusive, which is one line past the limit. Each
    // picture and code is distinct, so no lines merge.
    for (int i = 0; i <= MaxPackEntries; ++i)
        tooMany += "'" + QByteArray::number(i) + ".gif', '1', '1', '1', 'A', ':" + QByteArray::number(i) + ":', \n";
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(read(junk), "Файл набора «/packs/mypack.pak», строка 1: это не строка файла .pak: ожидались шесть полей "
                          "в кавычках: 'картинка', 'ширина', 'высота', 'показ', 'название', 'код'");
    EXPECT_EQ(read(tooMany), "Файл набора «/packs/mypack.pak», строка 5001: смайликов больше 5 000, столько набор не берёт");
    // Both refusals must take under two seconds together, which shows neither input is parsed to
    // its end.
    EXPECT_LT(timer.elapsed(), 2000);
}

} // namespace
