// The main program: application title, translations, arguments, the main window, the event loop.
#include "Unit1.h"
#include "platform/CommandLine.h"
#include "platform/ErrorReport.h"
#include "platform/QtTranslations.h"
#include "storage/UserFolder.h"

#include <QApplication>
#include <QStandardPaths>

static void nameApplication()
{
    QCoreApplication::setApplicationName(QLatin1String(ErrorReport::ApplicationTitle));
    // The user's settings (the text's limit, recent files, the overview) live in
    // ~/.config/pelmora/Pelmora.conf.
    QCoreApplication::setOrganizationName(QStringLiteral("pelmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELMORA_VERSION));
}

int main(int argc, char *argv[])
{
    if (asksHelpOrVersion(QStringList(argv, argv + argc))) {
        QCoreApplication app(argc, argv);
        nameApplication();
        readCommandLine(QCoreApplication::arguments()); // answers and exits
        return 0;
    }
    QApplication app(argc, argv);
    nameApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral(PELMORA_ID));
    QtTranslations::install(app, QLocale());
    // Before any change of folder: a relative name is the starting folder's. The
    // arguments as their bytes, after QApplication took its own out of argv.
    const StartOptions options = readCommandLine(argumentsAsBytes(argc, argv));

    // One look everywhere, whatever the desktop; the dialogs share the window's font.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(TfrmMain::defaultFont());
    if (options.desktop) {
        // Without its per-user folder the run says so once and keeps the built-in
        // smileys; it never falls back to the conf of the folder it was started in.
        const QString builtInConf = QApplication::applicationDirPath() + QStringLiteral("/" PELMORA_CONF_FROM_BIN);
        if (const auto failure = UserFolder::enter(
                QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), builtInConf))
            ErrorReport::showErrorBox(nullptr, *failure);
    }
    TfrmMain frmMain;
    frmMain.setDesktopStart(options.desktop);
    QApplication::setWindowIcon(frmMain.windowIcon());
    frmMain.show();
    // A drawing an earlier run could not save is offered once the window is there; a file
    // given on the command line opens only after the answers.
    QMetaObject::invokeMethod(&frmMain, [&] { frmMain.start(options.fileName); }, Qt::QueuedConnection);
    return app.exec();
}
