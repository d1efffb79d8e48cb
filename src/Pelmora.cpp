// The main program: application title, the main window, the event loop.
#include "Unit1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pelmora"));
    TfrmMain frmMain;
    frmMain.show();
    return app.exec();
}
