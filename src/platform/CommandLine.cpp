// The command line: the project to open and how the program was started.
#include "platform/CommandLine.h"

#include "text/LocalName.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// name made absolute against the current directory as the system reports it, so
// neither side loses a byte.
QString absoluteName(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(name);
    // The 4096-byte buffer is doubled each time getcwd reports ERANGE, until the whole folder name
    // fits.
    QByteArray folder(4096, Qt::Uninitialized);
    while (::getcwd(folder.data(), size_t(folder.size())) == nullptr) {
        // Any other failure falls back to Qt's idea of the current directory instead of giving up.
        if (errno != ERANGE)
            return QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + name);
        folder.resize(folder.size() * 2);
    }
    // getcwd leaves a NUL-terminated name inside the larger buffer, so the array is cut at that
    // NUL before decoding.
    folder.truncate(qsizetype(qstrlen(folder.constData())));
    return QDir::cleanPath(LocalName::decode(folder) + QLatin1Char('/') + name);
}

} // namespace

QStringList argumentsAsBytes(int argc, const char *const *argv)
{
    QStringList arguments;
    // Every argument, the program name at index 0 included, goes through LocalName::decode.
    for (int i = 0; i < argc; ++i)
        arguments << LocalName::decode(argv[i]);
    return arguments;
}

bool asksHelpOrVersion(const QStringList &arguments)
{
    static const QStringList answered{QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("--help-all"),
                                      QStringLiteral("-v"), QStringLiteral("--version")};
    // The program name at index 0 is skipped; after "--" every argument is positional, so "-h"
    // there asks for nothing.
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
    // QCommandLineParser::process prints help or the version, or an error for an unknown option,
    // and exits the program itself.
    parser.process(arguments);

    const QStringList files = parser.positionalArguments();
    // Two or more positional arguments end the program with a message on stderr and a failure
    // status.
    if (files.size() > 1) {
        std::fprintf(stderr, "%s: one project at a time\n", qPrintable(QCoreApplication::applicationName()));
        std::exit(EXIT_FAILURE);
    }
    StartOptions options;
    options.desktop = parser.isSet(desktop);
    // An empty file argument is ignored like a missing one, leaving fileName as StartOptions sets
    // it.
    if (!files.isEmpty() && !files.constFirst().isEmpty())
        options.fileName = absoluteName(files.constFirst());
    return options;
}
