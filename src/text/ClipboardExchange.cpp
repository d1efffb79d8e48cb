// The clipboard's exchange rules.
#include "text/ClipboardExchange.h"

#include "model/CellItems.h"
#include "text/AnsiText.h"
#include "text/CellBlock.h"
#include "text/LengthTexts.h"
#include "text/SmileParts.h"
#include "text/SmilePaste.h"
#include "text/SmileSource.h"

#include <QMimeData>

#include <algorithm>

CopiedCells copyOfCells(const TProjectGrid &grid, const PostCodes &codes, QRect cells)
{
    // Cells outside the grid are dropped, so the text and the block below cover the same clipped
    // rectangle.
    const QRect inGrid = cells & wholeGrid();
    CopiedCells copied{std::make_unique<QMimeData>(), QString()};
    const QString text = buildPostText(grid, codes, inGrid);
    copied.data->setText(text);
    // A paste takes only items and empty cells: a value from a damaged file, which
    // draws nothing, goes as an empty cell, and the message says how many did.
    CellBlock block = copyCells(grid, inGrid);
    // Counts the cells turned empty for the message, such as a value of -3, or one above EmptyCell
    // that no item has.
    qint64 odd = 0;
    for (auto &row : block.rows)
        for (SmileyIndex &cell : row)
            if ((cell < 0 || cell > EmptyCell) && !CellItems::isItem(cell)) {
                cell = EmptyCell;
                ++odd;
            }
    // Without a library every set name is empty; the block still carries the set ids.
    const auto setName = [library = codes.library()](const QString &id) {
        const auto set = library ? library->set(id) : nullptr;
        return set ? set->name : QString();
    };
    // An empty rectangle puts only the text on the clipboard.
    if (block.height() > 0)
        copied.data->setData(QLatin1String(CellBlockMimeType), encodeCellBlock(block, setName));
    copied.message = QStringLiteral("Скопировано: ") + LengthTexts::counted(text.size(), LengthTexts::Characters);
    if (odd > 0)
        copied.message += QStringLiteral("; клеток без смайлика: %1 (вставятся пустыми)").arg(LengthTexts::grouped(odd));
    return copied;
}

std::optional<PastedCells> pasteOf(const QMimeData *data, const PasteCodes &codes, QPoint corner)
{
    if (!data)
        return std::nullopt;
    // The program's own cell format wins over the text it also carries, so a copy made here pastes
    // exactly.
    if (data->hasFormat(QLatin1String(CellBlockMimeType))) {
        // Cells from this program, or something posing as them: exact, or refused whole.
        const CellBlockRead exact = readCellBlock(data->data(QLatin1String(CellBlockMimeType)));
        PastedCells pasted;
        // A refused block gives an error and no writes; the text is not tried instead.
        if (!exact.block) {
            pasted.error = exact.error;
            return pasted;
        }
        pasted.writes = cellsAt(*exact.block, corner);
        const auto smileys =
            std::count_if(pasted.writes.begin(), pasted.writes.end(), [](CellValue c) { return c.value != EmptyCell; });
        pasted.message = LengthTexts::pasted(smileys);
        return pasted;
    }
    if (!data->hasText())
        return std::nullopt;
    const SmilePaste read = readSmileSource(data->text(), codes);
    PastedCells pasted;
    pasted.writes = cellsAt(read.block, corner);
    const auto smileys =
        std::count_if(pasted.writes.begin(), pasted.writes.end(), [](CellValue c) { return c.value != EmptyCell; });
    // Characters skipped while reading and those beyond the grid both count as skipped.
    pasted.message = LengthTexts::pasted(qint64(smileys), read.skipped + read.beyond);
    return pasted;
}

PartCounter::Part PartCounter::next(const TProjectGrid &grid, const PostCodes &codes, qint64 limit)
{
    // The parts are rebuilt on each call; next_ only indexes them, so a shorter text still lands
    // on a valid part.
    const QStringList parts = postParts(grid, codes, limit);
    if (parts.isEmpty())
        return {};
    const int count = int(parts.size());
    // A next_ past the end wraps: with 3 parts and next_ 3, again is true, part 0 is taken and
    // next_ becomes 1.
    const bool again = next_ >= count;
    const int part = next_ % count;
    next_ = part + 1;
    const QString &text = parts[part];
    // A single part gets the plain copy message, with no part number and no wrap note.
    if (count == 1)
        return {text, QStringLiteral("Скопировано: ") + LengthTexts::counted(text.size(), LengthTexts::Characters)};
    QString message = LengthTexts::part(part + 1, count, text.size());
    if (again)
        message += QStringLiteral(" (снова с начала)");
    // The last part also says that every part has been copied.
    if (part + 1 == count)
        message += QStringLiteral(". ") + LengthTexts::allParts(count);
    return {text, message};
}
