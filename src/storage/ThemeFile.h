// Chat smiley themes: the file named "theme" beside its pictures.
#pragma once

#include "storage/PackListing.h"

#include <QByteArrayView>
#include <QString>

namespace ThemeFile {

// The section whose smileys are read; the others are for particular chat networks.
inline const QString DefaultSection = QStringLiteral("default");

// Reads the bytes of the theme at path. Before the first [section] come "Key=value"
// headers: Name= names the set (else the theme's folder does), the others (Description,
// Icon, Author…) are left. Of the sections only [default] (in any case) is read, its
// name the group: each line "file code1 code2 …", split at spaces and tabs, a backslash
// taking the next character as it is (a space in a code, a backslash), a leading "!"
// hiding the smiley. Blank lines and lines starting with "#" are skipped. A line that does
// not parse, a picture without a code, and a theme without a smiley in [default] raise
// FileError naming path and the line.
PackListing read(QByteArrayView bytes, const QString &path);

} // namespace ThemeFile
