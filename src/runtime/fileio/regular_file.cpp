/*
 * Opens files for reading only when fstat on the opened descriptor shows a regular file, and
 * reports by name why a path cannot be read as one.
 */
#include "runtime/fileio/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rt {

namespace {
constexpr const char* kNotRegular = "not a regular file";
}

int openRegularFile(const std::string& path, std::string& why, int* err) {
    // Sets why to the given text or the system's message, stores e when asked and closes any
    // descriptor, so each failure returns -1 with nothing left open.
    const auto fail = [&](int fd, int e, const char* text) {
        why = text ? text : std::strerror(e);
        if (err) *err = e;
        if (fd >= 0) ::close(fd);
        return -1;
    };
    // Non-blocking so that opening a FIFO with no writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(fd, errno, nullptr);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(fd, errno, nullptr);
    if (S_ISDIR(st.st_mode)) return fail(fd, EISDIR, nullptr);
    if (!S_ISREG(st.st_mode)) return fail(fd, 0, kNotRegular);
    // Blocking reads are restored only after the type check has passed.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return fail(fd, errno, nullptr);
    return fd;
}

std::string notARegularFile(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as one, and the path is
    // checked without being opened.
    if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    return S_ISREG(st.st_mode) ? "" : kNotRegular;
}

}  // namespace rt
