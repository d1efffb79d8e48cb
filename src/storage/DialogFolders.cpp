// The file dialogs' starting place.
#include "storage/DialogFolders.h"

#include <QDir>
#include <QFileInfo>

QString dialogStartName(const QString &currentFile, const QString &lastUsedFolder, bool desktopStart,
                        const QString &documentsFolder, const QString &lastName)
{
    if (!desktopStart)
        return lastName;
    // A desktop start's own folder is the hidden per-user one: never a place to save in.
    const QString folder = !currentFile.isEmpty()  ? QFileInfo(currentFile).absolutePath()
                           : !lastUsedFolder.isEmpty() ? lastUsedFolder
                                                       : documentsFolder;
    return lastName.isEmpty() ? folder + QLatin1Char('/') : QDir(folder).filePath(QFileInfo(lastName).fileName());
}
