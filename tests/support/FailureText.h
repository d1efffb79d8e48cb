// The text a failing file operation reports, for tests that compare it.
#pragma once

#include "storage/FileError.h"

#include <QString>

#include <functional>

// The text of the FileError that action raises, or an empty text when it raises none.
inline QString failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const FileError &e) {
        return e.text();
    }
    return QString();
}
