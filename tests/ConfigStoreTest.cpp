// The conf folder in real temporary folders: what a load takes and where it stops, what a save writes.
#include "storage/ConfigStore.h"
#include "storage/FileError.h"
#include "support/ConfFolder.h"
#include "support/FailureText.h"
#include "support/Printing.h"
#include "support/RestrictedChild.h"
#include "support/SampleCodes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QList<QByteArray> userCodes()
{
    QList<QByteArray> codes;
    for (int i = 0; i < SmileyCount; ++i)
        codes << ":code" + QByteArray::number(i) + ":";
    codes[5] = CyrillicCode;
    return codes;
}

// One letter per slot: N the slot's numberedPicture, B its built-in picture, 0 an empty
// picture, ? anything else.
QString pictureKinds(const TSmileyPalette &palette)
{
    QString kinds;
    for (int i = 0; i < SmileyCount; ++i) {
        const QImage &picture = palette.Picture(i).corner();
        kinds += picture.isNull()                                       ? '0'
                 : samePixels(picture, numberedPicture(i))              ? 'N'
                 : samePixels(picture, TSmileyPalette::builtInPicture(i)) ? 'B'
                                                                          : '?';
    }
    return kinds;
}

// One letter per slot: u its code of userCodes(), b its built-in code, ? anything else.
QString codeKinds(const TSmileyPalette &palette)
{
    QString kinds;
    for (int i = 0; i < SmileyCount; ++i)
        kinds += palette.Code(i) == userCodes()[i] ? 'u' : palette.Code(i) == TSmileyPalette::builtInCode(i) ? 'b' : '?';
    return kinds;
}

// The record with userCodes() and pictures 1..16 that all load.
void fillConf(const ConfFolder &folder)
{
    folder.write(QStringLiteral("configuration.pmc"), recordBytes(recordWithCodes(userCodes())));
    for (int i = 0; i < SmileyCount; ++i)
        folder.write(QStringLiteral("%1.bmp").arg(i + 1), bmpBytes(numberedPicture(i)));
}

// Loads into a fresh palette and record (in an unprivileged child, where root could
// read anything) and tells the error, the pictures, the codes and the record's codes.
QString loadOutcome()
{
    return runRestricted(ChildRestrictions::unprivileged(), [] {
        TSmileyPalette palette;
        TConfigRecord record;
        ConfigStore store;
        const QString error = failureOf([&] { store.load(record, palette); });
        QString recordCodes;
        for (int i = 0; i < SmileyCount; ++i)
            recordCodes += entryCode(record, i) == userCodes()[i] ? 'u' : entryCode(record, i).isEmpty() ? '-' : '?';
        return error + " | " + pictureKinds(palette) + " | " + codeKinds(palette) + " | " + recordCodes;
    });
}

QString builtIn(const char *error)
{
    return QString::fromLatin1(error) + " | BBBBBBBBBBBBBBBB | bbbbbbbbbbbbbbbb | ----------------";
}

} // namespace

TEST(ConfigStore, ARecordThatCannotBeReadStopsTheLoadBeforeAnyPicture)
{
    struct Case {
        const char *name;
        std::function<void(const ConfFolder &)> setup;
        const char *error;
    };
    const QString record = QStringLiteral("configuration.pmc");
    const Case cases[] = {
        {"no conf folder", [](const ConfFolder &) {}, "Invalid filename"},
        {"no record", [&](const ConfFolder &f) { fillConf(f); QFile::remove(f.confPath(record)); }, "File not found"},
        {"short record", [&](const ConfFolder &f) { fillConf(f); f.write(record, f.read(record).left(4095)); },
         "Read beyond end of file"},
        {"read-only record",
         [&](const ConfFolder &f) { fillConf(f); QFile::setPermissions(f.confPath(record), QFile::ReadOwner | QFile::ReadOther); },
         "File access denied"},
        {"record is a folder", [&](const ConfFolder &f) { fillConf(f); QFile::remove(f.confPath(record)); QDir().mkpath(f.confPath(record)); }, "File access denied"},
        {"empty record", [&](const ConfFolder &f) { fillConf(f); f.write(record, QByteArray()); }, "Read beyond end of file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ConfFolder folder;
        c.setup(folder);
        QString expected = builtIn(c.error);
        // The record takes what a short file holds: here every code, the last byte missing.
        if (QLatin1String(c.name) == QLatin1String("short record"))
            expected.replace(QStringLiteral("----------------"), QStringLiteral("uuuuuuuuuuuuuuuu"));
        EXPECT_EQ(loadOutcome(), expected);
    }
}

// The record is read straight into memory, so after a short read the close refreshes
// only each entry's length and characters and keeps the short file's other bytes.
TEST(ConfigStore, AfterAShortReadTheSaveKeepsTheBytesReadAfterEachCode)
{
    const ConfFolder folder;
    QByteArray file(4095, '\0');
    for (int i = 0; i < 4095; ++i)
        file[i] = char('a' + i % 26);
    folder.write(QStringLiteral("configuration.pmc"), file);

    TSmileyPalette palette;
    TConfigRecord record;
    ConfigStore store;
    EXPECT_EQ(failureOf([&] { store.load(record, palette); }), "Read beyond end of file");
    EXPECT_EQ(failureOf([&] { store.save(record, palette); }), NoError);

    QByteArray expected = file + '\0'; // the byte the file did not have stays zero
    for (int i = 0; i < SmileyCount; ++i) {
        const QByteArray code = TSmileyPalette::builtInCode(i);
        expected[256 * i] = char(code.size());
        expected.replace(256 * i + 1, code.size(), code);
    }
    EXPECT_EQ(folder.read(QStringLiteral("configuration.pmc")), expected);
}

TEST(ConfigStore, APictureThatFailsKeepsTheOnesBeforeItAndAppliesNoCode)
{
    struct Case {
        int file; // 1..16
        std::function<void(const ConfFolder &, const QString &)> breakIt;
        QString error; // {path} for the picture's full path
    };
    const QString cannotOpen = QStringLiteral("Cannot open file \"{path}\". ");
    const Case cases[] = {
        {1, [](const ConfFolder &f, const QString &name) { QFile::remove(f.confPath(name)); },
         cannotOpen + FileRunTime::systemDescription(ENOENT)},
        {3, [](const ConfFolder &f, const QString &name) { QFile::remove(f.confPath(name)); QDir().mkpath(f.confPath(name)); },
         cannotOpen + FileRunTime::systemDescription(EISDIR)},
        {4, [](const ConfFolder &f, const QString &name) { QFile::setPermissions(f.confPath(name), QFile::WriteOwner); },
         cannotOpen + FileRunTime::systemDescription(EACCES)},
        {7, [](const ConfFolder &f, const QString &name) { f.write(name, "GIF89a\x10\0\x10\0"); }, "Bitmap image is not valid"},
        {12, [](const ConfFolder &f, const QString &name) { f.write(name, f.read(name).left(60)); }, "Bitmap image is not valid"},
        {16, [](const ConfFolder &f, const QString &name) { f.write(name, QByteArray("BM") + QByteArray(100, '\xFF')); },
         "Bitmap image is not valid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const ConfFolder folder;
        fillConf(folder);
        const QString name = QStringLiteral("%1.bmp").arg(c.file);
        c.breakIt(folder, name);
        const QString pictures = QString(c.file - 1, 'N') + QString(SmileyCount - c.file + 1, 'B');
        EXPECT_EQ(loadOutcome(), QString(c.error).replace("{path}", folder.confPath(name)) + " | " + pictures +
                                     " | bbbbbbbbbbbbbbbb | uuuuuuuuuuuuuuuu");
    }
}

TEST(ConfigStore, AFullLoadTakesEveryPictureAndTheFirstLCharactersOfEachEntry)
{
    const ConfFolder folder;
    fillConf(folder);
    folder.write(QStringLiteral("2.bmp"), QByteArray()); // an empty picture, no error
    TConfigRecord record = recordWithCodes(userCodes());
    const QByteArray longest(MaxCodeLength, '\xFF');
    setEntryCode(record, 0, "not this long");
    setEntryCode(record, 0, "not"); // the rest of the entry stays, and must not be read
    setEntryCode(record, 9, "junk");
    setEntryCode(record, 9, ""); // length 0 over older characters
    setEntryCode(record, 15, longest);
    folder.write(QStringLiteral("configuration.pmc"), recordBytes(record));

    TSmileyPalette palette;
    TConfigRecord loaded;
    ConfigStore store;
    EXPECT_EQ(failureOf([&] { store.load(loaded, palette); }), NoError);

    EXPECT_EQ(pictureKinds(palette), "N0NNNNNNNNNNNNNN");
    EXPECT_EQ(palette.Code(0), "not");
    EXPECT_EQ(palette.Code(5), CyrillicCode);
    EXPECT_EQ(palette.Code(9), "");
    EXPECT_EQ(palette.Code(15), longest);
    EXPECT_EQ(codeKinds(palette), "?uuuuuuuu?uuuuu?");
    EXPECT_EQ(recordBytes(loaded), recordBytes(record));
}

TEST(ConfigStore, TheCurrentDirectoryIsTakenAfreshAtEachAccess)
{
    const ConfFolder first;
    fillConf(first);
    const ConfFolder second; // now the current directory
    second.write(QStringLiteral("configuration.pmc"), recordBytes(recordWithCodes({"second"})));
    ASSERT_NE(QDir::currentPath(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(ConfigStore::recordPath(), second.confPath(QStringLiteral("configuration.pmc")));
    EXPECT_EQ(ConfigStore::picturePath(15), second.confPath(QStringLiteral("16.bmp")));

    TSmileyPalette palette;
    TConfigRecord record;
    ConfigStore store;
    EXPECT_EQ(failureOf([&] { store.load(record, palette); }),
              "Cannot open file \"" + second.confPath(QStringLiteral("1.bmp")) + "\". " + FileRunTime::systemDescription(ENOENT));

    QDir::setCurrent(first.root());
    EXPECT_EQ(failureOf([&] { store.load(record, palette); }), NoError);
    EXPECT_EQ(codeKinds(palette), "uuuuuuuuuuuuuuuu");
    palette.SetCode(0, "moved");
    QDir::setCurrent(second.root());
    store.save(record, palette);
    EXPECT_EQ(entryCode(configRecordFromBytes(second.read(QStringLiteral("configuration.pmc"))), 0), "moved");
    EXPECT_EQ(entryCode(configRecordFromBytes(first.read(QStringLiteral("configuration.pmc"))), 0), userCodes()[0]);
}

TEST(ConfigStore, ASaveRewritesOnlyTheLengthAndCharactersOfEachEntry)
{
    const ConfFolder folder;
    fillConf(folder);
    TSmileyPalette palette;
    TConfigRecord record;
    ConfigStore store;
    store.load(record, palette);
    palette.SetCode(0, "ab"); // shorter than ":code0:"
    palette.SetCode(1, "");
    store.save(record, palette);

    const QByteArray saved = folder.read(QStringLiteral("configuration.pmc"));
    ASSERT_EQ(saved.size(), 4096);
    EXPECT_EQ(saved.left(8), QByteArray("\x02" "abode0:"));
    EXPECT_EQ(saved.mid(8, 248), QByteArray(248, '\0'));
    EXPECT_EQ(saved.mid(256, 8), QByteArray("\0:code1:", 8));
    EXPECT_EQ(saved.mid(512), recordBytes(recordWithCodes(userCodes())).mid(512));

    TSmileyPalette reloaded;
    ConfigStore().load(record, reloaded);
    EXPECT_EQ(reloaded.Code(0), "ab");
    EXPECT_EQ(reloaded.Code(1), "");
}

TEST(ConfigStore, WithoutARecordTheSaveCreatesOneWithTheCodesInForce)
{
    const ConfFolder folder;
    folder.makeConf();
    TSmileyPalette palette;
    TConfigRecord record;
    ConfigStore store;
    EXPECT_EQ(failureOf([&] { store.load(record, palette); }), "File not found");
    palette.SetCode(3, "edited");
    EXPECT_EQ(failureOf([&] { store.save(record, palette); }), NoError);

    QList<QByteArray> expected = builtInCodes();
    expected[3] = "edited";
    EXPECT_EQ(folder.read(QStringLiteral("configuration.pmc")), recordBytes(recordWithCodes(expected)));
    EXPECT_EQ(QDir(folder.confPath(QString())).entryList(QDir::Files | QDir::Hidden), QStringList{"configuration.pmc"});
}

TEST(ConfigStore, WithoutAConfFolderTheSaveFailsAndCreatesNothing)
{
    const ConfFolder folder;
    TSmileyPalette palette;
    TConfigRecord record;
    EXPECT_EQ(failureOf([&] { ConfigStore().save(record, palette); }), "Invalid filename");
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// A current directory that was deleted has no conf folder: no path is made up for it.
TEST(ConfigStore, ADeletedCurrentDirectoryIsAMissingFolder)
{
    const ConfFolder folder;
    fillConf(folder);
    ASSERT_TRUE(QDir(folder.root()).removeRecursively());
    TSmileyPalette palette;
    TConfigRecord record;
    ConfigStore store;
    EXPECT_EQ(failureOf([&] { store.load(record, palette); }), "Invalid filename");
    EXPECT_EQ(failureOf([&] { store.save(record, palette); }), "Invalid filename");
    EXPECT_EQ(failureOf([] { ConfigStore::picturePath(0); }), "Invalid filename");
}

// The codes read stay in the file when a picture failed, except those the user edited.
TEST(ConfigStore, CodesReadButNeverAppliedSurviveTheSave)
{
    const ConfFolder folder;
    fillConf(folder);
    TConfigRecord record = recordWithCodes(userCodes());
    setEntryCode(record, 4, ":code4: with a tail");
    setEntryCode(record, 4, userCodes()[4]);
    folder.write(QStringLiteral("configuration.pmc"), recordBytes(record));
    folder.write(QStringLiteral("5.bmp"), "not a picture");

    TSmileyPalette palette;
    TConfigRecord loaded;
    ConfigStore store;
    EXPECT_EQ(failureOf([&] { store.load(loaded, palette); }), "Bitmap image is not valid");
    ASSERT_EQ(codeKinds(palette), "bbbbbbbbbbbbbbbb");
    palette.SetCode(2, "mine");
    palette.SetCode(7, "");
    store.save(loaded, palette);

    setEntryCode(record, 2, "mine");
    setEntryCode(record, 7, "");
    EXPECT_EQ(folder.read(QStringLiteral("configuration.pmc")), recordBytes(record));
}

TEST(ConfigStore, ARecordThatCannotBeWrittenIsReportedAndLeftAsItWas)
{
    const ConfFolder folder;
    fillConf(folder);
    const QString name = QStringLiteral("configuration.pmc");
    const QByteArray before = folder.read(name);
    QFile::setPermissions(folder.confPath(name), QFile::ReadOwner | QFile::ReadOther);
    const QString outcome = failureInChild(ChildRestrictions::unprivileged(), [] {
        TSmileyPalette palette;
        TConfigRecord record;
        palette.SetCode(0, "new");
        ConfigStore().save(record, palette);
    });
    EXPECT_EQ(outcome, "File access denied");
    EXPECT_EQ(folder.read(name), before);
    EXPECT_EQ(QDir(folder.confPath(QString())).entryList(QDir::Files | QDir::Hidden).size(), SmileyCount + 1);
}

// Two windows over one conf folder: each close keeps the codes the other changed, and a
// slot both changed keeps the one written last.
TEST(ConfigStore, TwoRunsOverOneConfKeepEachOthersEdits)
{
    const ConfFolder folder;
    fillConf(folder);
    struct Run {
        TSmileyPalette palette;
        TConfigRecord record;
        ConfigStore store;
    };
    Run first, second;
    for (Run *run : {&first, &second})
        ASSERT_EQ(failureOf([&] { run->store.load(run->record, run->palette); }), NoError);
    const auto codesOnDisk = [&] {
        const TConfigRecord record = configRecordFromBytes(folder.read(QStringLiteral("configuration.pmc")));
        QList<QByteArray> codes;
        for (int i = 0; i < SmileyCount; ++i)
            codes << entryCode(record, i);
        return codes;
    };
    QList<QByteArray> expected = userCodes();

    first.palette.SetCode(1, ":first:");
    second.palette.SetCode(2, ":second:");
    first.palette.SetCode(3, ":both, first:");
    second.palette.SetCode(3, ":both, second:");
    first.store.save(first.record, first.palette);
    second.store.save(second.record, second.palette);
    expected[1] = ":first:";
    expected[2] = ":second:";
    expected[3] = ":both, second:";
    EXPECT_EQ(codesOnDisk(), expected);

    // The first closes again, changing one more slot: the second's edits stay, and the
    // slot both changed takes the first's code, written last.
    first.palette.SetCode(4, ":first again:");
    first.store.save(first.record, first.palette);
    expected[3] = ":both, first:";
    expected[4] = ":first again:";
    EXPECT_EQ(codesOnDisk(), expected);
}

// The record is written under a lock on the conf folder: a save waits while another
// run holds it, and so reads what that run wrote.
namespace {

// A run that loaded the filled conf folder and changed slot 0's code to ":mine:".
struct EditedRun {
    ConfFolder folder;
    TSmileyPalette palette;
    TConfigRecord record;
    ConfigStore store;

    EditedRun()
    {
        fillConf(folder);
        store.load(record, palette);
        palette.SetCode(0, ":mine:");
    }
    void save() { store.save(record, palette); }
};

} // namespace

TEST(ConfigStore, ASaveWaitsForTheLockOfAnotherRun)
{
    EditedRun run;
    const ConfFolder &folder = run.folder;

    const int lock = ::open(QFile::encodeName(folder.confPath(QString())).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    std::thread saving([&] { run.save(); });
    QThread::msleep(200);
    // Still waiting: the other run writes its edit of slot 7 meanwhile.
    EXPECT_EQ(entryCode(configRecordFromBytes(folder.read(QStringLiteral("configuration.pmc"))), 0), userCodes()[0]);
    TConfigRecord theirs = configRecordFromBytes(folder.read(QStringLiteral("configuration.pmc")));
    setEntryCode(theirs, 7, ":theirs:");
    folder.write(QStringLiteral("configuration.pmc"), recordBytes(theirs));
    ::close(lock);
    saving.join();

    const TConfigRecord saved = configRecordFromBytes(folder.read(QStringLiteral("configuration.pmc")));
    EXPECT_EQ(entryCode(saved, 0), ":mine:");
    EXPECT_EQ(entryCode(saved, 7), ":theirs:");
}

// Another process that keeps the conf folder locked (hung, or stopped in a debugger) must
// not hang the close: the save gives up after LockWait, writes nothing and names the folder;
// once the lock goes, the same save goes through.
TEST(ConfigStore, ASaveGivesUpOnALockAnotherProcessKeepsAndNamesTheFolder)
{
    EditedRun run;
    const ConfFolder &folder = run.folder;
    const QByteArray before = folder.read(QStringLiteral("configuration.pmc"));

    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const QByteArray confName = QFile::encodeName(folder.confPath(QString()));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls here: the child of a threaded process. Its copy of the
        // release pipe's writing end goes, so the test's close ends the wait.
        ::close(release[1]);
        const int fd = ::open(confName.constData(), O_RDONLY | O_DIRECTORY);
        const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        char ignored;
        (void)!::read(release[0], &ignored, 1); // until the test closes its end
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char locked = 0;
    ASSERT_EQ(::read(ready[0], &locked, 1), 1);
    ASSERT_EQ(locked, 'y');

    QString folderNamed;
    QString text;
    QElapsedTimer waited;
    waited.start();
    try {
        run.save();
    } catch (const ConfigBusy &busy) {
        folderNamed = busy.folder();
        text = busy.text();
    }
    const qint64 ms = waited.elapsed();
    ::close(release[1]);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);

    const QString conf = folder.confPath(QString()).chopped(1);
    EXPECT_EQ(folderNamed, conf);
    EXPECT_EQ(text, QStringLiteral("Папка «%1» занята другой программой").arg(conf));
    EXPECT_GE(ms, ConfigStore::LockWait.count() - 50);
    EXPECT_LT(ms, ConfigStore::LockWait.count() + 1000);
    EXPECT_EQ(folder.read(QStringLiteral("configuration.pmc")), before);

    run.save();
    EXPECT_EQ(entryCode(configRecordFromBytes(folder.read(QStringLiteral("configuration.pmc"))), 0), ":mine:");
}

// The conf folder shipped for users to copy holds exactly what the program has built in.
TEST(ExampleConf, HoldsTheBuiltInCodesAndPictures)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral(PELMORA_SOURCE_DIR "/examples")));
    TSmileyPalette palette;
    for (int i = 0; i < SmileyCount; ++i) { // so that the load has to put back each one
        palette.SetCode(i, "x");
        palette.SetPicture(i, QImage());
    }
    TConfigRecord record;
    const QString error = failureOf([&] { ConfigStore().load(record, palette); });
    QDir::setCurrent(previous);
    EXPECT_EQ(error, NoError);
    for (int i = 0; i < SmileyCount; ++i) {
        EXPECT_EQ(palette.Code(i), TSmileyPalette::builtInCode(i)) << i;
        EXPECT_TRUE(samePixels(palette.Picture(i).corner(), TSmileyPalette::builtInPicture(i))) << i;
    }
}
