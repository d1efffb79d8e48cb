// The Windows-1251 code page by hand, so every byte converts the same way on every system.
#include "text/AnsiText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace AnsiText {
namespace {

// Bytes 0x80..0xBF; 0xC0..0xFF are the Cyrillic letters U+0410..U+044F in order.
// 0x98 has no character in the code page and stands for itself as U+0098.
constexpr char16_t upperPunctuation[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};
constexpr char16_t firstCyrillic = 0x0410;
constexpr unsigned char firstCyrillicByte = 0xC0;
constexpr unsigned char firstUpperByte = 0x80;
constexpr char Replacement = '?';

char16_t characterOf(unsigned char byte)
{
    if (byte < firstUpperByte)
        return byte;
    if (byte >= firstCyrillicByte)
        return char16_t(firstCyrillic + (byte - firstCyrillicByte));
    return upperPunctuation[byte - firstUpperByte];
}

using Reverse = std::array<std::pair<char16_t, unsigned char>, 256>;

// Every character of the page with its byte, ordered by character for lookup.
const Reverse &reverseTable()
{
    static const Reverse table = [] {
        Reverse t{};
        for (int byte = 0; byte < 256; ++byte)
            t[byte] = {characterOf(static_cast<unsigned char>(byte)), static_cast<unsigned char>(byte)};
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

// The byte of c, or -1 when the page has none.
int byteOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < firstUpperByte)
        return u;
    const Reverse &table = reverseTable();
    const auto it = std::lower_bound(table.begin(), table.end(), std::make_pair(u, static_cast<unsigned char>(0)));
    return it != table.end() && it->first == u ? it->second : -1;
}

} // namespace

QString toUnicode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(characterOf(static_cast<unsigned char>(bytes[i])));
    return text;
}

bool isRepresentable(QChar c)
{
    return byteOf(c) >= 0;
}

bool isRepresentable(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isRepresentable(c); });
}

bool isCodeText(const QString &text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F && isRepresentable(c); });
}

QByteArray fromUnicode(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = byteOf(text[i]);
        // Unrepresentable text is a caller's mistake; a visible '?' beats a lost character.
        bytes[i] = byte >= 0 ? char(byte) : Replacement;
    }
    return bytes;
}

} // namespace AnsiText
