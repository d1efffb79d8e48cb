// A pack reader's listing or failure as one line of text, for tests that compare it.
#pragma once

#include "storage/PackListing.h"
#include "support/FailureText.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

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

// What read gives: its listing's summary, after its name and ": " when withName says so,
// or the text of the failure it raises.
inline QString packOutcome(const std::function<PackListing()> &read, bool withName = false)
{
    QString result;
    const QString failure = failureOf([&] {
        const PackListing listing = read();
        result = (withName ? listing.name + ": " : QString()) + packSummary(listing);
    });
    return failure == NoError ? result : failure;
}

// A reader's bytes and the outcome they should give.
struct PackCase {
    const char *what;
    QByteArray bytes;
    QString expected;
};
