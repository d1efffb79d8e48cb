// The per-user folder a desktop start works in, so codes are kept wherever it starts from.
#include "storage/UserFolder.h"

#include "storage/ConfigStore.h"
#include "storage/FileError.h"
#include "storage/PosixFile.h"
#include "text/LocalName.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Names are turned into the system's byte form by LocalName::encode, and displayName reverses this
// for messages.
fs::path localPath(const QString &name)
{
    return fs::path(LocalName::encode(name).toStdString());
}

QString displayName(const fs::path &path)
{
    return LocalName::decode(QByteArray::fromStdString(path.string()));
}

[[noreturn]] void cannotCreate(const fs::path &path, const std::error_code &error)
{
    throw FileError(QStringLiteral("Cannot create folder \"%1\". %2")
                        .arg(LocalName::display(displayName(path)), FileRunTime::systemDescription(error.value())));
}

// The codes are written back at close, whatever the installed files' modes were.
std::error_code addOwnerWrite(const fs::path &folder)
{
    std::error_code error;
    fs::recursive_directory_iterator it(folder, error);
    while (!error && it != fs::recursive_directory_iterator()) {
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, error);
        if (!error)
            it.increment(error);
    }
    return error;
}

std::error_code systemError(int err)
{
    return std::error_code(err, std::generic_category());
}

void copyConf(const fs::path &builtIn, const fs::path &folder)
{
    const fs::path conf = folder / "conf";
    // The random base-36 suffix keeps two starts from sharing one temporary folder. The leading
    // dot keeps it hidden.
    const fs::path partial =
        folder / (".conf-" + QByteArray::number(QRandomGenerator::system()->generate(), 36).toStdString());
    std::error_code error;
    // create_directory returns false without an error when the name already exists. That case is
    // given file_exists so the message still has a reason.
    if (!fs::create_directory(partial, error))
        cannotCreate(conf, error ? error : std::make_error_code(std::errc::file_exists));
    // Each step runs only if every earlier one succeeded: copy, make writable, flush to disk, then
    // rename. conf therefore appears only complete and flushed.
    fs::copy(builtIn, partial, fs::copy_options::recursive, error);
    if (!error)
        error = addOwnerWrite(partial);
    if (!error) {
        if (const int err = PosixFile::syncTree(QByteArray::fromStdString(partial.string())))
            error = systemError(err);
    }
    if (!error)
        fs::rename(partial, conf, error);
    if (!error) {
        // Renamed, the copy is the user's; only the flush of its name can still fail.
        if (const int err = PosixFile::syncFolderOf(QByteArray::fromStdString(conf.string())))
            cannotCreate(conf, systemError(err));
        return;
    }
    // On failure the partial copy is removed. If conf now exists, it was made by another start,
    // and the function returns quietly.
    if (error) {
        std::error_code ignored;
        fs::remove_all(partial, ignored);
        // Another start may have made conf meanwhile; that one is as good.
        if (!fs::exists(fs::symlink_status(conf, ignored)))
            cannotCreate(conf, error);
    }
}

} // namespace

QString UserFolder::prepare(const QString &dataHome, const QString &builtInConf)
{
    const fs::path folder = localPath(dataHome) / "pelmora";
    std::error_code error;
    // Only a folder that was newly created has its parent flushed; a folder that already existed
    // is left as it is.
    if (fs::create_directories(folder, error) && !error) {
        if (const int err = PosixFile::syncFolderOf(QByteArray::fromStdString(folder.string())))
            error = systemError(err);
    }
    if (error)
        cannotCreate(folder, error);
    // An existing file at that path passes create_directories but is refused here as not a folder.
    if (!fs::is_directory(folder, error))
        cannotCreate(folder, std::make_error_code(std::errc::not_a_directory));

    const fs::path builtIn = localPath(builtInConf);
    // symlink_status makes a dangling link named conf count as present, so it is never replaced.
    // The copy happens only when the built-in folder exists.
    if (!fs::exists(fs::symlink_status(folder / "conf", error)) && fs::is_directory(builtIn, error))
        copyConf(builtIn, folder);
    return displayName(folder);
}

std::optional<QString> UserFolder::enter(const QString &dataHome, const QString &builtInConf)
{
    try {
        const QString folder = prepare(dataHome, builtInConf);
        // chdir makes the per-user folder the current directory. A failure is reported with errno
        // in the same wording prepare uses.
        if (::chdir(LocalName::encode(folder).constData()) == 0)
            return std::nullopt;
        throw FileError(QStringLiteral("Cannot create folder \"%1\". %2")
                            .arg(LocalName::display(folder), FileRunTime::systemDescription(errno)));
    } catch (const FileError &e) {
        // Every FileError from prepare or chdir ends here; config is switched off for the run and
        // the message is returned for showing once.
        ConfigStore::turnOffForThisRun();
        return e.text();
    }
}
