// Colours in OKLab, the perceptual space in which the picture import compares colours.
#pragma once

#include <QRgb>

struct Oklab {
    float L = 0;
    float a = 0;
    float b = 0;

    Oklab &operator+=(const Oklab &o)
    {
        L += o.L;
        a += o.a;
        b += o.b;
        return *this;
    }
    Oklab &operator-=(const Oklab &o)
    {
        L -= o.L;
        a -= o.a;
        b -= o.b;
        return *this;
    }
    Oklab &operator*=(float k)
    {
        L *= k;
        a *= k;
        b *= k;
        return *this;
    }
};

inline Oklab operator+(Oklab x, const Oklab &y) { return x += y; }
inline Oklab operator-(Oklab x, const Oklab &y) { return x -= y; }
inline Oklab operator*(Oklab x, float k) { return x *= k; }
inline float dot(const Oklab &x, const Oklab &y) { return x.L * y.L + x.a * y.a + x.b * y.b; }
inline float distanceSquared(const Oklab &x, const Oklab &y) { return dot(x - y, x - y); }

// The colour channels of an sRGB colour (alpha ignored) in OKLab: L from 0 (black) to
// 1 (white).
Oklab oklabOf(QRgb colour);
// The same from channels already in linear light, each 0..1.
Oklab oklabOfLinear(float r, float g, float b);
// An sRGB channel (0..255) in linear light, 0..1.
float linearOf(int channel);
