// A forked child under restrictions, reporting one text back through a pipe.
#include "support/RestrictedChild.h"

#include "storage/FileError.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Returns an empty string, or what went wrong.
QByteArray restrict(const ChildRestrictions &restrictions)
{
    if (restrictions.dropPrivileges && ::geteuid() == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(UnprivilegedId) != 0 || ::setuid(UnprivilegedId) != 0)
            return QByteArray("cannot drop privileges: ") + std::strerror(errno);
    }
    if (restrictions.fileSizeLimit) {
        const rlimit limit{*restrictions.fileSizeLimit, *restrictions.fileSizeLimit};
        // As a user's shell leaves it: the program itself must keep the signal from ending it.
        if (::signal(SIGXFSZ, SIG_DFL) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return QByteArray("cannot limit file size: ") + std::strerror(errno);
    }
    if (restrictions.openFileLimit) {
        // UndefinedBehaviorSanitizer reads /proc the first time it checks an object of a
        // class; let it meet the run-time's exception while a file can still be opened.
        try {
            throw FileError(QString());
        } catch (const FileError &) {
        }
        const rlimit limit{*restrictions.openFileLimit, *restrictions.openFileLimit};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return QByteArray("cannot limit open files: ") + std::strerror(errno);
    }
    return QByteArray();
}

[[noreturn]] void runChild(int fd, const ChildRestrictions &restrictions, const std::function<QString()> &body)
{
    // A child stuck on a pipe or lock must not hang the whole test run.
    ::alarm(30);
    QByteArray report = restrict(restrictions);
    if (report.isEmpty()) {
        try {
            report = "=" + body().toUtf8();
        } catch (const std::exception &e) {
            report = QByteArray("child threw: ") + e.what();
        }
    }
    writeAll(fd, report);
    ::_exit(0);
}

QByteArray readAll(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

} // namespace

void writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

QString runRestricted(const ChildRestrictions &restrictions, const std::function<QString()> &body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("cannot make a pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        runChild(fds[1], restrictions, body);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return QStringLiteral("cannot fork");
    }
    const QByteArray report = readAll(fds[0]);
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return QStringLiteral("child killed by signal %1").arg(WTERMSIG(status));
    // Only a report that body finished starts with '='; anything else is the harness's own.
    return report.startsWith('=') ? QString::fromUtf8(report.mid(1)) : QString::fromUtf8(report);
}
