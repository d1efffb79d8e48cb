// "Подбор: авто": the settings that make a picture look most like itself from afar, found
// by trying each on the picture at the chosen size.
#pragma once

#include "import/ImportPreview.h"
#include "import/Likeness.h"

#include <QString>

#include <atomic>
#include <optional>
#include <vector>

// What the choice tries, from base (its size, background and smileys kept): by colour
// and by picture, each with auto contrast and without, each with the empty cell and
// without (with only when the post's background is light), each with the light border
// cleared and not. Without dithering: it scatters what the choice measures.
std::vector<ImportSettings> autoTries(const ImportSettings &base, const SmileyLooks &looks);

struct AutoChoice {
    ImportSettings settings; // the best of the tries
    LikenessScore score;
    ImportPreview preview; // its cells and picture
};

// Every try scored against the picture (as prepared without its border cleared); the
// best by score value, the first of equals in autoTries' order, so the same picture
// and settings always give the same choice. None once cancelled is set.
std::optional<AutoChoice> chooseSettings(const ImportSource &source, const SmileyLooks &looks,
                                         const ImportSettings &base, const std::atomic<bool> *cancelled = nullptr);

// What the dialog says of a choice: "Выбрано: по рисунку, пустые клетки".
QString choiceText(const ImportSettings &chosen);
