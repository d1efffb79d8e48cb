// The configuration through the window: loaded at start-up, reported once on failure, saved at close.
#include "platform/AnsiText.h"
#include "support/ConfFolder.h"
#include "support/Printing.h"
#include "support/RestrictedChild.h"
#include "support/WindowHarness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sched.h>
#include <unistd.h>

namespace {

QList<QByteArray> userCodes()
{
    QList<QByteArray> codes;
    for (int i = 0; i < SmileyCount; ++i)
        codes << "user" + QByteArray::number(i);
    return codes;
}

// The record holds userCodes(); pictures 1..16 are numberedPicture(0..15), except
// that picture badPicture (if any) is not a bitmap.
void fillConf(const ConfFolder &folder, int badPicture = 0)
{
    folder.write(QStringLiteral("configuration.pmc"), recordBytes(recordWithCodes(userCodes())));
    for (int n = 1; n <= SmileyCount; ++n)
        folder.write(QStringLiteral("%1.bmp").arg(n), n == badPicture ? QByteArray("GIF89a") : bmpBytes(numberedPicture(n - 1)));
}

QStringList toolTips(const WindowHarness &h)
{
    QStringList tips;
    for (const PictureButton *image : h.ui().img)
        tips << image->toolTip();
    return tips;
}

QStringList asToolTips(const QList<QByteArray> &codes)
{
    QStringList tips;
    for (const QByteArray &code : codes)
        tips << AnsiText::toUnicode(code);
    return tips;
}

} // namespace

TEST(ConfigCommands, AStartUpFailureIsReportedOnceAndTheWindowWorks)
{
    const ConfFolder folder;
    fillConf(folder, 3);
    WindowHarness h;
    EXPECT_EQ(h.script->errors, QStringList{"Bitmap image is not valid"});
    EXPECT_EQ(toolTips(h), asToolTips(builtInCodes()));
    for (int i = 0; i < SmileyCount; ++i)
        EXPECT_TRUE(samePixels(h.ui().img[i]->picture(), i < 2 ? numberedPicture(i) : TSmileyPalette::builtInPicture(i))) << i;

    h.pick(1);
    h.click({4, 5});
    h.tick();
    EXPECT_EQ(h.canvasCell(4, 5), CanvasCell::masked(numberedPicture(1)));

    // The codes read were never applied, and the user edited none: the file keeps them all.
    h.window.close();
    EXPECT_EQ(h.script->errors.size(), 1);
    EXPECT_EQ(folder.read(QStringLiteral("configuration.pmc")), recordBytes(recordWithCodes(userCodes())));
}

TEST(ConfigCommands, CodesLoadedEditedAndSavedAtCloseComeBackNextTime)
{
    const ConfFolder folder;
    fillConf(folder);
    QList<QByteArray> expected = userCodes();
    {
        WindowHarness h;
        EXPECT_EQ(h.script->errors, QStringList());
        EXPECT_EQ(toolTips(h), asToolTips(userCodes()));
        EXPECT_TRUE(samePixels(h.ui().img[15]->picture(), numberedPicture(15)));

        h.script->codes.push_back(QStringLiteral("Привет"));
        QTest::mouseDClick(h.ui().img[2], Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(h.script->codePromptStartTexts, QStringList{"user2"});
        expected[2] = AnsiText::fromUnicode(QStringLiteral("Привет"));
        h.window.close();
        EXPECT_EQ(h.script->errors, QStringList());
    }
    EXPECT_EQ(folder.read(QStringLiteral("configuration.pmc")), recordBytes(recordWithCodes(expected)));

    WindowHarness next;
    EXPECT_EQ(toolTips(next), asToolTips(expected));
}

TEST(ConfigCommands, WithoutAConfFolderBothEndsReportAndTheWindowStillCloses)
{
    const ConfFolder folder;
    WindowHarness h;
    EXPECT_EQ(h.script->errors, QStringList{"Invalid filename"});
    EXPECT_EQ(toolTips(h), asToolTips(builtInCodes()));
    EXPECT_TRUE(h.window.close());
    EXPECT_FALSE(h.window.isVisible());
    EXPECT_EQ(h.script->errors, (QStringList{"Invalid filename", "Invalid filename"}));
    EXPECT_FALSE(QFile::exists(folder.confPath(QString())));
}

TEST(ConfigCommands, WithTheFolderButNoRecordTheCloseCreatesItWithTheCodesInForce)
{
    const ConfFolder folder;
    folder.makeConf();
    WindowHarness h;
    EXPECT_EQ(h.script->errors, QStringList{"File not found"});
    h.script->codes.push_back(QStringLiteral("mine"));
    h.window.imgDblClick(9);
    h.window.close();
    QList<QByteArray> expected = builtInCodes();
    expected[9] = "mine";
    EXPECT_EQ(folder.read(QStringLiteral("configuration.pmc")), recordBytes(recordWithCodes(expected)));
}

// Start in a folder, delete it, close: there is no current directory to put the record
// under, so the close reports the missing folder and writes nothing anywhere. Run in a
// child whose root is a folder with a conf folder of its own, where a path made up from
// an unreadable current directory ("/conf/configuration.pmc") would land.
TEST(ConfigCommands, ADeletedWorkingFolderFailsTheSaveAtCloseAndWritesNothing)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("conf")));
    const ConfFolder folder;
    fillConf(folder);
    WindowHarness h;
    ASSERT_EQ(h.script->errors, QStringList());
    ASSERT_TRUE(QDir(folder.root()).removeRecursively());

    const QString outcome = runRestricted(ChildRestrictions::none(), [&]() -> QString {
        const QByteArray jail = QFile::encodeName(root.path());
        // Root may change its root folder; anyone else first takes a user namespace of its own.
        if (::chroot(jail.constData()) != 0 && (::unshare(CLONE_NEWUSER) != 0 || ::chroot(jail.constData()) != 0))
            return QStringLiteral("no chroot");
        h.window.close();
        return h.script->errors.join('/');
    });
    if (outcome == QLatin1String("no chroot"))
        GTEST_SKIP() << "cannot change the root folder here";
    EXPECT_EQ(outcome, "Invalid filename");
    EXPECT_EQ(QDir(root.path() + QStringLiteral("/conf")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"conf"});
}
