// The sixteen of the conf folder as a set among others: "Классический".
#pragma once

#include "model/SmileySet.h"
#include "model/SmileyPalette.h"

#include <memory>

// The set's name.
inline const QString ClassicSetName = QStringLiteral("Классический");

// The sixteen as palette holds them now: items "1".."16" (their conf pictures' numbers)
// with the palette's codes in Unicode (none for an empty code), the pictures with their
// key colour left out, all sixteen quick, and fill.
std::shared_ptr<const SmileySet> classicSet(const TSmileyPalette &palette, const SetFill &fill = {});
