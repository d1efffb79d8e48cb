// File names as bytes, carried in QStrings without losing a byte.
#include "text/LocalName.h"

#include "text/AnsiText.h"

namespace LocalName {
namespace {

constexpr char16_t KeptByteBase = 0xDC00;

bool isKeptByte(QChar c)
{
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at bytes[i], or 0 when there is none;
// the code point is stored in codePoint.
int validSequence(QByteArrayView bytes, qsizetype i, char32_t &codePoint)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    int length;
    char32_t min;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if (!isContinuation(at(i + k)))
            return 0;
        codePoint = (codePoint << 6) | (at(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not valid UTF-8.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString decode(QByteArrayView bytes)
{
    QString name;
    name.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t codePoint = 0;
        const int length = validSequence(bytes, i, codePoint);
        if (length == 0) {
            name += QChar(char16_t(KeptByteBase + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        name += QString::fromUcs4(&codePoint, 1);
        i += length;
    }
    return name;
}

QByteArray encode(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype runStart = 0;
    const auto flushRun = [&](qsizetype end) {
        bytes += QStringView(name).mid(runStart, end - runStart).toUtf8();
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isKeptByte(name[i]))
            continue;
        // A kept byte is an unpaired low surrogate: one preceded by a high surrogate is
        // half of a real character.
        if (i > 0 && name[i - 1].isHighSurrogate())
            continue;
        flushRun(i);
        bytes += char(name[i].unicode() - KeptByteBase);
        runStart = i + 1;
    }
    flushRun(name.size());
    return bytes;
}

QString display(const QString &name)
{
    QString shown;
    QByteArray run;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isKeptByte(name[i]) && !(i > 0 && name[i - 1].isHighSurrogate())) {
            run += char(name[i].unicode() - KeptByteBase);
            continue;
        }
        shown += AnsiText::toUnicode(run);
        run.clear();
        shown += name[i];
    }
    return shown + AnsiText::toUnicode(run);
}

} // namespace LocalName
