// The recent projects as a list of absolute paths under one settings key.
#include "storage/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString Key = QStringLiteral("recentFiles");

// One spelling per file, so "a/../b.pmp" and "b.pmp" are one entry.
QString absolute(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

} // namespace

RecentFiles::RecentFiles(QSettings &settings) : settings_(settings) {}

void RecentFiles::add(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString entry = absolute(path);
    QStringList paths = list();
    paths.removeAll(entry);
    paths.prepend(entry);
    store(paths);
}

void RecentFiles::remove(const QString &path)
{
    if (path.isEmpty())
        return;
    QStringList paths = list();
    if (paths.removeAll(absolute(path)) > 0)
        store(paths);
}

QStringList RecentFiles::list() const
{
    // The settings file is the user's to edit: skip empty entries and keep the limit.
    QStringList paths;
    for (const QString &path : settings_.value(Key).toStringList())
        if (!path.isEmpty() && !paths.contains(path) && paths.size() < Limit)
            paths << path;
    return paths;
}

void RecentFiles::store(const QStringList &paths)
{
    settings_.setValue(Key, paths.mid(0, Limit));
    settings_.sync();
}
