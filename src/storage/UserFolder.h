// The per-user folder a desktop start works in, so codes are kept wherever it starts from.
#pragma once

#include <QString>

namespace UserFolder {

// dataHome/pelmora, created when missing. While it has no conf folder, builtInConf (when
// it exists) is copied there: into a temporary folder beside it first, renamed to conf
// only when whole, so a copy cut short is never taken for the user's own. An existing
// conf is never touched. A failure rises as FileError.
QString prepare(const QString &dataHome, const QString &builtInConf);

} // namespace UserFolder
