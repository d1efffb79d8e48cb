// The palette's sixteen as candidates, and the allowed values as a default and its exceptions.
#include "import/ImportCandidates.h"

#include "model/CellItems.h"

#include "text/AnsiText.h"

#include <algorithm>

ImportCandidates paletteCandidates(const TSmileyPalette &palette)
{
    ImportCandidates candidates;
    for (int i = 0; i < SmileyCount; ++i) {
        const SmileyPicture &source = palette.Picture(i);
        // Left transparent where nothing is copied, where cellPicture leaves white, so the post's
        // background shows there.
        QImage picture(CellPixels, CellPixels, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        if (!source.isNull()) {
            const QImage corner = source.corner().convertToFormat(QImage::Format_RGB32);
            const QRgb key = source.keyColour();
            for (int y = 0; y < std::min(corner.height(), CellPixels); ++y) {
                const auto *from = reinterpret_cast<const QRgb *>(corner.constScanLine(y));
                auto *to = reinterpret_cast<QRgb *>(picture.scanLine(y));
                for (int x = 0; x < std::min(corner.width(), CellPixels); ++x)
                    if ((from[x] | 0xff000000) != key)
                        to[x] = from[x] | 0xff000000;
            }
        }
        // Each palette slot's value and quick slot are both its index i; the group stays empty.
        candidates.push_back({i, picture, AnsiText::toUnicode(palette.Code(i)), QString(), i});
    }
    return candidates;
}

AllowedSmileys AllowedSmileys::none()
{
    AllowedSmileys allowed;
    // With smileys_ false, except_ lists the allowed smileys rather than the refused ones. The
    // empty cell keeps its default of false.
    allowed.smileys_ = false;
    return allowed;
}

AllowedSmileys AllowedSmileys::only(std::vector<SmileyIndex> values, bool emptyCell)
{
    AllowedSmileys allowed = none();
    // The empty cell is governed by emptyCell alone. except_ is made sorted and free of duplicates
    // for binary_search. Example: only({3, EmptyCell, 1, 3}, true) keeps except_ {1, 3} and allows
    // the empty cell.
    values.erase(std::remove(values.begin(), values.end(), EmptyCell), values.end());
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    allowed.except_ = std::move(values);
    allowed.emptyCell_ = emptyCell;
    return allowed;
}

bool AllowedSmileys::allows(SmileyIndex value) const
{
    if (value == EmptyCell)
        return emptyCell_;
    // A listed value is the opposite of smileys_. By default (smileys_ true) a listed smiley is
    // refused; after none() a listed smiley is allowed.
    return smileys_ != std::binary_search(except_.begin(), except_.end(), value);
}

void AllowedSmileys::set(SmileyIndex value, bool allowed)
{
    if (value == EmptyCell) {
        emptyCell_ = allowed;
        return;
    }
    const auto at = std::lower_bound(except_.begin(), except_.end(), value);
    const bool listed = at != except_.end() && *at == value;
    // except_ holds exactly the values that differ from smileys_, kept sorted. A value returning
    // to the default is erased; a value leaving it is inserted at its sorted place; repeating a
    // set changes nothing. Example: by default set(5, false) inserts 5 and set(5, true) erases it.
    if (allowed == smileys_ && listed)
        except_.erase(at);
    else if (allowed != smileys_ && !listed)
        except_.insert(at, value);
}

ImportCandidates setCandidates(const SmileySet &set)
{
    ImportCandidates candidates;
    for (int i = 0; i < set.size(); ++i) {
        const SetItem &item = set.item(i);
        if (item.hidden)
            continue;
        // The picture of every shown item is asked of the set here, one item after another.
        const QImage picture = set.picture(i);
        if (picture.isNull())
            continue; // nothing to match it by
        ImportCandidate candidate;
        candidate.value = CellItems::valueOf({set.id, item.id});
        candidate.picture = picture;
        // An item with no codes is named by its title instead.
        candidate.name = item.codes.isEmpty() ? item.title : item.codes.front();
        candidate.group = item.group;
        candidates.push_back(std::move(candidate));
    }
    // A quick item that is hidden, has no picture or is not in the set matches no candidate, so
    // its slot is dropped. Each slot scans the whole candidate list.
    for (int slot = 0; slot < QuickItems; ++slot) {
        const QString &id = set.quick[size_t(slot)];
        if (id.isEmpty())
            continue;
        const SmileyIndex value = CellItems::valueOf({set.id, id});
        for (ImportCandidate &candidate : candidates)
            if (candidate.value == value)
                candidate.quickSlot = slot;
    }
    return candidates;
}
