// Reading pasted text: the text is matched as it is against the codes, grouped by their
// first characters and longest first.
#include "text/SmilePaste.h"

#include "model/CellItems.h"
#include "text/AnsiText.h"

#include <QSet>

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

// The non-empty codes, each once (the first given), in buckets by their first two
// characters (a code of one character by its first alone, checked after every longer
// one), longest first within a bucket, so the first match at a place is the one to read.
class CodeTable {
public:
    explicit CodeTable(const PasteCodes &given)
    {
        QSet<QString> seen;
        for (const PasteCodes::Code &code : given.codes) {
            // A code holding a line break cannot lie within a line; left out, it cannot
            // carry a match across one.
            if (code.text.isEmpty() || code.text.contains(u'\r') || code.text.contains(u'\n') || seen.contains(code.text))
                continue;
            seen.insert(code.text);
            texts_.push_back(code.text);
            codes_.push_back({nullptr, code.text.size(), code.value});
        }
        for (size_t k = 0; k < codes_.size(); ++k)
            codes_[k].data = texts_[k].constData();
        // Stable: equal codes were dropped, so only equal sizes keep the order given.
        std::stable_sort(codes_.begin(), codes_.end(), [](const Code &a, const Code &b) {
            if (bucketOf(a) != bucketOf(b))
                return bucketOf(a) < bucketOf(b);
            return a.size > b.size;
        });
        start_.assign(Buckets + 1, 0);
        size_t k = 0;
        for (int b = 0; b <= Buckets; ++b) {
            while (k < codes_.size() && bucketOf(codes_[k]) < b)
                ++k;
            start_[size_t(b)] = std::uint32_t(k);
        }
    }

    // The longest code that chars[0..size) starts with; size > 0.
    const Code *longestAt(const QChar *chars, qsizetype size) const
    {
        if (size >= 2)
            if (const Code *code = firstIn(pairBucket(chars[0], chars[1]), chars, size))
                return code;
        return firstIn(singleBucket(chars[0]), chars, size);
    }

private:
    static constexpr int PairBuckets = 4096;
    static constexpr int SingleBuckets = 256;
    static constexpr int Buckets = PairBuckets + SingleBuckets;
    static int pairBucket(QChar a, QChar b) { return int((a.unicode() * 31u + b.unicode()) % PairBuckets); }
    static int singleBucket(QChar a) { return PairBuckets + a.unicode() % SingleBuckets; }
    static int bucketOf(const Code &code)
    {
        return code.size >= 2 ? pairBucket(code.data[0], code.data[1]) : singleBucket(code.data[0]);
    }

    const Code *firstIn(int bucket, const QChar *chars, qsizetype size) const
    {
        for (std::uint32_t k = start_[size_t(bucket)]; k < start_[size_t(bucket) + 1]; ++k) {
            const Code &code = codes_[k];
            // The first and last characters turn most candidates down before the call.
            if (code.size <= size && code.data[0] == chars[0] && code.data[code.size - 1] == chars[code.size - 1]
                && std::memcmp(code.data, chars, size_t(code.size) * sizeof(QChar)) == 0)
                return &code;
        }
        return nullptr;
    }

    std::vector<QString> texts_;
    std::vector<Code> codes_;
    std::vector<std::uint32_t> start_; // codes_[start_[b] .. start_[b + 1]) are bucket b's
};

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// One pass over the text, line by line. No code holds a line break, so a match ends
// within its line and the line's end is found where reading stops.
class Reader {
public:
    Reader(const QString &text, const PasteCodes &codes) : text_(text), codes_(codes) {}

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
        paste_.smileys += int(std::count_if(row.begin(), row.end(), [](SmileyIndex v) { return v != EmptyCell; }));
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

SmilePaste readSmileSource(const QString &text, const PasteCodes &codes)
{
    return Reader(text, codes).read();
}

PasteCodes::PasteCodes(const TSmileyPalette &palette)
{
    for (int i = 0; i < SmileyCount; ++i)
        codes.push_back({AnsiText::toUnicode(palette.Code(i)), i});
}

PasteCodes::PasteCodes(const SmileySet &set, const QString &fill)
{
    if (!fill.isEmpty())
        codes.push_back({fill, EmptyCell});
    for (const SetItem &item : set.items()) {
        const SmileyIndex value = CellItems::valueOf({set.id, item.id});
        for (const QString &code : item.codes)
            codes.push_back({code, value});
    }
}
