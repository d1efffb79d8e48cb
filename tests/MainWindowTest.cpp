// The main window driven by real mouse and key events: stamping, erasing, scrolling,
// New, the palette and its code prompt, and the window's layout.
#include "support/WindowHarness.h"
#include "support/ViewStamp.h"

#include "support/CellSets.h"

#include "text/AnsiText.h"
#include "storage/FileError.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

namespace {

// Returns the corner form of a palette slot's picture. Canvas checks compare against it only after
// CanvasCell::masked has combined it with a background.
QImage picture(const WindowHarness &h, SmileyIndex slot) { return h.palette().Picture(slot).corner(); }

// Builds a cells array with every element set to value. Tests use it to start from a fully drawn
// grid, or from an empty one when given EmptyCell.
TProjectGrid::Cells filledWith(SmileyIndex value)
{
    TProjectGrid::Cells cells;
    cells.fill(value);
    return cells;
}

} // namespace

// --- Stamping ---

TEST(Stamp, AClickStampsOneCellAndTheNextTickDrawsIt)
{
    WindowHarness h;
    h.pick(6);
    // With both scroll bars at 0, view cell (3, 5) and grid cell (3, 5) are the same cell. So the
    // model change shows at the coordinates that were clicked.
    h.click({3, 5});
    EXPECT_EQ(cellsHolding(h.grid(), 6), Cells({{3, 5}}));
    EXPECT_EQ(h.canvasCell(3, 5), CanvasCell::clear()) << "pictures appear only at the tick";
    h.tick();
    const QImage wink = CanvasCell::masked(picture(h, 6));
    EXPECT_EQ(viewCellsShowing(h, wink), Cells({{3, 5}}));
    // Every other canvas cell must still be clear, so the tick drew nothing beyond the stamped
    // cell.
    EXPECT_EQ(viewCellsNotShowing(h, CanvasCell::clear()), Cells({{3, 5}}));
}

TEST(Stamp, ADragStampsTheRectangleUnderTheScrolledOrigin)
{
    WindowHarness h;
    h.pick(6);
    // Moves the view origin 10 columns right, so view column 2 maps to grid column 12. The
    // expected block 12..15 by 3..4 follows from that.
    h.ui().sbHor->setValue(10);
    h.drag({2, 3}, {5, 4});
    EXPECT_EQ(cellsHolding(h.grid(), 6), block(12, 3, 15, 4));
    h.tick();
    // The canvas is addressed in view cells, so the same stroke shows unshifted at columns 2..5
    // even though the grid holds it at 12..15.
    EXPECT_EQ(viewCellsShowing(h, CanvasCell::masked(picture(h, 6))), block(2, 3, 5, 4));
}

TEST(Stamp, RightClickRestampsTheSelectionWithTheCurrentSmiley)
{
    WindowHarness h;
    h.pick(2);
    h.drag({1, 1}, {2, 1});
    h.pick(9);
    // The right click lands at (10, 10) but stamps nothing there. It restamps the selection left
    // by the drag, (1, 1)..(2, 1), so slot 2 disappears from the grid entirely.
    h.click({10, 10}, Qt::RightButton);
    EXPECT_EQ(cellsHolding(h.grid(), 9), block(1, 1, 2, 1));
    EXPECT_TRUE(cellsHolding(h.grid(), 2).empty());
    // A middle click does nothing: the grid still holds slot 9 only at the selection.
    h.click({12, 12}, Qt::MiddleButton);
    EXPECT_EQ(cellsHolding(h.grid(), 9), block(1, 1, 2, 1));
}

TEST(Stamp, ArrowKeysMoveTheSelectionButStampNothing)
{
    WindowHarness h;
    h.pick(4);
    // The key clicks below go to StringGrid, so it must hold focus for them to mean anything.
    ASSERT_EQ(QApplication::focusWidget(), h.ui().StringGrid);
    // Two Right presses put the selection at column 2. Shift+Down then extends it to row 1, and
    // Shift+End extends it to the last view column. That yields the block (2, 0)..(24, 1) the
    // right click later fills.
    QTest::keyClick(h.ui().StringGrid, Qt::Key_Right);
    QTest::keyClick(h.ui().StringGrid, Qt::Key_Right);
    QTest::keyClick(h.ui().StringGrid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(h.ui().StringGrid, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(cellsHolding(h.grid(), EmptyCell).size(), size_t(GridCells));
    // The right click restamps whatever the keys selected, which makes the keyboard selection
    // visible in the grid.
    h.click({0, 20}, Qt::RightButton);
    EXPECT_EQ(cellsHolding(h.grid(), 4), block(2, 0, 24, 1));
}

TEST(Stamp, ADoubleClickStampsTheCellTwice)
{
    WindowHarness h;
    h.pick(1);
    // Counts the grid's release signals, so the test can tell that both releases of the double
    // click reached the window.
    QSignalSpy releases(h.ui().StringGrid, &CellGrid::mouseReleased);
    // As QTest sends a double click: press, release, double click, release.
    const QPoint at = WindowHarness::centre(7, 8);
    QTest::mouseClick(h.ui().StringGrid, Qt::LeftButton, {}, at);
    QTest::mouseDClick(h.ui().StringGrid, Qt::LeftButton, {}, at);
    QTest::mouseRelease(h.ui().StringGrid, Qt::LeftButton, {}, at);
    EXPECT_EQ(releases.count(), 2);
    // The cell is stamped twice with the same slot, so the grid ends up no different from one
    // stamp.
    EXPECT_EQ(cellsHolding(h.grid(), 1), Cells({{7, 8}}));
}

// --- Erasing and the view ---

TEST(Erase, BlanksExactlyTheRectanglesViewCellsAtOnceWhileScrolled)
{
    WindowHarness h;
    // Writes the model directly, bypassing the window's stamp path, so only a later tick can draw
    // it.
    h.grid().replaceCells(filledWith(3));
    h.ui().sbHor->setValue(30);
    h.ui().sbVer->setValue(40);
    h.tick();
    h.pick(EmptyCell);
    // The drag runs from the bottom-right corner to the top-left, and reversed corners still give
    // columns 2..6 and rows 3..8. With the origin at (30, 40), that is grid 32..36 by 43..48.
    h.drag({6, 8}, {2, 3});
    EXPECT_EQ(cellsHolding(h.grid(), EmptyCell), block(32, 43, 36, 48));
    const Cells rectangle = block(2, 3, 6, 8);
    EXPECT_EQ(viewCellsShowing(h, CanvasCell::blank()), rectangle) << "blank before any tick";
    h.tick();
    EXPECT_EQ(viewCellsShowing(h, CanvasCell::blank()), rectangle);
    // Elsewhere the picture, over the scroll's blank or over a cell the control repainted.
    Cells faces = viewCellsShowing(h, CanvasCell::masked(picture(h, 3), CanvasCell::blank()));
    // Merges the two forms a picture can take, so the count covers every view cell outside the
    // 30-cell rectangle.
    faces.merge(viewCellsShowing(h, CanvasCell::masked(picture(h, 3))));
    EXPECT_EQ(faces.size(), size_t(ViewCells * ViewCells) - rectangle.size());
}

TEST(Erase, ErasingAnEmptyAreaBeyondTheGridStillBlanksTheView)
{
    WindowHarness h;
    // With the origin at 90, view columns 8..14 would be grid columns 98..104.
    h.ui().sbHor->setValue(90);
    h.ui().StringGrid->repaintAll(); // away with the scroll's blank
    h.pick(EmptyCell);
    h.drag({8, 0}, {14, 1}); // grid columns 98..104: only 98 and 99 exist
    EXPECT_EQ(viewCellsShowing(h, CanvasCell::blank()), block(8, 0, 14, 1));
    // Erasing past the edge leaves the model untouched: every grid cell was already empty and
    // still is.
    EXPECT_EQ(cellsHolding(h.grid(), EmptyCell).size(), size_t(GridCells));
}

TEST(Scroll, AStepBlanksTheViewAndTheNextTickRedrawsItShifted)
{
    WindowHarness h;
    h.pick(5);
    h.click({5, 5});
    h.pick(8);
    h.click({0, 7});
    h.tick();
    // A single step moves the origin by one column and blanks the whole canvas at once, before any
    // tick.
    h.ui().sbHor->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(h.ui().sbHor->value(), 1);
    EXPECT_EQ(viewCellsShowing(h, CanvasCell::blank()).size(), size_t(ViewCells * ViewCells));
    h.tick();
    // (0, 7) scrolled out to the left; (5, 5) is now view cell (4, 5).
    EXPECT_EQ(viewCellsNotShowing(h, CanvasCell::blank()), Cells({{4, 5}}));
    // The picture is drawn over the blank the scroll left behind, not over a clear cell.
    EXPECT_EQ(h.canvasCell(4, 5), CanvasCell::masked(picture(h, 5), CanvasCell::blank()));

    // A vertical step shifts the remaining picture up one row, from view cell (4, 5) to (4, 4).
    h.ui().sbVer->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    h.tick();
    EXPECT_EQ(viewCellsNotShowing(h, CanvasCell::blank()), Cells({{4, 4}}));
}

TEST(Scroll, AtTheEndOfBothBarsOnlyViewCellZeroZeroShowsAPicture)
{
    WindowHarness h;
    h.window.loadCells(filledWith(12));
    h.ui().sbHor->setValue(MaxOrigin);
    h.ui().sbVer->setValue(MaxOrigin);
    h.tick();
    h.tick();
    // At the largest origin on both bars, view cell (0, 0) is the grid's last cell. Every other
    // view cell lies past the grid's edge, so only it shows a picture.
    EXPECT_EQ(viewCellsNotShowing(h, CanvasCell::blank()), Cells({{0, 0}}));
    EXPECT_EQ(h.canvasCell(0, 0), CanvasCell::masked(picture(h, 12), CanvasCell::blank()));
}

TEST(View, ATickWhereNothingChangedAsksForNoRepaint)
{
    // Counts paint events reaching the grid and returns false, so each paint still goes through to
    // the widget.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    WindowHarness h;
    h.grid().replaceCells(filledWith(7));
    h.ui().sbHor->setValue(1);
    h.ui().StringGrid->installEventFilter(&counter);
    // Flushes paints left over from setting up, and the counter is zeroed right after, so only the
    // ticks' own paints are counted.
    QApplication::processEvents();
    counter.paints = 0;
    h.tick();
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0) << "the first tick after the scroll draws the whole view";
    counter.paints = 0;
    h.tick();
    h.tick();
    QApplication::processEvents();
    // Two ticks with no model change between them must not ask the grid to repaint at all.
    EXPECT_EQ(counter.paints, 0);
}

TEST(View, TheTimerDrawsAStrokeAndThenRests)
{
    WindowHarness h;
    // Lets the window's own timer run instead of relying only on manual ticks.
    h.holdTimer(false);
    EXPECT_EQ(h.ui().Timer->interval(), 10);
    QTRY_VERIFY_WITH_TIMEOUT(!h.ui().Timer->isActive(), 1000); // start-up drew what it had
    h.pick(0);
    h.click({2, 2});
    // A stamp restarts the timer that start-up let stop.
    EXPECT_TRUE(h.ui().Timer->isActive());
    const QImage love = CanvasCell::masked(picture(h, 0));
    // Waits for the running timer, not a manual tick, to draw the stamped cell.
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.canvasCell(2, 2) == love; }, 1000));
    QTRY_VERIFY_WITH_TIMEOUT(!h.ui().Timer->isActive(), 1000);
}

// Nothing but the model is touched: the grid, the palette image and its tooltip follow.
TEST(View, AModelChangeReachesTheScreenByItself)
{
    WindowHarness h;
    h.holdTimer(false);
    // Changes only the model. QTRY_COMPARE keeps polling until the running timer has carried the
    // change to the canvas.
    stampView(h.grid(), {2, 2, 2, 2}, {0, 0}, 0);
    QTRY_COMPARE(h.canvasCell(2, 2), CanvasCell::masked(picture(h, 0)));

    const QImage red = testPicture(QSize(16, 16), Qt::white, Qt::red);
    // Replacing a palette picture must redraw grid cells that use it: the centre of cell (2, 2)
    // turns red, and the palette image shows the new picture.
    h.palette().SetPicture(0, red);
    const QPoint centre = WindowHarness::centre(2, 2);
    QTRY_COMPARE(h.ui().StringGrid->grab().toImage().pixelColor(centre), QColor(Qt::red));
    EXPECT_EQ(h.ui().img[0]->picture(), red);

    // Setting a code updates the palette image's tooltip at once, with no wait.
    h.palette().SetCode(0, "Hug");
    EXPECT_EQ(h.ui().img[0]->toolTip(), QStringLiteral("Hug"));
    QTRY_VERIFY_WITH_TIMEOUT(!h.ui().Timer->isActive(), 1000);
}

TEST(View, APicturesBackgroundIsTransparentOnTheGridAndOpaqueInCur)
{
    WindowHarness h;
    const QColor magenta(255, 0, 255), face(250, 210, 0);
    // The picture has magenta where the background is drawn and the face colour elsewhere. Magenta
    // is what the bottom-left pixel holds, which the Cur check below relies on.
    h.palette().SetPicture(3, testPicture(QSize(16, 16), magenta, face));
    h.pick(3);
    h.click({5, 5});
    h.ui().StringGrid->selectCell({0, 0}); // (5, 5) unselected: plain window colour behind
    h.tick();
    const QImage grid = h.ui().StringGrid->grab().toImage();
    // The bottom-left pixel of cell (5, 5), taking cells as 17 pixels apart, shows white. The
    // picture's background is therefore transparent on the grid.
    EXPECT_EQ(grid.pixelColor(5 * 17, 5 * 17 + 15), QColor(Qt::white));
    EXPECT_EQ(grid.pixelColor(5 * 17 + 8, 5 * 17 + 8), face);
    const QImage cur = h.ui().Cur->grab().toImage();
    EXPECT_EQ(cur.pixelColor(2, 17), magenta) << "the bottom-left pixel, 2 pixels in";
    EXPECT_EQ(cur.pixelColor(10, 10), face);
    const QImage palette = h.ui().img[3]->grab().toImage();
    // The palette image does not show the background colour at that pixel, unlike Cur.
    EXPECT_NE(palette.pixelColor(2, 17), magenta);
}

TEST(New, ClearsTheGridBlanksTheViewAndShowsTheBlankCurrentPicture)
{
    WindowHarness h;
    h.pick(9);
    // Covers all view cells from (0, 0) to (24, 24) with slot 9, leaving a drawing that counts as
    // unsaved.
    h.drag({0, 0}, {24, 24});
    h.tick();
    h.ui().StringGrid->selectCell({3, 3});
    // Queues the answer the scripted prompts give when New asks about the unsaved drawing.
    h.script->unsavedAnswers.push_back(UnsavedAnswer::DontSave);
    QTest::mouseClick(h.ui().cmdNew, Qt::LeftButton);
    EXPECT_EQ(h.script->unsavedQuestions, 1) << "asked first over the unsaved drawing";
    EXPECT_EQ(cellsHolding(h.grid(), EmptyCell).size(), size_t(GridCells));
    EXPECT_EQ(h.palette().CurrentSmiley(), EmptyCell);
    // After New, the current slot is the eraser, and Cur shows the palette's eraser picture.
    EXPECT_EQ(h.ui().Cur->picture(), TSmileyPalette::eraserPicture());
    h.tick();
    // After the tick, every canvas cell is clear again.
    EXPECT_EQ(viewCellsNotShowing(h, CanvasCell::clear()), Cells());
    // On screen only the control's own cells: white, with the selected cell highlighted.
    const QImage grid = h.ui().StringGrid->grab().toImage();
    EXPECT_EQ(grid.pixelColor(10 * 17 + 8, 10 * 17 + 8), QColor(Qt::white));
    EXPECT_EQ(grid.pixelColor(10 * 17 + 16, 10 * 17 + 8), QColor(192, 192, 192));
}

TEST(Load, RefreshViewShowsOnlyTheNewDrawing)
{
    WindowHarness h;
    h.pick(2);
    h.drag({0, 0}, {9, 9});
    h.tick();
    TProjectGrid::Cells loaded = filledWith(EmptyCell);
    loaded[4 * GridSize + 20] = 11;  // (20, 4)
    loaded[5 * GridSize + 21] = 400; // outside 0..16: kept, draws nothing
    // Loading replaces the whole drawing. The earlier 10 by 10 stroke leaves no trace, and the
    // out-of-range value at (21, 5) stays in the grid but draws nothing.
    h.window.loadCells(loaded);
    EXPECT_EQ(viewCellsNotShowing(h, CanvasCell::clear()), Cells({{20, 4}}));
    EXPECT_EQ(h.canvasCell(20, 4), CanvasCell::masked(picture(h, 11)));
}

// --- The palette ---

TEST(Palette, ClicksSelectAndCurShowsAnOpaqueCopy)
{
    WindowHarness h;
    // Includes EmptyCell, so picking the eraser is checked in the same way as picking any smiley.
    for (SmileyIndex slot : {0, 6, 15, EmptyCell}) {
        SCOPED_TRACE(slot);
        h.pick(slot);
        EXPECT_EQ(h.palette().CurrentSmiley(), slot);
        // Cur shows the middle form of the current picture, while grid cells use the corner form.
        EXPECT_EQ(h.ui().Cur->picture(), h.palette().CurrentPicture().middle());
    }
    h.pick(6);
    const QImage before = h.ui().Cur->picture();
    h.palette().SetPicture(6, testPicture(QSize(16, 16), Qt::green, Qt::red));
    EXPECT_EQ(h.ui().Cur->picture(), before) << "Cur keeps its own copy";
}

TEST(Palette, ADoubleClickSelectsAndEditsTheCode)
{
    WindowHarness h;
    // Queues the text the code prompt will return for the next prompt.
    h.script->codes = {QStringLiteral("Подмигивание €")};
    QTest::mouseClick(h.ui().img[6], Qt::LeftButton, {}, QPoint(10, 10));
    // The first click selects slot 6, and the double click opens the prompt for its code.
    QTest::mouseDClick(h.ui().img[6], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(h.palette().CurrentSmiley(), 6);
    // The prompt opens holding the slot's current code.
    EXPECT_EQ(h.script->codePromptStartTexts, QStringList({QStringLiteral("Wink")}));
    // The palette stores the code as the byte string given here, while the tooltip shows the text
    // as typed.
    EXPECT_EQ(h.palette().Code(6), QByteArray("\xcf\xee\xe4\xec\xe8\xe3\xe8\xe2\xe0\xed\xe8\xe5 \x88"));
    EXPECT_EQ(h.ui().img[6]->toolTip(), QStringLiteral("Подмигивание €"));
}

// The tooltip shows a code as typed; a screen reader gets it as typed, not as markup.
TEST(Palette, ACodeThatLooksLikeMarkupReachesTheTooltipAndScreenReadersAsTyped)
{
    WindowHarness h;
    const QString codes[] = {QStringLiteral("<b>smile</b>  :)"), QStringLiteral("<b>bold</b> &amp; <i>"),
                             QStringLiteral("plain :-)")};
    for (const QString &code : codes) {
        SCOPED_TRACE(code.toStdString());
        h.script->codes = {code};
        // Calls the double-click handler directly instead of sending mouse events.
        h.window.imgDblClick(3);
        // The stored code is the Latin-1 encoding of the text entered.
        ASSERT_EQ(h.palette().Code(3), code.toLatin1());
        QTextDocument shown;
        // The tooltip is parsed as rich text. Its plain text can only equal the code if markup
        // characters in the code were escaped.
        shown.setHtml(h.ui().img[3]->toolTip());
        EXPECT_EQ(shown.toPlainText(), code);
        QAccessibleInterface *image = QAccessible::queryAccessibleInterface(h.ui().img[3]);
        ASSERT_NE(image, nullptr);
        // The accessible description carries the code as raw text, not markup.
        EXPECT_EQ(image->text(QAccessible::Description), code);
    }
}

TEST(Palette, CancellingTheCodePromptKeepsTheOldCode)
{
    WindowHarness h;
    // The first answer, nullopt, cancels the prompt. The second, an empty string, is a real
    // answer.
    h.script->codes = {std::nullopt, QString()};
    h.window.imgDblClick(2);
    // After the cancel, slot 2 keeps its starting code.
    EXPECT_EQ(h.palette().Code(2), QByteArray("Mischief"));
    EXPECT_EQ(h.ui().img[2]->toolTip(), QStringLiteral("Mischief"));
    h.window.imgDblClick(2);
    EXPECT_EQ(h.palette().Code(2), QByteArray()) << "an empty answer is an empty code";
    EXPECT_EQ(h.ui().img[2]->toolTip(), QString());
}

TEST(Palette, TooltipsShowTheCodesAndTheEraserHasItsOwn)
{
    WindowHarness h;
    EXPECT_EQ(h.ui().img[0]->toolTip(), QStringLiteral("Love"));
    EXPECT_EQ(h.ui().img[15]->toolTip(), QStringLiteral("Cry"));
    EXPECT_EQ(h.ui().Zero->toolTip(), QStringLiteral("Очистить"));
    EXPECT_EQ(h.ui().Cur->toolTip(), QString());
    // Cur is a display only: it has no tooltip and an arrow cursor, while palette images show a
    // pointing hand.
    EXPECT_EQ(h.ui().Cur->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(h.ui().img[4]->cursor().shape(), Qt::PointingHandCursor);
}

// --- Errors and the logo ---

namespace {

// Prompts whose code prompt fails the way a file operation would.
struct FailingPrompts : FakePrompts {
    using FakePrompts::FakePrompts;
    // Throws from inside the code prompt, so the window's handler meets the same FileError a
    // failing file operation would raise.
    std::optional<QString> smileyCode(QWidget *, const QString &) override { throw FileError("Disk full"); }
};

// Receives URLs from QDesktopServices, which calls the slot named "open" by name. That is why the
// type needs Q_OBJECT and a slot.
struct UrlCatcher : QObject {
    Q_OBJECT
public slots:
    void open(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};

} // namespace

TEST(Guard, AFailureInAHandlerIsReportedAndGoesNoFurther)
{
    auto script = std::make_shared<PromptScript>();
    TfrmMain window(std::make_unique<FailingPrompts>(script));
    // Stops the timer so the window does no drawing while the failure is checked.
    WindowProbe(window).ui().Timer->stop();
    script->errors.clear(); // whatever start-up had to report
    window.imgDblClick(1);
    // The exception's message is reported exactly once through the prompts.
    EXPECT_EQ(script->errors, QStringList({QStringLiteral("Disk full")}));
    // The handler stopped at the throw, so slot 1 keeps its code.
    EXPECT_EQ(WindowProbe(window).palette().Code(1), QByteArray("Cool"));
}

TEST(Logo, AClickOpensTheMakersAddress)
{
    WindowHarness h;
    UrlCatcher catcher;
    // Routes https links to the catcher, so the click is recorded instead of opening a browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QTest::mouseClick(h.ui().Image1, Qt::LeftButton, {}, QPoint(16, 16));
    // Removes the handler again so later tests do not send links to a destroyed catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // Exactly one URL was requested: the window's MakersAddress.
    EXPECT_EQ(catcher.urls, QList<QUrl>({QUrl(QString::fromLatin1(TfrmMain::MakersAddress))}));
    EXPECT_EQ(h.ui().Image1->toolTip(), QStringLiteral("Vexlo Inc."));
    EXPECT_EQ(h.ui().Image1->cursor().shape(), Qt::PointingHandCursor);
}

// --- The window ---

struct Component {
    // The objectName looked up with findChild.
    const char *name;
    // The objectName the widget's parent must have.
    const char *parent;
    QRect geometry; // an empty size: sized to its text
    QString text;
    // Whether the widget must be visible once the window has been set up.
    bool shown;
};

TEST(Window, EveryComponentSitsWhereItBelongsWithItsText)
{
    WindowHarness h;
    const Component components[] = {
        {"StringGrid", "Client", {4, 4, 425, 425}, {}, true},
        {"sbVer", "Client", {432, 0, 17, 433}, {}, true},
        {"sbHor", "Client", {0, 432, 433, 17}, {}, true},
        {"txtBuf", "Client", {432, 432, 17, 17}, {}, false},
        {"GroupBox1", "Client", {464, 56, 169, 177}, "Смайлики", true},
        {"img1", "GroupBox1", {13, 21, 20, 20}, {}, true},
        {"img4", "GroupBox1", {133, 21, 20, 20}, {}, true},
        {"img7", "GroupBox1", {93, 53, 20, 20}, {}, true},
        {"img10", "GroupBox1", {53, 85, 20, 20}, {}, true},
        {"img16", "GroupBox1", {133, 117, 20, 20}, {}, true},
        {"Zero", "GroupBox1", {13, 149, 20, 20}, {}, true},
        {"Label1", "GroupBox1", {80, 152, 0, 0}, "Текущий:", true},
        {"Cur", "GroupBox1", {133, 149, 20, 20}, {}, true},
        {"GroupBox2", "Client", {464, 240, 169, 97}, "Проект", true},
        {"cmdNew", "GroupBox2", {8, 24, 153, 25}, "Новый", true},
        {"cmdSave", "GroupBox2", {8, 56, 75, 25}, "Сохранить", true},
        {"cmdLoad", "GroupBox2", {88, 56, 75, 25}, "Загрузить", true},
        {"GroupBox3", "Client", {464, 344, 169, 57}, "Сохранить текст", true},
        {"cmdTXT", "GroupBox3", {8, 24, 75, 25}, "В  файл *.txt", true},
        {"cmdBuffer", "GroupBox3", {88, 24, 75, 25}, "В буфер", true},
        {"GroupBox4", "Client", {200, 368, 169, 57}, "Конфигурация", false},
        {"cmdLoadCfg", "GroupBox4", {88, 24, 75, 25}, "Загрузить", false},
        {"cmdSaveCfg", "GroupBox4", {8, 24, 75, 25}, "Сохранить", false},
        {"Label2", "Client", {464, 16, 168, 32}, "Pelmora 2.0", true},
        {"Label3", "Client", {472, 416, 0, 0}, {}, true},
        {"Label4", "Client", {472, 432, 0, 0}, {}, true},
        {"Image1", "Client", {600, 416, 32, 32}, {}, true},
    };
    for (const Component &c : components) {
        SCOPED_TRACE(c.name);
        // findChild searches recursively, so widgets inside group boxes are found by name alone.
        auto *widget = h.window.findChild<QWidget *>(QLatin1String(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), QLatin1String(c.parent));
        EXPECT_EQ(widget->isVisible(), c.shown);
        // For text-sized widgets, only the top-left corner is fixed. Their right edge must stay
        // left of Image1, which starts at x 600.
        if (c.geometry.isEmpty()) {
            EXPECT_EQ(widget->pos(), c.geometry.topLeft());
            EXPECT_LE(widget->geometry().right(), 599) << "clear of the logo";
        } else {
            EXPECT_EQ(widget->geometry(), c.geometry);
        }
        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            EXPECT_EQ(button->text(), c.text);
        }
        if (auto *group = qobject_cast<QGroupBox *>(widget)) {
            EXPECT_EQ(group->title(), c.text);
        }
        // A label with no expected text is not checked for text.
        if (auto *label = qobject_cast<QLabel *>(widget); label && !c.text.isEmpty()) {
            EXPECT_EQ(label->text(), c.text);
        }
    }
}

TEST(Window, FixedSizeCaptionPlaceFocusAndLook)
{
    WindowHarness h;
    TfrmMain &w = h.window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pelmora: Plenary Edition"));
    // The given 643 x 455 area lies between the menu bar and the status bar, which the
    // window grows by, as a menu bar lies outside a client area.
    const TfrmMain::Controls &ui = WindowProbe(w).ui();
    // The menu bar's height depends on the style, so it is measured rather than assumed.
    const int menu = ui.MenuBar->height();
    EXPECT_GT(menu, 0);
    EXPECT_EQ(ui.MenuBar->geometry(), QRect(0, 0, 643, menu));
    EXPECT_EQ(ui.Client->geometry(), QRect(0, menu, 643, 455));
    EXPECT_EQ(ui.StatusBar->geometry().top(), menu + 455);
    const QSize size(643, menu + 455 + ui.StatusBar->height());
    EXPECT_EQ(w.size(), size);
    EXPECT_EQ(w.minimumSize(), size);
    // Equal minimum, maximum and actual sizes keep the window from being resized.
    EXPECT_EQ(w.maximumSize(), size);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(w.windowIcon().isNull());
    EXPECT_EQ(w.grab().toImage().pixelColor(640, menu + 5), QColor(166, 202, 240));
    EXPECT_EQ(QApplication::focusWidget(), h.ui().StringGrid);

    const QList<QWidget *> chain = {h.ui().StringGrid, h.ui().sbVer, h.ui().sbHor, h.ui().cmdNew, h.ui().cmdSave, h.ui().cmdLoad, h.ui().cmdTXT, h.ui().cmdBuffer};
    // Checks the focus order pairwise, from StringGrid through to cmdBuffer.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        EXPECT_EQ(chain[i]->nextInFocusChain(), chain[i + 1]) << chain[i]->objectName().toStdString();
    for (QScrollBar *bar : {h.ui().sbVer, h.ui().sbHor}) {
        EXPECT_EQ(bar->minimum(), 0);
        // Each bar covers origins 0 to 99, one cell per step and per page.
        EXPECT_EQ(bar->maximum(), 99);
        EXPECT_EQ(bar->singleStep(), 1);
        EXPECT_EQ(bar->pageStep(), 1);
    }
    EXPECT_EQ(h.ui().sbVer->orientation(), Qt::Vertical);
    EXPECT_EQ(h.ui().sbHor->orientation(), Qt::Horizontal);

    const QFont title = h.ui().Label2->font();
    EXPECT_TRUE(title.bold());
    EXPECT_EQ(title.pixelSize(), 27);
    EXPECT_EQ(h.ui().Label2->palette().color(QPalette::WindowText), QColor(128, 0, 128));
}

TEST(Window, EveryTextFitsItsControl)
{
    WindowHarness h;
    for (QPushButton *button : h.window.findChildren<QPushButton *>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        // A button's text plus 8 pixels of margin must fit within its width.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width());
    }
    for (QGroupBox *group : h.window.findChildren<QGroupBox *>())
        EXPECT_LE(group->fontMetrics().horizontalAdvance(group->title()) + 16, group->width());
    const QLabel *title = h.ui().Label2;
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->width());
    EXPECT_LE(title->fontMetrics().height(), title->height());
    // Label1 must end no further right than where Cur begins.
    EXPECT_LE(h.ui().Label1->geometry().right(), h.ui().Cur->geometry().left());
}

#include "MainWindowTest.moc"
