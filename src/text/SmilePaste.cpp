// Reading pasted text: converted to Windows-1251 once, then matched code by code against
// the codes grouped by their first byte, longest first.
#include "text/SmilePaste.h"

#include "text/AnsiText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace {

struct Code {
    const char *data;
    qsizetype size;
    SmileyIndex slot;
};

// The non-empty codes, each once (under its lowest slot), grouped by first byte and
// longest first within a group, so the first match at a place is the one to read.
class CodeTable {
public:
    explicit CodeTable(const TSmileyPalette &palette)
    {
        for (int i = 0; i < SmileyCount; ++i) {
            const SmileyCode &code = palette.Code(i);
            const auto same = [&](const Code &c) { return QByteArrayView(c.data, c.size) == code; };
            if (!code.isEmpty() && std::none_of(codes_.begin(), codes_.begin() + count_, same))
                codes_[count_++] = {code.constData(), code.size(), i};
        }
        std::sort(codes_.begin(), codes_.begin() + count_, [](const Code &a, const Code &b) {
            if (a.data[0] != b.data[0])
                return firstByte(a) < firstByte(b);
            return a.size != b.size ? a.size > b.size : a.slot < b.slot;
        });
        int k = 0;
        for (int byte = 0; byte <= 256; ++byte) {
            while (k < count_ && firstByte(codes_[k]) < byte)
                ++k;
            start_[byte] = std::uint8_t(k);
        }
    }

    // The longest code that bytes[0..size) starts with; size > 0.
    const Code *longestAt(const char *bytes, qsizetype size) const
    {
        const unsigned char first = static_cast<unsigned char>(bytes[0]);
        for (int k = start_[first]; k < start_[first + 1]; ++k) {
            const Code &code = codes_[k];
            if (code.size <= size && std::memcmp(code.data + 1, bytes + 1, size_t(code.size - 1)) == 0)
                return &code;
        }
        return nullptr;
    }

private:
    static unsigned char firstByte(const Code &code) { return static_cast<unsigned char>(code.data[0]); }

    std::array<Code, SmileyCount> codes_{};
    int count_ = 0;
    std::array<std::uint8_t, 257> start_{}; // codes_[start_[b] .. start_[b + 1]) begin with byte b
};

// Where text holds a character Windows-1251 has no byte for, in order.
std::vector<qsizetype> unrepresentable(const QString &text)
{
    std::vector<qsizetype> places;
    const QChar *chars = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (chars[i].unicode() >= 0x80 && !AnsiText::isRepresentable(chars[i]))
            places.push_back(i);
    return places;
}

// One pass over the text, line by line.
class Reader {
public:
    Reader(const QString &text, const TSmileyPalette &palette)
        : text_(text), bytes_(AnsiText::fromUnicode(text)), codes_(palette), bad_(unrepresentable(text))
    {
    }

    SmilePaste read()
    {
        qsizetype at = 0;
        while (at < text_.size()) {
            const qsizetype end = lineEnd(at);
            if (paste_.block.height() < MaxBlockSize)
                readLine(at, end);
            else
                paste_.beyond += characters(at, end);
            at = end + (QByteArrayView(bytes_).sliced(end).startsWith("\r\n") ? 2 : 1);
        }
        return paste_;
    }

private:
    // The first CR or LF at or after at, or the end of the text.
    qsizetype lineEnd(qsizetype at) const
    {
        const char *from = bytes_.constData() + at;
        const qsizetype left = bytes_.size() - at;
        const void *lf = std::memchr(from, '\n', size_t(left));
        const qsizetype beforeLf = lf ? static_cast<const char *>(lf) - from : left;
        const void *cr = std::memchr(from, '\r', size_t(beforeLf));
        return at + (cr ? static_cast<const char *>(cr) - from : beforeLf);
    }

    // The first unrepresentable place at or after at, or end.
    qsizetype nextBad(qsizetype at, qsizetype end)
    {
        while (nextBad_ < bad_.size() && bad_[nextBad_] < at)
            ++nextBad_;
        return nextBad_ < bad_.size() ? std::min(bad_[nextBad_], end) : end;
    }

    void readLine(qsizetype at, qsizetype end)
    {
        std::vector<SmileyIndex> &row = paste_.block.rows.emplace_back();
        while (at < end) {
            const qsizetype stretch = nextBad(at, end);
            // A stretch of representable characters, one byte each, that codes may span.
            while (at < stretch && int(row.size()) < MaxBlockSize) {
                if (const Code *code = codes_.longestAt(bytes_.constData() + at, stretch - at)) {
                    row.push_back(code->slot);
                    at += code->size;
                } else {
                    ++paste_.skipped;
                    ++at;
                }
            }
            if (int(row.size()) == MaxBlockSize) {
                paste_.beyond += characters(at, end);
                break;
            }
            if (at < end) { // an unrepresentable character, both halves of a surrogate pair at once
                at += isPair(at, end) ? 2 : 1;
                ++paste_.skipped;
            }
        }
        paste_.smileys += int(row.size());
    }

    bool isPair(qsizetype at, qsizetype end) const
    {
        return at + 1 < end && text_[at].isHighSurrogate() && text_[at + 1].isLowSurrogate();
    }

    // Code points in text_[at..end).
    int characters(qsizetype at, qsizetype end) const
    {
        int count = 0;
        for (; at < end; at += isPair(at, end) ? 2 : 1)
            ++count;
        return count;
    }

    const QString &text_;
    const QByteArray bytes_;
    const CodeTable codes_;
    const std::vector<qsizetype> bad_;
    std::size_t nextBad_ = 0;
    SmilePaste paste_;
};

} // namespace

SmilePaste readSmileSource(const QString &text, const TSmileyPalette &palette)
{
    return Reader(text, palette).read();
}
