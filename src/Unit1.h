// TfrmMain: the main window. It lays out the controls, the menu bar and the status bar,
// owns the editor of the drawing, the palette and the configuration record, and wires
// every event to the part that handles it.
#pragma once

#include "edit/DrawingEditor.h"
#include "edit/DrawingSelection.h"
#include "model/CellLooks.h"
#include "model/ModelListener.h"
#include "model/SetLibrary.h"
#include "model/SmileyPalette.h"
#include "platform/Prompts.h"
#include "session/DrawingSession.h"
#include "storage/ConfigStore.h"
#include "text/ClipboardExchange.h"
#include "text/ExportWarnings.h"
#include "text/TextLength.h"
#include "tools/ToolDriver.h"
#include "ui/KeysTable.h"
#include "view/StatusFields.h"

#include <QFont>
#include <QWidget>

#include <functional>

#include <array>
#include <memory>
#include <vector>

class CellGrid;
class GridView;
class PictureButton;
class QAction;
class QComboBox;
class QMenu;
class QMenuBar;
class QStatusBar;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTimer;

class TfrmMain : public QWidget, private ModelListener {
    Q_OBJECT

public:
    // prompts answers every modal question; null means the real dialogs.
    explicit TfrmMain(std::unique_ptr<Prompts> prompts = nullptr, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The components, named as on screen (object names match). Only the window and
    // WindowProbe (the tests' and benchmarks' way in) hold an instance.
    struct Controls {
        // The area of the given layout, below the menu bar and above the status bar.
        QWidget *Client = nullptr;
        QMenuBar *MenuBar = nullptr;
        QStatusBar *StatusBar = nullptr;
        QLabel *lblTool = nullptr;   // the current tool, in the status bar
        QLabel *lblSmiley = nullptr; // the current smiley's number and code
        QLabel *lblSize = nullptr;   // the size of the shape being dragged, or a move's way
        QLabel *lblMessage = nullptr; // what the last command did, until the next one
        QLabel *lblCell = nullptr;   // the grid cell under the pointer
        QLabel *lblFile = nullptr;   // the current file, "*" while the drawing is unsaved
        QLabel *lblLength = nullptr; // "Текст: N знаков", and how far past the limit
        QLabel *lblWarning = nullptr; // where the text loses the drawing
        QLabel *lblSet = nullptr;     // "Набор: <name>"
        QMenu *mnuSets = nullptr;     // "Набор"
        QAction *actSetWindow = nullptr; // "Окно набора"
        QLabel *lblFailure = nullptr; // below the status bar: the recovery copy's write failed
        QLabel *lblLimit = nullptr;   // "Предел:"
        QComboBox *cbLimit = nullptr; // the text's limit: none, a number of characters, a forum's
        QMenu *mnuRecent = nullptr;   // "Последние"
        QAction *actOverview = nullptr; // "Обзор"
        QAction *actPost = nullptr;     // "Сообщение"
        QAction *actCanvas = nullptr;   // "Холст"
        QAction *actUndo = nullptr;
        QAction *actRedo = nullptr;
        std::vector<QAction *> actTools; // one per tool, in the menu's order
        CellGrid *StringGrid = nullptr;
        QScrollBar *sbVer = nullptr;
        QScrollBar *sbHor = nullptr;
        QPlainTextEdit *txtBuf = nullptr;
        QGroupBox *GroupBox1 = nullptr;
        QGroupBox *GroupBox2 = nullptr;
        QGroupBox *GroupBox3 = nullptr;
        QGroupBox *GroupBox4 = nullptr;
        std::array<PictureButton *, SmileyCount> img{}; // img[i] is "img<i+1>"
        PictureButton *Zero = nullptr;
        PictureButton *Cur = nullptr;
        QLabel *Label1 = nullptr;
        QLabel *Label2 = nullptr;
        QLabel *Label3 = nullptr;
        QLabel *Label4 = nullptr;
        PictureButton *Image1 = nullptr;
        QPushButton *cmdNew = nullptr;
        QPushButton *cmdSave = nullptr;
        QPushButton *cmdLoad = nullptr;
        QPushButton *cmdTXT = nullptr;
        QPushButton *cmdBuffer = nullptr;
        QPushButton *cmdLoadCfg = nullptr;
        QPushButton *cmdSaveCfg = nullptr;
        QTimer *Timer = nullptr;
    };

    // Event handlers; each runs inside the error guard.
    void FormCreate();
    void FormClose();
    void imgClick(int i);    // img1Click..img16Click for slot i = 0..15
    void imgDblClick(int i); // img1DblClick..img16DblClick
    void ZeroClick();
    // The pointer over the grid (view cells); the current tool decides what they do.
    void StringGridMouseDown(Qt::MouseButton button, QPoint cell);
    void StringGridMouseMove(QPoint cell, Qt::MouseButtons buttons);
    // Escape: cancels a drag under way, or else drops the drawing's selection.
    void escapeClick();
    // "Выделить всё", "Удалить", the mirrors and the quarter turn of the selected cells.
    void selectAllClick();
    void deleteClick();
    void mirrorClick(Qt::Orientation orientation);
    void turnClick();
    // "Заполнить пустые клетки": the current smiley in every empty cell up to the last
    // column and row holding a smiley, one step.
    void fillEmptyClick();
    // "Коды смайликов…": all sixteen codes in one table.
    void codesClick();
    void StringGridMouseUp(Qt::MouseButton button, QPoint cell);
    void TimerTimer();
    void sbVerChange();
    void sbHorChange();
    void cmdNewClick();
    void cmdSaveClick();
    void cmdLoadClick();
    void cmdTXTClick();
    void cmdBufferClick();
    void cmdLoadCfgClick();
    void cmdSaveCfgClick();
    void Image1Click();
    // Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y: a step back or forward through the drawing's history.
    void undoClick();
    void redoClick();
    // The clipboard: the selected cells as text and as exact cells; a paste at the
    // selection's top-left cell.
    void copyClick();
    void cutClick();
    void pasteClick();
    // Space: the current tool applied to the selection.
    void applyToolClick();
    // Picks tool i of the "Инструменты" menu.
    void toolClick(int i);
    // "[" and "]": the previous or next of the sixteen smileys and the eraser.
    void stepSmiley(int step);
    void aboutClick();
    // "Как сделать пост" (F1): the walk-through from a drawing to a post; "Клавиши": every
    // key, read from the menu's actions, the grid's, the tools' and the canvas's.
    void postHelpClick();
    void keysClick();
    std::vector<KeySection> keySections() const;
    // "Сохранить" of the menu (Ctrl+S): to the current file without a question, the first
    // time as the button; "Сохранить как…" (Ctrl+Shift+S) always asks.
    void quickSaveClick();
    void saveAsClick();
    // "Картинка в смайлики…": a picture turned into cells at the selection, one step.
    void importPictureClick();
    // "Экспорт картинки…" and "Копировать картинку": the exported area as a picture.
    void exportPictureClick();
    void copyPictureClick();
    // "Копировать часть": the next part of the text within the limit.
    void copyPartClick();
    // "Набор": a set made current; "Импорт набора…" (a pack copied into the user's
    // folder, then current); "Удалить набор…" (an imported one, after asking).
    void setClick(const QString &id);
    void importSetClick();
    void removeSetClick();

    // The sets this run knows, the current one among them.
    SetLibrary &sets() { return sets_; }
    // What each cell writes now, and what a paste reads: the current set's rules.
    PostCodes postCodes() const { return PostCodes(Palette, sets_); }
    PasteCodes pasteCodes() const;
    // The smileys a picture may turn into: the current set's.
    std::vector<struct ImportCandidate> importCandidates() const;

    // A run started from the desktop: dialogs start in the documents folder.
    void setDesktopStart(bool desktop) { session_.setDesktopStart(desktop); }
    // Offers each drawing left unsaved by a run that ended without saving it.
    void offerRecovery();
    // Once the window is shown: the recovery offer, and only after its answers the file
    // given on the command line (empty: none), through the load's question.
    void start(const QString &fileName);
    // A shutdown signal or a session's end without anyone to answer: the codes are
    // saved, an unsaved drawing stays in its recovery copy, and the program ends.
    void closeUnattended();
    // The limit of the text's length in characters (0: none), kept in the settings.
    void setTextLimit(qint64 limit);
    qint64 textLimit() const { return limit_; }
    const QString &currentFile() const { return session_.currentFile(); }

    // A project's cells replace the drawing as one step that can be undone, and become
    // the drawing there is nothing to save of (the view follows, as after any change).
    void loadCells(const TProjectGrid::Cells &cells);
    // Loads the project file name as "Загрузить" does once that name is chosen, after the
    // question over an unsaved drawing (the load dialog then starts at it; a failure is
    // reported and changes nothing). The command line, a dropped file and the recent
    // files load through here.
    void openProject(const QString &name);

    // The window's default font, also the application's (for the dialogs).
    static QFont defaultFont();
    // The makers' web address that the logo opens.
    static const char *const MakersAddress;

    // The last smile source built by an export: Windows-1251 bytes when every code fits
    // that code page, else UTF-8; and the same as Unicode text.
    const QByteArray &smileSource() const { return smileSource_; }
    const QString &postText() const { return postText_; }
    // The height of the given layout's area: the window is this plus its menu and status bars.
    static constexpr int ClientWidth = 643;
    static constexpr int ClientHeight = 455;

protected:
    // A drag on the main view ends when the window loses the pointer: a dialog opens,
    // the window is hidden, or it is no longer the active one.
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Only a single local project file (*.pmp) is accepted.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class WindowProbe;

    void SelectSmiley(SmileyIndex i);
    void EditCode(int i);
    // The double click on a slot of a set other than "Классический": its item's first code.
    void editItemCode(int slot);
    // The current smiley framed in the palette, and its number and code in the status bar.
    void showCurrentSmiley();

    // Over an unsaved drawing asks whether to save it first; true when the window may close.
    bool mayClose();
    // What a tool is told of the pointer at a view cell with a button, and the selection.
    ToolInput toolInput(QPoint viewCell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) const;
    // The cells the current tool's drag would change, highlighted on the grid, and the
    // size of its shape in the status bar.
    void showPreview();
    // The cells the editing commands act on: with "Прямоугольник", or while the drawing
    // has no selection, the grid control's selection (which may reach past the grid's
    // edges, as a stamp's does); else the drawing's.
    QRect commandCells() const;
    // Writes a block edit as one step; the drawing's selection follows its cells.
    void applyBlockEdit(const struct BlockEdit &edit);
    // A line in the status bars until the next command replaces or clears it; a warning
    // that holds stays beside it.
    void say(const QString &message);
    // The window's bars around the given area: the menu bar above, below it the status
    // bar and, while a recovery copy cannot be written, the failure; the window's fixed
    // size follows.
    void layBars();
    // After every event: greys the undo and redo items when there is nothing to undo or
    // redo, and after a change of the drawing brings the recovery copy, the text's
    // length and the file's name in the status bar up to date.
    void updateEditActions();
    void followChanges();
    void showLength();
    void showFile();
    void rebuildRecent();
    void buildSideWindows();
    // Whether the exported rows hold anything to draw; otherwise says so in the status bar.
    bool hasExportedArea(const QString &otherwise);
    void buildMenus();
    void buildSetMenu(class QMenuBar *bar);
    void buildStatusBar();
    // The sets at start: the sixteen, the built-in ones this machine can show, the
    // imported ones, and the current one as last chosen.
    void loadSets();
    // "Классический" follows the palette's codes and pictures and its remembered fill.
    void refreshClassicSet();
    void rebuildSetMenu();
    // "Окно набора", a side window.
    void addSetWindow();
    // A set changed in the set window (a pinned slot, the fill) takes its place and is kept.
    void storeSet(const std::shared_ptr<SmileySet> &set);
    // Where a set's changes are kept: an imported set's folder, the settings for the others.
    void storeSetChanges(const SmileySet &set);
    void applyStoredChanges(SmileySet &set) const;
    void showSet();
    // After a load: a message naming each set whose items this machine lacks.
    void reportMissingItems(const ItemTable &table);
    // The keys of a view of the drawing while it has the focus: Space (space), "[", "]"
    // and the digits.
    void addGridKeys(QWidget *grid, const std::function<void()> &space);
    // The canvas window, wired to the tools and the keys like the grid.
    class CanvasWindow *buildCanvas();
    ToolInput canvasInput(QPoint cell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) const;
    void canvasMouseDown(Qt::MouseButton button, QPoint cell, Qt::KeyboardModifiers modifiers);
    void canvasMouseMove(QPoint cell, Qt::MouseButtons buttons);
    void canvasMouseUp(Qt::MouseButton button, QPoint cell);
    // A drag that lost its window's pointer ends (ToolDriver::interruptDrag): the release
    // that may still come changes nothing. fromCanvas: the canvas's drag, else the main
    // view's.
    void dragLost(bool fromCanvas);
    // The main view's 25 x 25 cells outlined on the canvas.
    void showViewFrame();

    // What the palette and the drawing report.
    void pictureChanged(int i) override;
    void codeChanged(int i) override;
    void cellsChanged(const CellsChange &change) override;
    void cellsReplaced() override;
    void currentSmileyChanged(int i) override;
    void setsChanged() override;
    void currentSetChanged() override;
    void selectionChanged(QRect before, QRect now) override;
    // The drawing's selection shown on the grid control, in its view cells.
    void showSelection();

    // A menu item, a key or a button: the status bar's message goes, then handler runs.
    template <class Handler> void command(Handler handler);
    // Runs action; a FileError (or any other exception) is reported through the
    // error box and stops only that handler.
    template <class Action> void guard(Action &&action);
    void buildPalette();
    void buildProjectGroups();
    void buildInfo();
    void buildGridView();
    void connectHandlers();

    // The state, owned for the whole run. The editor holds the drawing and every change
    // of it since start-up (clean at the drawing last saved or loaded); its steps that
    // moved the selection refer to it, so it goes after them.
    DrawingSelection selection_;
    DrawingEditor editor_;
    TSmileyPalette Palette;
    SetLibrary sets_;
    CellLooks looks_{sets_};
    class PaletteView *paletteView_ = nullptr;
    class PictureLoader *pictureLoader_ = nullptr; // draws the pictures that take time, on a worker
    TConfigRecord ConfigRecord;
    Controls ui_;
    std::unique_ptr<Prompts> prompts_;
    PromptQuestions questions_{*prompts_, this};
    DrawingSession session_{editor_, questions_};
    // The tool in use and the drag under way.
    ToolDriver tools_;

    // After the model it listens to, so it goes first.
    std::unique_ptr<GridView> view_;
    TextLength textLength_{editor_.grid(), Palette, sets_};
    ExportWarnings warnings_{editor_.grid(), Palette, sets_};
    PartCounter parts_;
    StatusFields status_; // what both windows' status bars say
    qint64 limit_ = 0;
    int drawingChanges_ = 0;  // every change of the drawing or of a code counts one
    int changesSeen_ = -1;    // what the status and the recovery copy last followed
    bool unattended_ = false;
    bool followPending_ = false;
    class SideWindows *sideWindows_ = nullptr;
    class CanvasWindow *canvas_ = nullptr;
    QPoint canvasPress_;          // where the drag under way began on the canvas
    QPoint canvasPointer_;        // the canvas cell last under the pointer
    bool dragFromCanvas_ = false; // the drag under way began on the canvas
    QByteArray smileSource_;
    QString postText_;
    QString emojiProblem_; // why "Эмодзи" cannot be had here, its menu item's tooltip
    ConfigStore configStore_; // what the configuration load got to, for the save at close
};
