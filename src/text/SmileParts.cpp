// Parts packed greedily from pieces: a whole line where it fits the limit, else the
// line's codes one by one and its line break. Each part remembers where it begins; the
// packing goes by the pieces' sizes, so where the parts begin is found without the text.
#include "text/SmileParts.h"

#include "text/PostLines.h"

namespace {

constexpr char LineBreak[] = "\r\n";
constexpr qint64 LineBreakSize = 2;

class Packer {
public:
    Packer(qint64 limit, bool keepBytes) : limit_(limit), keepBytes_(keepBytes) {}

    // A piece of size bytes (at least one) beginning at at in the post; write appends
    // its bytes, called only when the parts' bytes are kept.
    template <class Write>
    void add(qint64 size, PartStart at, Write &&write)
    {
        if (size_ > 0 && size_ + size > limit_)
            close();
        if (size_ == 0)
            start_ = at;
        size_ += size;
        if (keepBytes_)
            write(current_);
    }
    void close()
    {
        if (size_ == 0)
            return;
        if (keepBytes_)
            parts.append(std::move(current_));
        starts.push_back(start_);
        current_.clear();
        size_ = 0;
    }

    QList<QByteArray> parts;
    std::vector<PartStart> starts;

private:
    qint64 limit_;
    bool keepBytes_;
    QByteArray current_;
    qint64 size_ = 0;
    PartStart start_{0, 0};
};

Packer pack(const TProjectGrid &grid, const TSmileyPalette &palette, qint64 limit, bool keepBytes)
{
    Packer packer(limit, keepBytes);
    const auto codeOf = [&](int x, int y) -> const SmileyCode & { return palette.Code(grid.Cell(x, y)); };
    for (int y = 0; y < GridSize && grid.Cell(0, y) != EmptyCell; ++y) {
        qint64 lineSize = LineBreakSize;
        for (int x = 0; x < GridSize; ++x)
            if (isSmiley(grid.Cell(x, y)))
                lineSize += codeOf(x, y).size();
        if (lineSize <= limit) {
            packer.add(lineSize, {y, 0}, [&](QByteArray &part) {
                for (int x = 0; x < GridSize; ++x)
                    if (isSmiley(grid.Cell(x, y)))
                        part += codeOf(x, y);
                part += LineBreak;
            });
            continue;
        }
        // A long line starts a part and ends one, so no other line shares its parts.
        packer.close();
        int slot = 0;
        for (int x = 0; x < GridSize; ++x)
            if (writesSmiley(grid.Cell(x, y), palette))
                packer.add(codeOf(x, y).size(), {y, slot++}, [&](QByteArray &part) { part += codeOf(x, y); });
        packer.add(LineBreakSize, {y, slot}, [](QByteArray &part) { part += LineBreak; });
        packer.close();
    }
    packer.close();
    return packer;
}

} // namespace

QList<QByteArray> smileSourceParts(const TProjectGrid &grid, const TSmileyPalette &palette, qint64 limit)
{
    return pack(grid, palette, limit, true).parts;
}

std::vector<PartStart> smileSourcePartStarts(const TProjectGrid &grid, const TSmileyPalette &palette, qint64 limit)
{
    return pack(grid, palette, limit, false).starts;
}
