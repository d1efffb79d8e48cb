// Two preparations (with and without the light border cleared), each matched under every
// try; only the scoring differs from a preview's work.
#include "import/AutoChoice.h"

#include "import/PictureBackground.h"

#include <memory>

std::vector<ImportSettings> autoTries(const ImportSettings &base, const SmileyLooks &looks)
{
    // The empty cell is tried only when the post's background has an Oklab lightness of at least
    // LightSmiley; over a darker post every try leaves it out.
    const bool lightPost = oklabOf(looks.background()).L >= LightSmiley;
    std::vector<ImportSettings> tries;
    // Matching is the outer loop and the light border the inner one, and this order decides ties
    // in chooseSettings. A light post gives 16 tries, with the eight by colour first; a dark post
    // gives 8.
    for (const Matching matching : {Matching::ByColour, Matching::ByPicture})
        for (const bool autoContrast : {false, true})
            for (const bool emptyCell : {false, true})
                for (const bool lightBackground : {false, true}) {
                    if (emptyCell && !lightPost)
                        continue;
                    ImportSettings settings = base;
                    settings.matching = matching;
                    settings.dithering = false;
                    settings.autoContrast = autoContrast;
                    settings.allowed.set(EmptyCell, emptyCell);
                    settings.lightBackground = lightBackground;
                    tries.push_back(settings);
                }
    return tries;
}

std::optional<AutoChoice> chooseSettings(const ImportSource &source, const SmileyLooks &looks,
                                         const ImportSettings &base, const std::atomic<bool> *cancelled)
{
    // Indexed by the bool lightBackground: [0] is the reduced picture as it is, [1] the same
    // picture with its light border cleared.
    std::shared_ptr<const PreparedPicture> prepared[2];
    for (const bool lightBackground : {false, true}) {
        // Both are prepared by picture and with the contrast flag set, whatever a try asks. If
        // either preparation comes back incomplete, the choice ends with none.
        auto picture = std::make_shared<const PreparedPicture>(source.picture(lightBackground), base.cells,
                                                               Matching::ByPicture, looks, true, cancelled);
        if (!picture->complete())
            return std::nullopt;
        prepared[lightBackground] = std::move(picture);
    }
    // Every score is measured against the picture prepared without its border cleared, whichever
    // preparation the try matched.
    const Likeness likeness(prepared[0]->scaled(), base.cells);
    std::optional<AutoChoice> best;
    for (const ImportSettings &settings : autoTries(base, looks)) {
        const PreparedPicture &picture = *prepared[settings.lightBackground];
        // With a cancel flag, the stoppable overload may give none. Without one, the plain result
        // is wrapped so both paths share the check below.
        std::optional<CellArray> cells = cancelled ? matchCells(picture, looks, settings, *cancelled)
                                                   : std::optional<CellArray>(matchCells(picture, looks, settings));
        if (!cells)
            return std::nullopt;
        const LikenessScore score = likeness.of(*cells, looks);
        // Only a strictly greater score replaces the best, so among equal scores the earliest try
        // in autoTries' order stays.
        if (best && score.value <= best->score.value)
            continue;
        best = AutoChoice{settings, score, {}};
        best->preview.prepared = {prepared[settings.lightBackground], settings.lightBackground};
        best->preview.cells = std::move(*cells);
    }
    // Drawn once, for the winner only. best is set by now: autoTries gives at least eight tries,
    // and the first one that reaches here always sets it.
    best->preview.picture = looks.draw(best->preview.cells.cells.data(), base.cells.width(), base.cells.height());
    return best;
}

QString choiceText(const ImportSettings &chosen)
{
    // For example, matching by colour with auto contrast and the light border gives "Выбрано: по
    // цвету, контраст, светлый фон".
    QString text = QStringLiteral("Выбрано: ") +
                   (chosen.matching == Matching::ByPicture ? QStringLiteral("по рисунку") : QStringLiteral("по цвету"));
    if (chosen.autoContrast)
        text += QStringLiteral(", контраст");
    if (chosen.allowed(EmptyCell))
        text += QStringLiteral(", пустые клетки");
    if (chosen.lightBackground)
        text += QStringLiteral(", светлый фон");
    return text;
}
