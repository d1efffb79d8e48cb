// An emoji drawn from the colour emoji font, at any size.
#pragma once

#include <QImage>
#include <QString>

// The colour emoji font's family, as the system's font configuration knows it.
inline const QString EmojiFontFamily = QStringLiteral("Noto Color Emoji");

// emoji drawn from the colour emoji font into a side x side picture, ARGB32 premultiplied
// and transparent around the glyph: the font's square em box fills the picture, so every
// emoji keeps its size against the others. U+FE0F is left out of what is drawn (Qt 6.4
// would draw a sequence holding it as several glyphs, some from a monochrome font), and
// no other font stands in for a glyph this one lacks. Small sides are drawn at twice the
// side and scaled down smoothly. Null when side is below 1 or the font is not installed.
// Any thread may draw while the QGuiApplication lives.
QImage emojiPicture(const QString &emoji, int side);

// Whether the system has the colour emoji font (a QGuiApplication must live).
bool emojiFontInstalled();
