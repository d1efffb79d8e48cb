// The command line: the project to open and how the program was started.
#include "platform/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

bool asksHelpOrVersion(const QStringList &arguments)
{
    static const QStringList answered{QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("--help-all"),
                                      QStringLiteral("-v"), QStringLiteral("--version")};
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        if (answered.contains(argument))
            return true;
    }
    return false;
}

StartOptions readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Editor for smiley art."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption desktop(
        QStringLiteral("desktop"),
        QStringLiteral("Work in the per-user folder instead of the current directory, as the menu entry does."));
    parser.addOption(desktop);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The project (.pmp) to open."),
                                 QStringLiteral("[file]"));
    parser.process(arguments);

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fprintf(stderr, "%s: one project at a time\n", qPrintable(QCoreApplication::applicationName()));
        std::exit(EXIT_FAILURE);
    }
    StartOptions options;
    options.desktop = parser.isSet(desktop);
    if (!files.isEmpty() && !files.constFirst().isEmpty())
        options.fileName = QFileInfo(files.constFirst()).absoluteFilePath();
    return options;
}
