// TfrmMain: the main window. It builds the controls, owns the drawing, the palette and
// the configuration record, and handles every event.
#pragma once

#include "edit/DrawingHistory.h"
#include "model/ModelListener.h"
#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"
#include "platform/Prompts.h"
#include "storage/ConfigStore.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <memory>

class CellGrid;
class GridDrawer;
class PictureButton;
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

    // The components, named as on screen (object names match). Only the window and
    // WindowProbe (the tests' and benchmarks' way in) hold an instance.
    struct Controls {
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
    void StringGridMouseUp();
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

    // A project's cells replace the drawing as one step that can be undone, and become
    // the drawing there is nothing to save of (the view follows, as after any change).
    void loadCells(const TProjectGrid::Cells &cells);
    // Loads the project file name as "Загрузить" does once that name is chosen (the
    // load dialog then starts at it; a failure is reported and changes nothing). The
    // command line and a file dropped on the window load through here.
    void openProject(const QString &name);

    // The window's default font, also the application's (for the dialogs).
    static QFont defaultFont();
    // The makers' web address that the logo opens.
    static const char *const MakersAddress;

    // The last smile source built by an export (Windows-1251 bytes).
    const QByteArray &smileSource() const { return smileSource_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Only a single local project file (*.pmp) is accepted.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class WindowProbe;

    // The view.
    ViewOrigin origin() const;
    // Returns whether there was anything to draw.
    bool DrawGrid();
    void BlankView();
    // Every view cell back to the control's background, then DrawGrid.
    void refreshView();
    // The timer runs while the view may have work and stops at a tick that finds none.
    void scheduleTick();
    void SelectSmiley(SmileyIndex i);
    void EditCode(int i);
    // Shows slot i's picture and code in its palette image.
    void showSlot(int i);
    // The one load of a project file by name, for every way a name arrives.
    void loadProject(const QString &name);

    // The project save as "Сохранить" runs it; true only when the file was written.
    bool saveProject();
    // Over an unsaved drawing asks whether to save it first; true when the window may close.
    bool mayClose();
    // Runs step (an undo or redo); view cells whose picture it took away turn blank at
    // once, as under the eraser, and the others follow at the next tick.
    template <class Step> void stepThroughHistory(Step &&step);
    // The keys of the edit and project commands, for the whole window.
    void addShortcuts();

    // What the drawing and the palette report.
    void cellsChanged(QRect cells) override;
    void cellsReplaced() override;
    void pictureChanged(int i) override;
    void codeChanged(int i) override;

    // Runs action; a FileError (or any other exception) is reported through the
    // error box and stops only that handler.
    template <class Action> void guard(Action &&action);
    void buildPalette();
    void buildProjectGroups();
    void buildInfo();
    void buildGridView();
    void connectHandlers();

    // The state, owned for the whole run.
    TProjectGrid Grid;
    TSmileyPalette Palette;
    TConfigRecord ConfigRecord;
    Controls ui_;
    // Every change of Grid, since start-up; clean at the drawing last saved or loaded.
    DrawingHistory history_;

    std::unique_ptr<Prompts> prompts_;
    GridDrawer *drawer_ = nullptr; // a child of the grid control
    QByteArray smileSource_;
    QString lastProjectSaveName_;
    QString lastProjectLoadName_;
    QString lastTextName_;
    ConfigStore configStore_; // what the configuration load got to, for the save at close
};
