#include "engine/core/FolderSyncBatch.h"
#include "engine/core/AtomicFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

std::string Text(const std::string& path) {
    std::string text;
    EXPECT_TRUE(ReadFile(path, text)) << path;
    return text;
}

// A write that would put the same bytes back leaves the file in place (the same inode); any
// difference, of size or of a single byte, replaces it.
TEST(AtomicFile, BytesAlreadyThereAreNotWrittenAgain) {
    TestSupport::TempDir dir;
    const auto file = dir.File("save.txt");
    struct Case {
        const char* before;
        const char* write;
        bool replaced;
    };
    for (const Case c : {Case{"level 3", "level 3", false}, Case{"level 3", "level 4", true},
                         Case{"level 3", "level 3 ", true}, Case{"level 3", "level", true},
                         Case{"", "", false}, Case{"", "x", true}}) {
        ASSERT_TRUE(WriteFileAtomically(file, "other"));
        ASSERT_TRUE(WriteFileAtomically(file, c.before));
        const auto before = TestSupport::FileIdentity(file);
        ASSERT_TRUE(WriteFileAtomically(file, c.write));
        EXPECT_EQ(TestSupport::FileIdentity(file) != before, c.replaced) << c.before << " -> " << c.write;
        EXPECT_EQ(Text(file), c.write);
    }
    // A folder in the target's place is no file holding the bytes: the write fails as before.
    std::filesystem::create_directories(dir.File("folder"));
    EXPECT_FALSE(WriteFileAtomically(dir.File("folder"), ""));
}

TEST(FolderSyncBatch, SyncsEachFolderOnceAtItsEnd) {
    TestSupport::TempDir one, two;
    const long long before = FolderSyncBatch::SavedSyncs();
    {
        const FolderSyncBatch batch;
        for (const char* name : {"a", "b", "c"})
            ASSERT_TRUE(WriteFileAtomically(one.File(name), name));
        {
            const FolderSyncBatch nested; // its writes belong to the outer batch
            ASSERT_TRUE(WriteFileAtomically(two.File("d"), "d"));
            ASSERT_TRUE(WriteFileAtomically(two.File("e"), "e"));
        }
        EXPECT_EQ(FolderSyncBatch::SavedSyncs(), before) << "counted when the batch syncs";
        // Every file is in place and whole before the folders are synced.
        EXPECT_EQ(Text(one.File("b")), "b");
        EXPECT_EQ(Text(two.File("e")), "e");
    }
    EXPECT_EQ(FolderSyncBatch::SavedSyncs(), before + 3) << "5 writes, 2 folders";
    // Outside a batch each write syncs its folder itself.
    ASSERT_TRUE(WriteFileAtomically(one.File("a"), "again"));
    EXPECT_EQ(FolderSyncBatch::SavedSyncs(), before + 3);
}

} // namespace
