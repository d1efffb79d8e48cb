// "Коды смайликов": all sixteen pictures and codes in one table, each code edited in place
// under the code prompt's rules, duplicates pointed out, applied together on OK.
#pragma once

#include "model/SmileyPalette.h"

#include <QDialog>

#include <optional>

class QLabel;
class QTableWidget;

class CodesDialog : public QDialog {
    Q_OBJECT

public:
    // The table's columns.
    enum Column { PictureColumn, NumberColumn, CodeColumn };

    // Shows palette's pictures and codes as they are now; OK writes the changed codes
    // into palette, Cancel leaves it as it was. palette must outlive the dialog.
    explicit CodesDialog(TSmileyPalette &palette, QWidget *parent = nullptr);

    QTableWidget *table() const { return table_; }
    // Slot i's code as the table holds it now.
    QString code(int i) const;
    // The number (1..16) of the first other smiley whose code equals slot i's, when its
    // code is not empty.
    std::optional<int> duplicateOf(int i) const;
    // The line under the table: which smileys share a code, empty when none do.
    QString duplicatesText() const;

    // Writes every code that differs from the palette's through SetCode, as the code
    // prompt does: the others stay untouched, so the record keeps them byte for byte.
    void accept() override;

private:
    void showDuplicates();

    TSmileyPalette &palette_;
    QTableWidget *table_;
    QLabel *duplicates_;
};
