// Parts packed greedily from pieces: a whole line where it fits the limit, else the
// line's codes one by one and its line break. Each part remembers where it begins.
#include "text/SmileParts.h"

#include "text/PostLines.h"

namespace {

constexpr char LineBreak[] = "\r\n";

class Packer {
public:
    explicit Packer(qint64 limit) : limit_(limit) {}

    // piece begins at at in the post.
    void add(const QByteArray &piece, PartStart at)
    {
        if (!current_.isEmpty() && current_.size() + piece.size() > limit_)
            close();
        if (current_.isEmpty())
            start_ = at;
        current_ += piece;
    }
    void close()
    {
        if (!current_.isEmpty()) {
            parts_.append(std::move(current_));
            starts_.push_back(start_);
        }
        current_.clear();
    }

    QList<QByteArray> parts_;
    std::vector<PartStart> starts_;

private:
    qint64 limit_;
    QByteArray current_;
    PartStart start_{0, 0};
};

Packer pack(const TProjectGrid &grid, const TSmileyPalette &palette, qint64 limit)
{
    Packer packer(limit);
    for (int y = 0; y < GridSize && grid.Cell(0, y) != EmptyCell; ++y) {
        QByteArray line;
        for (int x = 0; x < GridSize; ++x)
            if (isSmiley(grid.Cell(x, y)))
                line += palette.Code(grid.Cell(x, y));
        line += LineBreak;
        if (line.size() <= limit) {
            packer.add(line, {y, 0});
            continue;
        }
        // A long line starts a part and ends one, so no other line shares its parts.
        packer.close();
        int slot = 0;
        for (int x = 0; x < GridSize; ++x)
            if (writesSmiley(grid.Cell(x, y), palette))
                packer.add(palette.Code(grid.Cell(x, y)), {y, slot++});
        packer.add(LineBreak, {y, slot});
        packer.close();
    }
    packer.close();
    return packer;
}

} // namespace

QList<QByteArray> smileSourceParts(const TProjectGrid &grid, const TSmileyPalette &palette, qint64 limit)
{
    return pack(grid, palette, limit).parts_;
}

std::vector<PartStart> smileSourcePartStarts(const TProjectGrid &grid, const TSmileyPalette &palette, qint64 limit)
{
    return pack(grid, palette, limit).starts_;
}
