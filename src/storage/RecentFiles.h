// The projects last saved or loaded, newest first, kept in the user's settings.
#pragma once

#include <QString>
#include <QStringList>

class QSettings;

class RecentFiles {
public:
    static constexpr int Limit = 8;

    // Reads and writes settings (which must outlive this) under one key, so every
    // instance on the same settings sees the same list.
    explicit RecentFiles(QSettings &settings);

    // Puts path (made absolute) first, dropping an older entry for the same file and
    // the oldest beyond Limit.
    void add(const QString &path);
    // Drops path's entry, if any (a file found missing).
    void remove(const QString &path);
    // Newest first, at most Limit absolute paths.
    QStringList list() const;

private:
    void store(const QStringList &paths);

    QSettings &settings_;
};
