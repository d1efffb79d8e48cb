// What every pack reader's listing keeps, whatever bytes it was given.
#pragma once

#include "storage/PackListing.h"

#include <QSet>

#include <cstdlib>

// Aborts unless listing has at least one and at most MaxPackEntries entries, each with
// a picture and codes, no code empty or given to two entries.
inline void checkListing(const PackListing &listing)
{
    if (listing.entries.empty() || listing.entries.size() > size_t(MaxPackEntries))
        std::abort();
    QSet<QString> codes;
    for (const PackEntry &entry : listing.entries) {
        if (entry.picture.isEmpty() || entry.codes.isEmpty())
            std::abort();
        for (const QString &code : entry.codes) {
            if (code.isEmpty() || codes.contains(code))
                std::abort();
            codes.insert(code);
        }
    }
}
