// The per-user folder a desktop start works in, so codes are kept wherever it starts from.
#include "storage/UserFolder.h"

#include "storage/FileError.h"

#include <QFile>
#include <QRandomGenerator>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

fs::path localPath(const QString &name)
{
    return fs::path(QFile::encodeName(name).toStdString());
}

QString displayName(const fs::path &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

[[noreturn]] void cannotCreate(const fs::path &path, const std::error_code &error)
{
    throw FileError(QStringLiteral("Cannot create folder \"%1\". %2")
                        .arg(displayName(path), FileRunTime::systemDescription(error.value())));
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

void copyConf(const fs::path &builtIn, const fs::path &folder)
{
    const fs::path conf = folder / "conf";
    const fs::path partial =
        folder / (".conf-" + QByteArray::number(QRandomGenerator::system()->generate(), 36).toStdString());
    std::error_code error;
    if (!fs::create_directory(partial, error))
        cannotCreate(conf, error ? error : std::make_error_code(std::errc::file_exists));
    fs::copy(builtIn, partial, fs::copy_options::recursive, error);
    if (!error)
        error = addOwnerWrite(partial);
    if (!error)
        fs::rename(partial, conf, error);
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
    fs::create_directories(folder, error);
    if (error)
        cannotCreate(folder, error);
    if (!fs::is_directory(folder, error))
        cannotCreate(folder, std::make_error_code(std::errc::not_a_directory));

    const fs::path builtIn = localPath(builtInConf);
    if (!fs::exists(fs::symlink_status(folder / "conf", error)) && fs::is_directory(builtIn, error))
        copyConf(builtIn, folder);
    return displayName(folder);
}
