// What the status bars say, in the real windows with real mouse and key events: the
// export's warning kept beside its message, the canvas's status bar with the main one's
// fields and a move's way, the limit by its preset's name, and a recovery copy's failed
// write kept in view, whole, until a write works again.
#include "support/RedPixels.h"
#include "support/WindowInFolder.h"
#include "text/LengthTexts.h"
#include "view/CanvasView.h"
#include "view/CanvasWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct StatusWindow : WindowInFolder {
    QString message() const { return h.ui().lblMessage->text(); }
    // The warning follows a change once the event loop has handled it.
    QString warning() const
    {
        QApplication::processEvents();
        return h.ui().lblWarning->text();
    }
    QString copied() const { return QGuiApplication::clipboard()->text(); }
};

QLabel *labelIn(QWidget *window, const char *name)
{
    auto *label = window->findChild<QLabel *>(QLatin1String(name));
    EXPECT_NE(label, nullptr) << name;
    return label;
}

} // namespace

// A post whose third row starts with an empty cell: every export says what it did and
// the warning stays beside it, in red, until the warning no longer holds.
TEST_F(StatusWindow, TheExportsWarningStaysBesideItsMessage)
{
    const QString cut = QStringLiteral("текст обрывается на строке 3: её первая клетка пуста");
    h.pick(1);
    h.drag({0, 0}, {4, 1});
    h.stamp(1, {2, 3});
    EXPECT_EQ(warning(), QStringLiteral("Т") + cut.mid(1));

    QTest::mouseClick(h.ui().cmdBuffer, Qt::LeftButton);
    EXPECT_EQ(message(), QStringLiteral("Скопировано: ") + LengthTexts::counted(copied().size(), LengthTexts::Characters));
    EXPECT_EQ(warning(), QStringLiteral("— ") + cut);
    EXPECT_TRUE(h.ui().lblWarning->isVisible());
    EXPECT_GT(redPixels(h.ui().lblWarning), 20);

    h.script->fileNames.push_back(path(QStringLiteral("post.txt")));
    QTest::mouseClick(h.ui().cmdTXT, Qt::LeftButton);
    EXPECT_EQ(message(), QStringLiteral("Записано: post.txt"));
    EXPECT_EQ(warning(), QStringLiteral("— ") + cut);

    h.window.setTextLimit(copied().size() / 2);
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(message().startsWith(QStringLiteral("Часть 1 из 2: "))) << message().toStdString();
    EXPECT_EQ(warning(), QStringLiteral("— ") + cut);

    h.click({10, 10});
    EXPECT_EQ(message(), QString()) << "the next command clears the message";
    EXPECT_EQ(warning(), QStringLiteral("Т") + cut.mid(1)) << "and the warning stays";

    // An empty text says it copied nothing, and why.
    h.window.setTextLimit(0);
    h.stamp(EmptyCell, {0, 0});
    QTest::mouseClick(h.ui().cmdBuffer, Qt::LeftButton);
    EXPECT_EQ(message(), QStringLiteral("Скопировано: 0 знаков"));
    EXPECT_EQ(warning(), QStringLiteral("— текст пуст: первая клетка строки 1 пуста"));
}

// Working on the canvas alone, its status bar tells what the main one does: the tool,
// the smiley, the size of a drag, a move's way, the messages, the warning, the cell.
TEST_F(StatusWindow, TheCanvasStatusBarSaysWhatTheMainOneSays)
{
    press(Qt::Key_K);
    auto *canvas = h.window.findChild<CanvasWindow *>(QStringLiteral("frmCanvas"));
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas));
    canvas->resize(900, 700);
    canvas->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(canvas));
    QWidget *viewport = canvas->view().viewport();
    const auto at = [&](QPoint cell) { return canvas->view().viewportRectOf(QRect(cell, QSize(1, 1))).center(); };
    const auto key = [&](int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&canvas->view(), Qt::Key(key), modifiers);
    };
    QLabel *tool = labelIn(canvas, "lblCanvasTool");
    QLabel *smiley = labelIn(canvas, "lblCanvasSmiley");
    QLabel *size = labelIn(canvas, "lblCanvasSize");
    QLabel *said = labelIn(canvas, "lblCanvasMessage");
    QLabel *warned = labelIn(canvas, "lblCanvasWarning");
    QLabel *cell = labelIn(canvas, "lblCanvasCell");
    ASSERT_TRUE(tool && smiley && size && said && warned && cell);

    key(Qt::Key_3);
    EXPECT_TRUE(smiley->text().startsWith(QStringLiteral("3: "))) << smiley->text().toStdString();
    key(Qt::Key_R);
    EXPECT_EQ(tool->text(), QStringLiteral("Прямоугольник"));
    QTest::mousePress(viewport, Qt::LeftButton, {}, at({20, 20}));
    QTest::mouseMove(viewport, at({22, 21}));
    EXPECT_EQ(size->text(), QStringLiteral("3 × 2")) << "the drag's size as it goes";
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at({22, 21}));
    EXPECT_EQ(size->text(), QString());
    EXPECT_EQ(h.grid().Cell(22, 21), 2);

    key(Qt::Key_S);
    EXPECT_EQ(tool->text(), QStringLiteral("Выделение"));
    QTest::mousePress(viewport, Qt::LeftButton, {}, at({20, 20}));
    QTest::mouseMove(viewport, at({22, 21}));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at({22, 21}));
    QTest::mousePress(viewport, Qt::LeftButton, {}, at({21, 20}));
    QTest::mouseMove(viewport, at({24, 22}));
    EXPECT_EQ(size->text(), QStringLiteral("→ 3, ↓ 2")) << "how far the block has moved";
    EXPECT_EQ(h.ui().lblSize->text(), size->text());
    QTest::mouseMove(viewport, at({19, 19}));
    EXPECT_EQ(size->text(), QStringLiteral("← 2, ↑ 1"));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at({19, 19}));
    EXPECT_EQ(h.grid().Cell(18, 19), 2);

    // A move with no button held goes to the window under the pointer: the main one
    // steps aside.
    h.window.move(canvas->frameGeometry().bottomRight() + QPoint(10, 10));
    QTest::mouseMove(viewport, at({7, 9}));
    EXPECT_EQ(cell->text(), QStringLiteral("7, 9"));

    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(said->text(), QStringLiteral("Скопировано: ") + LengthTexts::counted(copied().size(), LengthTexts::Characters));
    h.script->fileNames.push_back(path(QStringLiteral("a.pmp")));
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(said->text(), QStringLiteral("Сохранено: a.pmp"));
    QApplication::processEvents();
    EXPECT_EQ(warned->text(), QStringLiteral("— текст пуст: первая клетка строки 1 пуста"));
    EXPECT_GT(redPixels(warned), 20);
    key(Qt::Key_R);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at({0, 0}));
    EXPECT_EQ(said->text(), QString()) << "a press on the canvas is the next command";
    QApplication::processEvents();
    EXPECT_EQ(warned->text(), QStringLiteral("Текст обрывается на строке 2: её первая клетка пуста"))
        << "(0, 0) holds a smiley now: the text stops at the next row";
}

// A preset chosen, or its number typed, shows by the preset's name.
TEST_F(StatusWindow, TheLimitShowsItsPresetsName)
{
    QComboBox *limit = h.ui().cbLimit;
    limit->setFocus();
    QTest::keyClick(limit, Qt::Key_Down);
    EXPECT_EQ(h.window.textLimit(), 2000);
    EXPECT_EQ(limit->currentText(), QStringLiteral("Discord (2000)"));
    QTest::keyClick(limit, Qt::Key_Up);
    EXPECT_EQ(h.window.textLimit(), 4096);
    EXPECT_EQ(limit->currentText(), QStringLiteral("Telegram (4096)"));
    for (const auto &[typed, shown] : {std::pair{"4097", "4 097"}, {"2000", "Discord (2000)"}}) {
        limit->setFocus();
        limit->lineEdit()->selectAll();
        QTest::keyClicks(limit->lineEdit(), QLatin1String(typed));
        QTest::keyClick(limit->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(limit->currentText(), QLatin1String(shown));
    }
    // Wide enough to show the longest preset whole.
    EXPECT_GE(limit->lineEdit()->width(), limit->fontMetrics().horizontalAdvance(QStringLiteral("Telegram (4096)")));
}

// A recovery copy that cannot be written is the only sign that no copies are made: the
// failure shows whole, below the status bar, and stays through commands until a write
// works again.
TEST(StatusBars, ACopyNotWrittenStaysInViewWholeUntilAWriteWorks)
{
    QSettings().clear();
    const QByteArray previous = qgetenv("XDG_STATE_HOME");
    const QTemporaryDir state;
    // A file where the copies' folder should be: no copy can be written.
    QFile blocker(state.path() + QStringLiteral("/pelmora"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    {
        const ConfFolder folder;
        WindowHarness h;
        const int height = h.window.height();
        QLabel *failure = h.ui().lblFailure;
        EXPECT_FALSE(failure->isVisible());
        h.stamp(3, {1, 1});
        ASSERT_TRUE(QTest::qWaitFor([&] { return failure->isVisible(); }, 5000));
        const QString shown = failure->text().remove(QChar(0x200B));
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Копия несохранённого рисунка не записана в «") + state.path()
                                     + QStringLiteral("/pelmora/recovery/")))
            << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("»: Not a directory"))) << "the reason, whole";
        EXPECT_TRUE(h.window.rect().contains(failure->geometry())) << "the window grew to hold it";
        EXPECT_GE(failure->height(), failure->heightForWidth(failure->width()));
        EXPECT_GT(h.window.height(), height);
        h.click({5, 5});
        EXPECT_TRUE(failure->isVisible()) << "a command does not take it away";

        // The folder becomes writable: the next change's copy is written.
        ASSERT_TRUE(QFile::remove(blocker.fileName()));
        h.stamp(4, {2, 2});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !failure->isVisible(); }, 5000));
        EXPECT_EQ(h.window.height(), height);
        h.script->unsavedAnswers.push_back(UnsavedAnswer::DontSave);
        h.window.close();
    }
    qputenv("XDG_STATE_HOME", previous);
}
