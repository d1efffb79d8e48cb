// Where a file dialog starts: near the file the user works on, not in the program's
// own folder.
#pragma once

#include <QString>

// The name a project or text dialog starts at:
// - currentFile (the drawing's file, absolute) when there is one, so the dialog opens in
//   its folder with its name;
// - after a terminal start, lastName, the name last chosen in that dialog (empty at
//   first: the folder the program was started in);
// - after a desktop start, lastUsedFolder when known, else documentsFolder.
QString dialogStartName(const QString &currentFile, const QString &lastUsedFolder, bool desktopStart,
                        const QString &documentsFolder, const QString &lastName);
