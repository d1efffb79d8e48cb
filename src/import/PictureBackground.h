// A picture's background for the import: the light region around a drawing or an object
// photographed on white, and the slot the background becomes by default.
#pragma once

#include "model/SmileyIndex.h"

#include <QImage>

class SmileyLooks;

// A pixel is near white when, composited over white, its OKLab lightness is at least
// NearWhiteLightness and its chroma at most NearWhiteChroma: paper and a photo's white
// ground with their grain, not a pale colour.
constexpr float NearWhiteLightness = 0.9f;
constexpr float NearWhiteChroma = 0.04f;

// picture (ARGB32) with the near-white pixels reached from its border through near-white
// or transparent pixels (edge to edge) made transparent; near-white areas enclosed by
// other colours (an eye, a window) stay.
QImage withLightBorderCleared(const QImage &picture);

// The smiley whose linear-light mean lightness is at least this counts as light: a fair
// stand-in for white paper.
constexpr float LightSmiley = 0.8f;
// The background a dialog starts with: the current smiley when it is a light candidate
// of looks, else the empty cell.
SmileyIndex defaultBackground(const SmileyLooks &looks, SmileyIndex current);
