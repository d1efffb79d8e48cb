// The clipboard's exchange rules: what a copy of cells puts on the clipboard, what a paste
// makes of what is there, and which part of a long text "Копировать часть" copies next.
// Qt Core only: the window hands the data to the system's clipboard and back.
#pragma once

#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"
#include "text/PostCodes.h"
#include "text/SmilePaste.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QMimeData;

// The cells of a rectangle of grid cells as the post's text of exactly that rectangle
// (for any other program) and as their exact values (for a paste here; a value no item
// has goes as the empty cell; items beyond the sixteen go with their table), with the
// status line that confirms it ("Скопировано: 1 234 знака").
struct CopiedCells {
    std::unique_ptr<QMimeData> data;
    QString message;
};
CopiedCells copyOfCells(const TProjectGrid &grid, const PostCodes &codes, QRect cells);

// What a paste with its top-left cell at corner writes: exact cells copied here come back
// as they were; any other text is read as smileys by codes (the current set's). Nothing
// when the clipboard holds nothing to paste; an error and no writes when it holds cells
// that are not exactly what a copy puts there (malformed, or values no smiley has).
struct PastedCells {
    std::vector<CellValue> writes;
    QString message; // "Вставлено: 12 смайликов, пропущено: 3 знака"
    QString error;   // why the clipboard's cells were refused
};
std::optional<PastedCells> pasteOf(const QMimeData *data, const PasteCodes &codes, QPoint corner);

// "Копировать часть": each use takes the next part of the text within the limit, round
// and round; any change of the drawing, the codes or the limit starts again at part 1.
// Each says what it copied: "Часть 2 из 15: 3 721 знак"; the last adds "Скопированы все
// части (15)", the one after it "(снова с начала)"; a text of one part is "Скопировано:
// 812 знаков".
class PartCounter {
public:
    void restart() { next_ = 0; }
    struct Part {
        QString text;
        QString message; // "Часть 2 из 15: 3 721 знак"
    };
    // The next part, or an empty text with no message when the text is empty.
    Part next(const TProjectGrid &grid, const PostCodes &codes, qint64 limit);

private:
    int next_ = 0;
};
