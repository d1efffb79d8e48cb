// What start-up takes from outside the window: the command line, the per-user folder of a
// desktop start, and Qt's own translations.
#include "platform/CommandLine.h"
#include "platform/QtTranslations.h"
#include "storage/UserFolder.h"
#include "support/ConfFolder.h"
#include "support/FailureText.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

// Every file under folder, by relative name, with its bytes.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(dir.filePath(name));
        files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    }
    return files;
}

// <folder>/built-in: a record and a picture, read-only as installed files may be.
QString makeBuiltInConf(const QString &folder)
{
    const QString path = folder + "/built-in";
    QDir().mkpath(path);
    for (const char *name : {"configuration.pmc", "1.bmp"}) {
        QFile file(path + '/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(name).repeated(3));
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return path;
}

} // namespace

TEST(CommandLine, NamesAreTakenFromTheStartingFolder)
{
    const ConfFolder start; // the current directory for the test
    const QString here = QDir::currentPath();
    struct Case {
        QStringList arguments;
        bool desktop;
        QString fileName;
    };
    const Case cases[] = {
        {{"pelmora"}, false, ""},
        {{"pelmora", "drawing.pmp"}, false, here + "/drawing.pmp"},
        {{"pelmora", "--desktop", "sub/drawing.pmp"}, true, here + "/sub/drawing.pmp"},
        {{"pelmora", "/elsewhere/drawing.pmp", "--desktop"}, true, "/elsewhere/drawing.pmp"},
        {{"pelmora", "--", "--desktop"}, false, here + "/--desktop"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const StartOptions options = readCommandLine(c.arguments);
        EXPECT_EQ(options.desktop, c.desktop);
        EXPECT_EQ(options.fileName, c.fileName);
        EXPECT_FALSE(asksHelpOrVersion(c.arguments));
    }
    for (const char *option : {"-h", "--help", "--help-all", "-v", "--version"})
        EXPECT_TRUE(asksHelpOrVersion({"pelmora", "drawing.pmp", option})) << option;
}

TEST(UserFolder, FirstStartCopiesTheBuiltInConfLaterStartsKeepTheUsers)
{
    const QTemporaryDir home;
    const QString builtIn = makeBuiltInConf(home.path());
    const QString dataHome = home.filePath(QStringLiteral("not/yet/there"));

    const QString folder = UserFolder::prepare(dataHome, builtIn);
    EXPECT_EQ(folder, dataHome + "/pelmora");
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"conf"}); // no copy in progress left behind
    EXPECT_EQ(contents(folder + "/conf"), contents(builtIn));
    // The record is opened for writing at start-up and written at close.
    EXPECT_TRUE(QFile(folder + "/conf/configuration.pmc").permissions() & QFile::WriteOwner);

    // The user's own codes and pictures survive every later start.
    QFile record(folder + "/conf/configuration.pmc");
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write("the user's codes");
    record.close();
    ASSERT_TRUE(QFile::remove(folder + "/conf/1.bmp"));
    const auto users = contents(folder + "/conf");
    EXPECT_EQ(UserFolder::prepare(dataHome, builtIn), folder);
    EXPECT_EQ(contents(folder + "/conf"), users);

    // A removed conf comes back; without a built-in one there is nothing to copy.
    ASSERT_TRUE(QDir(folder + "/conf").removeRecursively());
    UserFolder::prepare(dataHome, builtIn);
    EXPECT_EQ(contents(folder + "/conf"), contents(builtIn));
    ASSERT_TRUE(QDir(folder + "/conf").removeRecursively());
    EXPECT_EQ(UserFolder::prepare(dataHome, home.filePath(QStringLiteral("none"))), folder);
    EXPECT_FALSE(QFileInfo::exists(folder + "/conf"));
}

TEST(UserFolder, WhatCannotBeMadeIsReportedAndLeavesNothingHalfDone)
{
    const ConfFolder home; // reachable by the unprivileged child
    const QString builtIn = makeBuiltInConf(home.root());
    const QString blocked = home.root() + "/blocked";
    QFile(blocked).open(QIODevice::WriteOnly); // a file where a folder should go
    EXPECT_EQ(failureOf([&] { UserFolder::prepare(blocked, builtIn); }),
              QString("Cannot create folder \"%1/pelmora\". Not a directory").arg(blocked));

    const QString readOnly = home.root() + "/read-only";
    QDir().mkpath(readOnly + "/pelmora");
    QFile::setPermissions(readOnly + "/pelmora", QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                      | QFile::ExeOther);
    const QString text = failureInChild({true, {}, {}}, [&] { UserFolder::prepare(readOnly, builtIn); });
    EXPECT_EQ(text, QString("Cannot create folder \"%1/pelmora/conf\". Permission denied").arg(readOnly));
    EXPECT_TRUE(QDir(readOnly + "/pelmora").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST(QtTranslations, QtsOwnButtonsFollowTheLanguage)
{
    auto &app = *QCoreApplication::instance();
    const auto cancelText = [] {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text();
    };
    EXPECT_FALSE(QtTranslations::install(app, QLocale(QLocale::Esperanto)));
    EXPECT_EQ(cancelText(), "Cancel");
    ASSERT_TRUE(QtTranslations::install(app, QLocale(QLocale::Russian, QLocale::Russia)));
    EXPECT_EQ(cancelText(), "Отмена");

    for (QTranslator *translator : app.findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}
