// What the status bars of the main window and of the canvas say of the work, alike in
// both: the tool, the current smiley, the size of the shape being dragged or how far a
// block has moved, the last command's message, the warnings that hold and a failure that
// keeps the work from being kept safe. The main window sets the fields; every label made
// for a field follows it, so a user who works only on the canvas reads there all the
// main window would tell.
#pragma once

#include <QObject>
#include <QString>

#include <array>

class QLabel;
class QWidget;

class StatusFields : public QObject {
    Q_OBJECT

public:
    enum Field { Tool, Smiley, Size, Message, Warning, Failure, FieldCount };

    explicit StatusFields(QObject *parent = nullptr) : QObject(parent) {}

    // The field's text, and the tooltip its labels show (the whole of an elided text).
    void set(Field field, const QString &text, const QString &toolTip = QString());
    const QString &text(Field field) const { return texts_[field]; }

    // A label in parent showing field from now on. The warning's label is red and, while
    // a message shows, follows it as "— текст обрывается…", so that no message hides a
    // warning that still holds. The failure's label is red and word-wrapped, its text
    // breakable after every "/" so that a long path shows whole; it is hidden while
    // there is none.
    QLabel *label(Field field, QWidget *parent, const QString &objectName);

    // The warning as its label shows it beside message: as it is alone, else after a
    // dash with its first letter small ("— текст обрывается на строке 3: …").
    static QString warningBeside(const QString &message, const QString &warning);

signals:
    void changed(StatusFields::Field field);

private:
    void show(QLabel *label, Field field) const;

    std::array<QString, FieldCount> texts_;
    std::array<QString, FieldCount> toolTips_;
};
