// The shown main window for GUI tests, and what canvas cells are expected to hold.
#include "support/WindowHarness.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QTimer>

WindowHarness::WindowHarness()
{
    // Blocking the timer's signals before the window shows means no timeout reaches the window
    // during setup; only tick() runs the timer's work.
    holdTimer(true);
    window.show();
    window.activateWindow();
    // EXPECT_TRUE marks the test failed if the window never becomes active, but the test still
    // runs on.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

void WindowHarness::pick(SmileyIndex slot)
{
    PictureButton *image = isSmiley(slot) ? ui().img[slot] : ui().Zero;
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(10, 10));
}

void WindowHarness::drag(QPoint fromCell, QPoint toCell, Qt::MouseButton button)
{
    // A view cell maps to a pixel by centre(): cell (2, 1) becomes (2 * CellPitch + 8, CellPitch +
    // 8).
    const QPoint from = centre(fromCell.x(), fromCell.y());
    const QPoint to = centre(toCell.x(), toCell.y());
    QTest::mousePress(ui().StringGrid, button, {}, from);
    // A click on one cell sends no move, only press and release there.
    if (to != from)
        QTest::mouseMove(ui().StringGrid, to);
    QTest::mouseRelease(ui().StringGrid, button, {}, to);
}

void WindowHarness::stroke(const std::vector<QPoint> &cells, Qt::MouseButton button)
{
    // cells must not be empty, since front() and back() are read.
    QTest::mousePress(ui().StringGrid, button, {}, centre(cells.front().x(), cells.front().y()));
    // Each move jumps straight to the next cell's centre, with no points between.
    for (size_t i = 1; i < cells.size(); ++i)
        QTest::mouseMove(ui().StringGrid, centre(cells[i].x(), cells[i].y()));
    QTest::mouseRelease(ui().StringGrid, button, {}, centre(cells.back().x(), cells.back().y()));
}

QAction *WindowHarness::menuItem(const QString &text) const
{
    // Menus are searched in menu-bar order, and the first item whose text matches exactly, with
    // any '&' included, wins.
    for (QAction *menu : ui().MenuBar->actions())
        for (QAction *item : menu->menu()->actions())
            if (item->text() == text)
                return item;
    return nullptr;
}

void WindowHarness::key(int key, Qt::KeyboardModifiers modifiers)
{
    ui().StringGrid->setFocus();
    QTest::keyClick(ui().StringGrid, Qt::Key(key), modifiers);
}

QImage WindowHarness::canvasCell(int c, int r) const
{
    // Cells start CellPitch apart but each copy is CellPixels square, so cell (1, 0) starts at x =
    // CellPitch.
    return ui().StringGrid->canvas().copy(c * CellPitch, r * CellPitch, CellPixels, CellPixels);
}

Cells viewCellsNotShowing(const WindowHarness &h, const QImage &expected)
{
    Cells cells;
    for (int c = 0; c < ViewCells; ++c)
        for (int r = 0; r < ViewCells; ++r)
            if (h.canvasCell(c, r) != expected)
                cells.insert({c, r});
    return cells;
}

Cells viewCellsShowing(const WindowHarness &h, const QImage &expected)
{
    // The showing cells are the complement of the cells not showing, taken over the whole
    // ViewCells by ViewCells block.
    const Cells others = viewCellsNotShowing(h, expected);
    Cells showing;
    for (const auto &cell : block(0, 0, ViewCells - 1, ViewCells - 1))
        if (!others.count(cell))
            showing.insert(cell);
    return showing;
}

namespace CanvasCell {

QImage clear()
{
    QImage cell(CellPixels, CellPixels, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    return cell;
}

QImage blank()
{
    QImage cell(CellPixels, CellPixels, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::white);
    return cell;
}

QImage masked(const QImage &picture, const QImage &under)
{
    // The picture is drawn onto a copy of under, so its transparent pixels leave under showing
    // through.
    QImage cell = under;
    QPainter(&cell).drawImage(0, 0, transparentBackground(picture));
    return cell;
}

} // namespace CanvasCell

QImage transparentBackground(const QImage &picture)
{
    // A null picture gives a null image instead of reading a pixel of an empty image.
    if (picture.isNull())
        return {};
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb opaque = 0xff000000;
    // The opaque bit is forced on both sides of the comparison, so alpha never matters. A 1-bit
    // picture keys on white whatever its bottom-left pixel holds.
    const QRgb key = picture.depth() == 1 ? qRgb(255, 255, 255) : image.pixel(0, image.height() - 1) | opaque;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y) | opaque;
            image.setPixel(x, y, colour == key ? qRgba(0, 0, 0, 0) : colour);
        }
    return image;
}

QImage testPicture(QSize size, QColor background, QColor face)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(background);
    // The face covers the middle half: for 16 x 16, x and y run from 4 to 11, leaving the
    // bottom-left pixel as background.
    for (int y = size.height() / 4; y < size.height() * 3 / 4; ++y)
        for (int x = size.width() / 4; x < size.width() * 3 / 4; ++x)
            picture.setPixelColor(x, y, face);
    return picture;
}
