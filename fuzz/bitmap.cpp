// Arbitrary bytes as a smiley picture file: decoded, then drawn into the grid control
// the way the view draws a smiley, with its background colour left out.
#include "platform/CellGrid.h"
#include "storage/BitmapFile.h"
#include "storage/FileError.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>

namespace {

// Live until the process ends: libFuzzer exits without unwinding.
QApplication *app = nullptr;
CellGrid *view = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app = new QApplication(*argc, *argv);
    view = new CellGrid;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QImage picture;
    try {
        picture = BitmapFile::decode(QByteArrayView(data, qsizetype(size)));
    } catch (const FileError &) {
        return 0;
    }
    if (qint64(picture.width()) * picture.height() > BitmapFile::MaxPixels)
        std::abort();
    view->drawPicture(QPoint(17, 17), CellGrid::maskedPicture(picture), true);
    return 0;
}
