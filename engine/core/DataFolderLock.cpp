#include "engine/core/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>

namespace Engine {

DataFolderLock::~DataFolderLock() { Release(); }

bool DataFolderLock::Acquire(const std::string& folder, std::string& error) {
    if (Held()) return true;
    heldElsewhere_ = false;
    const std::string path = folder + "/" + FileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int cause = errno;
        // The holder writes its process id into the file, which helps a person find it.
        char holder[32] = {};
        const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
        ::close(fd);
        std::string_view id(holder, n > 0 ? static_cast<std::size_t>(n) : 0);
        while (!id.empty() && (id.back() == '\n' || id.back() == '\0'))
            id.remove_suffix(1);
        heldElsewhere_ = cause == EWOULDBLOCK;
        if (heldElsewhere_)
            error = "the data folder " + folder + " is in use by another process" +
                    (id.empty() ? std::string() : " (process " + std::string(id) + ")");
        else
            error = "cannot lock " + path + ": " + std::strerror(cause);
        return false;
    }
    // Only a hint for people; the lock holds without it. Written over the last run's number and
    // then cut to its length: emptying the file first would free its page only to take a new one.
    const std::string id = std::to_string(::getpid()) + "\n";
    const auto length = static_cast<off_t>(id.size());
    const bool noted =
        ::pwrite(fd, id.data(), id.size(), 0) == static_cast<ssize_t>(length) && ::ftruncate(fd, length) == 0;
    static_cast<void>(noted);
    fd_ = fd;
    return true;
}

void DataFolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_); // closing drops the lock
    fd_ = -1;
}

} // namespace Engine
