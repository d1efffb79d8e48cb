// Runs part of a test in a forked child that gives up what the test process must keep:
// root's privileges (tests run as root in CI) or room under resource limits.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/resource.h>

#include <functional>
#include <optional>

struct ChildRestrictions {
    bool dropPrivileges = false;         // drop to nobody (65534) when running as root
    std::optional<rlim_t> fileSizeLimit; // RLIMIT_FSIZE, with SIGXFSZ at its default: ending the process
    std::optional<rlim_t> openFileLimit; // RLIMIT_NOFILE

    static ChildRestrictions none() { return {}; }
    static ChildRestrictions unprivileged() { return {true, {}, {}}; }
    static ChildRestrictions fileSize(rlim_t bytes) { return {false, bytes, {}}; }
    static ChildRestrictions openFiles(rlim_t count) { return {false, {}, count}; }
};

// The user id the child runs as when unprivileged and the test runs as root.
constexpr uid_t UnprivilegedId = 65534;

// Runs body in a forked child under restrictions and returns the text body returned.
// A child that cannot take on the restrictions, throws or dies gives a text saying so,
// which no test expects.
QString runRestricted(const ChildRestrictions &restrictions, const std::function<QString()> &body);

// Writes all of bytes to fd, going on after an interruption; gives up on any other failure.
void writeAll(int fd, const QByteArray &bytes);
