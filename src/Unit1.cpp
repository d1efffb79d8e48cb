// TfrmMain: lays out the window and its palette, owns the state, and starts and ends the run.
#include "Unit1.h"
#include "Unit1_Guard.h"

#include "platform/CellGrid.h"
#include "platform/PictureButton.h"
#include "platform/ShutdownSignals.h"
#include "text/AnsiText.h"
#include "text/ClassicSet.h"
#include "ui/CodesDialog.h"
#include "ui/SetCodesDialog.h"
#include "view/GridView.h"
#include "view/PaletteView.h"
#include "view/PictureLoader.h"
#include "view/SideWindows.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSessionManager>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

// The info label shows only this address's host, while a click on the logo opens the whole
// address.
const char *const TfrmMain::MakersAddress = "https://www.vexlo.example/";

namespace {

// Fills the window behind every control in paintEvent.
const QColor SkyBlue(166, 202, 240);
// Colour of the large title label's text.
const QColor Purple(128, 0, 128);

// Every control is made this way: owned by its Qt parent (so it is deleted with it), named for
// objectName lookups, and placed at fixed coordinates instead of through a layout.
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

// Range 0..MaxOrigin with single and page steps of 1, so an arrow click and a click in the trough
// both move the bar by exactly one.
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

// A null prompts falls back to DialogPrompts; any other object passed in answers the window's
// questions instead of dialogs.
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
    // A 10 ms timer; besides TimerTimer it is handed to the GridView built in buildGridView.
    ui_.Timer = new QTimer(this);
    ui_.Timer->setObjectName(QStringLiteral("Timer"));
    ui_.Timer->setInterval(10);
    connect(ui_.Timer, &QTimer::timeout, this, &TfrmMain::TimerTimer);

    // The classic set, made from Palette, is put into sets_ before the loader and the look request
    // that fetch pictures from sets_ are set up.
    sets_.put(classicSet(Palette));
    pictureLoader_ = new PictureLoader(sets_, this);
    // The request reaches the loader through pictureLoader_, so the destructor clears it before
    // deleting the loader.
    looks_.setRequest([this](const std::shared_ptr<const SmileySet> &set, int index) {
        return pictureLoader_->fetch(set, index);
    });
    // connectHandlers comes after the build steps because it connects signals of the controls they
    // create: the palette view, grid, bars, buttons and the cell label.
    buildGridView();
    buildPalette();
    buildProjectGroups();
    buildInfo();
    buildMenus();
    buildSideWindows();
    buildStatusBar();
    connectHandlers();
    addGridKeys(ui_.StringGrid, [this] { applyToolClick(); });

    layBars();

    // Tab runs from the grid to the vertical bar, the horizontal bar, then the five project and
    // text buttons in the order they sit.
    setTabOrder(ui_.StringGrid, ui_.sbVer);
    setTabOrder(ui_.sbVer, ui_.sbHor);
    setTabOrder(ui_.sbHor, ui_.cmdNew);
    setTabOrder(ui_.cmdNew, ui_.cmdSave);
    setTabOrder(ui_.cmdSave, ui_.cmdLoad);
    setTabOrder(ui_.cmdLoad, ui_.cmdTXT);
    setTabOrder(ui_.cmdTXT, ui_.cmdBuffer);
    // The grid holds the focus from the start, so the keys added by addGridKeys work at once.
    ui_.StringGrid->setFocus();

    Palette.addListener(this);
    sets_.addListener(this);
    selection_.addListener(this);
    editor_.addListener(this);
    editor_.addListener(&textLength_);
    Palette.addListener(&textLength_);
    editor_.addListener(&warnings_);
    Palette.addListener(&warnings_);
    sets_.addListener(&textLength_);
    sets_.addListener(&warnings_);
    FormCreate();
    loadSets();
    // Both counters are told that everything changed once the sets are loaded, so their first
    // figures cover the loaded state rather than only the changes that follow.
    textLength_.everythingChanged();
    warnings_.everythingChanged();
    // Zero when no limit was ever saved in the settings.
    setTextLimit(QSettings().value(QStringLiteral("textLimit"), 0).toLongLong());
    followChanges();
    // The only sign that no copies are made: kept in view, whole, until a write works.
    connect(&session_.recovery(), &DrawingRecovery::writeFailed, this,
            [this](const QString &text) { status_.set(StatusFields::Failure, text); });
    // The failure field is cleared only here, so a failure message stays until some write
    // succeeds.
    connect(&session_.recovery(), &DrawingRecovery::writesWork, this,
            [this] { status_.set(StatusFields::Failure, QString()); });
    connect(&session_, &DrawingSession::message, this, &TfrmMain::say);
    // A damaged table gets the notice first; in both cases the missing items are reported
    // afterwards.
    connect(&session_, &DrawingSession::itemsRead, this, [this](const ItemTable &table, bool damaged) {
        if (damaged)
            prompts_->showNotice(this, QStringLiteral("Таблица смайликов других наборов в файле повреждена: "
                                                      "такие клетки сохранятся как есть, но не покажутся."));
        reportMissingItems(table);
    });
    // A save or a load is followed like a change: the status bar and the recovery copy.
    connect(&session_, &DrawingSession::fileChanged, this, [this] { ++drawingChanges_; });
    // A logout, a shutdown or Ctrl+C in the terminal end the run as a close that
    // nobody answers; a session manager that lets us ask gets the close question.
    // The process's first window takes them (the program has one).
    if (!ShutdownSignals::active())
        connect(new ShutdownSignals(this), &ShutdownSignals::received, this, [this] { closeUnattended(); });
    // Without interaction the run closes unattended; with it, mayClose decides, a refusal cancels
    // the logout, and release is called either way so the session manager is not kept waiting.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        if (!manager.allowsInteraction()) {
            session_.closeUnattended();
            return;
        }
        if (!mayClose())
            manager.cancel();
        manager.release();
    });
    // Done last, so the current smiley and the edit actions shown first match the state set up
    // above.
    showCurrentSmiley();
    updateEditActions();
}

// The side windows listen to the drawing and the palette, which go before Qt deletes the
// window's children.
TfrmMain::~TfrmMain()
{
    // A change not followed yet still reaches the recovery copy: kept when unsaved,
    // removed when the drawing was saved or undone back to the saved one.
    if (followPending_)
        followChanges();
    sideWindows_->destroyAll();
    // They listen to the sets, which go before Qt deletes the window's children.
    delete paletteView_;
    looks_.setRequest({});
    // The loader goes only after the request that uses it has been cleared.
    delete pictureLoader_;
}

// A pixel size rather than a point size keeps the text fitting the fixed pixel layout at any
// screen resolution; main also makes this the application's font.
QFont TfrmMain::defaultFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    return font;
}

void TfrmMain::buildGridView()
{
    QWidget *client = ui_.Client;
    // The grid is ViewPixels square, 4 pixels in from the client's corner; the bars sit along its
    // right and bottom edges.
    ui_.StringGrid = place<CellGrid>(client, "StringGrid", {4, 4, ViewPixels, ViewPixels});
    ui_.sbVer = scrollBar(client, "sbVer", {432, 0, 17, 433}, Qt::Vertical);
    ui_.sbHor = scrollBar(client, "sbHor", {0, 432, 433, 17}, Qt::Horizontal);
    // Kept hidden, in the 17-pixel square where the two bars meet.
    ui_.txtBuf = place<QPlainTextEdit>(client, "txtBuf", {432, 432, 17, 17});
    ui_.txtBuf->hide();
    // The view draws from editor_.unrecordedGrid() and the palette, and is driven by the bars and
    // the timer passed to it.
    view_ = std::make_unique<GridView>(*ui_.StringGrid, *ui_.sbHor, *ui_.sbVer, *ui_.Timer,
                                       editor_.unrecordedGrid(), Palette);
    view_->showItems(sets_, looks_);
}

// The palette's controls are owned by paletteView_; their pointers are copied into ui_ so the rest
// of the window reaches them as it reaches its own controls.
void TfrmMain::buildPalette()
{
    ui_.GroupBox1 = group(ui_.Client, "GroupBox1", {464, 56, 169, 177}, QStringLiteral("Смайлики"));
    paletteView_ = new PaletteView(*ui_.GroupBox1, Palette, sets_, looks_, pictureLoader_);
    for (int i = 0; i < SmileyCount; ++i)
        ui_.img[i] = paletteView_->image(i);
    ui_.Zero = paletteView_->zero();
    ui_.Label1 = paletteView_->currentLabel();
    ui_.Cur = paletteView_->current();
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
    // Its buttons are still created and connected in connectHandlers, but the group starts hidden.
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
    // QLabel draws its text in the WindowText role, so only that role is changed on a copy of the
    // label's palette.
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
    connect(paletteView_, &PaletteView::clicked, this, &TfrmMain::imgClick);
    connect(paletteView_, &PaletteView::doubleClicked, this, &TfrmMain::imgDblClick);
    connect(paletteView_, &PaletteView::zeroClicked, this, &TfrmMain::ZeroClick);
    connect(ui_.Image1, &PictureButton::clicked, this, &TfrmMain::Image1Click);
    connect(ui_.StringGrid, &CellGrid::mousePressed, this, &TfrmMain::StringGridMouseDown);
    connect(ui_.StringGrid, &CellGrid::pointerMoved, this, &TfrmMain::StringGridMouseMove);
    // Leaving the grid empties the cell label at once.
    connect(ui_.StringGrid, &CellGrid::pointerLeft, ui_.lblCell, &QLabel::clear);
    connect(ui_.StringGrid, &CellGrid::mouseReleased, this, &TfrmMain::StringGridMouseUp);
    connect(ui_.sbVer, &QScrollBar::valueChanged, this, &TfrmMain::sbVerChange);
    connect(ui_.sbHor, &QScrollBar::valueChanged, this, &TfrmMain::sbHorChange);
    // The five project and text buttons run through command; the configuration buttons are
    // connected straight to their handlers.
    const std::pair<QPushButton *, void (TfrmMain::*)()> commands[] = {
        {ui_.cmdNew, &TfrmMain::cmdNewClick},   {ui_.cmdSave, &TfrmMain::cmdSaveClick},
        {ui_.cmdLoad, &TfrmMain::cmdLoadClick}, {ui_.cmdTXT, &TfrmMain::cmdTXTClick},
        {ui_.cmdBuffer, &TfrmMain::cmdBufferClick}};
    for (const auto &[b, handler] : commands)
        connect(b, &QPushButton::clicked, this, [this, handler = handler] { command(handler); });
    connect(ui_.cmdLoadCfg, &QPushButton::clicked, this, &TfrmMain::cmdLoadCfgClick);
    connect(ui_.cmdSaveCfg, &QPushButton::clicked, this, &TfrmMain::cmdSaveCfgClick);
}

void TfrmMain::paintEvent(QPaintEvent *)
{
    // The whole window is filled, whatever region the event asks to repaint.
    QPainter(this).fillRect(rect(), SkyBlue);
}

// ---- The palette ----

void TfrmMain::imgClick(int i)
{
    // valueOf turns the image's position into the value SelectSmiley stores.
    guard([&] { SelectSmiley(paletteView_->valueOf(i)); });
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
    // The palette changes first, so that showCurrent draws the new selection.
    Palette.SelectSmiley(i);
    paletteView_->showCurrent();
}

void TfrmMain::codesClick()
{
    guard([&] {
        const std::shared_ptr<const SmileySet> set = sets_.current();
        // With no current set, or with the classic one, the palette's own codes are edited in
        // place and nothing more is needed after the dialog.
        if (!set || set->id == ClassicSetId) {
            CodesDialog dialog(Palette, this);
            dialog.exec();
            return;
        }
        // The emoji are their own codes; an imported set's codes are its own to edit.
        SetCodesDialog dialog(set, set->id != EmojiSetId, this);
        // Only an accepted dialog whose codes actually changed stores a new set; a null from
        // changed() means nothing to store.
        if (dialog.exec() == QDialog::Accepted)
            if (std::shared_ptr<SmileySet> changed = dialog.codes()->changed())
                storeSet(changed);
    });
}

void TfrmMain::EditCode(int i)
{
    // Every set other than the classic one edits its item's code instead of the palette's.
    if (sets_.currentId() != ClassicSetId) {
        editItemCode(i);
        return;
    }
    // The stored bytes are shown as Unicode, and an accepted answer is turned back into bytes with
    // the same conversion before it is stored.
    const std::optional<QString> answer = prompts_->smileyCode(this, AnsiText::toUnicode(Palette.Code(i)));
    // The prompt accepts nothing else; a code must reach the file unaltered or not at all.
    if (!answer || !AnsiText::isCodeText(*answer) || answer->size() > MaxCodeLength)
        return;
    Palette.SetCode(i, AnsiText::fromUnicode(*answer));
}

void TfrmMain::aboutClick()
{
    // The version shown is the one main set on the application.
    QMessageBox::about(this, QStringLiteral("О программе"),
                       QStringLiteral("<b>Pelmora %1</b><p>Редактор картинок из смайликов.</p>"
                                      "<p>© Vexlo Inc., 2026. Все права защищены.</p>")
                           .arg(QCoreApplication::applicationVersion()));
}

void TfrmMain::Image1Click()
{
    // QDesktopServices hands the address to the desktop's default handler for web links.
    guard([&] { QDesktopServices::openUrl(QUrl(QLatin1String(MakersAddress))); });
}

