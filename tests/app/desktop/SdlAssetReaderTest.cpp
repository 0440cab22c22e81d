// The content reader of phones (SDL's file streams) reads a folder's files here exactly as the
// files' reader does, under the same rules, and serves as the content's one reader.
#include "app/desktop/SdlAssetReader.h"

#include "engine/core/Resources.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The base WorldFixture is built first, then kBlob and folder in the order they are declared, and
// only then the constructor's body, which needs both.
class SdlAssetReaderTest : public ::testing::Test, protected TestSupport::WorldFixture {
protected:
    SdlAssetReaderTest() {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before a test opens the file.
        std::ofstream(folder.File("Blob.bin"), std::ios::binary)
            .write(kBlob.data(), std::streamsize(kBlob.size()));
        std::filesystem::create_directories(folder.File("Data"));
        std::ofstream(folder.File("Data/Thing.json")) << R"({"type": "Thing", "n": 3})";
    }
    // The length is given because a plain C string would end at the NUL after 5 characters;
    // counted whole, the literal has 18 bytes.
    const std::string kBlob = std::string("bytes\0with a NUL\xff\n", 18);
    TestSupport::TempDir folder;
};

TEST_F(SdlAssetReaderTest, ReadsWhatTheFilesReaderReadsAndRefusesTheSameMissingFiles) {
    SdlAssetReader reader(folder.Path());
    std::string bytes;
    ASSERT_EQ(reader.Read("Blob.bin", bytes), Engine::ContentRead::Read);
    EXPECT_EQ(bytes, kBlob);
    std::string files;
    ASSERT_EQ(Engine::ReadContentFile(folder.File("Blob.bin"), files), Engine::ContentRead::Read);
    EXPECT_EQ(bytes, files);
    // The marker text shows that a failed read leaves the caller's string as it was.
    bytes = "untouched";
    EXPECT_EQ(reader.Read("Missing.json", bytes), Engine::ContentRead::Missing);
    EXPECT_EQ(bytes, "untouched");
    EXPECT_EQ(reader.PathFor("Fonts/DejaVuSans.ttf"), folder.File("Fonts/DejaVuSans.ttf"));
    // An empty root adds nothing in front, not even a slash, so the path stays relative.
    EXPECT_EQ(SdlAssetReader("").PathFor("Fonts/DejaVuSans.ttf"), "Fonts/DejaVuSans.ttf");
}

TEST_F(SdlAssetReaderTest, InstalledItServesTheDataAssets) {
    // The content root names a different folder from the reader's, so finding n = 3 shows that the
    // installed reader was asked. The asset is named without its .json ending.
    Engine::Resources::SetContentRoot("package");
    Engine::Resources::SetAssetReader(std::make_shared<SdlAssetReader>(folder.Path()));
    const auto json = Engine::Resources::ReadJson("Data/Thing");
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["n"], 3);
}

} // namespace
