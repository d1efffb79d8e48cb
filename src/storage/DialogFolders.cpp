// The file dialogs' starting place.
#include "storage/DialogFolders.h"

QString dialogStartName(const QString &currentFile, const QString &lastUsedFolder, bool desktopStart,
                        const QString &documentsFolder, const QString &lastName)
{
    if (!currentFile.isEmpty())
        return currentFile;
    if (!desktopStart)
        return lastName;
    // A desktop start's own folder is the hidden per-user one: never a place to save in.
    if (!lastUsedFolder.isEmpty())
        return lastUsedFolder;
    return documentsFolder;
}
