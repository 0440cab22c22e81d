/*
 * Queues folder names in the thread's outermost batch, which fsyncs each distinct name when it
 * ends, and syncs at once when no batch is open.
 */
#include "engine/core/FolderSyncBatch.h"

#include <fcntl.h>
#include <unistd.h>

namespace Engine {

namespace {
thread_local FolderSyncBatch* current = nullptr;
thread_local long long saved = 0;

void Sync(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Syncing is best effort: neither a failed open nor a failed fsync is reported to the caller.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

FolderSyncBatch::FolderSyncBatch() : outermost_(current == nullptr) {
    if (outermost_) current = this;
}

FolderSyncBatch::~FolderSyncBatch() {
    if (!outermost_) return;
    SyncNow();
    current = nullptr;
}

void FolderSyncBatch::SyncNow() {
    // The outermost batch of the thread owns the list; a nested one syncs it on its behalf.
    if (!outermost_) {
        current->SyncNow();
        return;
    }
    for (const std::string& folder : folders_)
        Sync(folder);
    // Five requests over two distinct folders add 3; this must run before the set and the count
    // are cleared.
    saved += requests_ - static_cast<long long>(folders_.size());
    folders_.clear();
    requests_ = 0;
}

void FolderSyncBatch::SyncFolder(const std::string& folder) {
    if (!current) {
        Sync(folder);
        return;
    }
    current->folders_.insert(folder);
    ++current->requests_;
}

long long FolderSyncBatch::SavedSyncs() { return saved; }

} // namespace Engine
