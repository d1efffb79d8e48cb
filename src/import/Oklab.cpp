// sRGB to OKLab: the transfer curve by table, the matrices and cube root of the space's
// definition.
#include "import/Oklab.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

std::array<float, 256> linearTable()
{
    std::array<float, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const double c = i / 255.0;
        table[i] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return table;
}

const std::array<float, 256> &linear()
{
    static const std::array<float, 256> table = linearTable();
    return table;
}

// Cube root of x >= 0 to float precision: a guess from the exponent bits, refined by
// Newton steps; several times faster than std::cbrt, which a picture of millions of
// pixels calls three times each.
float cubeRoot(float x)
{
    if (x <= 0)
        return 0;
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = bits / 3 + 709921077u;
    float y;
    std::memcpy(&y, &bits, sizeof y);
    for (int i = 0; i < 3; ++i)
        y = (2 * y + x / (y * y)) * (1.0f / 3);
    return y;
}

} // namespace

float linearOf(int channel) { return linear()[channel & 0xff]; }

Oklab oklabOfLinear(float r, float g, float b)
{
    const float l = cubeRoot(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = cubeRoot(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = cubeRoot(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

Oklab oklabOf(QRgb colour)
{
    const auto &table = linear();
    return oklabOfLinear(table[qRed(colour)], table[qGreen(colour)], table[qBlue(colour)]);
}
