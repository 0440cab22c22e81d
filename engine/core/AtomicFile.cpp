#include "engine/core/AtomicFile.h"

#include "engine/core/FolderSyncBatch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Engine {

namespace {
// What the sweeps of this process know of each folder: the names with ".tmp" in them that the
// folder held when it was first listed, plus those written here since. The data folder is the
// game's alone while it runs (DataFolderLock), so one listing serves every target in it, and a
// start that reads four save files lists the folder once instead of four times.
struct SweepState {
    std::mutex mutex;
    std::set<std::string> swept;                             // targets already swept
    std::map<std::string, std::set<std::string>> candidates; // by folder
};
SweepState& Sweeps() {
    static SweepState state;
    return state;
}

std::string FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

// The first write of a target in this process sweeps what interrupted writes of earlier runs left
// beside it, so every writer's temporaries go the same way, whether or not it reads at start.
void SweepOnce(const std::string& path) {
    {
        const std::lock_guard<std::mutex> lock(Sweeps().mutex);
        if (Sweeps().swept.count(path)) return;
    }
    RemoveStaleTemporaries(path);
}

// A file written here that a later sweep must still see, should its name look like a temporary.
void Remember(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string name = file.filename().string();
    if (name.find(".tmp") == std::string::npos) return;
    const std::lock_guard<std::mutex> lock(Sweeps().mutex);
    const auto folder = Sweeps().candidates.find(FolderOf(file));
    if (folder != Sweeps().candidates.end()) folder->second.insert(name);
}

// Whether the file holds exactly `content`. Read in blocks and given up at the first difference,
// so a changed save (an enciphered one differs from its first block) costs little more than the
// size check.
bool HoldsExactly(const std::string& path, std::string_view content) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<std::size_t>(info.st_size) == content.size();
    char block[16384];
    std::size_t at = 0;
    while (same && at < content.size()) {
        const ssize_t n = ::read(fd, block, std::min(sizeof block, content.size() - at));
        if (n < 0 && errno == EINTR) continue;
        same = n > 0 && std::memcmp(block, content.data() + at, static_cast<std::size_t>(n)) == 0;
        at += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    // A file that grew meanwhile is not the same either.
    if (same) same = ::read(fd, block, 1) == 0;
    ::close(fd);
    return same;
}
} // namespace

namespace {
bool WriteAtomically(const std::string& path, std::string_view content, std::string* error,
                     bool compareFirst) {
    static std::atomic<unsigned> counter{0};
    SweepOnce(path);
    // Bytes that are already there are not written again: the save files are only ever written
    // here, synced before they are renamed into place, so what the target holds is on disk already,
    // and a quit that changed nothing costs no sync.
    if (compareFirst && HoldsExactly(path, content)) return true;
    const std::string temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + std::strerror(errno);
        return false;
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open");
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int saved = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = saved;
            return fail("write");
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // A full disk may only show at the sync or the close; both run, so the descriptor never leaks.
    const bool synced = ::fsync(fd) == 0;
    int saved = errno;
    const bool closed = ::close(fd) == 0;
    if (!closed && synced) saved = errno;
    if (!synced || !closed) {
        ::unlink(temp.c_str());
        errno = saved;
        return fail(synced ? "close" : "sync");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail("rename");
    }
    // Make the rename itself durable (at once, or at the end of the thread's batch of writes).
    FolderSyncBatch::SyncFolder(std::filesystem::path(path).parent_path().string());
    Remember(path);
    return true;
}
} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error) {
    return WriteAtomically(path, content, error, true);
}

bool ReplaceFileAtomically(const std::string& path, std::string_view content, std::string* error) {
    return WriteAtomically(path, content, error, false);
}

bool AppendLine(const std::string& path, std::string_view line, std::string* error) {
    auto fail = [&](const char* what, int cause) {
        if (error) *error = std::string(what) + ": " + std::strerror(cause);
        return false;
    };
    // Read access only serves to look at the file's last byte; a file that may only be written
    // is still appended to.
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open", errno);
    struct stat before {};
    if (::fstat(fd, &before) != 0) {
        const int cause = errno;
        ::close(fd);
        return fail("stat", cause);
    }
    // A file whose last write was cut short ends in half a line; gluing this line onto it would
    // make a line reader lose both, so this one starts on a line of its own.
    char last = '\n';
    if (S_ISREG(before.st_mode) && before.st_size > 0 && ::pread(fd, &last, 1, before.st_size - 1) != 1)
        last = '\n';
    std::string whole;
    whole.reserve(line.size() + 2);
    if (last != '\n') whole.push_back('\n');
    whole.append(line).push_back('\n');
    const char* data = whole.data();
    std::size_t left = whole.size();
    int cause = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            cause = n < 0 ? errno : ENOSPC;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (cause != 0 && left != whole.size() && S_ISREG(before.st_mode)) {
        // Half a line would make every later line of the file unreadable to a line reader.
        const bool cut = ::ftruncate(fd, before.st_size) == 0;
        static_cast<void>(cut);
    }
    if (::close(fd) != 0 && cause == 0) cause = errno;
    return cause == 0 || fail("write", cause);
}

bool ReadFile(const std::string& path, std::string& content) {
    // Straight into a string of the file's size: a stream buffer would copy the text twice and
    // grow step by step, which for a large save costs more than the reading itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string text;
    // The size is only a hint: a file may grow meanwhile, and some report none.
    text.resize(S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : 4096);
    std::size_t used = 0;
    while (true) {
        if (used == text.size()) text.resize(text.size() * 2);
        const std::size_t asked = text.size() - used;
        const ssize_t n = ::read(fd, text.data() + used, asked);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        used += static_cast<std::size_t>(n);
        // A regular file reads short only at its end: no second call just to be told so.
        if (n == 0 || (S_ISREG(info.st_mode) && static_cast<std::size_t>(n) < asked)) break;
    }
    ::close(fd);
    text.resize(used);
    content = std::move(text);
    return true;
}

void RemoveStaleTemporaries(const std::string& target) {
    namespace fs = std::filesystem;
    const fs::path path(target);
    const std::string prefix = path.filename().string() + ".tmp";
    const std::string folder = FolderOf(path);
    std::vector<std::string> names;
    {
        const std::lock_guard<std::mutex> lock(Sweeps().mutex);
        Sweeps().swept.insert(target);
        auto [known, first] = Sweeps().candidates.try_emplace(folder);
        if (first) {
            std::error_code ec;
            fs::directory_iterator it(folder, ec), end;
            for (; !ec && it != end; it.increment(ec)) {
                std::string name = it->path().filename().string();
                if (name.find(".tmp") != std::string::npos) known->second.insert(std::move(name));
            }
        }
        for (const std::string& name : known->second)
            if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    }
    const auto limit = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    for (const std::string& name : names) {
        const fs::path file = fs::path(folder) / name;
        std::error_code ec;
        const auto status = fs::symlink_status(file, ec);
        if (ec || !fs::exists(status)) {
            const std::lock_guard<std::mutex> lock(Sweeps().mutex);
            Sweeps().candidates[folder].erase(name);
            continue;
        }
        if (!fs::is_regular_file(status) || fs::last_write_time(file, ec) > limit || ec) continue;
        if (fs::remove(file, ec)) {
            const std::lock_guard<std::mutex> lock(Sweeps().mutex);
            Sweeps().candidates[folder].erase(name);
        }
    }
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace Engine
