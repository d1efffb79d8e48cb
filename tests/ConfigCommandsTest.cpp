// The configuration through the window: loaded at start-up, reported once on failure, saved at close.
#include "text/AnsiText.h"
#include "support/ConfFolder.h"
#include "support/Printing.h"
#include "support/RestrictedChild.h"
#include "support/WindowHarness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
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

void put(QByteArray &bytes, int at, quint32 value, int size = 4)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

// A bitmap file of width x height at bits per pixel: the file header, an info header of
// infoSize bytes (compression and masks as given), the colour table, then rows bottom-up,
// each made by row(y) from the top and padded to four bytes.
QByteArray bitmapFile(int width, int height, int bits, quint32 infoSize, quint32 compression, const QList<quint32> &masks,
                      const QList<QRgb> &colours, const std::function<QByteArray(int)> &row)
{
    QByteArray bytes(14 + int(infoSize), '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(bytes, 14, infoSize);
    put(bytes, 18, quint32(width));
    put(bytes, 22, quint32(height));
    put(bytes, 26, 1, 2);
    put(bytes, 28, quint32(bits), 2);
    put(bytes, 30, compression);
    put(bytes, 46, quint32(colours.size()));
    for (int i = 0; i < masks.size(); ++i)
        put(bytes, 54 + 4 * i, masks[i]);
    for (const QRgb colour : colours) {
        bytes.append(4, '\0');
        put(bytes, int(bytes.size()) - 4, colour & 0xffffff);
    }
    put(bytes, 10, quint32(bytes.size()));
    for (int y = height - 1; y >= 0; --y) {
        QByteArray line = row(y);
        line.append((4 - line.size() % 4) % 4, '\0');
        bytes += line;
    }
    put(bytes, 2, quint32(bytes.size()));
    return bytes;
}

bool onRing(int x, int y) { return x == 0 || y == 0 || x == 15 || y == 15; }

// 16 x 16, one bit per pixel, colour 0 black and 1 white: a black ring (so black at the
// bottom-left) round a white face.
QByteArray twoColourRing()
{
    return bitmapFile(16, 16, 1, 40, 0, {}, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, [](int y) {
        QByteArray line(2, '\0');
        for (int x = 0; x < 16; ++x)
            if (!onRing(x, y))
                line[x / 8] = char(line[x / 8] | (0x80 >> (x % 8)));
        return line;
    });
}

const QRgb Teal = qRgb(0, 128, 128);
const QRgb Orange = qRgb(255, 160, 0);

// 16 x 16, 32 bits with an alpha bit field (version 4 header): a teal ring of alpha 255
// round an orange face whose alpha is 0 in the top half and 128 in the bottom half.
QByteArray alphaRing()
{
    return bitmapFile(16, 16, 32, 108, 3, {0xff0000, 0xff00, 0xff, 0xff000000u}, {}, [](int y) {
        QByteArray line(64, '\0');
        for (int x = 0; x < 16; ++x)
            put(line, 4 * x, onRing(x, y) ? Teal | 0xff000000 : (Orange & 0xffffff) | (y < 8 ? 0u : 128u << 24));
        return line;
    });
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

// A two-colour picture leaves out white wherever its bottom-left pixel is; alpha is no
// second transparency. Both from real bitmap files, in the palette, in "Cur" (opaque)
// and on the grid.
TEST(ConfigCommands, TwoColourPicturesLeaveOutWhiteAndAlphaHidesNothing)
{
    const ConfFolder folder;
    fillConf(folder);
    folder.write(QStringLiteral("1.bmp"), twoColourRing());
    folder.write(QStringLiteral("2.bmp"), alphaRing());
    WindowHarness h;
    ASSERT_EQ(h.script->errors, QStringList());

    const struct {
        SmileyIndex slot;
        QRgb ring;
        QRgb face;
    } cases[] = {{0, qRgb(0, 0, 0), qRgb(255, 255, 255)}, {1, Teal, Orange}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slot);
        const bool whiteFace = c.slot == 0; // white is left out, the black ring drawn
        const QRgb shown = whiteFace ? c.ring : c.face;
        const QRgb hidden = whiteFace ? c.face : c.ring;

        // The palette image over its group box: one colour shows, the other lets the
        // box's background (at the image's corner, outside the picture) through.
        const QImage image = h.ui().img[c.slot]->grab().toImage();
        const QRgb behind = image.pixel(0, 0);
        ASSERT_NE(behind, hidden | 0xff000000);
        EXPECT_EQ(image.pixel(2 + 8, 2 + 0), (whiteFace ? c.ring : behind) | 0xff000000) << "ring, top";
        EXPECT_EQ(image.pixel(2 + 8, 2 + 12), (whiteFace ? behind : c.face) | 0xff000000) << "face, bottom half";
        EXPECT_EQ(image.pixel(2 + 8, 2 + 3), (whiteFace ? behind : c.face) | 0xff000000) << "face, top half";
        EXPECT_EQ(image.pixel(2 + 0, 2 + 15), (whiteFace ? c.ring : behind) | 0xff000000) << "bottom-left";

        // Cur draws it opaque, colour channels only.
        h.pick(c.slot);
        const QImage current = h.ui().Cur->grab().toImage();
        EXPECT_EQ(current.pixel(2 + 8, 2 + 3), c.face | 0xff000000);
        EXPECT_EQ(current.pixel(2 + 0, 2 + 15), c.ring | 0xff000000);

        // On the grid: the shown colour opaque, the other not drawn at all.
        h.click({c.slot, 0});
        h.tick();
        const QImage cell = h.canvasCell(c.slot, 0);
        int shownPixels = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool face = !onRing(x, y);
                const QRgb expected = face == whiteFace ? 0 : shown | 0xff000000;
                ASSERT_EQ(cell.pixel(x, y), expected) << x << "," << y;
                shownPixels += expected != 0;
            }
        EXPECT_EQ(shownPixels, whiteFace ? 60 : 196);
    }
}
