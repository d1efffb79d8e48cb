// TfrmMain: lays out the window, owns the editor and the palette, and delegates every event.
#include "Unit1.h"

#include "import/DrawingPicture.h"
#include "import/PictureCells.h"
#include "import/PictureFile.h"
#include "platform/CellGrid.h"
#include "platform/PictureButton.h"
#include "platform/ShutdownSignals.h"
#include "edit/BlockEdits.h"
#include "storage/FileError.h"
#include "storage/TextFile.h"
#include "text/AnsiText.h"
#include "text/LengthTexts.h"
#include "text/SmileSource.h"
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
      prompts_(prompts ? std::move(prompts) : std::make_unique<DialogPrompts>()),
      tools_(ToolContext{editor_, Palette, selection_, [this](const QString &message) { say(message); }})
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
    selection_.addListener(this);
    editor_.addListener(this);
    editor_.addListener(&textLength_);
    Palette.addListener(&textLength_);
    FormCreate();
    textLength_.everythingChanged();
    setTextLimit(QSettings().value(QStringLiteral("textLimit"), 0).toLongLong());
    followChanges();
    connect(&session_.recovery(), &DrawingRecovery::writeFailed, this, &TfrmMain::say);
    connect(&session_, &DrawingSession::message, this, &TfrmMain::say);
    // A save or a load is followed like a change: the status bar and the recovery copy.
    connect(&session_, &DrawingSession::fileChanged, this, [this] { ++drawingChanges_; });
    // A logout, a shutdown or Ctrl+C in the terminal end the run as a close that
    // nobody answers; a session manager that lets us ask gets the close question.
    // The process's first window takes them (the program has one).
    if (!ShutdownSignals::active())
        connect(new ShutdownSignals(this), &ShutdownSignals::received, this, [this] { closeUnattended(); });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        if (!manager.allowsInteraction()) {
            session_.closeUnattended();
            return;
        }
        if (!mayClose())
            manager.cancel();
        manager.release();
    });
    if (QSettings().value(QStringLiteral("overview/shown"), false).toBool())
        QMetaObject::invokeMethod(this, [this] { ui_.actOverview->trigger(); }, Qt::QueuedConnection);
    showCurrentSmiley();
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
    const std::pair<QPushButton *, void (TfrmMain::*)()> commands[] = {
        {ui_.cmdNew, &TfrmMain::cmdNewClick},   {ui_.cmdSave, &TfrmMain::cmdSaveClick},
        {ui_.cmdLoad, &TfrmMain::cmdLoadClick}, {ui_.cmdTXT, &TfrmMain::cmdTXTClick},
        {ui_.cmdBuffer, &TfrmMain::cmdBufferClick}};
    for (const auto &[b, handler] : commands)
        connect(b, &QPushButton::clicked, this, [this, handler = handler] { command(handler); });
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
    const auto item = [this](QMenu *menu, const QString &text, const QList<QKeySequence> &keys, auto handler) {
        QAction *action = menu->addAction(text);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, [this, handler] { command(handler); });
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
    item(edit, QStringLiteral("Удалить"), {Qt::Key_Delete, Qt::Key_Backspace}, &TfrmMain::deleteClick);
    item(edit, QStringLiteral("Выделить всё"), keysFor(QKeySequence::SelectAll, {Qt::CTRL | Qt::Key_A}),
         &TfrmMain::selectAllClick);
    edit->addSeparator();
    item(edit, QStringLiteral("Отразить по горизонтали"), {Qt::SHIFT | Qt::Key_H},
         [this] { mirrorClick(Qt::Horizontal); });
    item(edit, QStringLiteral("Отразить по вертикали"), {Qt::SHIFT | Qt::Key_V}, [this] { mirrorClick(Qt::Vertical); });
    item(edit, QStringLiteral("Повернуть на 90°"), {Qt::CTRL | Qt::Key_R}, &TfrmMain::turnClick);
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
    for (size_t i = 0; i < toolList().size(); ++i) {
        QAction *action = item(toolsMenu, toolList()[i].name, {toolList()[i].key}, [this, i] { toolClick(int(i)); });
        action->setCheckable(true);
        action->setChecked(i == 0);
        group->addAction(action);
        ui_.actTools.push_back(action);
    }

    // Escape is no menu item: it cancels a drag, or drops the selection.
    auto *escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    connect(escape, &QAction::triggered, this, &TfrmMain::escapeClick);
    addAction(escape);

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
    ui_.lblTool = new QLabel(tools_.currentName(), ui_.StatusBar);
    ui_.lblTool->setObjectName(QStringLiteral("lblTool"));
    ui_.lblSmiley = new QLabel(ui_.StatusBar);
    ui_.lblSmiley->setObjectName(QStringLiteral("lblSmiley"));
    ui_.lblSize = new QLabel(ui_.StatusBar);
    ui_.lblSize->setObjectName(QStringLiteral("lblSize"));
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
    ui_.StatusBar->addPermanentWidget(ui_.lblSmiley);
    ui_.StatusBar->addPermanentWidget(ui_.lblTool);
    ui_.StatusBar->addPermanentWidget(ui_.lblSize);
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

template <class Handler>
void TfrmMain::command(Handler handler)
{
    ui_.StatusBar->clearMessage();
    if constexpr (std::is_member_function_pointer_v<Handler>)
        (this->*handler)();
    else
        handler();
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
    session_.followChanges();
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
    ui_.lblFile->setText(session_.fileLabel());
    ui_.lblFile->setToolTip(session_.currentFile());
}

void TfrmMain::setTextLimit(qint64 limit)
{
    limit_ = std::max<qint64>(0, limit);
    QSettings settings;
    if (settings.value(QStringLiteral("textLimit"), 0).toLongLong() != limit_)
        settings.setValue(QStringLiteral("textLimit"), limit_);
    ui_.cbLimit->setEditText(limit_ > 0 ? LengthTexts::grouped(limit_) : QStringLiteral("нет"));
    parts_.restart();
    showLength();
}

void TfrmMain::rebuildRecent()
{
    ui_.mnuRecent->clear();
    for (const QString &name : DrawingSession::recentFiles()) {
        QAction *open = ui_.mnuRecent->addAction(QDir::toNativeSeparators(name));
        connect(open, &QAction::triggered, this, [this, name] {
            ui_.StatusBar->clearMessage();
            if (!QFileInfo::exists(name))
                DrawingSession::forgetRecent(name);
            openProject(name);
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
    closing_ = true;
    session_.closed();
    FormClose();
    saveOverviewPlace();
    event->accept();
}

void TfrmMain::closeUnattended()
{
    if (unattended_)
        return;
    unattended_ = true;
    closing_ = true;
    session_.closeUnattended();
    FormClose();
    saveOverviewPlace();
    close();
    // Also out of any dialog's own loop.
    QCoreApplication::exit(0);
}

void TfrmMain::offerRecovery()
{
    guard([&] { session_.offerRecovery(); });
}

void TfrmMain::start(const QString &fileName)
{
    offerRecovery();
    if (!fileName.isEmpty())
        openProject(fileName);
}

bool TfrmMain::mayClose()
{
    bool may = false;
    guard([&] { may = session_.mayDiscard(); });
    return may;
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

ToolInput TfrmMain::toolInput(QPoint viewCell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) const
{
    ToolInput in;
    in.cell = view_->gridCell(viewCell);
    in.button = button;
    in.modifiers = modifiers;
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
    view_->markCells(tools_.preview());
    const std::optional<QSize> size = tools_.dragSize();
    ui_.lblSize->setText(size ? QStringLiteral("%1 × %2").arg(size->width()).arg(size->height()) : QString());
}

void TfrmMain::StringGridMouseDown(Qt::MouseButton button, QPoint cell)
{
    guard([&] {
        ui_.StatusBar->clearMessage();
        ui_.StringGrid->setDragExtends(tools_.dragsViewSelection());
        tools_.press(toolInput(cell, button, ui_.StringGrid->pressModifiers()));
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
        if (!tools_.dragging() || !(buttons & tools_.dragButton()))
            return;
        tools_.move(toolInput(cell, tools_.dragButton()));
        showPreview();
    });
}

// The release of any button: with the rectangle, a stamp of the selection (a right click
// stamps it again); the other tools finish what their press began.
void TfrmMain::StringGridMouseUp(Qt::MouseButton button, QPoint cell)
{
    guard([&] {
        tools_.release(toolInput(cell, button));
        showPreview();
    });
}

void TfrmMain::escapeClick()
{
    guard([&] {
        if (tools_.cancelDrag()) {
            ui_.StringGrid->endDrag();
            showPreview();
        } else {
            selection_.clear();
        }
    });
}

void TfrmMain::applyToolClick()
{
    guard([&] { tools_.applyToSelection(toolInput(ui_.StringGrid->focusCell(), Qt::LeftButton)); });
}

void TfrmMain::toolClick(int i)
{
    guard([&] {
        if (tools_.cancelDrag())
            ui_.StringGrid->endDrag();
        tools_.choose(i);
        ui_.StringGrid->setDragExtends(tools_.dragsViewSelection());
        ui_.actTools[size_t(i)]->setChecked(true);
        ui_.lblTool->setText(tools_.currentName());
        showPreview();
    });
}

QRect TfrmMain::commandCells() const
{
    if (tools_.currentId() == ToolId::Rectangle || selection_.isEmpty())
        return view_->selection() & wholeGrid();
    return selection_.rect();
}

void TfrmMain::applyBlockEdit(const BlockEdit &edit)
{
    const bool ownSelection = commandCells() == selection_.rect() && !selection_.isEmpty();
    editor_.writeCells(edit.writes);
    if (ownSelection)
        selection_.select(edit.landed);
}

void TfrmMain::selectAllClick()
{
    guard([&] {
        toolClick(toolIndex(ToolId::Selection));
        selection_.select(wholeGrid());
    });
}

void TfrmMain::deleteClick()
{
    guard([&] { editor_.StampSelection(commandCells(), EmptyCell); });
}

void TfrmMain::mirrorClick(Qt::Orientation orientation)
{
    guard([&] { applyBlockEdit(mirroredBlock(editor_.grid(), commandCells(), orientation)); });
}

void TfrmMain::turnClick()
{
    guard([&] { applyBlockEdit(turnedBlock(editor_.grid(), commandCells())); });
}

void TfrmMain::say(const QString &message)
{
    ui_.StatusBar->showMessage(message);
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
    guard([&] {
        view_->BlankView();
        showSelection();
    });
}

void TfrmMain::sbHorChange()
{
    guard([&] {
        view_->BlankView();
        showSelection();
    });
}

void TfrmMain::loadCells(const TProjectGrid::Cells &cells)
{
    editor_.load(cells);
}

void TfrmMain::cmdNewClick()
{
    guard([&] {
        // An empty drawing stays as it is: no step, but the view is refreshed.
        if (!session_.newDrawing())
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
    parts_.restart();
    ++drawingChanges_;
    if (i == Palette.CurrentSmiley())
        showCurrentSmiley();
}

// Every change of the drawing starts the parts again and is followed, after the event,
// by the status bar and the recovery copy.
void TfrmMain::cellsChanged(const CellsChange &)
{
    parts_.restart();
    ++drawingChanges_;
}

void TfrmMain::cellsReplaced()
{
    parts_.restart();
    ++drawingChanges_;
}

// "Текущий:" shows a copy of the picture as it is now: a picture replaced later leaves it.
void TfrmMain::currentSmileyChanged(int)
{
    ui_.Cur->setPicture(Palette.CurrentPicture(), false);
    showCurrentSmiley();
}

void TfrmMain::selectionChanged(QRect, QRect)
{
    showSelection();
}

void TfrmMain::showSelection()
{
    const ViewOrigin at = view_->origin();
    ui_.StringGrid->setOutline(selection_.rect().translated(-at.column, -at.row));
}

void TfrmMain::showCurrentSmiley()
{
    const SmileyIndex current = Palette.CurrentSmiley();
    for (int i = 0; i < SmileyCount; ++i)
        ui_.img[i]->setFramed(i == current);
    ui_.Zero->setFramed(current == EmptyCell);
    const QString text = isSmiley(current) ? QStringLiteral("%1: %2").arg(current + 1).arg(AnsiText::toUnicode(Palette.Code(current)))
                                           : QStringLiteral("Ластик");
    ui_.lblSmiley->setText(ui_.lblSmiley->fontMetrics().elidedText(text, Qt::ElideRight, 120));
    ui_.lblSmiley->setToolTip(text);
}

// ---- Project file ----

void TfrmMain::cmdSaveClick()
{
    guard([&] { session_.saveAs(); });
}

void TfrmMain::cmdLoadClick()
{
    guard([&] { session_.load(); });
}

void TfrmMain::openProject(const QString &name)
{
    guard([&] { session_.open(name); });
}

void TfrmMain::quickSaveClick()
{
    guard([&] { session_.save(); });
}

void TfrmMain::saveAsClick()
{
    guard([&] { session_.saveAs(); });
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
        const auto name = prompts_->saveFileName(this, options, session_.dialogStart(FileDialog::Text));
        if (!name)
            return;
        session_.chose(FileDialog::Text, *name);
        writeSmileSource(*name, smileSource_);
        say(QStringLiteral("Записано: ") + QFileInfo(*name).fileName());
    });
}

void TfrmMain::cmdBufferClick()
{
    guard([&] {
        smileSource_ = BuildSmileSource(editor_.grid(), Palette);
        // An empty text replaces the clipboard too, so nothing stale is pasted as the drawing.
        const QString text = AnsiText::toUnicode(smileSource_);
        QGuiApplication::clipboard()->setText(text);
        say(QStringLiteral("Скопировано: ") + LengthTexts::counted(text.size(), "знак", "знака", "знаков"));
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
        CopiedCells copied = copyOfCells(editor_.grid(), Palette, commandCells());
        QGuiApplication::clipboard()->setMimeData(copied.data.release());
        say(copied.message);
    });
}

void TfrmMain::cutClick()
{
    guard([&] {
        const QRect cells = commandCells();
        copyClick();
        editor_.StampSelection(cells, EmptyCell);
    });
}

// What the clipboard holds lands with its top-left on the selection's, clipped at the
// grid's edges, as one step.
void TfrmMain::pasteClick()
{
    guard([&] {
        const auto pasted = pasteOf(QGuiApplication::clipboard()->mimeData(), Palette, commandCells().topLeft());
        if (!pasted)
            return;
        editor_.writeCells(pasted->writes);
        say(pasted->message);
    });
}

// ---- Pictures and parts of the text ----

void TfrmMain::importPictureClick()
{
    guard([&] {
        const FileDialogOptions options{QStringLiteral("Картинка в смайлики"),
                                        QStringLiteral("Картинки (*.png *.jpg *.jpeg *.gif *.bmp *.webp);;Все файлы (*)"),
                                        QString()};
        const auto name = prompts_->openFileName(this, options, session_.dialogStart(FileDialog::Picture));
        if (!name)
            return;
        session_.chose(FileDialog::Picture, *name);
        const QImage picture = readPicture(*name);
        const QPoint topLeft = commandCells().topLeft();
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
        const auto name = prompts_->saveFileName(this, options, session_.dialogStart(FileDialog::PictureExport));
        if (!name)
            return;
        session_.chose(FileDialog::PictureExport, *name);
        writePngFile(*name, drawingPicture(editor_.grid(), cellPictures(Palette), *scale));
        say(QStringLiteral("Записано: ") + QFileInfo(*name).fileName());
    });
}

void TfrmMain::copyPictureClick()
{
    guard([&] {
        if (!hasExportedArea(QStringLiteral("Нечего копировать: первая клетка пуста")))
            return;
        const QImage picture = drawingPicture(editor_.grid(), cellPictures(Palette), 1);
        QGuiApplication::clipboard()->setImage(picture);
        say(QStringLiteral("Скопировано: картинка %1 × %2").arg(picture.width()).arg(picture.height()));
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
        const PartCounter::Part part = parts_.next(editor_.grid(), Palette, limit_);
        QGuiApplication::clipboard()->setText(AnsiText::toUnicode(part.text));
        if (!part.message.isEmpty())
            say(part.message);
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
    if (watched == overview_ && event->type() == QEvent::Close && ui_.actOverview->isChecked() && !closing_)
        ui_.actOverview->setChecked(false);
    return QWidget::eventFilter(watched, event);
}
