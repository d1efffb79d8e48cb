// TfrmMain: the menus, the keys, the status bar and the windows beside the main one.
#include "Unit1.h"
#include "Unit1_Guard.h"

#include "platform/CellGrid.h"
#include "platform/PictureButton.h"
#include "text/AnsiText.h"
#include "text/LengthTexts.h"
#include "text/TextLimit.h"
#include "view/CanvasView.h"
#include "view/CanvasWindow.h"
#include "view/GridView.h"
#include "view/OverviewWidget.h"
#include "view/PaletteView.h"
#include "view/PostWindow.h"
#include "view/SideWindows.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The platform's keys for a standard command, with the one users expect everywhere first.
QList<QKeySequence> keysFor(QKeySequence::StandardKey command, const QList<QKeySequence> &expected)
{
    // The expected keys come first, then each platform binding not already listed. Redo, for
    // example, keeps Ctrl+Shift+Z and Ctrl+Y first, followed by whatever else the platform adds.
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
    // Each item's triggered signal runs the handler through command, which clears the status
    // message first. The handler may be a member function pointer or a lambda.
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
    // The recent files submenu is filled again each time it is about to open, from the session's
    // current list.
    connect(ui_.mnuRecent, &QMenu::aboutToShow, this, &TfrmMain::rebuildRecent);
    file->addSeparator();
    item(file, QStringLiteral("Коды смайликов…"), {}, &TfrmMain::codesClick);
    file->addSeparator();
    item(file, QStringLiteral("Картинка в смайлики…"), {Qt::CTRL | Qt::Key_I}, &TfrmMain::importPictureClick);
    item(file, QStringLiteral("Экспорт картинки…"), {Qt::CTRL | Qt::Key_E}, &TfrmMain::exportPictureClick);
    file->addSeparator();
    // Quitting goes through close(), so closeEvent still asks about an unsaved drawing.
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
    // Both Delete and Backspace clear the selection's cells.
    item(edit, QStringLiteral("Удалить"), {Qt::Key_Delete, Qt::Key_Backspace}, &TfrmMain::deleteClick);
    item(edit, QStringLiteral("Выделить всё"), keysFor(QKeySequence::SelectAll, {Qt::CTRL | Qt::Key_A}),
         &TfrmMain::selectAllClick);
    edit->addSeparator();
    item(edit, QStringLiteral("Отразить по горизонтали"), {Qt::SHIFT | Qt::Key_H},
         [this] { mirrorClick(Qt::Horizontal); });
    item(edit, QStringLiteral("Отразить по вертикали"), {Qt::SHIFT | Qt::Key_V}, [this] { mirrorClick(Qt::Vertical); });
    item(edit, QStringLiteral("Повернуть на 90°"), {Qt::CTRL | Qt::Key_R}, &TfrmMain::turnClick);
    item(edit, QStringLiteral("Заполнить пустые клетки"), {}, &TfrmMain::fillEmptyClick);
    edit->addSeparator();
    item(edit, QStringLiteral("Копировать часть"), {Qt::CTRL | Qt::SHIFT | Qt::Key_C}, &TfrmMain::copyPartClick);
    item(edit, QStringLiteral("Копировать картинку"), {}, &TfrmMain::copyPictureClick);

    QMenu *viewMenu = ui_.MenuBar->addMenu(QStringLiteral("Вид"));
    // The three view actions get no handler here; buildSideWindows hands them to SideWindows.
    ui_.actOverview = viewMenu->addAction(QStringLiteral("Обзор"));
    ui_.actOverview->setShortcut(Qt::CTRL | Qt::Key_M);
    ui_.actPost = viewMenu->addAction(QStringLiteral("Сообщение"));
    ui_.actPost->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_M);
    ui_.actCanvas = viewMenu->addAction(QStringLiteral("Холст"));
    ui_.actCanvas->setShortcut(Qt::CTRL | Qt::Key_K);
    // Puts the "Набор" menu right after "Вид".
    buildSetMenu(ui_.MenuBar);

    QMenu *toolsMenu = ui_.MenuBar->addMenu(QStringLiteral("Инструменты"));
    auto *group = new QActionGroup(this);
    // The index of each tool in actTools matches its index in toolList(). The first tool is
    // checked, and the group keeps exactly one checked.
    for (size_t i = 0; i < toolList().size(); ++i) {
        QAction *action = item(toolsMenu, toolList()[i].name, {toolList()[i].key}, [this, i] { toolClick(int(i)); });
        action->setCheckable(true);
        action->setChecked(i == 0);
        group->addAction(action);
        ui_.actTools.push_back(action);
    }

    // Escape is no menu item: it cancels a drag, or drops the selection.
    auto *escape = new QAction(QStringLiteral("Отменить перетаскивание или снять выделение"), this);
    escape->setShortcut(Qt::Key_Escape);
    connect(escape, &QAction::triggered, this, &TfrmMain::escapeClick);
    // Added to the window rather than a menu, so the key works everywhere in it without a menu
    // item.
    addAction(escape);

    QMenu *help = ui_.MenuBar->addMenu(QStringLiteral("Справка"));
    item(help, QStringLiteral("Как сделать пост"), keysFor(QKeySequence::HelpContents, {Qt::Key_F1}),
         &TfrmMain::postHelpClick);
    item(help, QStringLiteral("Клавиши"), {}, &TfrmMain::keysClick);
    help->addSeparator();
    item(help, QStringLiteral("О программе"), {}, &TfrmMain::aboutClick);
    item(help, QStringLiteral("О Qt"), {}, [this] { QMessageBox::aboutQt(this); });

    // Each button's tooltip shows its first key in the platform's own text, such as "Новый
    // (Ctrl+N)".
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
    // Plain labels that only this status bar shows.
    const auto label = [this](const char *name) {
        auto *made = new QLabel(ui_.StatusBar);
        made->setObjectName(QLatin1String(name));
        return made;
    };
    // The fields the canvas's status bar shows too.
    const auto shared = [this](StatusFields::Field field, const char *name) {
        return status_.label(field, ui_.StatusBar, QLatin1String(name));
    };
    status_.set(StatusFields::Tool, tools_.currentName());
    ui_.lblTool = shared(StatusFields::Tool, "lblTool");
    ui_.lblSmiley = shared(StatusFields::Smiley, "lblSmiley");
    ui_.lblSize = shared(StatusFields::Size, "lblSize");
    ui_.lblMessage = shared(StatusFields::Message, "lblMessage");
    ui_.lblWarning = shared(StatusFields::Warning, "lblWarning");
    // The failure label belongs to the window, not the status bar: layBars places it below the
    // status bar.
    ui_.lblFailure = status_.label(StatusFields::Failure, this, QStringLiteral("lblFailure"));
    // The window is laid out again only when the failure text changes, so it grows or shrinks by
    // that label.
    connect(&status_, &StatusFields::changed, this, [this](StatusFields::Field field) {
        if (field == StatusFields::Failure)
            layBars();
    });
    ui_.lblCell = label("lblCell");
    ui_.lblCell->setMinimumWidth(48);
    ui_.lblFile = label("lblFile");
    ui_.lblLength = label("lblLength");
    ui_.lblLimit = new QLabel(QStringLiteral("Предел:"), ui_.StatusBar);
    ui_.lblLimit->setObjectName(QStringLiteral("lblLimit"));
    ui_.cbLimit = new QComboBox(ui_.StatusBar);
    ui_.cbLimit->setObjectName(QStringLiteral("cbLimit"));
    ui_.cbLimit->setEditable(true);
    // NoInsert keeps a typed limit out of the preset list.
    ui_.cbLimit->setInsertPolicy(QComboBox::NoInsert);
    ui_.cbLimit->setToolTip(QStringLiteral("Предел длины текста: число знаков или предел форума"));
    for (const LimitPreset &preset : limitPresets())
        ui_.cbLimit->addItem(preset.text);
    // ClickFocus keeps Tab from moving into the combo box.
    ui_.cbLimit->setFocusPolicy(Qt::ClickFocus);
    ui_.lblLimit->setBuddy(ui_.cbLimit);
    // A text that is no limit puts back the one in force.
    const auto limitChosen = [this] {
        const std::optional<qint64> limit = parseLimit(ui_.cbLimit->currentText());
        setTextLimit(limit ? *limit : limit_);
        ui_.StringGrid->setFocus();
    };
    connect(ui_.cbLimit, &QComboBox::activated, this, limitChosen);
    // Typing and pressing Enter or leaving the box commit through editingFinished; picking a
    // preset commits through activated.
    connect(ui_.cbLimit->lineEdit(), &QLineEdit::editingFinished, this, limitChosen);
    // The message and the warning on the left, the warning beside the message; on the
    // right two rows: the drawing (file, length, limit) and the pointer (smiley, tool,
    // size, cell).
    auto *said = new QWidget(ui_.StatusBar);
    auto *line = new QHBoxLayout(said);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(ui_.lblMessage);
    line->addWidget(ui_.lblWarning, 1);
    ui_.lblMessage->setWordWrap(true);
    ui_.lblWarning->setWordWrap(true);
    ui_.StatusBar->addWidget(said, 1);
    auto *panel = new QWidget(ui_.StatusBar);
    auto *rows = new QGridLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(0);
    rows->addWidget(ui_.lblFile, 0, 0);
    rows->addWidget(ui_.lblLength, 0, 1);
    auto *limit = new QHBoxLayout;
    limit->setSpacing(4);
    limit->addWidget(ui_.lblLimit);
    limit->addWidget(ui_.cbLimit);
    rows->addLayout(limit, 0, 2, 1, 2);
    rows->addWidget(ui_.lblSmiley, 1, 0);
    rows->addWidget(ui_.lblTool, 1, 1);
    rows->addWidget(ui_.lblSize, 1, 2);
    rows->addWidget(ui_.lblCell, 1, 3);
    ui_.StatusBar->addPermanentWidget(panel);
    ui_.lblSet = label("lblSet");
    ui_.StatusBar->addPermanentWidget(ui_.lblSet);
}

void TfrmMain::layBars()
{
    // The layout is done by hand: the menu bar at the top, the client area below it, then the
    // status bar, and the failure label last when there is one.
    const int menu = ui_.MenuBar->sizeHint().height();
    const int status = ui_.StatusBar->sizeHint().height();
    ui_.MenuBar->setGeometry(0, 0, ClientWidth, menu);
    ui_.Client->move(0, menu);
    ui_.StatusBar->setGeometry(0, menu + ClientHeight, ClientWidth, status);
    // With a menu 20 high, ClientHeight 400 and a status bar 30 high, the height is 450. A failure
    // label 36 high adds 36 plus the 4-pixel margin, giving 490.
    int height = menu + ClientHeight + status;
    if (!status_.text(StatusFields::Failure).isEmpty()) {
        constexpr int Margin = 4;
        const int failure = ui_.lblFailure->heightForWidth(ClientWidth - 2 * Margin);
        ui_.lblFailure->setGeometry(Margin, height, ClientWidth - 2 * Margin, failure);
        height += failure + Margin;
    }
    // The window size is fixed, so the user cannot resize it.
    setFixedSize(ClientWidth, height);
}

// Keys of the grid itself, while it has the focus: Space applies the tool, "[" and "]"
// step through the smileys, the digits pick one. Their texts name them in the keys' help.
void TfrmMain::addGridKeys(QWidget *grid, const std::function<void()> &space)
{
    const auto key = [this, grid](const QKeySequence &sequence, const QString &text, auto &&handler) {
        auto *action = new QAction(text, grid);
        action->setShortcut(sequence);
        // WidgetShortcut makes these keys fire only while the grid has the focus; elsewhere they
        // do nothing.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, handler);
        grid->addAction(action);
    };
    key(Qt::Key_Space, QStringLiteral("Инструмент на выделении"), space);
    key(Qt::Key_BracketLeft, QStringLiteral("Предыдущий смайлик"), [this] { stepSmiley(-1); });
    key(Qt::Key_BracketRight, QStringLiteral("Следующий смайлик"), [this] { stepSmiley(1); });
    // The digits 1 to 9 pick palette positions 0 to 8, and 0 picks the eraser: the key 3 selects
    // valueOf(2).
    for (const int digit : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0})
        key(Qt::Key_0 + digit, QStringLiteral("Смайлик по номеру, 0 — ластик"), [this, digit] {
            // Unlike menu commands, these run only under guard, so the status message is not
            // cleared first.
            guard([&] { SelectSmiley(digit == 0 ? EmptyCell : paletteView_->valueOf(digit - 1)); });
        });
}

// The undo and redo items are greyed at once (their keys must work right after a
// change); the recovery copy's snapshot and the status bar follow once the events of
// this moment are handled: a stroke of many moves costs one of each per pass of the
// event loop, and no change of the drawing waits for them.
void TfrmMain::updateEditActions()
{
    // Does nothing before buildMenus has made the actions.
    if (!ui_.actUndo)
        return;
    ui_.actUndo->setEnabled(editor_.canUndo());
    ui_.actRedo->setEnabled(editor_.canRedo());
    // The counter comparison skips the follow when nothing changed. followPending_ allows at most
    // one queued followChanges at a time, however many changes arrive first.
    if (followPending_ || changesSeen_ == drawingChanges_)
        return;
    followPending_ = true;
    QMetaObject::invokeMethod(this, [this] { followChanges(); }, Qt::QueuedConnection);
}

void TfrmMain::followChanges()
{
    // The flag is cleared first, so a change made while this runs queues a new pass.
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
    // A limit of 0 means no limit. For example, length 1200 against a limit of 1000 shows the
    // length followed by an overLimit text for 200.
    const bool over = limit_ > 0 && length > limit_;
    if (over)
        text += QLatin1Char(' ') + LengthTexts::overLimit(length - limit_);
    ui_.lblLength->setText(text);
    // The palette and role are touched only when the over-limit state differs from the one shown:
    // red when over, the usual text colour otherwise.
    if (over != (ui_.lblLength->foregroundRole() == QPalette::BrightText)) {
        QPalette colours = ui_.lblLength->palette();
        colours.setColor(QPalette::BrightText, Qt::red);
        ui_.lblLength->setPalette(colours);
        ui_.lblLength->setForegroundRole(over ? QPalette::BrightText : QPalette::WindowText);
    }
    status_.set(StatusFields::Warning, warnings_.text());
    // The row where the text loses smileys matters more than the one past the limit.
    const int marked = warnings_.cutsDrawing() ? warnings_.stopRow() : over ? textLength_.firstRowOver(limit_) : -1;
    view_->markRow(marked);
    if (canvas_)
        canvas_->view().markRow(marked);
}

void TfrmMain::showFile()
{
    // A long name is shortened in its middle, so the status bar's message keeps its room.
    ui_.lblFile->setText(ui_.lblFile->fontMetrics().elidedText(session_.fileLabel(), Qt::ElideMiddle, 110));
    ui_.lblFile->setToolTip(session_.currentFile());
}

void TfrmMain::setTextLimit(qint64 limit)
{
    // A negative limit becomes 0, meaning no limit.
    limit_ = std::max<qint64>(0, limit);
    QSettings settings;
    // The setting is written only when it differs from the stored one.
    if (settings.value(QStringLiteral("textLimit"), 0).toLongLong() != limit_)
        settings.setValue(QStringLiteral("textLimit"), limit_);
    ui_.cbLimit->setEditText(limitText(limit_));
    // If the post window does not exist yet, it takes limit_ when it is built.
    if (auto *post = static_cast<PostWindow *>(sideWindows_->window(QStringLiteral("post"))))
        post->setLimit(limit_);
    parts_.restart();
    showLength();
}

// ---- What the palette reports ----

void TfrmMain::pictureChanged(int)
{
    // The classic set follows the palette's pictures. Unlike codeChanged, this does not count as a
    // drawing change.
    refreshClassicSet();
}

void TfrmMain::codeChanged(int i)
{
    refreshClassicSet();
    parts_.restart();
    // A changed code changes the text, so the length and the recovery copy are refreshed after the
    // event.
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
    showCurrentSmiley();
}

// Both rectangles are ignored; showSelection reads selection_ itself.
void TfrmMain::selectionChanged(QRect, QRect)
{
    showSelection();
}

void TfrmMain::showSelection()
{
    const ViewOrigin at = view_->origin();
    // The grid takes the outline relative to the view's origin, the canvas in drawing cells. For
    // example, a selection at column 10, row 5, with the origin at column 8, row 3, is outlined at
    // (2, 2).
    ui_.StringGrid->setOutline(selection_.rect().translated(-at.column, -at.row));
    if (canvas_)
        canvas_->view().setSelection(selection_.rect());
}

void TfrmMain::showCurrentSmiley()
{
    const QString text = paletteView_->describe(Palette.CurrentSmiley());
    // The label is elided to 120 pixels, and the full text is handed over with it.
    status_.set(StatusFields::Smiley, ui_.lblSmiley->fontMetrics().elidedText(text, Qt::ElideRight, 120), text);
}

// The windows beside this one: the overview of the whole drawing (a click moves the
// view there) and the post as a forum shows it.
void TfrmMain::buildSideWindows()
{
    // Side windows open to the right of the main window's frame, SideWindows::Gap + 1 pixels away.
    sideWindows_ = new SideWindows([this] { return frameGeometry().topRight() + QPoint(SideWindows::Gap + 1, 0); }, this);
    sideWindows_->add(QStringLiteral("overview"), ui_.actOverview, [this] {
        auto *window = new QWidget(this, Qt::Tool);
        window->setObjectName(QStringLiteral("frmOverview"));
        window->setWindowTitle(QStringLiteral("Обзор"));
        auto *map = new OverviewWidget(editor_.unrecordedGrid(), Palette, window);
        map->setObjectName(QStringLiteral("Overview"));
        map->showItems(sets_, looks_);
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(map);
        // The overview follows both scroll bars and is set once at creation, so it starts at the
        // view's current origin.
        const auto follow = [this, map] { map->setViewOrigin(view_->origin()); };
        connect(ui_.sbHor, &QScrollBar::valueChanged, map, follow);
        connect(ui_.sbVer, &QScrollBar::valueChanged, map, follow);
        follow();
        // Clicking the overview scrolls the main view to the origin it asks for.
        connect(map, &OverviewWidget::originRequested, this, [this](ViewOrigin origin) { view_->scrollTo(origin); });
        return window;
    });
    sideWindows_->add(
        QStringLiteral("canvas"), ui_.actCanvas, [this] { return buildCanvas(); },
        [](QWidget *canvas) { static_cast<CanvasWindow *>(canvas)->saveSettings(); });
    addSetWindow();
    sideWindows_->add(QStringLiteral("post"), ui_.actPost, [this] {
        auto *window = new PostWindow(editor_.unrecordedGrid(), Palette, this);
        window->view()->showItems(sets_, looks_);
        // The post window starts with the limit in force; setTextLimit keeps it up to date
        // afterwards.
        window->setLimit(limit_);
        return window;
    });
}
