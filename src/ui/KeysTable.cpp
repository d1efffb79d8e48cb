// The keys' list: actions in, rows out.
#include "ui/KeysTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// A menu's items, those of its submenus in their place.
void addItems(QList<QAction *> &items, const QMenu &menu)
{
    // Depth first, so a submenu's items stand where the submenu stands in its parent.
    for (QAction *action : menu.actions()) {
        if (action->menu())
            addItems(items, *action->menu());
        else
            items << action;
    }
}

} // namespace

KeySection keySection(const QString &title, const QList<QAction *> &actions)
{
    KeySection section{title, {}};
    for (const QAction *action : actions) {
        const QList<QKeySequence> keys = action->shortcuts();
        // Actions without a key are left out of the help.
        if (keys.isEmpty())
            continue;
        // Only adjacent actions merge. For example, ten digit actions with one text become one row
        // with ten keys; two equal texts with another action between them stay two rows.
        if (!section.rows.empty() && section.rows.back().command == action->text())
            section.rows.back().keys << keys;
        else
            section.rows.push_back({action->text(), keys});
    }
    return section;
}

std::vector<KeySection> menuKeySections(const QMenuBar &bar)
{
    std::vector<KeySection> sections;
    for (const QAction *menu : bar.actions()) {
        // Top-level actions without a menu give no section.
        if (!menu->menu())
            continue;
        QList<QAction *> items;
        addItems(items, *menu->menu());
        sections.push_back(keySection(menu->text(), items));
    }
    return sections;
}

// An empty list gives an empty string.
QString keysText(const QList<QKeySequence> &keys, QKeySequence::SequenceFormat format)
{
    QStringList texts;
    for (const QKeySequence &key : keys)
        texts << key.toString(format);
    return texts.join(QStringLiteral(", "));
}

QString keysMarkdown(const std::vector<KeySection> &sections)
{
    // The header row and the Markdown separator row that every table row below follows.
    QString table = QStringLiteral("| where | command | keys |\n|---|---|---|\n");
    for (const KeySection &section : sections) {
        QString title = section.title;
        for (const KeyRow &row : section.rows) {
            // A row under its section's first starts "| |", as such tables are written.
            table += QStringLiteral("|%1| %2 | %3 |\n")
                         .arg(title.isEmpty() ? QStringLiteral(" ") : QLatin1Char(' ') + title + QLatin1Char(' '),
                              row.command, keysText(row.keys, QKeySequence::PortableText));
            title.clear();
        }
    }
    return table;
}
