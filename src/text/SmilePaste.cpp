// Reading pasted text: the codes are turned into Unicode once, and the text is matched
// as it is against them, grouped by their first character and longest first. A code in
// Unicode holds only characters Windows-1251 has, so a character it lacks never matches.
#include "text/SmilePaste.h"

#include "text/AnsiText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace {

struct Code {
    const QChar *data;
    qsizetype size;
    SmileyIndex slot;
};

// The non-empty codes, each once (under its lowest slot), grouped by the low byte of
// their first character and longest first within a group, so the first match at a place
// is the one to read.
class CodeTable {
public:
    explicit CodeTable(const TSmileyPalette &palette)
    {
        for (int i = 0; i < SmileyCount; ++i) {
            const SmileyCode &code = palette.Code(i);
            const auto same = [&](int slot) { return palette.Code(slot) == code; };
            // A code holding a line break cannot lie within a line; left out, it cannot
            // carry a match across one.
            if (code.isEmpty() || code.contains('\r') || code.contains('\n')
                || std::any_of(slotsSeen_.begin(), slotsSeen_.begin() + count_, same))
                continue;
            texts_[count_] = AnsiText::toUnicode(code);
            codes_[count_] = {texts_[count_].constData(), texts_[count_].size(), i};
            slotsSeen_[count_++] = i;
        }
        std::sort(codes_.begin(), codes_.begin() + count_, [](const Code &a, const Code &b) {
            if (group(a.data[0]) != group(b.data[0]))
                return group(a.data[0]) < group(b.data[0]);
            return a.size != b.size ? a.size > b.size : a.slot < b.slot;
        });
        int k = 0;
        for (int g = 0; g <= Groups; ++g) {
            while (k < count_ && group(codes_[k].data[0]) < g)
                ++k;
            start_[g] = std::uint8_t(k);
        }
    }

    // The longest code that chars[0..size) starts with; size > 0.
    const Code *longestAt(const QChar *chars, qsizetype size) const
    {
        const int g = group(chars[0]);
        for (int k = start_[g]; k < start_[g + 1]; ++k) {
            const Code &code = codes_[k];
            // The first and last characters turn most candidates down before the call.
            if (code.size <= size && code.data[0] == chars[0] && code.data[code.size - 1] == chars[code.size - 1]
                && std::memcmp(code.data, chars, size_t(code.size) * sizeof(QChar)) == 0)
                return &code;
        }
        return nullptr;
    }

private:
    static constexpr int Groups = 256;
    static int group(QChar c) { return c.unicode() % Groups; }

    std::array<QString, SmileyCount> texts_;
    std::array<int, SmileyCount> slotsSeen_{};
    std::array<Code, SmileyCount> codes_{};
    int count_ = 0;
    std::array<std::uint8_t, Groups + 1> start_{}; // codes_[start_[g] .. start_[g + 1]) are group g's
};

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// One pass over the text, line by line. No code holds a line break, so a match ends
// within its line and the line's end is found where reading stops.
class Reader {
public:
    Reader(const QString &text, const TSmileyPalette &palette) : text_(text), codes_(palette) {}

    SmilePaste read()
    {
        qsizetype at = 0;
        while (at < text_.size()) {
            if (paste_.block.height() < MaxBlockSize)
                at = readLine(at);
            else
                at = passLine(at);
            if (at < text_.size()) // at a line break
                at += text_.sliced(at).startsWith(u"\r\n") ? 2 : 1;
        }
        return std::move(paste_);
    }

private:
    // Reads a row from at to its line's end, and returns where that end is.
    qsizetype readLine(qsizetype at)
    {
        std::vector<SmileyIndex> &row = paste_.block.rows.emplace_back();
        const QChar *chars = text_.data();
        const qsizetype end = text_.size();
        while (at < end && !isLineBreak(chars[at])) {
            if (int(row.size()) == MaxBlockSize) {
                at = passLine(at);
                break;
            }
            if (const Code *code = codes_.longestAt(chars + at, end - at)) {
                row.push_back(code->slot);
                at += code->size;
            } else {
                at += step(at);
                ++paste_.skipped;
            }
        }
        paste_.smileys += int(row.size());
        return at;
    }

    // Counts the characters from at to its line's end as beyond, and returns where that end is.
    qsizetype passLine(qsizetype at)
    {
        for (; at < text_.size() && !isLineBreak(text_[at]); at += step(at))
            ++paste_.beyond;
        return at;
    }

    // The units of the character at at: both halves of a surrogate pair at once.
    qsizetype step(qsizetype at) const
    {
        return at + 1 < text_.size() && text_[at].isHighSurrogate() && text_[at + 1].isLowSurrogate() ? 2 : 1;
    }

    const QStringView text_;
    const CodeTable codes_;
    SmilePaste paste_;
};

} // namespace

SmilePaste readSmileSource(const QString &text, const TSmileyPalette &palette)
{
    return Reader(text, palette).read();
}
