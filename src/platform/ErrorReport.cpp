// The one place where an error reaches the user: the box and the text it shows.
#include "platform/ErrorReport.h"

#include <QMessageBox>

namespace ErrorReport {

QString messageText(const QString &errorText)
{
    // The rule compares code-page bytes; every character beyond ASCII has a byte (or
    // the '?' it would become) above '.', so comparing the character itself agrees.
    if (errorText.isEmpty() || errorText.back().unicode() <= u'.')
        return errorText;
    return errorText + QLatin1Char('.');
}

void showErrorBox(QWidget *parent, const QString &errorText)
{
    QMessageBox box(QMessageBox::Critical, QLatin1String(ApplicationTitle), messageText(errorText), QMessageBox::Ok,
                    parent);
    // File names are shown as they are, never taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace ErrorReport
