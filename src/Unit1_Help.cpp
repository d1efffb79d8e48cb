// TfrmMain: the help's windows, each made on first use and brought to the front after.
#include "Unit1.h"

#include "platform/CellGrid.h"
#include "ui/HelpWindows.h"
#include "view/CanvasWindow.h"

#include <QAction>
#include <QMenuBar>

namespace {

void showWindow(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void TfrmMain::postHelpClick()
{
    auto *window = findChild<PostHelpWindow *>();
    showWindow(window ? window : new PostHelpWindow(this));
}

void TfrmMain::keysClick()
{
    auto *window = findChild<KeysWindow *>();
    showWindow(window ? window : new KeysWindow(keySections(), this));
}

std::vector<KeySection> TfrmMain::keySections() const
{
    std::vector<KeySection> sections = menuKeySections(*ui_.MenuBar);
    // The grid's own keys while it has the focus, and those of the whole window.
    KeySection grid = keySection(QStringLiteral("Поле рисунка"), ui_.StringGrid->actions() + actions());
    grid.rows.push_back({QStringLiteral("Двигать выделение, с Shift — растянуть"), CellGrid::movingKeys()});
    sections.push_back(grid);
    KeySection canvas{QStringLiteral("Холст"), {}};
    for (const CanvasWindow::ZoomCommand &command : CanvasWindow::zoomCommands())
        canvas.rows.push_back({command.text, command.keys});
    sections.push_back(canvas);
    return sections;
}
