// The drawing as a picture: the exported area, each cell as the grid shows it over
// white, enlarged crisply, and written as PNG whole or not at all.
#include "import/DrawingPicture.h"
#include "support/ViewStamp.h"
#include "storage/FileError.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr QRgb Key = 0xff00ff00;
constexpr QRgb Ink = 0xff102030;

// A 16 x 16 picture with a green (key) background and an ink square at (2, 3) of size 4.
QImage keyedPicture()
{
    QImage picture(CellPixels, CellPixels, QImage::Format_RGB32);
    picture.fill(Key);
    for (int y = 3; y < 7; ++y)
        for (int x = 2; x < 6; ++x)
            picture.setPixel(x, y, Ink);
    return picture;
}

// Slot 0 keyed; slots 1 (8 x 8) and 2 (40 x 40) ink with a key-coloured bottom-left pixel.
TSmileyPalette samplePalette()
{
    TSmileyPalette palette;
    palette.SetPicture(0, keyedPicture());
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Ink);
    small.setPixel(0, 7, Key);
    palette.SetPicture(1, small);
    QImage large(40, 40, QImage::Format_RGB32);
    large.fill(Ink);
    large.setPixel(0, 39, Key);
    palette.SetPicture(2, large);
    return palette;
}

// Rows 0..1 exported (row 2 starts empty), row 1 reaching column 3; row 3 left out.
TProjectGrid sampleDrawing()
{
    TProjectGrid::Cells cells;
    cells.fill(EmptyCell);
    cells[0] = 0;
    cells[1] = 1;
    cells[GridSize + 0] = 2;
    cells[GridSize + 3] = 0;
    cells[GridSize + 2] = 40; // out of range: white
    cells[3 * GridSize] = 1;
    cells[3 * GridSize + 9] = 1;
    TProjectGrid grid;
    grid.replaceCells(cells);
    return grid;
}

// What cell (x, y) of the expected picture holds at pixel (px, py) of the cell.
QRgb expectedPixel(int x, int y, int px, int py)
{
    const bool inkSquare = px >= 2 && px < 6 && py >= 3 && py < 7;
    if ((x == 0 && y == 0) || (x == 3 && y == 1))
        return inkSquare ? Ink : 0xffffffff;
    if (x == 1 && y == 0)
        return px < 8 && py < 8 && !(px == 0 && py == 7) ? Ink : 0xffffffff; // keyed bottom-left
    if (x == 0 && y == 1)
        return Ink; // clipped to its cell
    return 0xffffffff;
}

} // namespace

TEST(DrawingPicture, DrawsTheExportedAreaAsTheGridShowsIt)
{
    const TProjectGrid grid = sampleDrawing();
    const CellPictures pictures = cellPictures(samplePalette());
    ASSERT_EQ(exportedArea(grid), QSize(4, 2));
    for (int scale : {1, 2, 3}) {
        const QImage picture = drawingPicture(grid, pictures, scale);
        ASSERT_EQ(picture.size(), QSize(4, 2) * CellPixels * scale);
        int wrong = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int px = x / scale, py = y / scale;
                wrong += (picture.pixel(x, y) | 0xff000000)
                         != expectedPixel(px / CellPixels, py / CellPixels, px % CellPixels, py % CellPixels);
            }
        EXPECT_EQ(wrong, 0) << "scale " << scale;
    }
}

TEST(DrawingPicture, AnEmptyExportIsNoPicture)
{
    TProjectGrid grid;
    stampView(grid, {1, 0, 5, 5}, {0, 0}, 3);
    EXPECT_TRUE(exportedArea(grid).isEmpty());
    EXPECT_TRUE(drawingPicture(grid, cellPictures(TSmileyPalette()), 2).isNull());
}

TEST(DrawingPicture, WritesAPngThatReadsBackTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawing.png"));
    writeFile(path, "old");
    const QImage picture = drawingPicture(sampleDrawing(), cellPictures(samplePalette()), 2);
    writePngFile(path, picture);
    const QImage read(path, "PNG");
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));

    const QString nowhere = dir.filePath(QStringLiteral("missing/drawing.png"));
    try {
        writePngFile(nowhere, picture);
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const FileError &error) {
        EXPECT_TRUE(error.text().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(nowhere)))
            << error.text().toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("drawing.png")});
}
