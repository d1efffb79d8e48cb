// The status fields and the labels that follow them.
#include "view/StatusFields.h"

#include <QLabel>

// Emits changed only when the text or the tooltip really differs, so setting the same pair again
// redraws no label. Every label made by label() listens to that signal.
void StatusFields::set(Field field, const QString &text, const QString &toolTip)
{
    if (texts_[field] == text && toolTips_[field] == toolTip)
        return;
    texts_[field] = text;
    toolTips_[field] = toolTip;
    emit changed(field);
}

// The label belongs to parent. The connection below uses the label as its context, so Qt drops it
// when the label is destroyed.
QLabel *StatusFields::label(Field field, QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    if (field == Warning || field == Failure) {
        QPalette red = label->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(red);
    }
    if (field == Failure)
        label->setWordWrap(true);
    // Shows the field's current text at once, before any change arrives.
    show(label, field);
    connect(this, &StatusFields::changed, label, [this, label, field](Field changed) {
        // The warning's label also redraws when the message changes, because warningBeside puts
        // the dash before the warning only while a message is shown.
        if (changed == field || (field == Warning && changed == Message))
            show(label, field);
    });
    return label;
}

void StatusFields::show(QLabel *label, Field field) const
{
    const QString &text = texts_[field];
    if (field == Failure) {
        // A zero-width space after each "/" lets the line break inside a path.
        label->setText(QString(text).replace(QLatin1Char('/'), QStringLiteral("/\u200B")));
        // An empty failure hides its label altogether.
        label->setVisible(!text.isEmpty());
    } else {
        label->setText(field == Warning ? warningBeside(texts_[Message], text) : text);
    }
    // For Warning and Failure (the fields from Warning on) an empty tooltip falls back to the
    // field's own text.
    label->setToolTip(toolTips_[field].isEmpty() && field >= Warning ? text : toolTips_[field]);
}

QString StatusFields::warningBeside(const QString &message, const QString &warning)
{
    // With the message "Saved" and the warning "Text breaks", the result is "— text breaks". With
    // an empty message the warning comes back unchanged.
    if (message.isEmpty() || warning.isEmpty())
        return warning;
    return QStringLiteral("— ") + warning.left(1).toLower() + warning.mid(1);
}
