// TfrmMain: lays out the window, owns the editor and the palette, and delegates every event.
#include "Unit1.h"

#include "import/DrawingPicture.h"
#include "import/PictureCells.h"
#include "import/PictureFile.h"
#include "platform/CellGrid.h"
#include "platform/PictureButton.h"
#include "platform/ShutdownSignals.h"
#include "storage/DialogFolders.h"
#include "storage/Recovery.h"
#include "storage/RecentFiles.h"
#include "storage/FileError.h"
#include "storage/ProjectFile.h"
#include "storage/TextFile.h"
#include "text/AnsiText.h"
#include "text/CellBlock.h"
#include "text/SmilePaste.h"
#include "text/LengthTexts.h"
#include "text/SmileParts.h"
#include "text/SmileSource.h"
#include "tools/BrushTool.h"
#include "tools/FillTool.h"
#include "tools/FrameTool.h"
#include "tools/LineTool.h"
#include "tools/RectangleTool.h"
#include "ui/PictureImportDialog.h"
#include "view/GridView.h"
#include "view/OverviewWidget.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSessionManager>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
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
    setAcceptDrops(true);
    move(210, 143);

    // The given layout's area, with the menu bar above it and the status bar below, as a
    // menu bar lies outside a window's client area.
    ui_.Client = place<QWidget>(this, "Client", {0, 0, ClientWidth, ClientHeight});
    ui_.Timer = new QTimer(this);
    ui_.Timer->setObjectName(QStringLiteral("Timer"));
    ui_.Timer->setInterval(10);
    connect(ui_.Timer, &QTimer::timeout, this, &TfrmMain::TimerTimer);

    // The tools, in the menu's order; the first is the one in use at start.
    tools_.push_back(std::make_unique<RectangleTool>());
    tools_.push_back(std::make_unique<BrushTool>());
    tools_.push_back(std::make_unique<LineTool>());
    tools_.push_back(std::make_unique<FrameTool>());
    tools_.push_back(std::make_unique<FillTool>());
    tool_ = tools_.front().get();

    buildGridView();
    buildPalette();
    buildProjectGroups();
    buildInfo();
    buildMenus();
    buildStatusBar();
    connectHandlers();
    addGridKeys();

    const int menu = ui_.MenuBar->sizeHint().height();
    const int status = ui_.StatusBar->sizeHint().height();
    ui_.MenuBar->setGeometry(0, 0, ClientWidth, menu);
    ui_.Client->move(0, menu);
    ui_.StatusBar->setGeometry(0, menu + ClientHeight, ClientWidth, status);
    setFixedSize(ClientWidth, menu + ClientHeight + status);

    setTabOrder(ui_.StringGrid, ui_.sbVer);
    setTabOrder(ui_.sbVer, ui_.sbHor);
    setTabOrder(ui_.sbHor, ui_.cmdNew);
    setTabOrder(ui_.cmdNew, ui_.cmdSave);
    setTabOrder(ui_.cmdSave, ui_.cmdLoad);
    setTabOrder(ui_.cmdLoad, ui_.cmdTXT);
    setTabOrder(ui_.cmdTXT, ui_.cmdBuffer);
    ui_.StringGrid->setFocus();

    Palette.addListener(this);
    editor_.addListener(this);
    editor_.addListener(&textLength_);
    Palette.addListener(&textLength_);
    FormCreate();
    textLength_.everythingChanged();
    setTextLimit(QSettings().value(QStringLiteral("textLimit"), 0).toLongLong());
    followChanges();
    connect(&recovery_, &DrawingRecovery::writeFailed, this,
            [this](const QString &text) { ui_.StatusBar->showMessage(text); });
    // A logout, a shutdown or Ctrl+C in the terminal end the run as a close that
    // nobody answers; a session manager that lets us ask gets the close question.
    // The process's first window takes them (the program has one).
    if (!ShutdownSignals::active())
        connect(new ShutdownSignals(this), &ShutdownSignals::received, this, [this] { closeUnattended(); });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        if (!manager.allowsInteraction()) {
            recovery_.flushNow();
            return;
        }
        if (!mayClose())
            manager.cancel();
        manager.release();
    });
    if (QSettings().value(QStringLiteral("overview/shown"), false).toBool())
        QMetaObject::invokeMethod(this, [this] { ui_.actOverview->trigger(); }, Qt::QueuedConnection);
    updateEditActions();
}

// The overview listens to the drawing and the palette, which go before Qt deletes the
// window's children.
TfrmMain::~TfrmMain()
{
    // A change not followed yet still reaches the recovery copy: kept when unsaved,
    // removed when the drawing was saved or undone back to the saved one.
    if (followPending_)
        followChanges();
    delete overview_;
}

QFont TfrmMain::defaultFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    return font;
}

void TfrmMain::buildGridView()
{
    QWidget *client = ui_.Client;
    ui_.StringGrid = place<CellGrid>(client, "StringGrid", {4, 4, ViewPixels, ViewPixels});
    ui_.sbVer = scrollBar(client, "sbVer", {432, 0, 17, 433}, Qt::Vertical);
    ui_.sbHor = scrollBar(client, "sbHor", {0, 432, 433, 17}, Qt::Horizontal);
    ui_.txtBuf = place<QPlainTextEdit>(client, "txtBuf", {432, 432, 17, 17});
    ui_.txtBuf->hide();
    view_ = std::make_unique<GridView>(*ui_.StringGrid, *ui_.sbHor, *ui_.sbVer, *ui_.Timer,
                                       editor_.unrecordedGrid(), Palette);
}

void TfrmMain::buildPalette()
{
    ui_.GroupBox1 = group(ui_.Client, "GroupBox1", {464, 56, 169, 177}, QStringLiteral("Смайлики"));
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
    ui_.GroupBox2 = group(ui_.Client, "GroupBox2", {464, 240, 169, 97}, QStringLiteral("Проект"));
    ui_.cmdNew = button(ui_.GroupBox2, "cmdNew", {8, 24, 153, 25}, QStringLiteral("Новый"));
    ui_.cmdSave = button(ui_.GroupBox2, "cmdSave", {8, 56, 75, 25}, QStringLiteral("Сохранить"));
    ui_.cmdLoad = button(ui_.GroupBox2, "cmdLoad", {88, 56, 75, 25}, QStringLiteral("Загрузить"));

    ui_.GroupBox3 = group(ui_.Client, "GroupBox3", {464, 344, 169, 57}, QStringLiteral("Сохранить текст"));
    ui_.cmdTXT = button(ui_.GroupBox3, "cmdTXT", {8, 24, 75, 25}, QStringLiteral("В  файл *.txt"));
    ui_.cmdBuffer = button(ui_.GroupBox3, "cmdBuffer", {88, 24, 75, 25}, QStringLiteral("В буфер"));

    ui_.GroupBox4 = group(ui_.Client, "GroupBox4", {200, 368, 169, 57}, QStringLiteral("Конфигурация"));
    ui_.cmdLoadCfg = button(ui_.GroupBox4, "cmdLoadCfg", {88, 24, 75, 25}, QStringLiteral("Загрузить"));
    ui_.cmdSaveCfg = button(ui_.GroupBox4, "cmdSaveCfg", {8, 24, 75, 25}, QStringLiteral("Сохранить"));
    ui_.GroupBox4->hide();
}

void TfrmMain::buildInfo()
{
    ui_.Label2 = place<QLabel>(ui_.Client, "Label2", {464, 16, 168, 32});
    ui_.Label2->setText(QStringLiteral("Pelmora 2.0"));
    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(27);
    title.setBold(true);
    ui_.Label2->setFont(title);
    QPalette purple = ui_.Label2->palette();
    purple.setColor(QPalette::WindowText, Purple);
    ui_.Label2->setPalette(purple);

    ui_.Label3 = label(ui_.Client, "Label3", {472, 416}, QStringLiteral("© Vexlo Inc., 2026"));
    ui_.Label4 = label(ui_.Client, "Label4", {472, 432}, QUrl(QLatin1String(MakersAddress)).host());

    ui_.Image1 = place<PictureButton>(ui_.Client, "Image1", {600, 416, 32, 32});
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
    connect(ui_.StringGrid, &CellGrid::mousePressed, this, &TfrmMain::StringGridMouseDown);
    connect(ui_.StringGrid, &CellGrid::pointerMoved, this, &TfrmMain::StringGridMouseMove);
    connect(ui_.StringGrid, &CellGrid::pointerLeft, ui_.lblCell, &QLabel::clear);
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

// The menu bar: every command with its keys, which work in the whole window while the
// grid keeps its own keys (the arrows, Home, End, Page Up and Down, with or without Shift).
void TfrmMain::buildMenus()
{
    ui_.MenuBar = new QMenuBar(this);
    ui_.MenuBar->setObjectName(QStringLiteral("MenuBar"));
    const auto item = [this](QMenu *menu, const QString &text, const QList<QKeySequence> &keys,
                             auto &&handler) {
        QAction *action = menu->addAction(text);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu *file = ui_.MenuBar->addMenu(QStringLiteral("Файл"));
    item(file, QStringLiteral("Новый"), keysFor(QKeySequence::New, {Qt::CTRL | Qt::Key_N}), &TfrmMain::cmdNewClick);
    item(file, QStringLiteral("Загрузить…"), keysFor(QKeySequence::Open, {Qt::CTRL | Qt::Key_O}),
         &TfrmMain::cmdLoadClick);
    item(file, QStringLiteral("Сохранить"), keysFor(QKeySequence::Save, {Qt::CTRL | Qt::Key_S}),
         &TfrmMain::quickSaveClick);
    item(file, QStringLiteral("Сохранить как…"), {Qt::CTRL | Qt::SHIFT | Qt::Key_S}, &TfrmMain::saveAsClick);
    ui_.mnuRecent = file->addMenu(QStringLiteral("Последние"));
    connect(ui_.mnuRecent, &QMenu::aboutToShow, this, &TfrmMain::rebuildRecent);
    file->addSeparator();
    item(file, QStringLiteral("Картинка в смайлики…"), {Qt::CTRL | Qt::Key_I}, &TfrmMain::importPictureClick);
    item(file, QStringLiteral("Экспорт картинки…"), {Qt::CTRL | Qt::Key_E}, &TfrmMain::exportPictureClick);
    file->addSeparator();
    item(file, QStringLiteral("Выход"), keysFor(QKeySequence::Quit, {Qt::CTRL | Qt::Key_Q}), [this] { close(); });

    QMenu *edit = ui_.MenuBar->addMenu(QStringLiteral("Правка"));
    ui_.actUndo = item(edit, QStringLiteral("Отменить"), keysFor(QKeySequence::Undo, {Qt::CTRL | Qt::Key_Z}),
                       &TfrmMain::undoClick);
    ui_.actRedo = item(edit, QStringLiteral("Повторить"),
                       keysFor(QKeySequence::Redo, {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}),
                       &TfrmMain::redoClick);
    edit->addSeparator();
    item(edit, QStringLiteral("Вырезать"), keysFor(QKeySequence::Cut, {Qt::CTRL | Qt::Key_X}), &TfrmMain::cutClick);
    item(edit, QStringLiteral("Копировать"), keysFor(QKeySequence::Copy, {Qt::CTRL | Qt::Key_C}),
         &TfrmMain::copyClick);
    item(edit, QStringLiteral("Вставить"), keysFor(QKeySequence::Paste, {Qt::CTRL | Qt::Key_V}),
         &TfrmMain::pasteClick);
    edit->addSeparator();
    item(edit, QStringLiteral("Копировать часть"), {Qt::CTRL | Qt::SHIFT | Qt::Key_C}, &TfrmMain::copyPartClick);
    item(edit, QStringLiteral("Копировать картинку"), {}, &TfrmMain::copyPictureClick);

    QMenu *viewMenu = ui_.MenuBar->addMenu(QStringLiteral("Вид"));
    ui_.actOverview = viewMenu->addAction(QStringLiteral("Обзор"));
    ui_.actOverview->setShortcut(Qt::CTRL | Qt::Key_M);
    ui_.actOverview->setCheckable(true);
    connect(ui_.actOverview, &QAction::toggled, this, &TfrmMain::overviewClick);

    QMenu *toolsMenu = ui_.MenuBar->addMenu(QStringLiteral("Инструменты"));
    auto *group = new QActionGroup(this);
    for (size_t i = 0; i < tools_.size(); ++i) {
        QAction *action = item(toolsMenu, tools_[i]->name(), {tools_[i]->key()}, [this, i] { toolClick(int(i)); });
        action->setCheckable(true);
        action->setChecked(i == 0);
        group->addAction(action);
        ui_.actTools.push_back(action);
    }

    QMenu *help = ui_.MenuBar->addMenu(QStringLiteral("Справка"));
    item(help, QStringLiteral("О программе"), {}, &TfrmMain::aboutClick);
    item(help, QStringLiteral("О Qt"), {}, [this] { QMessageBox::aboutQt(this); });

    const std::pair<QPushButton *, QKeySequence> buttonKeys[] = {
        {ui_.cmdNew, Qt::CTRL | Qt::Key_N}, {ui_.cmdSave, Qt::CTRL | Qt::Key_S}, {ui_.cmdLoad, Qt::CTRL | Qt::Key_O}};
    for (const auto &[b, key] : buttonKeys)
        b->setToolTip(QStringLiteral("%1 (%2)").arg(b->text(), key.toString(QKeySequence::NativeText)));
}

void TfrmMain::buildStatusBar()
{
    ui_.StatusBar = new QStatusBar(this);
    ui_.StatusBar->setObjectName(QStringLiteral("StatusBar"));
    ui_.StatusBar->setSizeGripEnabled(false);
    ui_.lblTool = new QLabel(tool_->name(), ui_.StatusBar);
    ui_.lblTool->setObjectName(QStringLiteral("lblTool"));
    ui_.lblCell = new QLabel(ui_.StatusBar);
    ui_.lblCell->setObjectName(QStringLiteral("lblCell"));
    ui_.lblCell->setMinimumWidth(48);
    ui_.lblFile = new QLabel(ui_.StatusBar);
    ui_.lblFile->setObjectName(QStringLiteral("lblFile"));
    ui_.lblLength = new QLabel(ui_.StatusBar);
    ui_.lblLength->setObjectName(QStringLiteral("lblLength"));
    ui_.cbLimit = new QComboBox(ui_.StatusBar);
    ui_.cbLimit->setObjectName(QStringLiteral("cbLimit"));
    ui_.cbLimit->setEditable(true);
    ui_.cbLimit->setInsertPolicy(QComboBox::NoInsert);
    ui_.cbLimit->setToolTip(QStringLiteral("Предел длины текста"));
    ui_.cbLimit->addItems({QStringLiteral("нет"), QStringLiteral("2 000"), QStringLiteral("4 000"),
                           QStringLiteral("10 000")});
    ui_.cbLimit->setFocusPolicy(Qt::ClickFocus);
    const auto limitChosen = [this] {
        QString text = ui_.cbLimit->currentText();
        text.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
        bool ok = false;
        const qint64 limit = text.toLongLong(&ok);
        setTextLimit(ok && limit > 0 ? limit : 0);
        ui_.StringGrid->setFocus();
    };
    connect(ui_.cbLimit, &QComboBox::activated, this, limitChosen);
    connect(ui_.cbLimit->lineEdit(), &QLineEdit::editingFinished, this, limitChosen);
    ui_.StatusBar->addPermanentWidget(ui_.lblFile);
    ui_.StatusBar->addPermanentWidget(ui_.lblLength);
    ui_.StatusBar->addPermanentWidget(ui_.cbLimit);
    ui_.StatusBar->addPermanentWidget(ui_.lblTool);
    ui_.StatusBar->addPermanentWidget(ui_.lblCell);
}

// Keys of the grid itself, while it has the focus: Space applies the tool, "[" and "]"
// step through the smileys, the digits pick one.
void TfrmMain::addGridKeys()
{
    const auto key = [this](const QKeySequence &sequence, auto &&handler) {
        auto *action = new QAction(ui_.StringGrid);
        action->setShortcut(sequence);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, handler);
        ui_.StringGrid->addAction(action);
    };
    key(Qt::Key_Space, &TfrmMain::applyToolClick);
    key(Qt::Key_BracketLeft, [this] { stepSmiley(-1); });
    key(Qt::Key_BracketRight, [this] { stepSmiley(1); });
    for (int digit = 0; digit <= 9; ++digit)
        key(Qt::Key_0 + digit, [this, digit] { guard([&] { SelectSmiley(digit == 0 ? EmptyCell : digit - 1); }); });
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
    updateEditActions();
}

// The undo and redo items are greyed at once (their keys must work right after a
// change); the recovery copy's snapshot and the status bar follow once the events of
// this moment are handled: a stroke of many moves costs one of each per pass of the
// event loop, and no change of the drawing waits for them.
void TfrmMain::updateEditActions()
{
    if (!ui_.actUndo)
        return;
    ui_.actUndo->setEnabled(editor_.canUndo());
    ui_.actRedo->setEnabled(editor_.canRedo());
    if (followPending_ || changesSeen_ == drawingChanges_)
        return;
    followPending_ = true;
    QMetaObject::invokeMethod(this, [this] { followChanges(); }, Qt::QueuedConnection);
}

void TfrmMain::followChanges()
{
    followPending_ = false;
    if (changesSeen_ == drawingChanges_)
        return;
    changesSeen_ = drawingChanges_;
    if (editor_.isClean())
        recovery_.markClean();
    else
        recovery_.markChanged(editor_.grid().cells(), currentFile_);
    showLength();
    showFile();
}

void TfrmMain::showLength()
{
    const qint64 length = textLength_.length();
    QString text = LengthTexts::textLength(length);
    const bool over = limit_ > 0 && length > limit_;
    if (over)
        text += QLatin1Char(' ') + LengthTexts::overLimit(length - limit_);
    ui_.lblLength->setText(text);
    if (over != (ui_.lblLength->foregroundRole() == QPalette::BrightText)) {
        QPalette colours = ui_.lblLength->palette();
        colours.setColor(QPalette::BrightText, Qt::red);
        ui_.lblLength->setPalette(colours);
        ui_.lblLength->setForegroundRole(over ? QPalette::BrightText : QPalette::WindowText);
    }
    view_->markRow(over ? textLength_.firstRowOver(limit_) : -1);
}

void TfrmMain::showFile()
{
    const QString name = currentFile_.isEmpty() ? QStringLiteral("Без имени") : QFileInfo(currentFile_).fileName();
    ui_.lblFile->setText(editor_.isClean() ? name : name + QLatin1Char('*'));
    ui_.lblFile->setToolTip(currentFile_);
}

void TfrmMain::setTextLimit(qint64 limit)
{
    limit_ = std::max<qint64>(0, limit);
    QSettings settings;
    if (settings.value(QStringLiteral("textLimit"), 0).toLongLong() != limit_)
        settings.setValue(QStringLiteral("textLimit"), limit_);
    ui_.cbLimit->setEditText(limit_ > 0 ? LengthTexts::grouped(limit_) : QStringLiteral("нет"));
    nextPart_ = 0;
    showLength();
}

void TfrmMain::setCurrentFile(const QString &name)
{
    currentFile_ = QFileInfo(name).absoluteFilePath();
    QSettings settings;
    RecentFiles(settings).add(currentFile_);
    settings.setValue(QStringLiteral("lastFolder"), QFileInfo(currentFile_).absolutePath());
    ++drawingChanges_;
}

QString TfrmMain::dialogStart(const QString &lastName) const
{
    return dialogStartName(currentFile_, QSettings().value(QStringLiteral("lastFolder")).toString(), desktopStart_,
                           QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), lastName);
}

void TfrmMain::rebuildRecent()
{
    ui_.mnuRecent->clear();
    QSettings settings;
    for (const QString &name : RecentFiles(settings).list()) {
        QAction *open = ui_.mnuRecent->addAction(QDir::toNativeSeparators(name));
        connect(open, &QAction::triggered, this, [this, name] {
            guard([&] {
                if (!QFileInfo::exists(name)) {
                    QSettings settings;
                    RecentFiles(settings).remove(name);
                }
                if (mayClose())
                    loadProject(name);
            });
        });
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
    if (unattended_) {
        event->accept();
        return;
    }
    if (!mayClose()) {
        event->ignore();
        return;
    }
    recovery_.removeCopy();
    FormClose();
    saveOverviewPlace();
    event->accept();
}

void TfrmMain::closeUnattended()
{
    if (unattended_)
        return;
    unattended_ = true;
    if (!editor_.isClean())
        recovery_.markChanged(editor_.grid().cells(), currentFile_);
    else
        recovery_.markClean();
    recovery_.flushNow();
    FormClose();
    saveOverviewPlace();
    close();
    // Also out of any dialog's own loop.
    QCoreApplication::exit(0);
}

void TfrmMain::offerRecovery()
{
    for (const QString &path : Recovery::orphaned()) {
        guard([&] {
            const Recovery::Claim claim(path);
            if (!claim)
                return;
            const std::optional<Recovery::Copy> copy = Recovery::read(path);
            if (!copy) {
                Recovery::remove(path);
                return;
            }
            const QString when = QLocale().toString(copy->time.toLocalTime(), QLocale::ShortFormat);
            switch (prompts_->askRecover(this, when)) {
            case RecoveryAnswer::Restore:
                editor_.restore(copy->cells);
                if (!copy->sourceName.isEmpty())
                    currentFile_ = copy->sourceName;
                ++drawingChanges_;
                Recovery::remove(path);
                break;
            case RecoveryAnswer::Delete: Recovery::remove(path); break;
            case RecoveryAnswer::Later: break;
            }
        });
    }
}

bool TfrmMain::mayClose()
{
    if (editor_.isClean())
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
        editor_.unrecordedGrid().ClearGrid();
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

// ---- The grid view and the tools ----

ToolInput TfrmMain::toolInput(QPoint viewCell, Qt::MouseButton button) const
{
    ToolInput in;
    in.cell = view_->gridCell(viewCell);
    in.button = button;
    in.selection = view_->selection();
    in.anchor = view_->selectionAnchor();
    in.current = view_->selectionCurrent();
    const ViewOrigin at = view_->origin();
    in.view = QRect(at.column, at.row, ViewCells, ViewCells);
    in.smiley = Palette.CurrentSmiley();
    return in;
}

void TfrmMain::showPreview()
{
    view_->markCells(tool_->preview());
}

void TfrmMain::StringGridMouseDown(Qt::MouseButton button, QPoint cell)
{
    guard([&] {
        pressed_ = button;
        tool_->press(editor_, toolInput(cell, button));
        showPreview();
    });
}

void TfrmMain::StringGridMouseMove(QPoint cell, Qt::MouseButtons buttons)
{
    guard([&] {
        const QPoint at = view_->gridCell(cell);
        ui_.lblCell->setText(QRect(0, 0, ViewCells, ViewCells).contains(cell) && inGrid(at)
                                 ? QStringLiteral("%1, %2").arg(at.x()).arg(at.y())
                                 : QString());
        if (pressed_ == Qt::NoButton || !(buttons & pressed_))
            return;
        tool_->move(editor_, toolInput(cell, pressed_));
        showPreview();
    });
}

// The release of any button: with the rectangle, a stamp of the selection (a right click
// stamps it again); the other tools finish what their press began.
void TfrmMain::StringGridMouseUp(Qt::MouseButton button, QPoint cell)
{
    guard([&] {
        if (button == pressed_)
            pressed_ = Qt::NoButton;
        tool_->release(editor_, toolInput(cell, button));
        showPreview();
    });
}

void TfrmMain::applyToolClick()
{
    guard([&] { tool_->applyToSelection(editor_, toolInput(ui_.StringGrid->focusCell(), Qt::LeftButton)); });
}

void TfrmMain::toolClick(int i)
{
    guard([&] {
        tool_->cancel(editor_);
        pressed_ = Qt::NoButton;
        tool_ = tools_[size_t(i)].get();
        ui_.actTools[size_t(i)]->setChecked(true);
        ui_.lblTool->setText(tool_->name());
        showPreview();
    });
}

// The sixteen smileys, then the eraser, round and round.
void TfrmMain::stepSmiley(int step)
{
    guard([&] { SelectSmiley((Palette.CurrentSmiley() + step + SmileyCount + 1) % (SmileyCount + 1)); });
}

void TfrmMain::TimerTimer()
{
    guard([&] { view_->tick(); });
}

void TfrmMain::sbVerChange()
{
    guard([&] { view_->BlankView(); });
}

void TfrmMain::sbHorChange()
{
    guard([&] { view_->BlankView(); });
}

void TfrmMain::loadCells(const TProjectGrid::Cells &cells)
{
    editor_.load(cells);
}

void TfrmMain::cmdNewClick()
{
    guard([&] {
        // An empty drawing stays as it is: no step.
        if (!editor_.New())
            view_->refresh();
        SelectSmiley(EmptyCell);
    });
}

void TfrmMain::undoClick()
{
    guard([&] { editor_.undo(); });
}

void TfrmMain::redoClick()
{
    guard([&] { editor_.redo(); });
}

void TfrmMain::aboutClick()
{
    QMessageBox::about(this, QStringLiteral("О программе"),
                       QStringLiteral("<b>Pelmora %1</b><p>Редактор картинок из смайликов.</p>"
                                      "<p>© Vexlo Inc., 2026. Все права защищены.</p>")
                           .arg(QCoreApplication::applicationVersion()));
}

void TfrmMain::Image1Click()
{
    guard([&] { QDesktopServices::openUrl(QUrl(QLatin1String(MakersAddress))); });
}

// ---- What the palette reports ----

void TfrmMain::pictureChanged(int i)
{
    showSlot(i);
}

void TfrmMain::codeChanged(int i)
{
    showSlot(i);
    nextPart_ = 0;
    ++drawingChanges_;
}

// Every change of the drawing starts the parts again and is followed, after the event,
// by the status bar and the recovery copy.
void TfrmMain::cellsChanged(const CellsChange &)
{
    nextPart_ = 0;
    ++drawingChanges_;
}

void TfrmMain::cellsReplaced()
{
    nextPart_ = 0;
    ++drawingChanges_;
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
        const auto name = prompts_->saveFileName(this, projectDialog("Save project..."), dialogStart(lastProjectSaveName_));
        if (!name)
            return;
        lastProjectSaveName_ = *name;
        ProjectFile::saveProject(*name, editor_.grid());
        setCurrentFile(*name);
        editor_.setClean();
        saved = true;
    });
    return saved;
}

void TfrmMain::cmdLoadClick()
{
    guard([&] {
        const auto name = prompts_->openFileName(this, projectDialog("Load project..."), dialogStart(lastProjectLoadName_));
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
    setCurrentFile(name);
}

void TfrmMain::quickSaveClick()
{
    if (currentFile_.isEmpty()) {
        saveProject();
        return;
    }
    guard([&] {
        ProjectFile::saveProject(currentFile_, editor_.grid());
        editor_.setClean();
        setCurrentFile(currentFile_);
    });
}

void TfrmMain::saveAsClick()
{
    saveProject();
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
        smileSource_ = BuildSmileSource(editor_.grid(), Palette);
        const FileDialogOptions options{QStringLiteral("Save smile source..."), QStringLiteral("Text file (*.txt)"),
                                        QStringLiteral("txt")};
        const auto name = prompts_->saveFileName(this, options, dialogStart(lastTextName_));
        if (!name)
            return;
        lastTextName_ = *name;
        writeSmileSource(*name, smileSource_);
    });
}

void TfrmMain::cmdBufferClick()
{
    guard([&] {
        smileSource_ = BuildSmileSource(editor_.grid(), Palette);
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

// ---- The clipboard ----

// The selected grid cells, as the smile source of exactly that rectangle for any other
// program, and as the exact cells for a paste here.
void TfrmMain::copyClick()
{
    guard([&] {
        const QRect cells = view_->selection() & wholeGrid();
        auto *data = new QMimeData;
        data->setText(AnsiText::toUnicode(BuildSmileSource(editor_.grid(), Palette, cells)));
        const CellBlock block = copyCells(editor_.grid(), cells);
        if (block.height() > 0)
            data->setData(QLatin1String(CellBlockMimeType), encodeCellBlock(block));
        QGuiApplication::clipboard()->setMimeData(data);
    });
}

void TfrmMain::cutClick()
{
    guard([&] {
        copyClick();
        editor_.StampSelection(view_->selection(), EmptyCell);
    });
}

// Exact cells copied here come back as they were; any other text is read as smileys by
// the current codes. Either lands with its top-left on the selection's, clipped at the
// grid's edges, as one step.
void TfrmMain::pasteClick()
{
    guard([&] {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        if (!data)
            return;
        const QPoint corner = view_->selection().topLeft();
        std::optional<CellBlock> exact;
        if (data->hasFormat(QLatin1String(CellBlockMimeType)))
            exact = decodeCellBlock(data->data(QLatin1String(CellBlockMimeType)));
        if (exact) {
            std::vector<CellValue> cells = cellsAt(*exact, corner);
            const auto smileys = std::count_if(cells.begin(), cells.end(), [](CellValue c) { return isSmiley(c.value); });
            editor_.writeCells(cells);
            ui_.StatusBar->showMessage(QStringLiteral("Вставлено: %1 смайликов").arg(smileys));
            return;
        }
        if (!data->hasText())
            return;
        const SmilePaste pasted = readSmileSource(data->text(), Palette);
        std::vector<CellValue> cells = cellsAt(pasted.block, corner);
        const int landed = int(cells.size());
        editor_.writeCells(cells);
        QString message = QStringLiteral("Вставлено: %1 смайликов").arg(landed);
        if (pasted.skipped + pasted.beyond > 0)
            message += QStringLiteral(", пропущено знаков: %1").arg(pasted.skipped + pasted.beyond);
        ui_.StatusBar->showMessage(message);
    });
}

// ---- Pictures and parts of the text ----

void TfrmMain::importPictureClick()
{
    guard([&] {
        const FileDialogOptions options{QStringLiteral("Картинка в смайлики"),
                                        QStringLiteral("Картинки (*.png *.jpg *.jpeg *.gif *.bmp *.webp);;Все файлы (*)"),
                                        QString()};
        const auto name = prompts_->openFileName(this, options, dialogStart(lastPictureName_));
        if (!name)
            return;
        lastPictureName_ = *name;
        const QImage picture = readPicture(*name);
        const QPoint topLeft = view_->selection().topLeft();
        PictureImportDialog dialog(picture, Palette, topLeft, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        editor_.writeCells(placedCells(dialog.cells(), topLeft));
    });
}

void TfrmMain::exportPictureClick()
{
    guard([&] {
        if (!hasExportedArea(QStringLiteral("Нечего экспортировать: первая клетка пуста")))
            return;
        const std::optional<int> scale = prompts_->pictureScale(this);
        if (!scale)
            return;
        const FileDialogOptions options{QStringLiteral("Экспорт картинки"), QStringLiteral("PNG (*.png)"),
                                        QStringLiteral("png")};
        const auto name = prompts_->saveFileName(this, options, dialogStart(lastPngName_));
        if (!name)
            return;
        lastPngName_ = *name;
        writePngFile(*name, drawingPicture(editor_.grid(), cellPictures(Palette), *scale));
    });
}

void TfrmMain::copyPictureClick()
{
    guard([&] {
        if (hasExportedArea(QStringLiteral("Нечего копировать: первая клетка пуста")))
            QGuiApplication::clipboard()->setImage(drawingPicture(editor_.grid(), cellPictures(Palette), 1));
    });
}

bool TfrmMain::hasExportedArea(const QString &otherwise)
{
    if (!exportedArea(editor_.grid()).isEmpty())
        return true;
    ui_.StatusBar->showMessage(otherwise);
    return false;
}

void TfrmMain::copyPartClick()
{
    guard([&] {
        if (limit_ <= 0) {
            cmdBufferClick();
            return;
        }
        const QList<QByteArray> parts = smileSourceParts(editor_.grid(), Palette, limit_);
        if (parts.isEmpty()) {
            QGuiApplication::clipboard()->setText(QString());
            return;
        }
        const int part = nextPart_ % int(parts.size());
        QGuiApplication::clipboard()->setText(AnsiText::toUnicode(parts[part]));
        ui_.StatusBar->showMessage(LengthTexts::part(part + 1, int(parts.size())));
        nextPart_ = part + 1;
    });
}

void TfrmMain::overviewClick(bool shown)
{
    if (shown && !overview_) {
        overview_ = new QWidget(this, Qt::Tool);
        overview_->setObjectName(QStringLiteral("frmOverview"));
        overview_->setWindowTitle(QStringLiteral("Обзор"));
        auto *map = new OverviewWidget(editor_.unrecordedGrid(), Palette, overview_);
        map->setObjectName(QStringLiteral("Overview"));
        auto *layout = new QVBoxLayout(overview_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(map);
        const auto follow = [this, map] { map->setViewOrigin(view_->origin()); };
        connect(ui_.sbHor, &QScrollBar::valueChanged, map, follow);
        connect(ui_.sbVer, &QScrollBar::valueChanged, map, follow);
        follow();
        connect(map, &OverviewWidget::originRequested, this, [this](ViewOrigin origin) { view_->scrollTo(origin); });
        overview_->installEventFilter(this);
        const QByteArray place = QSettings().value(QStringLiteral("overview/geometry")).toByteArray();
        if (place.isEmpty() || !overview_->restoreGeometry(place))
            overview_->move(frameGeometry().topRight() + QPoint(8, 0));
    }
    if (overview_)
        overview_->setVisible(shown);
    QSettings().setValue(QStringLiteral("overview/shown"), shown);
}

void TfrmMain::saveOverviewPlace()
{
    if (overview_)
        QSettings().setValue(QStringLiteral("overview/geometry"), overview_->saveGeometry());
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The overview's own close box unticks its menu item.
    if (watched == overview_ && event->type() == QEvent::Close && ui_.actOverview->isChecked() && !unattended_)
        ui_.actOverview->setChecked(false);
    return QWidget::eventFilter(watched, event);
}
