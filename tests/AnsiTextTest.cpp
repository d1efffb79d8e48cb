// Windows-1251 conversion: every byte round-trips, and the table agrees with known mappings.
#include "text/AnsiText.h"

#include "support/Printing.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <set>

namespace {

// All 256 byte values in order, so index i holds byte i.
QByteArray allBytes()
{
    QByteArray bytes(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        bytes[i] = char(i);
    return bytes;
}

// The C library's own converter as a second opinion; empty when it has no such code page.
QString systemConversion(QByteArray bytes)
{
    // iconv_open returns iconv_t(-1) when it does not know the pair of encodings. The empty result
    // then makes the caller skip the test.
    const iconv_t cd = ::iconv_open("UTF-8", "CP1251");
    if (cd == iconv_t(-1))
        return QString();
    // One byte becomes at most one character below U+10000, which takes at most three UTF-8 bytes,
    // so four per input byte is enough.
    QByteArray out(bytes.size() * 4, '\0');
    char *in = bytes.data();
    size_t inLeft = size_t(bytes.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    // iconv moves in and outPtr forward and lowers both counts as it converts. It returns
    // size_t(-1) on failure.
    const size_t result = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    // A failed or incomplete conversion also gives the empty string, which the caller treats as
    // having no converter.
    if (result == size_t(-1) || inLeft != 0)
        return QString();
    // outLeft is the unused tail of the buffer, so out.size() - outLeft bytes were written.
    return QString::fromUtf8(out.left(out.size() - qsizetype(outLeft)));
}

} // namespace

TEST(AnsiText, EveryByteRoundTripsThroughItsOwnCharacter)
{
    const QString text = AnsiText::toUnicode(allBytes());
    ASSERT_EQ(text.size(), 256);
    // 256 distinct characters show the mapping is one to one, which the exact byte round trip two
    // lines down needs.
    EXPECT_EQ(std::set<QChar>(text.begin(), text.end()).size(), 256u);
    EXPECT_TRUE(AnsiText::isRepresentable(text));
    EXPECT_EQ(AnsiText::fromUnicode(text), allBytes());
    // Byte 0x98 comes back as U+0098, so it too has a character of its own to round-trip through.
    EXPECT_EQ(text[0x98], QChar(0x98));
}

TEST(AnsiText, AgreesWithTheSystemConverterOnEveryDefinedByte)
{
    QByteArray defined = allBytes();
    // 0x98 is taken out, so only the other 255 bytes, the ones this test calls defined, are
    // compared with iconv.
    defined.remove(0x98, 1);
    const QString expected = systemConversion(defined);
    // Where iconv has no CP1251 or refused the input, the test is skipped rather than failed.
    if (expected.isEmpty())
        GTEST_SKIP() << "the C library has no CP1251 converter here";
    EXPECT_EQ(AnsiText::toUnicode(defined), expected);
}

TEST(AnsiText, KnownMappings)
{
    const struct {
        unsigned char byte;
        char16_t character;
    } cases[] = {
        {'A', u'A'},     {0x7F, 0x7F},     {0xC0, u'А'},     {0xDF, u'Я'},     {0xE0, u'а'},
        {0xFF, u'я'},    {0xA8, u'Ё'},     {0xB8, u'ё'},     {0x88, u'€'},     {0xB9, u'№'},
        {0x80, u'Ђ'},    {0xA0, 0x00A0},   {0x96, u'–'},     {0xAB, u'«'},
    };
    // Each case is checked both ways, byte to character and back to the one byte. The streamed
    // byte value names a failing case.
    for (const auto &c : cases) {
        const QByteArray byte(1, char(c.byte));
        EXPECT_EQ(AnsiText::toUnicode(byte), QString(QChar(c.character))) << int(c.byte);
        EXPECT_EQ(AnsiText::fromUnicode(QString(QChar(c.character))), byte) << int(c.byte);
    }
    EXPECT_EQ(AnsiText::fromUnicode(QStringLiteral("Смайл №1")), QByteArray("\xD1\xEC\xE0\xE9\xEB \xB9" "1"));
}

TEST(AnsiText, CharactersOutsideThePageAreReported)
{
    // None of these code units may have a byte in the page. 0xD83D is a lone high surrogate.
    for (const char16_t c : {char16_t(0x0080), char16_t(0x00E4), char16_t(0x0100), char16_t(0x4E2D), char16_t(0xD83D),
                             char16_t(0xFFFD)}) {
        EXPECT_FALSE(AnsiText::isRepresentable(QChar(c))) << int(c);
    }
    EXPECT_TRUE(AnsiText::isRepresentable(QStringLiteral("Love Любовь ёЁ")));
    EXPECT_FALSE(AnsiText::isRepresentable(QStringLiteral("Löve")));
    EXPECT_FALSE(AnsiText::isRepresentable(QStringLiteral("smile 😀")));
    // The empty string counts as representable, since nothing in it falls outside the page.
    EXPECT_TRUE(AnsiText::isRepresentable(QString()));
}
