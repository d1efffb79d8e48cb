// The top-level error path: the message rule and the error box.
#pragma once

#include <QString>

class QWidget;

namespace ErrorReport {

// The application's title, which is also every error box's caption.
constexpr char ApplicationTitle[] = "Pelmora";

// The box's text: the error text with a period appended unless it is empty or its
// last character's code is at most that of '.' (so ".", " ", "!", ")" and "," get
// nothing, while letters, digits, ':' and Cyrillic get one).
QString messageText(const QString &errorText);

// The modal box: caption "Pelmora", stop icon, one OK button, showing messageText(errorText).
void showErrorBox(QWidget *parent, const QString &errorText);

} // namespace ErrorReport
