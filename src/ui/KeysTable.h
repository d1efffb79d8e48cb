// The program's keys as the help lists them, read from the actions that own them, so the
// list follows every menu item, tool and key the program gains.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <vector>

class QAction;
class QMenuBar;

struct KeyRow {
    QString command;
    QList<QKeySequence> keys;
};

struct KeySection {
    QString title;
    std::vector<KeyRow> rows;
};

// The actions with a key, in their order; neighbours of one text share a row (the ten
// digits that pick a smiley are one command).
KeySection keySection(const QString &title, const QList<QAction *> &actions);
// One section for each menu of bar, its submenus' items included.
std::vector<KeySection> menuKeySections(const QMenuBar &bar);
// The keys one after another: "Ctrl+Shift+Z, Ctrl+Y".
QString keysText(const QList<QKeySequence> &keys, QKeySequence::SequenceFormat format);
// The sections as one Markdown table (section, command, keys), the section named on its
// first row only, with the keys in their portable names.
QString keysMarkdown(const std::vector<KeySection> &sections);
