// The smile source written to a text file.
#pragma once

#include <QByteArrayView>
#include <QString>

// Replaces the text file at path with exactly text's bytes (an empty text gives an empty
// file), or leaves it as it was. A file that cannot be created is reported as
// "Cannot create file "<full path>". <system description>".
void writeSmileSource(const QString &path, QByteArrayView text);
