#pragma once
// Groups the folder syncs of atomic writes: while a batch lives on a thread, the atomic writes
// made on that thread (WriteFileAtomically) leave the sync of their folder to the batch, which
// syncs each folder written to once when it ends. A quit that saves several files then pays one
// folder sync instead of one per file.
//
// Each file's own content is still synced before it replaces the old one, so a crash at any
// moment leaves either the old or the new file whole; only the new name's durability waits for
// the batch's end, and a crash before then finds the file as it was before the write. Batches may
// nest; the outermost one syncs.
#include <set>
#include <string>

namespace Engine {

class FolderSyncBatch {
public:
    FolderSyncBatch();
    ~FolderSyncBatch();
    FolderSyncBatch(const FolderSyncBatch&) = delete;
    FolderSyncBatch& operator=(const FolderSyncBatch&) = delete;

    // Syncs every folder written to so far; the batch then starts empty again.
    void SyncNow();

    // Syncs `folder` now, or at the end of this thread's batch when one is open.
    static void SyncFolder(const std::string& folder);
    // How many folder syncs the batches of this thread have saved so far (tests, benchmarks).
    static long long SavedSyncs();

private:
    bool outermost_;
    std::set<std::string> folders_;
    long long requests_ = 0;
};

} // namespace Engine
