// Whole files as tests set them up and read them back, without the code under test.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// The bytes of the file at path, or "<unreadable>" when it cannot be opened.
QByteArray readFile(const QString &path);

// Makes path a file of exactly bytes with the given mode (umask aside); a file that
// cannot be written fails the test.
void writeFile(const QString &path, const QByteArray &bytes, mode_t mode = 0644);
