// What start-up takes from outside the window: the command line, the per-user folder of a
// desktop start, and Qt's own translations.
#include "platform/CommandLine.h"
#include "platform/QtTranslations.h"
#include "storage/ConfigStore.h"
#include "storage/ProjectFile.h"
#include "storage/SafeWrite.h"
#include "storage/UserFolder.h"
#include "text/LocalName.h"
#include "support/ConfFolder.h"
#include "support/FailureText.h"
#include "support/Printing.h"
#include "support/RestrictedChild.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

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

// A name is the bytes it is. Qt's own decoding turns bytes that are not UTF-8 into
// U+FFFD, and the name into another one; LocalName gives every byte back.
TEST(CommandLine, ANameIsTheBytesItIs)
{
    const QByteArray cp1251 = "\xCF\xF0\xEE\xE5\xEA\xF2.pmp"; // "Проект.pmp" in Windows-1251
    EXPECT_NE(QFile::encodeName(QFile::decodeName(cp1251)), cp1251);

    const QByteArray names[] = {
        cp1251,
        "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82.pmp", // the same name in UTF-8
        "mixed \xD0\x9F\xCF and \xF0\x9F\x98\x80 \xED\xA0\x80 \xC0\xAF \xF4\x90\x80\x80 \xFF\xE0\x80",
        QByteArray("\x01\x80\xBF\xFE", 4),
    };
    for (const QByteArray &name : names) {
        SCOPED_TRACE(name.toHex().toStdString());
        EXPECT_EQ(LocalName::encode(LocalName::decode(name)), name);
    }
    EXPECT_EQ(LocalName::decode(names[1]), QString::fromUtf8(names[1]));
    EXPECT_EQ(LocalName::display(LocalName::decode(cp1251)), QStringLiteral("Проект.pmp"));
    EXPECT_EQ(LocalName::display(LocalName::decode(names[1])), QStringLiteral("Проект.pmp"));

    // Started with the Windows-1251 name of an existing project, the program loads it.
    const ConfFolder start;
    TProjectGrid::Cells cells;
    for (int i = 0; i < GridCells; ++i)
        cells[i] = i % (SmileyCount + 1);
    const QByteArray bytes = ProjectFile::encodeProject(cells);
    const int fd = ::open(cp1251.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
    const char *argv[] = {"pelmora", cp1251.constData()};
    const StartOptions options = readCommandLine(argumentsAsBytes(2, argv));
    EXPECT_EQ(LocalName::encode(options.fileName), QFile::encodeName(QDir::currentPath()) + '/' + cp1251);
    EXPECT_TRUE(ProjectFile::loadProject(options.fileName) == cells);
    TProjectGrid grid;
    grid.replaceCells(cells);
    EXPECT_EQ(failureOf([&] { ProjectFile::saveProject(options.fileName, grid); }), NoError);
    // Written under its own name, with nothing beside it.
    QList<QByteArray> entries;
    if (DIR *dir = ::opendir(".")) {
        while (const dirent *entry = ::readdir(dir))
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                entries << entry->d_name;
        ::closedir(dir);
    }
    EXPECT_EQ(entries, QList<QByteArray>{cp1251});

    // An error that names the file shows it as a person would read it.
    const QString missing = LocalName::decode(QFile::encodeName(start.root()) + "/missing/" + cp1251);
    EXPECT_EQ(failureOf([&] { FileRunTime::replaceFile(missing, "x", FileRunTime::CreateFailure::CannotCreate); }),
              QString("Cannot create file \"%1/missing/Проект.pmp\". %2")
                  .arg(start.root(), FileRunTime::systemDescription(ENOENT)));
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

// A desktop start whose per-user folder cannot be made says so once, keeps the built-in
// smileys, and writes nothing at close: not there, not in the conf folder of the
// folder it was started in.
TEST(UserFolder, AFolderThatCannotBeMadeLeavesEverythingUntouched)
{
    const ConfFolder start; // the folder started in, with a conf of its own
    start.write(QStringLiteral("configuration.pmc"), recordBytes(recordWithCodes({"launch"})));
    start.write(QStringLiteral("1.bmp"), bmpBytes(numberedPicture(1)));
    const QString blocked = start.root() + "/blocked";
    QFile(blocked).open(QIODevice::WriteOnly); // a file where a folder should go
    const auto everything = [&] {
        QMap<QString, QByteArray> all = contents(start.root());
        for (auto [name, bytes] : contents(start.confPath(QString())).asKeyValueRange())
            all["conf/" + name] = bytes;
        return all;
    };
    const auto before = everything();

    // In a child: the conf folder stays off for the rest of the process.
    const QString outcome = runRestricted(ChildRestrictions::none(), [&] {
        const auto failure = UserFolder::enter(blocked, makeBuiltInConf(start.root() + "/installed"));
        TSmileyPalette palette;
        TConfigRecord record;
        ConfigStore store;
        const QString load = failureOf([&] { store.load(record, palette); });
        palette.SetCode(0, ":edited:");
        const QString save = failureOf([&] { store.save(record, palette); });
        QString codes;
        for (int i = 0; i < SmileyCount; ++i)
            codes += palette.Code(i) == TSmileyPalette::builtInCode(i) ? 'b' : '?';
        return failure.value_or("(no failure)") + " | " + load + " | " + save + " | " + codes + " | "
               + QDir::currentPath();
    });
    EXPECT_EQ(outcome, QString("Cannot create folder \"%1/pelmora\". Not a directory | (no error) | (no error) | "
                               "?bbbbbbbbbbbbbbb | %2")
                           .arg(blocked, start.root()));
    QDir(start.root() + "/installed").removeRecursively();
    EXPECT_EQ(everything(), before);
}
