// Per row: whether it holds a smiley and whether it slides; summed from the stop row.
#include "text/ExportWarnings.h"

#include <QStringList>

ExportWarnings::ExportWarnings(const TProjectGrid &grid, const TSmileyPalette &palette)
    : grid_(grid), palette_(palette)
{
    everythingChanged();
}

void ExportWarnings::cellsChanged(const CellsChange &change)
{
    const QRect rows = change.bounds & wholeGrid();
    if (rows.isEmpty())
        return;
    measureRows(rows.top(), rows.bottom());
    sum();
}

void ExportWarnings::codeChanged(int i)
{
    if (i < 0 || i >= SmileyCount || writes_[i] == !palette_.Code(i).isEmpty())
        return;
    everythingChanged();
}

void ExportWarnings::everythingChanged()
{
    for (int i = 0; i < SmileyCount; ++i)
        writes_[i] = !palette_.Code(i).isEmpty();
    measureRows(0, GridSize - 1);
    sum();
}

void ExportWarnings::measureRows(int y0, int y1)
{
    for (int y = y0; y <= y1; ++y) {
        const SmileyIndex *row = grid_.cells().data() + y * GridSize;
        bool holds = false;
        bool gap = false;
        bool slides = false;
        for (int x = 0; x < GridSize; ++x) {
            const SmileyIndex v = row[x];
            const bool smiley = isSmiley(v);
            const bool writes = smiley && writes_[v];
            holds = holds || smiley;
            slides = slides || (gap && writes);
            gap = gap || !writes;
        }
        holdsSmiley_[y] = holds;
        slides_[y] = slides;
    }
}

void ExportWarnings::sum()
{
    int stop = 0;
    while (stop < GridSize && grid_.Cell(0, stop) != EmptyCell)
        ++stop;
    sliding_ = 0;
    for (int y = 0; y < stop; ++y)
        sliding_ += slides_[y];
    cuts_ = false;
    for (int y = stop; y < GridSize && !cuts_; ++y)
        cuts_ = holdsSmiley_[y];
    stopRow_ = stop < GridSize ? stop : -1;
}

QString ExportWarnings::text() const
{
    QStringList parts;
    if (cuts_ && stopRow_ == 0)
        parts << QStringLiteral("Текст пуст: первая клетка строки 1 пуста");
    else if (cuts_)
        parts << QStringLiteral("Текст обрывается на строке %1: её первая клетка пуста").arg(stopRow_ + 1);
    if (sliding_ > 0)
        parts << QStringLiteral("строк со сдвигом: %1").arg(sliding_);
    return parts.join(QStringLiteral("; "));
}
