// What the disk holds the instant a save returns: file systems in loop-mounted images,
// each image copied right after a save (which is what a power cut would leave), the copy
// mounted on its own (its journal replayed) and the saved files read back from it.
// Needs root, loop devices, mkfs.ext4 and mkfs.xfs; skips without them.
#include "storage/ConfigStore.h"
#include "storage/ProjectFile.h"
#include "storage/SafeWrite.h"
#include "storage/UserFolder.h"

#include "support/ConfFolder.h"
#include "support/FailureText.h"
#include "support/Files.h"
#include "support/Printing.h"
#include "support/RestrictedChild.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <unistd.h>

namespace {

bool run(const QString &command)
{
    return std::system((command + QStringLiteral(" >/dev/null 2>&1")).toLocal8Bit().constData()) == 0;
}

QString missingTool()
{
    if (::geteuid() != 0)
        return QStringLiteral("root");
    for (const char *tool : {"mkfs.ext4", "mkfs.xfs", "mount", "umount", "losetup", "cp"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool), {"/usr/sbin", "/sbin", "/usr/bin", "/bin"}).isEmpty())
            return QString::fromLatin1(tool);
    return QString();
}

struct FileSystem {
    const char *type;
    const char *size; // the smallest each mkfs accepts, near enough
    const char *mkfs;
    const char *copyMountOptions; // the copy shares the original's identity
};

// A file system in an image, mounted for the test's lifetime.
class Image {
public:
    explicit Image(const FileSystem &fs) : fs_(fs)
    {
        QDir().mkpath(mountPoint());
        QDir().mkpath(copyMountPoint());
        ready_ = run(QStringLiteral("truncate -s %1 '%2'").arg(fs.size, image()))
                 && run(QStringLiteral("%1 '%2'").arg(fs.mkfs, image()))
                 && run(QStringLiteral("mount -o loop '%1' '%2'").arg(image(), mountPoint()));
    }
    ~Image()
    {
        if (ready_)
            run(QStringLiteral("umount '%1'").arg(mountPoint()));
    }
    bool ready() const { return ready_; }
    QString mountPoint() const { return dir_.filePath("mounted"); }
    QString path(const QString &name) const { return mountPoint() + '/' + name; }

    // Everything the saves so far wrote reached the image's disk, as a later save's
    // starting point.
    void settle() const { ASSERT_TRUE(run(QStringLiteral("sync -f '%1'").arg(mountPoint()))); }

    // The bytes of name as a power cut right now would leave them: the image copied as
    // it stands on its disk, the copy mounted alone and name read from it.
    QByteArray afterPowerCut(const QString &name) const
    {
        const QString copy = dir_.filePath("copy.img");
        if (!run(QStringLiteral("cp --sparse=always '%1' '%2'").arg(image(), copy))
            || !run(QStringLiteral("mount -o loop%1 '%2' '%3'").arg(fs_.copyMountOptions, copy, copyMountPoint())))
            return "<copy not mountable>";
        const QString file = copyMountPoint() + '/' + name;
        const QByteArray bytes = QFile::exists(file) ? readFile(file) : QByteArray("<missing>");
        run(QStringLiteral("umount '%1'").arg(copyMountPoint()));
        QFile::remove(copy);
        return bytes;
    }

private:
    QString image() const { return dir_.filePath("disk.img"); }
    QString copyMountPoint() const { return dir_.filePath("copy"); }

    FileSystem fs_;
    QTemporaryDir dir_;
    bool ready_ = false;
};

TProjectGrid drawing(int seed)
{
    TProjectGrid::Cells cells;
    for (int i = 0; i < GridCells; ++i)
        cells[i] = (i + seed) % (SmileyCount + 1);
    TProjectGrid grid;
    grid.replaceCells(cells);
    return grid;
}

QByteArray projectBytes(int seed)
{
    return ProjectFile::encodeProject(drawing(seed).cells());
}

} // namespace

TEST(PowerCut, WhatASaveReturnedFromIsOnTheDisk)
{
    if (const QString missing = missingTool(); !missing.isEmpty())
        GTEST_SKIP() << "needs " << missing.toStdString();
    const FileSystem fileSystems[] = {
        {"ext4", "64M", "mkfs.ext4 -q -F", ""},
        {"xfs", "320M", "mkfs.xfs -q -f", ",nouuid"},
    };
    for (const FileSystem &fs : fileSystems) {
        SCOPED_TRACE(fs.type);
        const Image image(fs);
        if (!image.ready())
            GTEST_SKIP() << "cannot make and mount a " << fs.type << " image";

        // A project saved for the first time, then saved over.
        ProjectFile::saveProject(image.path("drawing.pmp"), drawing(1));
        EXPECT_EQ(image.afterPowerCut("drawing.pmp"), projectBytes(1)) << "first save";
        image.settle();
        ProjectFile::saveProject(image.path("drawing.pmp"), drawing(2));
        EXPECT_EQ(image.afterPowerCut("drawing.pmp"), projectBytes(2)) << "replace";

        // A replace cut short before its rename leaves the old file whole.
        image.settle();
        EXPECT_EQ(failureInChild(ChildRestrictions::fileSize(1000),
                                 [&] { ProjectFile::saveProject(image.path("drawing.pmp"), drawing(3)); }),
                  "Disk full");
        EXPECT_EQ(image.afterPowerCut("drawing.pmp"), projectBytes(2)) << "interrupted replace";

        // The configuration record, written first and then over.
        QDir().mkpath(image.path("conf"));
        image.settle();
        const QString saved = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(image.mountPoint()));
        TSmileyPalette palette;
        TConfigRecord record;
        ConfigStore store;
        const QString first = failureOf([&] { store.save(record, palette); });
        const QByteArray firstRecord = image.afterPowerCut("conf/configuration.pmc");
        image.settle();
        palette.SetCode(0, ":edited:");
        const QString second = failureOf([&] { store.save(record, palette); });
        const QByteArray secondRecord = image.afterPowerCut("conf/configuration.pmc");
        QDir::setCurrent(saved);
        EXPECT_EQ(first, NoError);
        EXPECT_EQ(second, NoError);
        EXPECT_EQ(firstRecord.size(), qsizetype(ConfigRecordSize)) << "first record";
        EXPECT_EQ(entryCode(configRecordFromBytes(firstRecord), 0), TSmileyPalette::builtInCode(0));
        EXPECT_EQ(secondRecord, recordBytes(record)) << "replaced record";

        // The per-user folder's first copy of the built-in conf.
        const QTemporaryDir installed;
        writeFile(installed.filePath("configuration.pmc"), recordBytes(recordWithCodes(builtInCodes())));
        writeFile(installed.filePath("1.bmp"), bmpBytes(numberedPicture(1)));
        image.settle();
        UserFolder::prepare(image.path("data"), installed.path());
        EXPECT_EQ(image.afterPowerCut("data/pelmora/conf/configuration.pmc"), recordBytes(recordWithCodes(builtInCodes())));
        EXPECT_EQ(image.afterPowerCut("data/pelmora/conf/1.bmp"), bmpBytes(numberedPicture(1)));
    }
}
