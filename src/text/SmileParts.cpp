// Parts packed greedily from pieces: a whole line where it fits the limit, else the
// line's codes one by one and its line break. Each part remembers where it begins; the
// packing goes by the pieces' sizes, so where the parts begin is found without the text.
#include "text/SmileParts.h"

#include "text/AnsiText.h"
#include "text/PostLines.h"
#include "text/SmileSource.h"

namespace {

constexpr QStringView LineBreak = u"\r\n";
constexpr qint64 LineBreakSize = 2;

class Packer {
public:
    Packer(qint64 limit, bool keepText) : limit_(limit), keepText_(keepText) {}

    // A piece of size units (at least one) beginning at at in the post; write appends
    // its text, called only when the parts' text is kept.
    template <class Write>
    void add(qint64 size, PartStart at, Write &&write)
    {
        if (size_ > 0 && size_ + size > limit_)
            close();
        if (size_ == 0)
            start_ = at;
        size_ += size;
        if (keepText_)
            write(current_);
    }
    void close()
    {
        if (size_ == 0)
            return;
        if (keepText_)
            parts.append(std::move(current_));
        starts.push_back(start_);
        current_.clear();
        size_ = 0;
    }

    QStringList parts;
    std::vector<PartStart> starts;

private:
    qint64 limit_;
    bool keepText_;
    QString current_;
    qint64 size_ = 0;
    PartStart start_{0, 0};
};

Packer pack(const TProjectGrid &grid, const PostCodes &codes, qint64 limit, bool keepText)
{
    Packer packer(limit, keepText);
    const auto codeOf = [&](SmileyIndex v) { return v == EmptyCell ? QStringView(codes.fill()) : codes.code(v); };
    const int rows = postRowCount(grid, codes);
    for (int y = 0; y < rows; ++y) {
        const auto pieces = [&](auto &&piece) { forEachPiece(grid, codes, y, 0, GridSize - 1, piece); };
        qint64 lineSize = LineBreakSize;
        pieces([&](int, SmileyIndex v) { lineSize += codeOf(v).size(); });
        if (lineSize <= limit) {
            packer.add(lineSize, {y, 0}, [&](QString &part) {
                pieces([&](int, SmileyIndex v) { part += codeOf(v); });
                part += LineBreak;
            });
            continue;
        }
        // A long line starts a part and ends one, so no other line shares its parts.
        packer.close();
        int slot = 0;
        pieces([&](int, SmileyIndex v) {
            const QStringView code = codeOf(v);
            packer.add(code.size(), {y, slot++}, [&](QString &part) { part += code; });
        });
        packer.add(LineBreakSize, {y, slot}, [](QString &part) { part += LineBreak; });
        packer.close();
    }
    packer.close();
    return packer;
}

} // namespace

QStringList postParts(const TProjectGrid &grid, const PostCodes &codes, qint64 limit)
{
    return pack(grid, codes, limit, true).parts;
}

QList<QByteArray> smileSourceParts(const TProjectGrid &grid, const TSmileyPalette &palette, qint64 limit)
{
    QList<QByteArray> parts;
    for (const QString &part : postParts(grid, PostCodes(palette), limit))
        parts.append(AnsiText::fromUnicode(part));
    return parts;
}

std::vector<PartStart> smileSourcePartStarts(const TProjectGrid &grid, const PostCodes &codes, qint64 limit)
{
    return pack(grid, codes, limit, false).starts;
}
