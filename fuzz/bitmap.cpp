// Arbitrary bytes as a smiley picture file: decoded, then drawn on a canvas the size of
// the grid control's the way the view draws a smiley, with its key colour left out.
#include "model/SmileyIndex.h"
#include "platform/Canvas.h"
#include "storage/BitmapFile.h"
#include "storage/FileError.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {

// Live until the process ends: libFuzzer exits without unwinding.
QGuiApplication *app = nullptr;
Canvas *canvas = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app = new QGuiApplication(*argc, *argv);
    canvas = new Canvas(QSize(ViewPixels, ViewPixels));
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
    canvas->drawPicture(QPoint(17, 17), maskedPicture(picture), true);
    return 0;
}
