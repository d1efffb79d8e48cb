// The project file's layout, round trips, refusals, and saves that fail half way.
#include "text/SmileSource.h"
#include "support/ViewStamp.h"
#include "storage/TextFile.h"
#include "storage/FileError.h"
#include "storage/ProjectFile.h"
#include "support/FailureText.h"
#include "support/Files.h"
#include "support/Printing.h"
#include "support/SampleCodes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <functional>

namespace {

// Every cell different, covering the whole 32-bit range and the values the program
// itself never writes.
TProjectGrid::Cells scrambledCells()
{
    TProjectGrid::Cells cells;
    for (int i = 0; i < GridCells; ++i)
        cells[i] = SmileyIndex(quint32(i) * 2654435761u);
    // Cells 0 to 6 take the 32-bit extremes, -1, 0 and the values either side of 16, which is what
    // an empty cell holds.
    const SmileyIndex special[] = {INT32_MIN, INT32_MAX, -1, 0, 15, 16, 17};
    std::copy(std::begin(special), std::end(special), cells.begin());
    cells[3 * GridSize + 7] = 0x01020304; // cell (7, 3)
    return cells;
}

TProjectGrid gridOf(const TProjectGrid::Cells &cells)
{
    TProjectGrid grid;
    grid.replaceCells(cells);
    return grid;
}

// The layout written out byte by byte, independent of the code under test.
QByteArray littleEndianBytes(const TProjectGrid::Cells &cells)
{
    // Each value goes out low byte first: 0x01020304 gives the bytes 04 03 02 01. The cast to
    // quint32 keeps the shifts well defined for negative values.
    QByteArray bytes;
    for (SmileyIndex value : cells)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((quint32(value) >> shift) & 0xFF));
    return bytes;
}

class ProjectFileTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir_.filePath(name); }
    // Folders, hidden entries and system entries are listed too, so anything a save leaves behind
    // beside its target is seen.
    QStringList entries() const
    {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(ProjectFileTest, SavesEveryValueLittleEndianAndLoadsItBack)
{
    const TProjectGrid::Cells cells = scrambledCells();
    const QString file = path("drawing.pmp");
    ProjectFile::saveProject(file, gridOf(cells));

    EXPECT_EQ(readFile(file), littleEndianBytes(cells));
    // Cell (7, 3) sits at index 3 × 100 + 7 = 307, so its four bytes start at byte 1,228, least
    // significant first.
    EXPECT_EQ(readFile(file).mid(4 * (3 * 100 + 7), 4), QByteArray("\x04\x03\x02\x01"));
    EXPECT_EQ(ProjectFile::loadProject(file), cells);
    EXPECT_EQ(entries(), QStringList{"drawing.pmp"});
}

TEST_F(ProjectFileTest, AFreshGridIsTenThousandSixteens)
{
    const QString file = path("new.pmp");
    ProjectFile::saveProject(file, TProjectGrid());
    // An empty cell holds 16, so a new grid saves as 10,000 copies of the bytes 10 00 00 00.
    EXPECT_EQ(readFile(file), QByteArray("\x10\0\0\0", 4).repeated(GridCells));
}

TEST_F(ProjectFileTest, LoadsTheFirstBlockOfWhatTheFileHolds)
{
    const QByteArray scrambled = littleEndianBytes(scrambledCells());
    TProjectGrid::Cells zeros;
    zeros.fill(0);
    // Only the first 40,000 bytes are read, so a longer file loads the same as the exact block.
    const struct {
        const char *name;
        QByteArray bytes;
        TProjectGrid::Cells expected;
    } cases[] = {
        {"40,000 zero bytes are slot 0 everywhere", QByteArray(40000, '\0'), zeros},
        {"exact block", scrambled, scrambledCells()},
        {"50,000 bytes: the rest ignored", scrambled + QByteArray(10000, '\x7F'), scrambledCells()},
    };
    for (const auto &c : cases) {
        writeFile(path("in.pmp"), c.bytes);
        EXPECT_EQ(ProjectFile::loadProject(path("in.pmp")), c.expected) << c.name;
    }
}

TEST_F(ProjectFileTest, RefusesWhatItCannotLoad)
{
    writeFile(path("short.pmp"), QByteArray(39999, '\0'));
    writeFile(path("empty.pmp"), QByteArray());
    const struct {
        QString file;
        QString expected;
    } cases[] = {
        {path("short.pmp"), "Read beyond end of file"},
        {path("empty.pmp"), "Read beyond end of file"},
        {path("missing.pmp"), "File not found"},
        {path("no such folder/x.pmp"), "Invalid filename"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failureOf([&] { ProjectFile::loadProject(c.file); }), c.expected) << qPrintable(c.file);
}

TEST_F(ProjectFileTest, RefusesAReadOnlyFileEvenToRoot)
{
    // The file is made read-only and the folder opened to everyone. Both checks run in an
    // unprivileged child, since a privileged process would pass the permission bits.
    const QString file = path("locked.pmp");
    writeFile(file, QByteArray(40000, '\0'));
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFile::ExeOther | QFile::ReadOther));

    // The file is readable by everyone, so only the demand to write can refuse it.
    EXPECT_EQ(failureInChild(ChildRestrictions::unprivileged(), [&] {
                  // Any read that does not return the whole block counts as a failure in the
                  // child.
                  if (readFile(file).size() != 40000)
                      throw FileError("unreadable");
              }),
              NoError);
    EXPECT_EQ(failureInChild(ChildRestrictions::unprivileged(), [&] { ProjectFile::loadProject(file); }), "File access denied");
}

TEST_F(ProjectFileTest, ASaveThatFailsHalfWayLeavesTheOldFile)
{
    const QString project = path("old.pmp");
    const QString text = path("old.txt");
    const QByteArray oldProject = littleEndianBytes(scrambledCells());
    const QByteArray oldText = "Love\r\n";
    writeFile(project, oldProject);
    writeFile(text, oldText);

    // A full view of slot 3 makes a text of well over 1,000 bytes, which the ASSERT confirms. The
    // 1,000-byte limit therefore cuts the export short, just as 20,000 bytes cuts the 40,000-byte
    // project short.
    TProjectGrid full;
    stampView(full, {0, 0, 24, 24}, {0, 0}, 3);
    const QByteArray newText = BuildSmileSource(full, TSmileyPalette());
    ASSERT_GT(newText.size(), 1000);

    EXPECT_EQ(failureInChild(ChildRestrictions::fileSize(20000), [&] { ProjectFile::saveProject(project, full); }),
              "Disk full");
    EXPECT_EQ(failureInChild(ChildRestrictions::fileSize(1000), [&] { writeSmileSource(text, newText); }), "Disk full");

    // Both targets still hold their old bytes, and nothing else is left in the folder.
    EXPECT_EQ(readFile(project), oldProject);
    EXPECT_EQ(readFile(text), oldText);
    EXPECT_EQ(entries(), (QStringList{"old.pmp", "old.txt"}));
}

TEST_F(ProjectFileTest, TextFilesHoldExactlyTheTextAndNameTheFailure)
{
    const QByteArray cyrillic = CyrillicCode + "\r\n";
    writeSmileSource(path("a.txt"), cyrillic);
    // An empty text makes an empty file, not a missing one.
    writeSmileSource(path("empty.txt"), QByteArray());
    EXPECT_EQ(readFile(path("a.txt")), cyrillic);
    EXPECT_EQ(readFile(path("empty.txt")), QByteArray());

    const QString missing = path("no such folder/a.txt");
    EXPECT_EQ(failureOf([&] { writeSmileSource(missing, cyrillic); }),
              QStringLiteral("Cannot create file \"%1\". %2").arg(missing, FileRunTime::systemDescription(ENOENT)));
}
