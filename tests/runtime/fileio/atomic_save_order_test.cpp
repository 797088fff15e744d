// The order in which a save reaches the disk, as the system sees it: the temporary's data
// flushed, the temporary closed, renamed over the target, the folder flushed. A save that
// renamed first could leave an empty or half-written file under the name after a crash.
//
// This program stands between the code and the C library's fsync, close and rename (its own
// definitions come first when it is linked), notes the calls on files of a watched folder and
// passes every call on unchanged.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/fileio/atomic_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::atomic<bool> watching{false};
std::mutex noted_lock;
std::string watched;  // the folder, as the system names it
std::vector<std::string> noted;

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

std::string pathOf(int fd) {
    char buf[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf);
    return n > 0 ? std::string(buf, std::size_t(n)) : std::string();
}

// "what" and the paths within the watched folder, relative to it ("." for the folder).
void note(const std::string& what, const std::vector<std::string>& paths) {
    if (!watching) return;
    const int saved = errno;
    std::string line = what;
    bool inside = false;
    for (const std::string& p : paths) {
        const std::string abs = fs::absolute(p).lexically_normal().string();
        inside = inside || abs == watched || abs.rfind(watched + "/", 0) == 0;
        line += " " + (abs == watched ? "." : abs.substr(std::min(abs.size(), watched.size() + 1)));
    }
    if (inside) {
        const std::lock_guard<std::mutex> hold(noted_lock);
        noted.push_back(line);
    }
    errno = saved;
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto next = real<int (*)(int)>("fsync");
    note("fsync", {pathOf(fd)});
    return next(fd);
}

extern "C" int close(int fd) {
    static const auto next = real<int (*)(int)>("close");
    if (watching) note("close", {pathOf(fd)});
    return next(fd);
}

extern "C" int rename(const char* from, const char* to) {
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    note("rename", {from, to});
    return next(from, to);
}

namespace {

TEST(AtomicSaveOrder, DataFlushedAndClosedBeforeTheRenameThenTheFolderFlushed) {
    const testsupport::TempDir dir("rovantel_save_order");
    watched = fs::canonical(dir.path()).string();
    const std::string target = (fs::canonical(dir.path()) / "run.txt").string();
    rt::saveFileAtomically(target, std::string_view("old"));

    watching = true;
    rt::saveFileAtomically(target, std::string_view("new"));
    watching = false;

    // The temporary's name changes from save to save.
    std::vector<std::string> got;
    for (std::string line : noted) {
        for (std::size_t at; (at = line.find(".run.txt.tmp")) != std::string::npos;) {
            std::size_t end = line.find(' ', at);
            line.replace(at, (end == std::string::npos ? line.size() : end) - at, "<temporary>");
        }
        got.push_back(line);
    }
    const std::vector<std::string> want{"fsync <temporary>", "close <temporary>",
                                        "rename <temporary> run.txt", "fsync .", "close ."};
    EXPECT_EQ(got, want);
}

}  // namespace
