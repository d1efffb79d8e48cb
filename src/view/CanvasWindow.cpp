// The canvas window: the view, the status bar that follows it and the zoom actions.
#include "view/CanvasWindow.h"

#include "view/CanvasView.h"
#include "view/StatusFields.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>

#include <algorithm>
#include <utility>

namespace {

// restoreSettings reads back exactly what saveSettings writes under these two keys.
const QString GeometryKey = QStringLiteral("canvas/geometry");
const QString ZoomKey = QStringLiteral("canvas/zoom");

// A move with no drag on can name a cell outside the grid, such as (-1, 5), and that gives an
// empty text, which clears the label; (3, 7) gives "3, 7".
QString cellText(QPoint cell) { return inGrid(cell) ? QStringLiteral("%1, %2").arg(cell.x()).arg(cell.y()) : QString(); }

} // namespace

CanvasWindow::CanvasWindow(TProjectGrid &grid, TSmileyPalette &palette, QWidget *parent)
    : QMainWindow(parent, Qt::Window), view_(new CanvasView(grid, palette, this)), zoom_(new QLabel(this)),
      cell_(new QLabel(this))
{
    setObjectName(QStringLiteral("frmCanvas"));
    setWindowTitle(QStringLiteral("Холст"));
    view_->setObjectName(QStringLiteral("Canvas"));
    setCentralWidget(view_);
    zoom_->setObjectName(QStringLiteral("lblZoom"));
    cell_->setObjectName(QStringLiteral("lblCanvasCell"));
    // Wide enough for "300 %" and "99, 99", so the bar does not jump as they change.
    zoom_->setMinimumWidth(zoom_->fontMetrics().horizontalAdvance(QStringLiteral("300 %")) + 8);
    cell_->setMinimumWidth(cell_->fontMetrics().horizontalAdvance(QStringLiteral("99, 99")) + 8);
    statusBar()->addPermanentWidget(cell_);
    statusBar()->addPermanentWidget(zoom_);
    resize(800, 600);

    // The actions are kept in zoomCommands' order, so made[0], made[1] and made[2] are fit, zoom
    // in and zoom out; reordering that list would swap the three members.
    std::vector<QAction *> made;
    for (const ZoomCommand &command : zoomCommands()) {
        auto *action = new QAction(command.text, this);
        action->setObjectName(QLatin1String(command.name));
        action->setShortcuts(command.keys);
        // The command's member pointer becomes the slot, so each action calls that method on the
        // view.
        connect(action, &QAction::triggered, view_, command.slot);
        addAction(action);
        made.push_back(action);
    }
    fit_ = made[0];
    zoomIn_ = made[1];
    zoomOut_ = made[2];

    connect(view_, &CanvasView::zoomChanged, this, &CanvasWindow::showZoom);
    // The lambda takes only the first of pointerMoved's arguments. With cell_ as the context, the
    // connection goes when the label does.
    connect(view_, &CanvasView::pointerMoved, cell_, [this](QPoint cell) { cell_->setText(cellText(cell)); });
    connect(view_, &CanvasView::mousePressed, cell_, [this](Qt::MouseButton, QPoint cell) { cell_->setText(cellText(cell)); });
    connect(view_, &CanvasView::pointerLeft, cell_, &QLabel::clear);
    // The view has already set its first zoom before zoomChanged was connected, so the label is
    // filled here once.
    showZoom(view_->zoomPercent());
}

const std::vector<CanvasWindow::ZoomCommand> &CanvasWindow::zoomCommands()
{
    // The list is built once, on the first call, and needs no window, so the keys' help can read
    // it before any CanvasWindow exists.
    static const std::vector<ZoomCommand> commands = {
        {"actCanvasFit", QStringLiteral("По размеру окна"), {Qt::CTRL | Qt::Key_0}, &CanvasView::fitToWindow},
        {"actCanvasZoomIn", QStringLiteral("Крупнее"), {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal},
         &CanvasView::zoomIn},
        {"actCanvasZoomOut", QStringLiteral("Мельче"), {Qt::CTRL | Qt::Key_Minus}, &CanvasView::zoomOut},
    };
    return commands;
}

bool CanvasWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowBlocked:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
    // The drag ends before the base class handles the event, so the view hears of it while it is
    // still shown.
    case QEvent::Close: view_->endDrag(); break;
    default: break;
    }
    return QMainWindow::event(event);
}

void CanvasWindow::showStatus(StatusFields &fields)
{
    // On the left what was said, on one line, and beside it what holds; on the right
    // before the cell and the zoom the pointer's fields, as in the main window. The bar
    // keeps the height of two lines, so that no text changes the canvas's size: the
    // warnings wrap, and no text makes the window wider.
    int at = 0;
    // The three fields go in at 0, 1 and 2, left of everything else. Only the message keeps its
    // preferred width. The warning and the failure ignore their text's width and take the stretch,
    // so a long text wraps instead of widening the window.
    for (const auto &[field, name] : {std::pair{StatusFields::Message, "lblCanvasMessage"},
                                      {StatusFields::Warning, "lblCanvasWarning"},
                                      {StatusFields::Failure, "lblCanvasFailure"}}) {
        QLabel *label = fields.label(field, this, QLatin1String(name));
        const bool message = field == StatusFields::Message;
        label->setWordWrap(!message);
        label->setMinimumWidth(1);
        label->setSizePolicy(message ? QSizePolicy::Preferred : QSizePolicy::Ignored, QSizePolicy::Preferred);
        statusBar()->insertWidget(at++, label, message ? 0 : 1);
    }
    // The height is two line spacings plus 6 pixels, fixed whatever the fields hold.
    statusBar()->setFixedHeight(2 * statusBar()->fontMetrics().lineSpacing() + 6);
    // The index goes on from 3. With three normal widgets before it, each of these lands before
    // the cell and zoom labels that the constructor added.
    for (const auto &[field, name] : {std::pair{StatusFields::Smiley, "lblCanvasSmiley"},
                                      {StatusFields::Tool, "lblCanvasTool"},
                                      {StatusFields::Size, "lblCanvasSize"}})
        statusBar()->insertPermanentWidget(at++, fields.label(field, this, QLatin1String(name)));
}

void CanvasWindow::showZoom(int percent) { zoom_->setText(QStringLiteral("%1 %").arg(percent)); }

void CanvasWindow::saveSettings() const
{
    QSettings settings;
    settings.setValue(GeometryKey, saveGeometry());
    // A fitted zoom is stored as 0 rather than its rounded percent.
    settings.setValue(ZoomKey, view_->fitsWindow() ? 0 : view_->zoomPercent());
}

void CanvasWindow::restoreSettings()
{
    const QSettings settings;
    const QByteArray place = settings.value(GeometryKey).toByteArray();
    // The value is empty when nothing was saved yet, and the window then keeps its 800 by 600
    // size.
    if (!place.isEmpty())
        restoreGeometry(place);
    const int zoom = settings.value(ZoomKey, 0).toInt();
    // Only a value found in CanvasZoomSteps is used; a missing key reads as 0, and it or any other
    // value fits the window.
    if (std::find(CanvasZoomSteps.begin(), CanvasZoomSteps.end(), zoom) != CanvasZoomSteps.end())
        view_->setZoomPercent(zoom);
    else
        view_->fitToWindow();
}
