// The command line: the project to open and how the program was started.
#pragma once

#include <QString>
#include <QStringList>

struct StartOptions {
    // Started by the desktop's menu entry or a file manager: work in the per-user folder.
    bool desktop = false;
    // The project to load after start-up, made absolute against the folder the program
    // was started in (before any change of folder); empty for none. Holds the name's
    // bytes as they were given (text/LocalName.h), whatever their encoding.
    QString fileName;
};

// Whether the arguments ask only for the help or the version, which need no window (and
// so no display) to answer.
bool asksHelpOrVersion(const QStringList &arguments);

// The arguments as the bytes they are: argv decoded by LocalName::decode, so a name
// that is not UTF-8 (Windows-1251 from an old archive) still names its file. Give it
// argc and argv after QApplication took its own options out of them;
// QCoreApplication::arguments() turns such bytes into U+FFFD and loses the name.
QStringList argumentsAsBytes(int argc, const char *const *argv);

// Reads the arguments left after Qt took its own. --help and --version print and exit,
// and a wrong command line prints why and exits with status 1.
StartOptions readCommandLine(const QStringList &arguments);
