// The help's windows: a page of the program's resources, and the keys' table.
#include "ui/HelpWindows.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

// A URL in Qt's resource system, so the page and its pictures come from inside the program.
const char *const PostHelpWindow::Page = "qrc:/help/post.md";

PostHelpWindow::PostHelpWindow(QWidget *parent) : QDialog(parent), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("dlgPostHelp"));
    setWindowTitle(QStringLiteral("Как сделать пост"));
    browser_->setObjectName(QStringLiteral("browser"));
    // External links open in the system's browser instead of replacing the help page.
    browser_->setOpenExternalLinks(true);
    // The page's pictures are named relative to it, in the same resource folder.
    browser_->setSource(QUrl(QLatin1String(Page)), QTextDocument::MarkdownResource);
    // No margins, so the browser fills the window.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    // As wide as the page's widest picture (the import dialog) and its scroll bar.
    resize(900, 700);
}

// Flattens every section into one table, one row per command.
KeysWindow::KeysWindow(const std::vector<KeySection> &sections, QWidget *parent)
    : QDialog(parent), table_(new QTableWidget(this))
{
    setObjectName(QStringLiteral("dlgKeys"));
    setWindowTitle(QStringLiteral("Клавиши"));
    table_->setObjectName(QStringLiteral("keys"));
    table_->setColumnCount(3);
    table_->setHorizontalHeaderLabels({QStringLiteral("Где"), QStringLiteral("Команда"), QStringLiteral("Клавиши")});
    table_->verticalHeader()->hide();
    // The table is read-only; a click selects the whole row.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const KeySection &section : sections) {
        // The section's title goes on its first row only and is cleared after that row.
        QString title = section.title;
        for (const KeyRow &row : section.rows) {
            const int at = table_->rowCount();
            table_->insertRow(at);
            table_->setItem(at, SectionColumn, new QTableWidgetItem(title));
            table_->setItem(at, CommandColumn, new QTableWidgetItem(row.command));
            // NativeText shows the keys under the names the running platform uses.
            table_->setItem(at, KeysColumn, new QTableWidgetItem(keysText(row.keys, QKeySequence::NativeText)));
            title.clear();
        }
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    // Only a starting size; the user can still resize the window.
    resize(560, 600);
}
