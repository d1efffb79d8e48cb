// The view of the drawing without a window: cells that the drawing reports emptied turn
// blank at once, whatever changed them, and the rest follows at the next tick.
#include "edit/DrawingEditor.h"
#include "platform/CellGrid.h"
#include "view/GridView.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTimer>

namespace {

struct View {
    DrawingEditor editor;
    TSmileyPalette palette;
    CellGrid cells;
    QScrollBar horizontal{Qt::Horizontal};
    QScrollBar vertical{Qt::Vertical};
    QTimer timer;
    GridView view{cells, horizontal, vertical, timer, editor.unrecordedGrid(), palette};

    View()
    {
        horizontal.setRange(0, MaxOrigin);
        vertical.setRange(0, MaxOrigin);
        QObject::connect(&horizontal, &QScrollBar::valueChanged, [this] { view.BlankView(); });
        QObject::connect(&vertical, &QScrollBar::valueChanged, [this] { view.BlankView(); });
    }
    // What the canvas shows in view cell (c, r): "blank" (the eraser's opaque white),
    // "clear" (nothing drawn) or "picture".
    std::string shows(int c, int r) const
    {
        const QImage cell = cells.canvas().copy(c * CellPitch, r * CellPitch, CellPixels, CellPixels);
        bool allWhite = true, allClear = true;
        for (int y = 0; y < CellPixels; ++y)
            for (int x = 0; x < CellPixels; ++x) {
                const QRgb p = cell.pixel(x, y);
                allWhite = allWhite && p == qRgb(255, 255, 255);
                allClear = allClear && qAlpha(p) == 0;
            }
        return allWhite ? "blank" : allClear ? "clear" : "picture";
    }
    void settle()
    {
        while (view.DrawGrid()) {
        }
        timer.stop();
    }
};

} // namespace

TEST(GridView, EmptiedCellsTurnBlankAtOnceWhateverEmptiedThem)
{
    struct Case {
        const char *name;
        std::function<void(DrawingEditor &)> change;
    };
    const Case cases[] = {
        {"a paint with the empty cell", [](DrawingEditor &e) { e.paint({{12, 11}}, EmptyCell); }},
        {"written cells", [](DrawingEditor &e) { e.writeCells({{cellIndex(12, 11), EmptyCell}}); }},
        {"an undo of the stamp", [](DrawingEditor &e) { e.undo(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        View v;
        v.vertical.setValue(10);
        v.horizontal.setValue(10);
        v.editor.StampSelection({10, 10, 3, 3}, 4); // view cells (0..2, 0..2)
        v.settle();
        ASSERT_EQ(v.shows(2, 1), "picture");
        c.change(v.editor);
        EXPECT_EQ(v.shows(2, 1), "blank") << "before any tick";
        EXPECT_TRUE(v.timer.isActive());
        if (std::string(c.name) != "an undo of the stamp") {
            EXPECT_EQ(v.shows(0, 0), "picture") << "the others stay";
        }
    }
}

TEST(GridView, AnErasedRectangleIsBlankAsAWholeAlsoBeyondTheGridAndNothingOutsideTheViewIsTouched)
{
    View v;
    v.horizontal.setValue(98);
    v.vertical.setValue(98);
    v.settle();
    v.cells.repaintAll(); // every cell clear
    // View cells (0..3, 0..1): two columns in the grid, two beyond it; nothing changes.
    v.editor.StampSelection(QRect(98, 98, 4, 2), EmptyCell);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(v.shows(c, 0), "blank") << c;
    EXPECT_EQ(v.shows(4, 0), "clear");
    EXPECT_EQ(v.editor.history().stack().count(), 0) << "no step";
    // A change far outside the view blanks nothing here.
    v.settle();
    v.cells.repaintAll();
    v.editor.paint({{0, 0}}, 3);
    v.editor.paint({{0, 0}}, EmptyCell);
    for (int c = 0; c < ViewCells; ++c)
        for (int r = 0; r < ViewCells; ++r)
            ASSERT_EQ(v.shows(c, r), "clear") << c << "," << r;
}

TEST(GridView, AnIdleViewStopsItsTimerAndSelectionIsInGridCells)
{
    View v;
    v.editor.paint({{3, 3}}, 5);
    EXPECT_TRUE(v.timer.isActive());
    v.view.tick();
    EXPECT_EQ(v.shows(3, 3), "picture");
    v.view.tick();
    EXPECT_FALSE(v.timer.isActive()) << "a tick with nothing to draw stops the timer";
    v.horizontal.setValue(7);
    v.vertical.setValue(20);
    v.cells.selectCell({2, 4});
    EXPECT_EQ(v.view.selection(), QRect(9, 24, 1, 1));
    EXPECT_EQ(v.view.gridCell({24, 24}), QPoint(31, 44));
}
