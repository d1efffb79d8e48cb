// The light border found by a flood from every border pixel, breadth first.
#include "import/PictureBackground.h"

#include "import/Oklab.h"
#include "import/SmileyLooks.h"

#include <cmath>
#include <vector>

namespace {

bool passable(QRgb premultiplied)
{
    // Premultiplied colour plus the missing coverage composites over white: alpha 128 and red 100
    // give clear = 127 and red 227.
    const int clear = 255 - qAlpha(premultiplied);
    if (clear == 255)
        return true;
    const Oklab lab = oklabOf(
        qRgb(qRed(premultiplied) + clear, qGreen(premultiplied) + clear, qBlue(premultiplied) + clear));
    // Lightness and chroma are compared in OKLab, with the chroma test done on squares so no root
    // is taken.
    return lab.L >= NearWhiteLightness && lab.a * lab.a + lab.b * lab.b <= NearWhiteChroma * NearWhiteChroma;
}

} // namespace

QImage withLightBorderCleared(const QImage &picture)
{
    QImage result = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = result.width();
    const int height = result.height();
    if (width == 0 || height == 0)
        return result.convertToFormat(QImage::Format_ARGB32);
    // 0 not looked at, 1 queued (and cleared), 2 looked at and kept.
    std::vector<quint8> state(size_t(width) * size_t(height), 0);
    // The order in which pixels come off the queue does not change which get cleared; only
    // reachability does.
    std::vector<int> queue;
    const auto visit = [&](int x, int y) {
        const size_t at = size_t(y) * size_t(width) + size_t(x);
        // Each pixel is decided once, so corners visited from two edges, and pixels reached from
        // several neighbours, are not tested again.
        if (state[at])
            return;
        auto *pixel = reinterpret_cast<QRgb *>(result.scanLine(y)) + x;
        if (!passable(*pixel)) {
            state[at] = 2;
            return;
        }
        // A passable pixel is cleared when it is queued, before its neighbours are looked at.
        state[at] = 1;
        *pixel = 0;
        queue.push_back(int(at));
    };
    // Every pixel on all four edges seeds the flood, so background touching any border is reached.
    for (int x = 0; x < width; ++x) {
        visit(x, 0);
        visit(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        visit(0, y);
        visit(width - 1, y);
    }
    while (!queue.empty()) {
        const int at = queue.back();
        queue.pop_back();
        const int x = at % width, y = at / width;
        if (x > 0)
            visit(x - 1, y);
        if (x + 1 < width)
            visit(x + 1, y);
        if (y > 0)
            visit(x, y - 1);
        if (y + 1 < height)
            visit(x, y + 1);
    }
    // The result goes back to unpremultiplied ARGB32, and the cleared pixels stay 0, which is
    // transparent.
    return result.convertToFormat(QImage::Format_ARGB32);
}

SmileyIndex defaultBackground(const SmileyLooks &looks, SmileyIndex current)
{
    const int k = looks.indexOf(current);
    // The current smiley stays only if looks has it and its linear-light mean lightness reaches
    // LightSmiley; otherwise the result is EmptyCell.
    return current != EmptyCell && k >= 0 && looks.linearMeanOklab(k).L >= LightSmiley ? current : EmptyCell;
}
