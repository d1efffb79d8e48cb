// Arbitrary bytes as a smiley picture file: decoded, then drawn on a canvas the size of
// the grid control's the way the view draws a smiley, with its key colour left out.
#include "model/SmileyIndex.h"
#include "model/SmileyPicture.h"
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
    // As the palette keeps it: the parts that can be seen, drawn as the grid and the
    // image controls draw them.
    const SmileyPicture seen(picture);
    canvas->drawKeyed(QPoint(17, 17), seen.corner(), seen.keyColour());
    canvas->drawPicture(QPoint(17, 17), maskedPicture(seen.middle(), seen.keyColour()), true);
    return 0;
}
