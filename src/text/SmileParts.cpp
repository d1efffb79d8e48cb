// Parts packed greedily from pieces: a whole line where it fits the limit, else the
// line's codes one by one and its line break.
#include "text/SmileParts.h"

namespace {

constexpr char LineBreak[] = "\r\n";

class Packer {
public:
    explicit Packer(qint64 limit) : limit_(limit) {}

    void add(const QByteArray &piece)
    {
        if (!current_.isEmpty() && current_.size() + piece.size() > limit_)
            close();
        current_ += piece;
    }
    void close()
    {
        if (!current_.isEmpty())
            parts_.append(std::move(current_));
        current_.clear();
    }
    QList<QByteArray> parts()
    {
        close();
        return std::move(parts_);
    }

private:
    qint64 limit_;
    QByteArray current_;
    QList<QByteArray> parts_;
};

} // namespace

QList<QByteArray> smileSourceParts(const TProjectGrid &grid, const TSmileyPalette &palette, qint64 limit)
{
    Packer packer(limit);
    for (int y = 0; y < GridSize && grid.Cell(0, y) != EmptyCell; ++y) {
        QByteArray line;
        for (int x = 0; x < GridSize; ++x)
            if (isSmiley(grid.Cell(x, y)))
                line += palette.Code(grid.Cell(x, y));
        line += LineBreak;
        if (line.size() <= limit) {
            packer.add(line);
            continue;
        }
        // A long line starts a part and ends one, so no other line shares its parts.
        packer.close();
        for (int x = 0; x < GridSize; ++x)
            if (isSmiley(grid.Cell(x, y)) && !palette.Code(grid.Cell(x, y)).isEmpty())
                packer.add(palette.Code(grid.Cell(x, y)));
        packer.add(LineBreak);
        packer.close();
    }
    return packer.parts();
}
