// TfrmMain: builds the window, owns the drawing and the palette, handles every event.
#include "Unit1.h"

#include "text/SmileSource.h"
#include "storage/TextFile.h"
#include "text/AnsiText.h"
#include "platform/CellGrid.h"
#include "platform/PictureButton.h"
#include "storage/FileError.h"
#include "storage/ProjectFile.h"
#include "view/GridDrawer.h"
#include "view/ViewCells.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

const char *const TfrmMain::MakersAddress = "https://www.vexlo.example/";

namespace {

const QColor SkyBlue(166, 202, 240);
const QColor Purple(128, 0, 128);

template <class Widget>
Widget *place(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QPushButton *button(QWidget *parent, const char *name, const QRect &geometry, const QString &text)
{
    auto *b = place<QPushButton>(parent, name, geometry);
    b->setText(text);
    return b;
}

QGroupBox *group(QWidget *parent, const char *name, const QRect &geometry, const QString &title)
{
    auto *g = place<QGroupBox>(parent, name, geometry);
    g->setTitle(title);
    return g;
}

// A label sized to its text, as labels are.
QLabel *label(QWidget *parent, const char *name, QPoint position, const QString &text)
{
    auto *l = place<QLabel>(parent, name, QRect(position, QSize()));
    l->setText(text);
    l->adjustSize();
    return l;
}

QScrollBar *scrollBar(QWidget *parent, const char *name, const QRect &geometry, Qt::Orientation orientation)
{
    auto *bar = place<QScrollBar>(parent, name, geometry);
    bar->setOrientation(orientation);
    bar->setRange(0, MaxOrigin);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    // In the focus chain, but a click on a bar leaves the keys to the grid.
    bar->setFocusPolicy(Qt::TabFocus);
    return bar;
}

// Starting a running timer again would put its next tick off.
void startIfIdle(QTimer &timer)
{
    if (!timer.isActive())
        timer.start();
}

} // namespace

TfrmMain::TfrmMain(std::unique_ptr<Prompts> prompts, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      prompts_(prompts ? std::move(prompts) : std::make_unique<DialogPrompts>())
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Pelmora: Plenary Edition"));
    setWindowIcon(QIcon(QPixmap::fromImage(QImage(QStringLiteral(":/icon.bmp"), "BMP"))));
    setFont(defaultFont());
    setFixedSize(643, 455);
    setAcceptDrops(true);
    move(210, 143);

    ui_.Timer = new QTimer(this);
    ui_.Timer->setObjectName(QStringLiteral("Timer"));
    ui_.Timer->setInterval(10);
    connect(ui_.Timer, &QTimer::timeout, this, &TfrmMain::TimerTimer);

    buildGridView();
    buildPalette();
    buildProjectGroups();
    buildInfo();
    connectHandlers();
    addShortcuts();

    setTabOrder(ui_.StringGrid, ui_.sbVer);
    setTabOrder(ui_.sbVer, ui_.sbHor);
    setTabOrder(ui_.sbHor, ui_.cmdNew);
    setTabOrder(ui_.cmdNew, ui_.cmdSave);
    setTabOrder(ui_.cmdSave, ui_.cmdLoad);
    setTabOrder(ui_.cmdLoad, ui_.cmdTXT);
    setTabOrder(ui_.cmdTXT, ui_.cmdBuffer);
    ui_.StringGrid->setFocus();

    Grid.setListener(this);
    Palette.setListener(this);
    FormCreate();
}

QFont TfrmMain::defaultFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    return font;
}

void TfrmMain::buildGridView()
{
    ui_.StringGrid = place<CellGrid>(this, "StringGrid", {4, 4, ViewPixels, ViewPixels});
    drawer_ = new GridDrawer(*ui_.StringGrid);
    // Only the timer is involved: the drawer still hears the grid while Qt deletes the
    // window's children, after the window's own part is gone.
    connect(drawer_, &GridDrawer::needsDrawing, ui_.Timer, [timer = ui_.Timer] { startIfIdle(*timer); });
    ui_.sbVer = scrollBar(this, "sbVer", {432, 0, 17, 433}, Qt::Vertical);
    ui_.sbHor = scrollBar(this, "sbHor", {0, 432, 433, 17}, Qt::Horizontal);
    ui_.txtBuf = place<QPlainTextEdit>(this, "txtBuf", {432, 432, 17, 17});
    ui_.txtBuf->hide();
}

void TfrmMain::buildPalette()
{
    ui_.GroupBox1 = group(this, "GroupBox1", {464, 56, 169, 177}, QStringLiteral("Смайлики"));
    for (int i = 0; i < SmileyCount; ++i) {
        const QByteArray name = "img" + QByteArray::number(i + 1);
        ui_.img[i] = place<PictureButton>(ui_.GroupBox1, name.constData(), {13 + 40 * (i % 4), 21 + 32 * (i / 4), 20, 20});
        ui_.img[i]->setHandCursor(true);
        showSlot(i);
    }
    ui_.Zero = place<PictureButton>(ui_.GroupBox1, "Zero", {13, 149, 20, 20});
    ui_.Zero->setPicture(TSmileyPalette::eraserPicture(), false);
    ui_.Zero->setHandCursor(true);
    ui_.Zero->setToolTip(QStringLiteral("Очистить"));
    ui_.Label1 = label(ui_.GroupBox1, "Label1", {80, 152}, QStringLiteral("Текущий:"));
    ui_.Cur = place<PictureButton>(ui_.GroupBox1, "Cur", {133, 149, 20, 20});
    ui_.Cur->setPicture(TSmileyPalette::eraserPicture(), false);
}

void TfrmMain::buildProjectGroups()
{
    ui_.GroupBox2 = group(this, "GroupBox2", {464, 240, 169, 97}, QStringLiteral("Проект"));
    ui_.cmdNew = button(ui_.GroupBox2, "cmdNew", {8, 24, 153, 25}, QStringLiteral("Новый"));
    ui_.cmdSave = button(ui_.GroupBox2, "cmdSave", {8, 56, 75, 25}, QStringLiteral("Сохранить"));
    ui_.cmdLoad = button(ui_.GroupBox2, "cmdLoad", {88, 56, 75, 25}, QStringLiteral("Загрузить"));

    ui_.GroupBox3 = group(this, "GroupBox3", {464, 344, 169, 57}, QStringLiteral("Сохранить текст"));
    ui_.cmdTXT = button(ui_.GroupBox3, "cmdTXT", {8, 24, 75, 25}, QStringLiteral("В  файл *.txt"));
    ui_.cmdBuffer = button(ui_.GroupBox3, "cmdBuffer", {88, 24, 75, 25}, QStringLiteral("В буфер"));

    ui_.GroupBox4 = group(this, "GroupBox4", {200, 368, 169, 57}, QStringLiteral("Конфигурация"));
    ui_.cmdLoadCfg = button(ui_.GroupBox4, "cmdLoadCfg", {88, 24, 75, 25}, QStringLiteral("Загрузить"));
    ui_.cmdSaveCfg = button(ui_.GroupBox4, "cmdSaveCfg", {8, 24, 75, 25}, QStringLiteral("Сохранить"));
    ui_.GroupBox4->hide();
}

void TfrmMain::buildInfo()
{
    ui_.Label2 = place<QLabel>(this, "Label2", {464, 16, 168, 32});
    ui_.Label2->setText(QStringLiteral("Pelmora 2.0"));
    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(27);
    title.setBold(true);
    ui_.Label2->setFont(title);
    QPalette purple = ui_.Label2->palette();
    purple.setColor(QPalette::WindowText, Purple);
    ui_.Label2->setPalette(purple);

    ui_.Label3 = label(this, "Label3", {472, 416}, QStringLiteral("© Vexlo Inc., 2026"));
    ui_.Label4 = label(this, "Label4", {472, 432}, QUrl(QLatin1String(MakersAddress)).host());

    ui_.Image1 = place<PictureButton>(this, "Image1", {600, 416, 32, 32});
    ui_.Image1->setPicture(QImage(QStringLiteral(":/logo.bmp"), "BMP"), true);
    ui_.Image1->setHandCursor(true);
    ui_.Image1->setToolTip(QStringLiteral("Vexlo Inc."));
}

void TfrmMain::connectHandlers()
{
    for (int i = 0; i < SmileyCount; ++i) {
        connect(ui_.img[i], &PictureButton::clicked, this, [this, i] { imgClick(i); });
        connect(ui_.img[i], &PictureButton::doubleClicked, this, [this, i] { imgDblClick(i); });
    }
    connect(ui_.Zero, &PictureButton::clicked, this, &TfrmMain::ZeroClick);
    connect(ui_.Image1, &PictureButton::clicked, this, &TfrmMain::Image1Click);
    connect(ui_.StringGrid, &CellGrid::mouseReleased, this, &TfrmMain::StringGridMouseUp);
    connect(ui_.sbVer, &QScrollBar::valueChanged, this, &TfrmMain::sbVerChange);
    connect(ui_.sbHor, &QScrollBar::valueChanged, this, &TfrmMain::sbHorChange);
    connect(ui_.cmdNew, &QPushButton::clicked, this, &TfrmMain::cmdNewClick);
    connect(ui_.cmdSave, &QPushButton::clicked, this, &TfrmMain::cmdSaveClick);
    connect(ui_.cmdLoad, &QPushButton::clicked, this, &TfrmMain::cmdLoadClick);
    connect(ui_.cmdTXT, &QPushButton::clicked, this, &TfrmMain::cmdTXTClick);
    connect(ui_.cmdBuffer, &QPushButton::clicked, this, &TfrmMain::cmdBufferClick);
    connect(ui_.cmdLoadCfg, &QPushButton::clicked, this, &TfrmMain::cmdLoadCfgClick);
    connect(ui_.cmdSaveCfg, &QPushButton::clicked, this, &TfrmMain::cmdSaveCfgClick);
}

namespace {

// The platform's keys for a standard command, with the one users expect everywhere first.
QList<QKeySequence> keysFor(QKeySequence::StandardKey command, const QList<QKeySequence> &expected)
{
    QList<QKeySequence> keys = expected;
    for (const QKeySequence &key : QKeySequence::keyBindings(command))
        if (!keys.contains(key))
            keys << key;
    return keys;
}

} // namespace

// Window-wide shortcuts: they work while the grid has the focus, whose own keys (the
// arrows, Home, End, Page Up and Down, with or without Shift) they leave alone.
void TfrmMain::addShortcuts()
{
    const auto add = [this](const QList<QKeySequence> &keys, void (TfrmMain::*handler)()) {
        auto *action = new QAction(this);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    add(keysFor(QKeySequence::Undo, {Qt::CTRL | Qt::Key_Z}), &TfrmMain::undoClick);
    add(keysFor(QKeySequence::Redo, {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}), &TfrmMain::redoClick);
    const auto addForButton = [&](QPushButton *button, QKeySequence::StandardKey command, QKeySequence key,
                                  void (TfrmMain::*handler)()) {
        add(keysFor(command, {key}), handler);
        button->setToolTip(QStringLiteral("%1 (%2)").arg(button->text(), key.toString(QKeySequence::NativeText)));
    };
    addForButton(ui_.cmdNew, QKeySequence::New, Qt::CTRL | Qt::Key_N, &TfrmMain::cmdNewClick);
    addForButton(ui_.cmdSave, QKeySequence::Save, Qt::CTRL | Qt::Key_S, &TfrmMain::cmdSaveClick);
    addForButton(ui_.cmdLoad, QKeySequence::Open, Qt::CTRL | Qt::Key_O, &TfrmMain::cmdLoadClick);
}

template <class Action>
void TfrmMain::guard(Action &&action)
{
    try {
        action();
    } catch (const FileError &e) {
        prompts_->showError(this, e.text());
    } catch (const std::exception &e) {
        prompts_->showError(this, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        prompts_->showError(this, QStringLiteral("Unknown error"));
    }
}

void TfrmMain::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), SkyBlue);
}

// Over an unsaved drawing the close waits for the answer; when it is not to close,
// nothing is saved at all, not even the configuration.
void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TfrmMain::mayClose()
{
    if (history_.isClean())
        return true;
    UnsavedAnswer answer = UnsavedAnswer::Cancel;
    guard([&] { answer = prompts_->askSaveChanges(this); });
    switch (answer) {
    case UnsavedAnswer::Save: return saveProject();
    case UnsavedAnswer::DontSave: return true;
    case UnsavedAnswer::Cancel: break;
    }
    return false;
}

// ---- Start-up and close ----

void TfrmMain::FormCreate()
{
    guard([&] {
        Grid.ClearGrid();
        Palette.SelectSmiley(EmptyCell);
        cmdLoadCfgClick();
    });
}

void TfrmMain::FormClose()
{
    guard([&] { cmdSaveCfgClick(); });
}

// ---- The palette ----

void TfrmMain::imgClick(int i)
{
    guard([&] { SelectSmiley(i); });
}

void TfrmMain::imgDblClick(int i)
{
    guard([&] { EditCode(i); });
}

void TfrmMain::ZeroClick()
{
    guard([&] { SelectSmiley(EmptyCell); });
}

void TfrmMain::SelectSmiley(SmileyIndex i)
{
    Palette.SelectSmiley(i);
    ui_.Cur->setPicture(Palette.CurrentPicture(), false);
}

void TfrmMain::EditCode(int i)
{
    const std::optional<QString> answer = prompts_->smileyCode(this, AnsiText::toUnicode(Palette.Code(i)));
    // The prompt accepts nothing else; a code must reach the file unaltered or not at all.
    if (!answer || !AnsiText::isRepresentable(*answer) || answer->size() > MaxCodeLength)
        return;
    Palette.SetCode(i, AnsiText::fromUnicode(*answer));
}

// A code is shown exactly as typed: one that happens to look like markup, such as a
// forum's "<b>", must not be rendered as markup by the tooltip.
static QString codeToolTip(const QString &code)
{
    return Qt::mightBeRichText(code) ? Qt::convertFromPlainText(code, Qt::WhiteSpacePre) : code;
}

void TfrmMain::showSlot(int i)
{
    ui_.img[i]->setPicture(Palette.Picture(i), true);
    const QString code = AnsiText::toUnicode(Palette.Code(i));
    ui_.img[i]->setToolTip(codeToolTip(code));
    // Assistive technology reads the tooltip's markup as text; it gets the code itself.
    ui_.img[i]->setAccessibleDescription(code);
}

// ---- The grid view ----

ViewOrigin TfrmMain::origin() const
{
    return {ui_.sbHor->value(), ui_.sbVer->value()};
}

void TfrmMain::StringGridMouseUp()
{
    guard([&] {
        const Selection sel = ui_.StringGrid->selection();
        history_.push(StampCommand::make(Grid, sel, origin(), Palette.CurrentSmiley()));
        if (Palette.CurrentSmiley() == EmptyCell)
            drawer_->blank(QRect(QPoint(sel.Left, sel.Top), QPoint(sel.Right, sel.Bottom)));
    });
}

void TfrmMain::TimerTimer()
{
    guard([&] {
        if (!DrawGrid())
            ui_.Timer->stop();
    });
}

bool TfrmMain::DrawGrid()
{
    return drawer_->draw(Grid, Palette, origin());
}

void TfrmMain::scheduleTick()
{
    startIfIdle(*ui_.Timer);
}

void TfrmMain::BlankView()
{
    drawer_->blank(wholeView());
}

void TfrmMain::sbVerChange()
{
    guard([&] { BlankView(); });
}

void TfrmMain::sbHorChange()
{
    guard([&] { BlankView(); });
}

void TfrmMain::refreshView()
{
    ui_.StringGrid->repaintAll();
    DrawGrid();
}

void TfrmMain::loadCells(const TProjectGrid::Cells &cells)
{
    history_.push(ReplaceCommand::make(Grid, cells));
    history_.setClean();
}

void TfrmMain::cmdNewClick()
{
    guard([&] {
        // An empty drawing stays as it is: no step.
        if (auto clear = ReplaceCommand::clear(Grid))
            history_.push(std::move(clear));
        else
            refreshView();
        SelectSmiley(EmptyCell);
    });
}

void TfrmMain::undoClick()
{
    guard([&] { stepThroughHistory([&] { history_.undo(); }); });
}

void TfrmMain::redoClick()
{
    guard([&] { stepThroughHistory([&] { history_.redo(); }); });
}

template <class Step>
void TfrmMain::stepThroughHistory(Step &&step)
{
    const ViewOrigin at = origin();
    // The grid cells in the view, column by column, with their values before the step.
    std::vector<CellValue> shown;
    shown.reserve(ViewCells * ViewCells);
    TProjectGrid::forEachCellUnder({0, 0, ViewCells - 1, ViewCells - 1}, at,
                                   [&](int index) { shown.push_back({index, Grid.cells()[index]}); });
    step();
    std::vector<QPoint> emptied;
    for (const CellValue &cell : shown) {
        const SmileyIndex now = Grid.cells()[cell.index];
        if (now != cell.value && !isSmiley(now))
            emptied.push_back({cell.index % GridSize - at.column, cell.index / GridSize - at.row});
    }
    if (!emptied.empty())
        drawer_->blank(emptied);
}

void TfrmMain::Image1Click()
{
    guard([&] { QDesktopServices::openUrl(QUrl(QLatin1String(MakersAddress))); });
}

// ---- What the model reports ----

void TfrmMain::cellsChanged(QRect)
{
    scheduleTick();
}

// New and a load: the control repaints every cell, and only the new drawing is drawn.
void TfrmMain::cellsReplaced()
{
    refreshView();
}

void TfrmMain::pictureChanged(int i)
{
    showSlot(i);
    drawer_->pictureChanged(i);
}

void TfrmMain::codeChanged(int i)
{
    showSlot(i);
}

// ---- Project file ----

namespace {

FileDialogOptions projectDialog(const char *title)
{
    return {QLatin1String(title), QStringLiteral("Pelmora Project (*.pmp)"), QStringLiteral("pmp")};
}

} // namespace

void TfrmMain::cmdSaveClick()
{
    saveProject();
}

bool TfrmMain::saveProject()
{
    bool saved = false;
    guard([&] {
        const auto name = prompts_->saveFileName(this, projectDialog("Save project..."), lastProjectSaveName_);
        if (!name)
            return;
        lastProjectSaveName_ = *name;
        ProjectFile::saveProject(*name, Grid);
        history_.setClean();
        saved = true;
    });
    return saved;
}

void TfrmMain::cmdLoadClick()
{
    guard([&] {
        const auto name = prompts_->openFileName(this, projectDialog("Load project..."), lastProjectLoadName_);
        if (!name)
            return;
        loadProject(*name);
    });
}

void TfrmMain::openProject(const QString &name)
{
    guard([&] { loadProject(name); });
}

void TfrmMain::loadProject(const QString &name)
{
    lastProjectLoadName_ = name;
    loadCells(ProjectFile::loadProject(name));
}

namespace {

// The project file a drag carries: a single local file named *.pmp (in any case, as
// the file type matches it), or an empty name for anything else.
QString draggedProject(const QMimeData *data)
{
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return QString();
    const QString name = urls.constFirst().toLocalFile();
    return QFileInfo(name).suffix().compare(QLatin1String("pmp"), Qt::CaseInsensitive) == 0 ? name : QString();
}

} // namespace

void TfrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (!draggedProject(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent *event)
{
    const QString name = draggedProject(event->mimeData());
    if (name.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has ended: the file manager is not kept waiting on an error box.
    QMetaObject::invokeMethod(this, [this, name] { openProject(name); }, Qt::QueuedConnection);
}

// ---- Smile source export ----

void TfrmMain::cmdTXTClick()
{
    guard([&] {
        smileSource_ = BuildSmileSource(Grid, Palette);
        const FileDialogOptions options{QStringLiteral("Save smile source..."), QStringLiteral("Text file (*.txt)"),
                                        QStringLiteral("txt")};
        const auto name = prompts_->saveFileName(this, options, lastTextName_);
        if (!name)
            return;
        lastTextName_ = *name;
        writeSmileSource(*name, smileSource_);
    });
}

void TfrmMain::cmdBufferClick()
{
    guard([&] {
        smileSource_ = BuildSmileSource(Grid, Palette);
        // An empty text replaces the clipboard too, so nothing stale is pasted as the drawing.
        QGuiApplication::clipboard()->setText(AnsiText::toUnicode(smileSource_));
    });
}

// ---- Configuration ----

void TfrmMain::cmdLoadCfgClick()
{
    guard([&] { configStore_.load(ConfigRecord, Palette); });
}

void TfrmMain::cmdSaveCfgClick()
{
    guard([&] { configStore_.save(ConfigRecord, Palette); });
}
