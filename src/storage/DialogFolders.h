// Where a file dialog starts: near the file the user works on, not in the program's
// own folder.
#pragma once

#include <QString>

// The name a project or text dialog starts at:
// - after a terminal start, lastName, the name last chosen in that dialog (empty at
//   first: the folder the program was started in), as it always did;
// - after a desktop start, in the folder of currentFile (the drawing's file) when there
//   is one, else in lastUsedFolder when known, else in documentsFolder; with the file
//   name of lastName when that dialog chose one before.
QString dialogStartName(const QString &currentFile, const QString &lastUsedFolder, bool desktopStart,
                        const QString &documentsFolder, const QString &lastName);
