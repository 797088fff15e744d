/*
 * Saves a file by writing a temporary beside it and renaming that over the target. The target is
 * first resolved through symbolic links and checked, and stale temporaries of it are removed. A
 * Temporary object then creates the new file, takes the producer's bytes and is renamed over the
 * target. Every throw before the rename leaves Temporary's destructor to close and unlink the new
 * file. The order matters: checks come before any file exists, and the mode is narrowed before the
 * producer writes. Full mode and owner are copied only after it, and fsync comes before the
 * rename.
 */
#include "runtime/fileio/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace rt {
namespace {

namespace fs = std::filesystem;

using Reason = SaveError::Reason;

[[noreturn]] void refuse(const std::string& path, Reason reason, const std::string& why,
                         int err = 0) {
    throw SaveError(path, reason, why, err);
}

Reason reasonOf(int err) {
    // A quota and a file-size limit count as a full disk, alongside ENOSPC.
    return err == ENOSPC || err == EDQUOT || err == EFBIG ? Reason::DiskFull : Reason::Other;
}

// The read-only rule of every save (see the header): the system's own check for this
// process, and the permission bits for everybody, root included.
bool readOnly(const fs::path& p, const struct stat& st, int access) {
    // No write bit for owner, group or others means read-only even for root, whom faccessat would
    // let through.
    if ((st.st_mode & 0222) == 0) return true;
    if (::faccessat(AT_FDCWD, p.c_str(), access, AT_EACCESS) == 0) return false;
    // Any other failure of the check, such as ENOENT, is not treated as read-only.
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // Searching resumes after the inserted text, so a replacement that itself contains `from` is
    // not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

fs::path folderOf(const fs::path& p) {
    // A bare name lives in the current folder, so "out.wav" yields "." rather than an empty path.
    return p.parent_path().empty() ? fs::path(".") : p.parent_path();
}

// The file a save really replaces: the end of a chain of symbolic links.
fs::path followLinks(const std::string& path) {
    fs::path p(path);
    // A cycle of links stops after 40 hops with ELOOP.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A missing file also ends the chain here, which lets a dangling link hand back the target
        // to be created.
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        // A link reporting size 0 gets a 4096-byte buffer.
        std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1);
        const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
        if (n < 0) throwWriteError(path, errno);
        const fs::path to(std::string(buf.data(), static_cast<std::size_t>(n)));
        // A relative link is resolved from the link's own folder: link a/b → ../c gives a/../c.
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    throwWriteError(path, ELOOP);
}

std::string temporaryPrefix(const fs::path& target) {
    return "." + target.filename().string() + ".tmp";
}

// "<pid>_<n>" -> pid, or 0 when the rest of the name is not of that form.
pid_t pidOfTemporary(const std::string& rest) {
    const std::size_t bar = rest.find('_');
    // "123_4" gives 123; "_4", "123", "123_", "12a_4" and "1_2_3" give 0.
    if (bar == 0 || bar == std::string::npos || bar + 1 == rest.size()) return 0;
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (i != bar && (rest[i] < '0' || rest[i] > '9')) return 0;
    // At most nine digits keep the value within std::stol and a 32-bit pid_t.
    if (bar > 9) return 0;
    return static_cast<pid_t>(std::stol(rest.substr(0, bar)));
}

// Temporaries whose writer is gone were left by a killed save; a live writer's are kept.
void removeStaleTemporaries(const fs::path& target) {
    const fs::path folder = folderOf(target);
    const std::string prefix = temporaryPrefix(target);
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    // Names are gathered first and removed after closedir, so the folder does not change while
    // readdir walks it.
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const pid_t pid = pidOfTemporary(name.substr(prefix.size()));
        // This process's own temporaries are skipped, since another of its saves may be writing
        // one.
        if (pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 only tests whether the process exists; EPERM means it lives under another user,
        // so its files stay.
        if (::kill(pid, 0) != 0 && errno == ESRCH) stale.push_back(name);
    }
    ::closedir(d);
    for (const std::string& name : stale) ::unlink((folder / name).c_str());
}

int createTemporary(const fs::path& target, std::string& tmpName) {
    // Shared by every save in the process, so concurrent saves of one target get distinct names.
    static std::atomic<unsigned> counter{0};
    const fs::path folder = folderOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmpName = (folder / (temporaryPrefix(target) + std::to_string(::getpid()) + "_" +
                             std::to_string(counter++)))
                      .string();
        // O_EXCL fails on any existing name, so a leftover is never reused; mode 0666 is then cut
        // by the umask.
        const int fd = ::open(tmpName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name clash retries; any other error returns −1 with errno for the caller to
        // classify.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    // After 100 clashes errno is set to EEXIST, so the caller's message says why.
    errno = EEXIST;
    return -1;
}

void syncFolder(const fs::path& target) {
    // fsync on the folder makes the rename itself durable.
    const int fd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // the rename is done; a folder we cannot open only loses durability
    ::fsync(fd);
    ::close(fd);
}

// Owns the temporary until it is renamed: any exit before that removes it.
class Temporary {
public:
    Temporary(const std::string& path, const fs::path& target) : path_(path) {
        fd_ = createTemporary(target, name_);
        if (fd_ < 0) {
            // errno is saved at once, because building the exception's strings may change it.
            const int err = errno;
            if (err == EACCES || err == EPERM || err == EROFS)
                refuse(path_, Reason::ReadOnlyFolder, "the folder is read-only");
            throwWriteError(path_, err);
        }
    }
    ~Temporary() {
        if (fd_ >= 0) ::close(fd_);
        // A constructor that threw never reaches this destructor, so nothing is unlinked then.
        if (!renamed_) ::unlink(name_.c_str());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return fd_; }
    const std::string& name() const { return name_; }

    // While the producer writes, others get no more access than the old file gave them; the
    // owner keeps reading and writing, so that a producer may reopen the temporary by name.
    void limitToModeOf(const struct stat& old) {
        // The owner's read and write bits are added to the old mode: 0460 becomes 0660, and 0644
        // stays 0644.
        if (::fchmod(fd_, (old.st_mode & 0777) | S_IRUSR | S_IWUSR) != 0)
            throwWriteError(path_, errno);
    }

    // Takes over the old file's mode; the owner only where the system lets us.
    void copyModeOf(const struct stat& old) {
        struct stat now {};
        // fchown is tried only when the owner differs, and its failure is ignored: a process
        // without the right keeps its own ownership.
        if (::fstat(fd_, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid))
            (void)::fchown(fd_, old.st_uid, old.st_gid);
        // chmod comes after chown because on common systems a change of owner clears the setuid
        // and setgid bits.
        if (::fchmod(fd_, old.st_mode & 07777) != 0) throwWriteError(path_, errno);
    }

    void commit(const fs::path& target) {
        // Data reaches the disk before the rename, so a crash cannot leave the target's name on an
        // unflushed file.
        if (::fsync(fd_) != 0) throwWriteError(path_, errno);
        const int fd = fd_;
        // fd_ is cleared before close, so the destructor never closes it a second time even when
        // close fails.
        fd_ = -1;
        if (::close(fd) != 0) throwWriteError(path_, errno);
        if (::rename(name_.c_str(), target.c_str()) != 0) throwWriteError(path_, errno);
        // From here the name is the target's, so the destructor must not unlink it; a failed
        // folder sync cannot undo the save.
        renamed_ = true;
        syncFolder(target);
    }

private:
    std::string path_;
    std::string name_;
    int fd_ = -1;
    bool renamed_ = false;
};

}  // namespace

bool writeFully(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    // A short write advances and continues; EINTR retries the same bytes.
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

SaveError::SaveError(std::string path, Reason reason, const std::string& why, int systemError)
    : SaveError("Cannot write \"" + path + "\": " + why + ".", path, reason, systemError) {}

SaveError::SaveError(const std::string& message, std::string path, Reason reason, int systemError)
    : Error(message), path_(std::move(path)), reason_(reason), systemError_(systemError) {}

SaveError SaveError::withMessage(const std::string& message, std::string path) const {
    return SaveError(message, std::move(path), reason_, systemError_);
}

void requireFileName(const std::string& name) {
    const fs::path file = fs::path(name).filename();
    // "", "sub/", "sub/." and ".." are refused; "sub/a" passes.
    if (name.empty() || file.empty() || file == "." || file == "..")
        refuse(name, Reason::NoFileName, "it names a folder, not a file");
}

void throwWriteError(const std::string& path, int err) {
    refuse(path, reasonOf(err), std::strerror(err), err);
}

void saveFileAtomically(const std::string& path, const AtomicProducer& produce) {
    requireFileName(path);
    // The checks below apply to the file at the end of the link chain, while messages keep the
    // caller's path.
    const fs::path target = followLinks(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A missing target means a new file; any other stat failure stops the save.
    if (!exists && errno != ENOENT) throwWriteError(path, errno);
    if (exists && !S_ISREG(old.st_mode)) refuse(path, Reason::NotAFile, "not a regular file");
    if (exists && readOnly(target, old, W_OK))
        refuse(path, Reason::ReadOnlyFile, "the file is read-only");
    const fs::path folder = folderOf(target);
    struct stat dir {};
    // A folder that cannot be stat'ed is not refused here; creating the temporary then reports the
    // failure.
    if (::stat(folder.c_str(), &dir) == 0 && readOnly(folder, dir, W_OK | X_OK))
        refuse(path, Reason::ReadOnlyFolder, "the folder is read-only");

    removeStaleTemporaries(target);
    Temporary tmp(path, target);
    if (exists) tmp.limitToModeOf(old);
    try {
        produce(tmp.fd(), tmp.name());
    } catch (const SaveError& e) {
        // The producer's SaveError keeps its reason and system error, but the temporary's name is
        // replaced by the caller's in both message and path.
        throw e.withMessage(replaceAll(e.what(), tmp.name(), path),
                            e.path() == tmp.name() ? path : e.path());
    } catch (const Error& e) {
        const std::string message = replaceAll(e.what(), tmp.name(), path);
        // An unchanged message rethrows the original object with its exact type; only a message
        // that named the temporary is rebuilt, as a plain Error.
        if (message == e.what()) throw;
        throw Error(message);
    }
    // Only now: a producer that opens the temporary by name must still be let in.
    if (exists) tmp.copyModeOf(old);
    tmp.commit(target);
}

void saveFileAtomically(const std::string& path, std::string_view bytes) {
    saveFileAtomically(path, [&](int fd, const std::string&) {
        // errno is read straight after writeFully fails, before anything else can change it.
        if (!writeFully(fd, bytes)) throwWriteError(path, errno);
    });
}

}  // namespace rt
