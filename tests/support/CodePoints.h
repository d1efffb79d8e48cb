// Texts written as their code points, for emoji and other characters a source file would
// hide among look-alikes.
#pragma once

#include <QString>

#include <initializer_list>

inline QString cp(std::initializer_list<char32_t> codePoints)
{
    QString text;
    for (const char32_t c : codePoints)
        text += QString::fromUcs4(&c, 1);
    return text;
}
