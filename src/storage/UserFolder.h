// The per-user folder a desktop start works in, so codes are kept wherever it starts from.
#pragma once

#include <QString>

#include <optional>

namespace UserFolder {

// dataHome/pelmora, created when missing. While it has no conf folder, builtInConf (when
// it exists) is copied there: into a temporary folder beside it first, renamed to conf
// only when whole, so a copy cut short is never taken for the user's own. An existing
// conf is never touched. A failure rises as FileError.
QString prepare(const QString &dataHome, const QString &builtInConf);

// A desktop start: prepares the per-user folder and makes it the current directory.
// When that fails, the conf folder is turned off for the run (ConfigStore::
// turnOffForThisRun: built-in smileys, nothing written at close, never the conf of the
// folder the program was started in) and the text to show once is returned.
std::optional<QString> enter(const QString &dataHome, const QString &builtInConf);

} // namespace UserFolder
