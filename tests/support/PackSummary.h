// A pack reader's listing as one line of text, for tests that compare it.
#pragma once

#include "storage/PackListing.h"

#include <QStringList>

// "picture|code code|title|group" for each entry, "!" after a hidden one, then
// "again: code@line …" for the codes left out as repeated.
inline QString packSummary(const PackListing &listing)
{
    QStringList parts;
    for (const PackEntry &e : listing.entries)
        parts << e.picture + '|' + e.codes.join(' ') + '|' + e.title + '|' + e.group + (e.hidden ? "!" : "");
    QStringList repeated;
    for (const RepeatedCode &r : listing.repeated)
        repeated << r.code + '@' + QString::number(r.line);
    if (!repeated.isEmpty())
        parts << "again: " + repeated.join(' ');
    return parts.join("; ");
}
