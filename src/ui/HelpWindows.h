// The help's windows: "Как сделать пост", the walk-through with pictures of the program
// itself, and "Клавиши", every key of the program in one table. Neither is modal, so the
// drawing can be worked on while one is open.
#pragma once

#include "ui/KeysTable.h"

#include <QDialog>

class QTableWidget;
class QTextBrowser;

class PostHelpWindow : public QDialog {
    Q_OBJECT

public:
    // The walk-through's page and its pictures, built into the program.
    static const char *const Page; // "qrc:/help/post.md"

    explicit PostHelpWindow(QWidget *parent = nullptr);

    QTextBrowser *browser() const { return browser_; }

private:
    QTextBrowser *browser_;
};

class KeysWindow : public QDialog {
    Q_OBJECT

public:
    // The table's columns.
    enum Column { SectionColumn, CommandColumn, KeysColumn };

    explicit KeysWindow(const std::vector<KeySection> &sections, QWidget *parent = nullptr);

    QTableWidget *table() const { return table_; }

private:
    QTableWidget *table_;
};
