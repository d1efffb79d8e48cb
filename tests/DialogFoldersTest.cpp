// Where the project and text dialogs start, by how the program was started and what
// the user worked on.
#include "storage/DialogFolders.h"

#include <gtest/gtest.h>

// Each case feeds dialogStartName the current file, the last used folder, whether the program was
// started from the desktop and the last chosen name; the documents folder stays the same in every
// case.
TEST(DialogStartName, FollowsTheFileThenTheLastFolderThenDocuments)
{
    const QString current = QStringLiteral("/home/u/art/cat.pmp");
    const QString lastFolder = QStringLiteral("/home/u/old");
    const QString documents = QStringLiteral("/home/u/Documents");
    const QString lastName = QStringLiteral("dog.pmp");
    struct Case {
        const char *name;
        QString currentFile, lastUsedFolder;
        // Only desktop starts build a path from a folder; terminal starts expect the last name as
        // it is, or nothing.
        bool desktopStart;
        QString lastName, expected;
    };
    // For example, a desktop start with "/home/u/art/cat.pmp" and "dog.pmp" gives
    // "/home/u/art/dog.pmp", and with no name it gives the folder alone with a trailing slash.
    const Case cases[] = {
        {"terminal start, nothing yet: the start folder", {}, {}, false, {}, {}},
        {"terminal start, no file: the name last chosen", {}, lastFolder, false, lastName, lastName},
        {"terminal start with a file: as it always was", current, lastFolder, false, lastName, lastName},
        {"desktop start with a file: its folder", current, lastFolder, true, lastName, "/home/u/art/dog.pmp"},
        {"desktop start with a file, nothing chosen yet", current, lastFolder, true, {}, "/home/u/art/"},
        {"desktop start, no file: the folder last used", {}, lastFolder, true, lastName, "/home/u/old/dog.pmp"},
        {"desktop start, nothing yet: documents", {}, {}, true, {}, "/home/u/Documents/"},
        {"desktop start, only a name: documents", {}, {}, true, lastName, "/home/u/Documents/dog.pmp"},
    };
    // The case's name goes with any failure, so a mismatch shows which case failed.
    for (const Case &c : cases)
        EXPECT_EQ(dialogStartName(c.currentFile, c.lastUsedFolder, c.desktopStart, documents, c.lastName), c.expected)
            << c.name;
}
