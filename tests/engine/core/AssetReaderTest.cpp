// Every reader of the content goes through the one reader the host installed (a phone's package
// assets are no files), and paths outside the content are still read as files.
#include "engine/core/AssetReader.h"

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/ui/Sprite.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Content held in memory, as a package's assets are held outside the file system.
class MemoryReader : public Engine::AssetReader {
public:
    Engine::ContentRead Read(const std::string& path, std::string& bytes) override {
        asked.push_back(path);
        auto it = files.find(path);
        if (it == files.end()) return Engine::ContentRead::Missing;
        bytes = it->second;
        return Engine::ContentRead::Read;
    }
    std::string PathFor(const std::string& path) const override { return "assets:" + path; }
    std::map<std::string, std::string> files;
    std::vector<std::string> asked;
};

class AssetReaderTest : public ::testing::Test, protected TestSupport::WorldFixture {
protected:
    AssetReaderTest() {
        Engine::Resources::SetContentRoot("package");
        reader->files = {{"Application.json", R"({"productName": "From The Package"})"},
                         {"Data/Thing.json", R"({"type": "Thing", "n": 3})"},
                         {"Blob.bin", std::string("a\0b", 3)}};
        Engine::Resources::SetAssetReader(reader);
    }
    std::shared_ptr<MemoryReader> reader = std::make_shared<MemoryReader>();
};

TEST_F(AssetReaderTest, ContentFilesComeFromTheInstalledReader) {
    Engine::Application::LoadSettings();
    EXPECT_EQ(Engine::Application::productName(), "From The Package");
    const auto json = Engine::Resources::ReadJson("Data/Thing");
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["n"], 3);
    std::string bytes;
    EXPECT_EQ(Engine::Resources::ReadContent("package/Blob.bin", bytes), Engine::ContentRead::Read);
    EXPECT_EQ(bytes, std::string("a\0b", 3));
    EXPECT_EQ(Engine::Resources::ReadContent("package/Missing.json", bytes), Engine::ContentRead::Missing);
    EXPECT_EQ(reader->asked,
              (std::vector<std::string>{"Application.json", "Data/Thing.json", "Blob.bin", "Missing.json"}));
    EXPECT_EQ(Engine::Resources::ContentPath("Fonts/DejaVuSans.ttf"), "assets:Fonts/DejaVuSans.ttf");
}

// A picture a scene cannot do without, missing from the package, is said as it is on disk: from
// the one read the reader was asked for.
TEST_F(AssetReaderTest, RequiredContentMissingFromThePackageIsSaidOnce) {
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Engine::Resources::Require<Engine::Sprite>("UI/Gone"), nullptr);
    EXPECT_EQ(log->Texts(Engine::LogLevel::Warning),
              (std::vector<std::string>{"Resource UI/Gone is missing: package/UI/Gone.json"}));
    EXPECT_EQ(reader->asked, (std::vector<std::string>{"UI/Gone.json"}));
}

TEST_F(AssetReaderTest, OtherFilesAndANewContentFolderAreReadAsFiles) {
    std::ofstream(data.File("outside.txt")) << "on disk";
    std::string bytes;
    EXPECT_EQ(Engine::Resources::ReadContent(data.File("outside.txt"), bytes), Engine::ContentRead::Read);
    EXPECT_EQ(bytes, "on disk");
    // A path that only starts like the content root is not inside it.
    EXPECT_EQ(Engine::Resources::ReadContent("packaged/Blob.bin", bytes), Engine::ContentRead::Missing);
    EXPECT_TRUE(reader->asked.empty());

    Engine::Resources::SetContentRoot(data.Path());
    EXPECT_EQ(Engine::Resources::ReadContent(data.File("outside.txt"), bytes), Engine::ContentRead::Read);
    EXPECT_EQ(Engine::Resources::ContentPath("Fonts/DejaVuSans.ttf"), data.File("Fonts/DejaVuSans.ttf"));
    EXPECT_TRUE(reader->asked.empty());
}

} // namespace
