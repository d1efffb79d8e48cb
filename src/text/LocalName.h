// File names as the system holds them: bytes. A name is UTF-8 where it is valid UTF-8;
// every byte outside a valid sequence is kept as one unpaired low surrogate
// (U+DC80..U+DCFF), so any name goes from bytes to a QString and back unchanged,
// which QFile::encodeName and decodeName do not do (they turn such bytes into U+FFFD).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace LocalName {

// The name of bytes: valid UTF-8 decoded, each other byte b kept as U+DC00 + b.
QString decode(QByteArrayView bytes);

// The bytes of a name made by decode (or any other QString): the kept bytes given back
// as they were, everything else UTF-8.
QByteArray encode(const QString &name);

// The name as a person should read it: each run of kept bytes read as Windows-1251
// (what a name from an old archive is), the rest as it stands.
QString display(const QString &name);

} // namespace LocalName
