// The text a failing file operation reports, for tests that compare it.
#pragma once

#include "storage/FileError.h"
#include "support/RestrictedChild.h"

#include <QString>

#include <functional>

// What failureOf gives for an action that raises nothing; no error text reads like it.
inline const QString NoError = QStringLiteral("(no error)");

// The text of the FileError that action raises, or NoError.
inline QString failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const FileError &e) {
        return e.text();
    }
    return NoError;
}

// failureOf(action) run in a forked child under restrictions.
inline QString failureInChild(const ChildRestrictions &restrictions, const std::function<void()> &action)
{
    return runRestricted(restrictions, [&] { return failureOf(action); });
}
