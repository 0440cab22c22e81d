#pragma once
// The one writer of a persistent data folder. The save file and the engine's store are each
// rewritten whole, so two processes writing one folder silently undo each other's changes; the
// holder of this lock is the only one that may write. The lock is an advisory lock on a file in
// the folder, which the system releases when its process ends in any way, so a lock left by a
// process that died never blocks.
#include <string>

namespace Engine {

class DataFolderLock {
public:
    static constexpr const char* FileName = "instance.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock of `folder` without waiting. False, with the reason in `error`, when another
    // process holds it or the lock file cannot be opened.
    bool Acquire(const std::string& folder, std::string& error);
    void Release();
    bool Held() const { return fd_ >= 0; }
    // Whether the last refused Acquire met another holder, rather than a folder that cannot hold
    // the lock file (read-only, missing): only then is another running game the likely cause.
    bool HeldElsewhere() const { return heldElsewhere_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
};

} // namespace Engine
