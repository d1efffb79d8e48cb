// The snapshot measures a grid of its own, so what the export counts is what it counts.
#include "text/PostSize.h"

#include "text/LengthTexts.h"
#include "text/SmileParts.h"
#include "text/SmileSource.h"

namespace {

std::shared_ptr<const TSmileyPalette> codesOf(const TSmileyPalette &palette)
{
    // The new palette holds only the sixteen codes and belongs to the snapshot, so later edits to
    // the caller's palette do not change what it measures.
    auto codes = std::make_shared<TSmileyPalette>();
    for (int i = 0; i < SmileyCount; ++i)
        codes->SetCode(i, palette.Code(i));
    return codes;
}

} // namespace

PostSnapshot::PostSnapshot(const TProjectGrid &grid, const TSmileyPalette &palette, qint64 limit)
    : cells_(grid.cells()), codes_(codesOf(palette)), limit_(limit)
{
}

PostSnapshot::PostSnapshot(const TProjectGrid &grid, const TSmileyPalette &palette, const SetLibrary &library,
                           qint64 limit)
    : cells_(grid.cells()), codes_(codesOf(palette)), sets_(std::make_shared<const SetLibrary>(library)), limit_(limit)
{
}

PostSize PostSnapshot::sizeWith(const std::vector<CellValue> &writes) const
{
    // The writes go onto a copy by storage index, so the stored cells stay as they were for the
    // next call.
    TProjectGrid::Cells cells = cells_;
    for (const CellValue &write : writes)
        cells[size_t(write.index)] = write.value;
    TProjectGrid grid;
    grid.replaceCells(cells);
    // PostCodes keeps mutable caches, so each call builds its own, and calls on different threads
    // share none of them.
    const PostCodes codes = sets_ ? PostCodes(*codes_, *sets_) : PostCodes(*codes_);
    PostSize size;
    size.characters = buildPostText(grid, codes).size();
    size.limit = limit_;
    // With a limit, this counts the part starts. Without one, the bool gives 1 for a non-empty
    // text and 0 for an empty one.
    size.parts = limit_ > 0 ? int(smileSourcePartStarts(grid, codes, limit_).size()) : size.characters > 0;
    return size;
}

QString postSizeText(const PostSize &size, bool approximate)
{
    // For example, approximate with 12 345 characters puts "≈ " before the counted characters.
    QString text = (approximate ? QStringLiteral("≈ ") : QString()) +
                   LengthTexts::counted(size.characters, LengthTexts::Characters);
    if (size.limit > 0)
        text += QStringLiteral(", %1 по %2").arg(LengthTexts::counted(size.parts, LengthTexts::Parts), LengthTexts::grouped(size.limit));
    return text;
}
