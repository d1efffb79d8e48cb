// Pictures and the text's length through the window: a picture imported through the
// dialog's own controls and undone, the length and its limit in the status bar, the
// text copied in parts, and the drawing exported as a PNG.
#include "support/WindowInFolder.h"

#include "import/CellPictures.h"
#include "support/ConfFolder.h"
#include "support/Printing.h"
#include "support/RedPixels.h"
#include "text/AnsiText.h"
#include "text/LengthTexts.h"
#include "text/PostSize.h"
#include "text/SmileParts.h"
#include "text/SmileSource.h"
#include "ui/PictureImportDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

struct PictureWindow : WindowInFolder {
    QString wholeText() const { return AnsiText::toUnicode(BuildSmileSource(h.grid(), h.palette())); }

    // Ctrl+I with file as the open dialog's answer; drive is handed the import dialog
    // once it runs modal (after the picture was read under its progress dialog). Returns
    // whether it was.
    bool importWith(const QString &file, const std::function<void(PictureImportDialog &)> &drive)
    {
        h.script->fileNames.push_back(file);
        bool driven = false;
        // Local timers: gone with this call when no dialog ran.
        QTimer start, giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&start, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<PictureImportDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            start.stop();
            driven = true;
            drive(*dialog);
            if (dialog->isVisible()) // a failed step must not leave the test waiting on it
                dialog->reject();
        });
        QObject::connect(&giveUp, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        start.start(10);
        giveUp.start(60000);
        press(Qt::Key_I);
        // The offscreen platform has no window manager to give the window back its focus.
        h.window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&h.window));
        return driven;
    }
};

// 8 x 8 pixels of four flat quarters.
QImage quarters()
{
    QImage picture(8, 8, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(220, 30, 30), qRgb(30, 160, 40), qRgb(40, 60, 200), qRgb(240, 220, 40)};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picture.setPixel(x, y, colours[(y / 4) * 2 + x / 4]);
    return picture;
}

// The status bar follows a change once the event loop has handled it.
QString lengthLabel(const WindowHarness &h)
{
    QCoreApplication::processEvents();
    return h.ui().lblLength->text();
}

} // namespace

TEST_F(PictureWindow, TheImportDialogsCellsLandAtTheSelectionAsOneStepThatUndoes)
{
    const QString file = path("quarters.png");
    ASSERT_TRUE(quarters().save(file, "PNG"));
    h.stamp(2, {0, 0}); // a step before the import, which the undo must leave
    for (int i = 0; i < 3; ++i)
        h.key(Qt::Key_Right);
    for (int i = 0; i < 4; ++i)
        h.key(Qt::Key_Down);
    ASSERT_EQ(h.in.view().selection().topLeft(), QPoint(3, 4));
    const TProjectGrid::Cells before = h.grid().cells();

    CellArray chosen;
    const bool driven = importWith(file, [&](PictureImportDialog &dialog) {
        auto *width = dialog.findChild<QSpinBox *>("width");
        auto *ok = dialog.findChild<QPushButton *>("ok");
        ASSERT_TRUE(width && ok);
        QSignalSpy previews(&dialog, &PictureImportDialog::previewShown);
        width->setFocus();
        width->clear();
        QTest::keyClicks(width, "6");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !previews.isEmpty() && previews.constLast().at(0).toSize() == QSize(6, 6); }, 10000))
            << "a preview of 6 x 6 cells (the height follows the width)";
        chosen = dialog.cells();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    ASSERT_TRUE(driven) << "the import dialog ran modal";
    ASSERT_EQ(chosen.size, QSize(6, 6));
    EXPECT_TRUE(h.script->errors.isEmpty()) << h.script->errors.join('\n').toStdString();

    int written = 0, otherChanged = 0;
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) {
            const QPoint inImport = QPoint(x, y) - QPoint(3, 4);
            if (QRect(QPoint(0, 0), chosen.size).contains(inImport)) {
                const SmileyIndex expected = chosen.at(inImport.x(), inImport.y());
                EXPECT_TRUE(isSmiley(expected) || expected == EmptyCell);
                written += h.grid().Cell(x, y) == expected;
            } else {
                otherChanged += h.grid().Cell(x, y) != before[size_t(y * GridSize + x)];
            }
        }
    EXPECT_EQ(written, 36);
    EXPECT_EQ(otherChanged, 0);

    press(Qt::Key_Z);
    EXPECT_TRUE(h.grid().cells() == before) << "one undo takes back the whole import and only it";
    EXPECT_EQ(h.grid().Cell(0, 0), 2);
}

TEST_F(PictureWindow, TheLengthTheDialogShowsIsTheTextsLengthAfterOk)
{
    const QString file = path("quarters.png");
    ASSERT_TRUE(quarters().save(file, "PNG"));
    h.pick(1);
    h.drag({0, 0}, {9, 14}); // rows the import leaves on, below and beside it
    h.window.setTextLimit(200);
    h.key(Qt::Key_Right);
    h.key(Qt::Key_Right);
    QString shown;
    ASSERT_TRUE(importWith(file, [&](PictureImportDialog &dialog) {
        auto *width = dialog.findChild<QSpinBox *>("width");
        QSignalSpy previews(&dialog, &PictureImportDialog::previewShown);
        width->setFocus();
        width->clear();
        QTest::keyClicks(width, "12");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !previews.isEmpty() && previews.constLast().at(0).toSize() == QSize(12, 12); }, 10000));
        shown = dialog.findChild<QLabel *>("postSize")->text();
        QTest::mouseClick(dialog.findChild<QPushButton *>("ok"), Qt::LeftButton);
    }));
    const qint64 length = wholeText().size();
    const int parts = int(smileSourceParts(h.grid(), h.palette(), 200).size());
    ASSERT_GT(parts, 1);
    EXPECT_EQ(shown, postSizeText({length, parts, 200}));
    EXPECT_EQ(lengthLabel(h), LengthTexts::textLength(length) + " +" + LengthTexts::grouped(length - 200));
}

TEST_F(PictureWindow, CancelChangesNothingAndAnUnreadablePictureIsReportedByName)
{
    const QString file = path("quarters.png");
    ASSERT_TRUE(quarters().save(file, "PNG"));
    h.stamp(2, {0, 0});
    const TProjectGrid::Cells before = h.grid().cells();
    ASSERT_TRUE(importWith(file, [](PictureImportDialog &dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton *>("cancel"), Qt::LeftButton);
    }));
    EXPECT_TRUE(h.grid().cells() == before);
    press(Qt::Key_Z);
    EXPECT_EQ(h.grid().Cell(0, 0), EmptyCell) << "the stamp was the last step";

    const QString broken = path("broken.png");
    QFile out(broken);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("\x89PNG\r\n\x1a\n not really");
    out.close();
    EXPECT_FALSE(importWith(broken, [](PictureImportDialog &) {})) << "no dialog for a picture that cannot be read";
    ASSERT_EQ(h.script->errors.size(), 1);
    EXPECT_TRUE(h.script->errors[0].contains("broken.png")) << h.script->errors[0].toStdString();
}

// A selection wholly past the drawing's edge leaves a picture nowhere to land: the import
// says so at once instead of asking for a picture it cannot place.
TEST_F(PictureWindow, ASelectionPastTheDrawingsEdgeSaysThePictureHasNowhereToLand)
{
    h.ui().sbHor->setValue(MaxOrigin);
    for (int i = 0; i < 13; ++i)
        h.key(Qt::Key_Right);
    ASSERT_EQ(h.in.view().selection().topLeft(), QPoint(112, 0));
    press(Qt::Key_I);
    EXPECT_TRUE(h.script->dialogs.isEmpty()) << "no picture asked for";
    EXPECT_EQ(h.ui().lblMessage->text(), QStringLiteral("Картинке некуда лечь: клетка (112, 0) за краем рисунка"));
    EXPECT_TRUE(h.script->errors.isEmpty());
}

TEST_F(PictureWindow, TheLengthFollowsTheDrawingAndTurnsRedPastTheLimit)
{
    EXPECT_EQ(lengthLabel(h), LengthTexts::textLength(0));
    h.pick(1);
    h.drag({0, 0}, {4, 9});
    h.stamp(6, {7, 3});
    h.stamp(EmptyCell, {2, 5});
    const qint64 length = wholeText().size();
    ASSERT_GT(length, 50);
    EXPECT_EQ(lengthLabel(h), LengthTexts::textLength(length));
    EXPECT_EQ(redPixels(h.ui().lblLength), 0);

    h.window.setTextLimit(length - 7);
    EXPECT_EQ(lengthLabel(h), LengthTexts::textLength(length) + " +7");
    EXPECT_GT(redPixels(h.ui().lblLength), 0);

    h.window.setTextLimit(length);
    EXPECT_EQ(lengthLabel(h), LengthTexts::textLength(length)) << "exactly at the limit is within it";
    EXPECT_EQ(redPixels(h.ui().lblLength), 0);
    EXPECT_EQ(QSettings().value("textLimit").toLongLong(), length) << "remembered for the next run";
}

// Each part says what it copied; the last one says all were copied, and the next press
// starts again and says so.
TEST_F(PictureWindow, CopyPartGivesTheTextPartByPartWithinTheLimit)
{
    h.pick(1);
    h.drag({0, 0}, {4, 9}); // ten lines of the same length
    const QString whole = wholeText();
    const int line = int(whole.size()) / 10;
    ASSERT_EQ(whole.mid(line - 2, 2), "\r\n");
    const int limit = 3 * line - 1; // one short of three lines: two lines a part, five parts
    h.window.setTextLimit(limit);
    const QString characters = LengthTexts::counted(2 * line, LengthTexts::Characters);

    QString copied;
    for (int part = 1; part <= 5; ++part) {
        press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QString text = QGuiApplication::clipboard()->text();
        const QString said = QStringLiteral("Часть %1 из 5: ").arg(part) + characters;
        EXPECT_EQ(h.ui().lblMessage->text(),
                  part < 5 ? said : said + QStringLiteral(". Скопированы все части (5)"));
        EXPECT_LE(text.size(), limit);
        EXPECT_EQ(text.size(), 2 * line);
        copied += text;
    }
    EXPECT_EQ(copied, whole);
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(h.ui().lblMessage->text(), QStringLiteral("Часть 1 из 5: ") + characters + QStringLiteral(" (снова с начала)"));

    // A change starts again from the first part, of the new text.
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    h.stamp(3, {0, 0});
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(h.ui().lblMessage->text(),
              QStringLiteral("Часть 1 из 5: ")
                  + LengthTexts::counted(QGuiApplication::clipboard()->text().size(), LengthTexts::Characters))
        << "the first part, not again";
    EXPECT_TRUE(wholeText().startsWith(QGuiApplication::clipboard()->text()));
    EXPECT_NE(QGuiApplication::clipboard()->text(), copied.left(2 * line));

    // Without a limit the whole text.
    h.window.setTextLimit(0);
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), wholeText());
}

TEST_F(PictureWindow, ExportWritesThePngOfTheExportedRowsAtTheChosenScale)
{
    const QString file = path("drawing.png");
    press(Qt::Key_E);
    EXPECT_TRUE(h.script->dialogs.isEmpty()) << "nothing to export while the first cell is empty";
    EXPECT_FALSE(QFile::exists(file));

    h.pick(5);
    h.drag({0, 0}, {0, 2}); // one column of three rows
    h.stamp(9, {0, 5});     // below the first empty leftmost cell: not exported
    h.script->scales.push_back(2);
    h.script->fileNames.push_back(file);
    press(Qt::Key_E);
    ASSERT_EQ(h.script->dialogs.size(), 1);
    const QImage png(file, "PNG");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(32, 3 * 32));

    const QImage cell = cellPicture(h.palette().Picture(5)).convertToFormat(QImage::Format_RGB32);
    const QImage shown = png.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            differing += shown.pixel(x, y) != cell.pixel(x / 2, (y / 2) % CellPixels);
    EXPECT_EQ(differing, 0) << "each cell its smiley, every pixel doubled";
    EXPECT_TRUE(h.script->errors.isEmpty()) << h.script->errors.join('\n').toStdString();
}
