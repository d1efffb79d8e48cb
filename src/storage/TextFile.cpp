// The smile source written to a text file, through the one safe replace.
#include "storage/TextFile.h"

#include "storage/SafeWrite.h"

void writeSmileSource(const QString &path, QByteArrayView text)
{
    FileRunTime::replaceFile(path, text, FileRunTime::CreateFailure::CannotCreate);
}
