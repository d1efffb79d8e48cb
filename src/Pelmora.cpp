// The main program: application title, the main window, the event loop.
#include "Unit1.h"
#include "platform/ErrorReport.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(ErrorReport::ApplicationTitle));
    // One look everywhere, whatever the desktop; the dialogs share the window's font.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(TfrmMain::defaultFont());
    TfrmMain frmMain;
    QApplication::setWindowIcon(frmMain.windowIcon());
    frmMain.show();
    return app.exec();
}
