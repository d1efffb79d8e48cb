// The selection's outline as every view of the drawing draws it: dashes of black and
// white, two pixels wide, that move along it, so it shows on any picture and draws the
// eye. A timer of its owner steps the dashes while the outline is shown.
#pragma once

#include <QRect>

class QPainter;

namespace MarchingOutline {

// How often the dashes move, and the length of a dash of each colour, in pixels.
constexpr int StepMs = 150;
constexpr int Dash = 4;
constexpr int Width = 2;

// The next of the dashes' positions after phase.
constexpr int nextPhase(int phase) { return (phase + 1) % (2 * Dash); }

// Paints the Width pixels just inside outer, the part within clip, with the dashes at
// phase. A pixel's colour depends on its place and the phase only, so that a repaint of
// any part matches the rest.
void paint(QPainter &painter, QRect outer, QRect clip, int phase);

// The pixels paint covers: outer's four edges, Width pixels deep.
QRect edge(QRect outer, int side); // side 0..3: top, bottom, left, right

} // namespace MarchingOutline
