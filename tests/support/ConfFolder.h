// A temporary current directory whose conf folder a test fills, and the bytes that go in it.
#pragma once

#include "storage/ConfigStore.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// Made the current directory for its lifetime; the previous one comes back after.
// Reachable by the unprivileged child of RestrictedChild.h.
class ConfFolder {
public:
    ConfFolder();
    ~ConfFolder();
    ConfFolder(const ConfFolder &) = delete;
    ConfFolder &operator=(const ConfFolder &) = delete;

    QString root() const { return dir_.path(); }
    // <root>/conf/<name>, the full path the program names in its errors.
    QString confPath(const QString &name) const;
    void makeConf() const;
    // Writes conf/<name>, making the conf folder first if needed; anyone may read and write it.
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};

// The sixteen built-in codes in slot order.
QList<QByteArray> builtInCodes();
// A record whose entry i holds codes[i]; later entries are zeros.
TConfigRecord recordWithCodes(const QList<QByteArray> &codes);
QByteArray recordBytes(const TConfigRecord &record);
// picture as the bytes of a bitmap file.
QByteArray bmpBytes(const QImage &picture);
// A 16 x 16 picture told apart from the others by n.
QImage numberedPicture(int n);
// Both pictures show the same colours at the same size.
bool samePixels(const QImage &a, const QImage &b);
