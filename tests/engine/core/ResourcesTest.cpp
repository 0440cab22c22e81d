/*
 * Content files are written to a temporary folder and read back through Resources, as assets, as
 * raw bytes or through an AssetRef. ResourceLoading points the content root at that folder before
 * each test and unloads afterwards, since the root and the results of earlier loads outlast a
 * single test. Besides the returned pointer the tests look at the captured warnings: a failed load
 * gives null, and unless the file is simply absent the log tells why. The last test reads the
 * shipped content instead.
 */
#include "engine/core/Resources.h"
#include "engine/core/AssetFields.h"
#include "engine/core/AssetRef.h"
#include "engine/core/AtomicFile.h"
#include "engine/ui/Sprite.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace Engine;

namespace {

// A minimal asset type: `TypeName` has to equal the file's "type" field, and `FromJson` builds the
// object from the parsed file. Fields that the file leaves out keep the initial values below, so a
// file with only the type and a damage of 12 gives damage 12 and label "none".
class Weapon : public Asset {
public:
    static constexpr const char* TypeName = "TestWeapon";
    static std::unique_ptr<Weapon> FromJson(const nlohmann::json& json, const std::string&) {
        auto weapon = std::make_unique<Weapon>();
        // A value of the wrong kind, such as "lots" for damage, makes the whole load fail instead
        // of keeping the default.
        ReadField(json, "damage", weapon->damage);
        ReadField(json, "label", weapon->label);
        return weapon;
    }
    int damage = 1;
    std::string label = "none";
    AssetRef<Sprite> icon;
};

class ResourceLoading : public ::testing::Test {
protected:
    TestSupport::TempDir content;
    ScopedLogCapture log;
    void SetUp() override {
        Resources::SetContentRoot(content.Path());
        std::filesystem::create_directories(content.Path() + "/Weapons");
    }
    // Failures are remembered by path, and several tests use Weapons/Broken; without this, one
    // test's outcome would answer the next one's load.
    void TearDown() override { Resources::Unload(); }
    // `path` is relative to the content root and has no extension, as in `Resources::Load`. A
    // failing assertion leaves only this helper; the test that called it goes on.
    void Write(const std::string& path, const std::string& text) {
        ASSERT_TRUE(WriteFileAtomically(content.Path() + "/" + path + ".json", text));
    }
};

TEST_F(ResourceLoading, LoadsADataAssetByPathAndCachesIt) {
    Write("Weapons/Pistol", R"({"type": "TestWeapon", "damage": 12})");
    Weapon* pistol = Resources::Load<Weapon>("Weapons/Pistol");
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(pistol->damage, 12);
    EXPECT_EQ(pistol->label, "none") << "absent fields keep their defaults";
    EXPECT_EQ(pistol->Path(), "Weapons/Pistol");
    EXPECT_EQ(pistol->Name(), "Pistol");
    EXPECT_EQ(Resources::Load<Weapon>("Weapons/Pistol"), pistol);
}

TEST_F(ResourceLoading, BadFilesGiveNothingAndSayWhy) {
    Write("Weapons/Broken", R"({"type": "TestWeapon", )");
    // Valid JSON, but an array and not an object, so it is reported with the same words as broken
    // syntax.
    Write("Weapons/List", R"([1, 2])");
    Write("Weapons/Picture", R"({"type": "Sprite"})");
    // A type that is not a string counts as an empty name, hence the '' in the expected warning.
    Write("Weapons/NumberType", R"({"type": 5})");
    Write("Weapons/BadField", R"({"type": "TestWeapon", "damage": "lots"})");
    struct Case {
        const char* path;
        const char* warningPrefix; // nullptr: no warning
    };
    const Case cases[] = {
        {"Weapons/Missing", nullptr},
        {"Weapons/Broken", "Resource Weapons/Broken is not a valid JSON object: "},
        {"Weapons/List", "Resource Weapons/List is not a valid JSON object: "},
        {"Weapons/Picture", "Resource Weapons/Picture is a 'Sprite', not a 'TestWeapon'"},
        {"Weapons/NumberType", "Resource Weapons/NumberType is a '', not a 'TestWeapon'"},
        {"Weapons/BadField", "Resource Weapons/BadField could not be read: "},
    };
    for (const auto& c : cases) {
        log->Clear();
        EXPECT_EQ(Resources::Load<Weapon>(c.path), nullptr) << c.path;
        const auto warnings = log->Texts(LogLevel::Warning);
        if (!c.warningPrefix) {
            EXPECT_TRUE(warnings.empty()) << c.path;
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << c.path;
        EXPECT_EQ(warnings[0].rfind(c.warningPrefix, 0), 0u) << warnings[0];
    }
}

// Only regular files are read, and only up to the reader's limit: a pipe would block the game in
// its first open, a link to /dev/zero would be read until the memory runs out.
TEST_F(ResourceLoading, OnlyRegularFilesUpToTheLimitAreRead) {
    namespace fs = std::filesystem;
    const std::string folder = content.Path() + "/Weapons/";
    ASSERT_EQ(::mkfifo((folder + "Pipe.json").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder + "Zero.json");
    fs::create_directory(folder + "Folder.json");
    std::ofstream(folder + "Huge.json") << R"({"type": "TestWeapon"})";
    // One byte over the limit is refused, while exactly the limit, as in AtTheLimit, is read. The
    // stream above is a temporary, closed at the end of its statement, so the resize works on a
    // file already written out.
    fs::resize_file(folder + "Huge.json", Resources::MaxContentFileBytes + 1); // sparse: costs no disk
    std::ofstream(folder + "AtTheLimit.json") << R"({"type": "TestWeapon", "damage": 4})";
    fs::resize_file(folder + "AtTheLimit.json", Resources::MaxContentFileBytes);
    // Links are followed and judged by their target: this one leads to a regular file and is read,
    // the one to /dev/zero is refused as a device.
    fs::create_symlink(folder + "AtTheLimit.json", folder + "Link.json");
    struct Case {
        const char* name;
        ContentRead result;
        const char* why; // the end of the warning; nullptr: none
    };
    const Case cases[] = {
        {"Pipe", ContentRead::Refused, " is a pipe; it is not read"},
        {"Zero", ContentRead::Refused, " is a device; it is not read"},
        {"Folder", ContentRead::Refused, " is a folder; it is not read"},
        {"Huge", ContentRead::Refused,
         " is larger than the content reader's limit of 16 MiB; it is not read"},
        {"Missing", ContentRead::Missing, nullptr},
        {"AtTheLimit", ContentRead::Read, nullptr},
        {"Link", ContentRead::Read, nullptr},
    };
    for (const auto& c : cases) {
        log->Clear();
        const std::string file = folder + c.name + ".json";
        std::string bytes;
        EXPECT_EQ(Resources::ReadContent(file, bytes), c.result) << c.name;
        const auto warnings = log->Texts(LogLevel::Warning);
        if (c.why)
            EXPECT_EQ(warnings, (std::vector<std::string>{"Content file " + file + c.why})) << c.name;
        else
            EXPECT_TRUE(warnings.empty()) << c.name;
        if (c.result == ContentRead::Read) {
            // Both readable cases hold the same bytes: the short JSON text, padded with zero bytes
            // up to the limit by `resize_file`.
            EXPECT_EQ(bytes.size(), Resources::MaxContentFileBytes);
        }
    }
    // The readers of assets go through it.
    EXPECT_EQ(Resources::Load<Weapon>("Weapons/Pipe"), nullptr);
    EXPECT_EQ(Resources::Load<Weapon>("Weapons/Zero"), nullptr);
}

TEST_F(ResourceLoading, ABadFileIsReadAndReportedOnceUntilTheContentIsReloaded) {
    // Managers ask for their assets at every use; a broken file must not fill the log.
    Write("Weapons/Broken", R"({"type": "TestWeapon", )");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Resources::Load<Weapon>("Weapons/Broken"), nullptr);
    EXPECT_EQ(log->Texts(LogLevel::Warning).size(), 1u);
    // Repairing the file changes nothing yet, as the failure is remembered; it takes `Unload` to
    // make the next load read it again.
    Write("Weapons/Broken", R"({"type": "TestWeapon", "damage": 3})");
    EXPECT_EQ(Resources::Load<Weapon>("Weapons/Broken"), nullptr) << "content is read once a run";
    Resources::Unload();
    ASSERT_NE(Resources::Load<Weapon>("Weapons/Broken"), nullptr);
    EXPECT_EQ(Resources::Load<Weapon>("Weapons/Broken")->damage, 3);
}

// Content a scene cannot do without says when its file is not there, once; a probe for content
// that may be absent stays silent, and a malformed file is said once by its reading either way.
TEST_F(ResourceLoading, RequiredContentThatIsMissingIsSaidOnce) {
    Write("Weapons/Broken", R"({"type": "TestWeapon", )");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Resources::Load<Weapon>("Weapons/Absent"), nullptr);
        EXPECT_EQ(Resources::Require<Weapon>("Weapons/Missing"), nullptr);
        EXPECT_EQ(Resources::Require<Weapon>("Weapons/Broken"), nullptr);
    }
    // Comparing the whole list also checks that the later rounds add nothing and that Absent,
    // asked for through `Load`, leaves no line.
    EXPECT_EQ(log->Texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "Resource Weapons/Missing is missing: " + content.Path() + "/Weapons/Missing.json",
                  "Resource Weapons/Broken is not a valid JSON object: " + content.Path() +
                      "/Weapons/Broken.json"}));
}

TEST_F(ResourceLoading, AnAssetLoadedAsOneTypeIsNotAnother) {
    Write("Weapons/Icon", R"({"type": "Sprite", "width": 16, "tint": [1, 0, 0]})");
    Sprite* sprite = Resources::Load<Sprite>("Weapons/Icon");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width, 16);
    EXPECT_EQ(sprite->tint, (Color{1, 0, 0, 1}));
    // The path is already held as a Sprite, so the second type gets null and a warning rather than
    // a pointer to an object of the wrong class.
    EXPECT_EQ(Resources::Load<Weapon>("Weapons/Icon"), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "Resource Weapons/Icon is already loaded as another type than 'TestWeapon'"));
}

TEST_F(ResourceLoading, ASpritesBorderIsKeptOnlyWhenItFitsThePicture) {
    struct Case {
        const char* name;
        const char* border;
        Sprite::Border expected;
        bool warned;
    };
    // Wider fails because left and right together take 10 + 10 = 20 of a width of 16, where Frame
    // takes 4 + 8 = 12. A bad border costs only the border: the sprite still loads, with the
    // default in its place.
    for (const Case& c :
         {Case{"Frame", "[4, 6, 8, 10]", {4, 6, 8, 10}, false}, Case{"Short", "[4, 6, 8]", {}, true},
          Case{"Negative", "[-1, 0, 0, 0]", {}, true}, Case{"Wider", "[10, 0, 10, 0]", {}, true}}) {
        Write(std::string("Weapons/") + c.name,
              std::string(R"({"type": "Sprite", "width": 16, "height": 32, "border": )") + c.border + "}");
        const Sprite* sprite = Resources::Load<Sprite>(std::string("Weapons/") + c.name);
        ASSERT_NE(sprite, nullptr) << c.name;
        EXPECT_EQ(sprite->border.left, c.expected.left) << c.name;
        EXPECT_EQ(sprite->border.bottom, c.expected.bottom) << c.name;
        EXPECT_EQ(sprite->border.right, c.expected.right) << c.name;
        EXPECT_EQ(sprite->border.top, c.expected.top) << c.name;
        // The log is not cleared between cases; the sprite's name in the text keeps them apart.
        EXPECT_EQ(log->Contains(LogLevel::Warning,
                                std::string("Sprite Weapons/") + c.name +
                                    ": field 'border' has an unusable value; the default is kept"),
                  c.warned)
            << c.name;
    }
}

TEST_F(ResourceLoading, AssetReferencesResolveByPath) {
    Write("Weapons/Icon", R"({"type": "Sprite"})");
    AssetRef<Sprite> icon("Weapons/Icon"), none, missing("Weapons/Nothing");
    EXPECT_NE(icon.Get(), nullptr);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Get(), nullptr);
    // True means that a path is set, not that the asset can be had: `Get` still gives null.
    EXPECT_TRUE(missing);
    EXPECT_EQ(missing.Get(), nullptr);
    EXPECT_EQ(missing.Get(), nullptr);
    // Said once per reference, however often it is read.
    EXPECT_EQ(
        log->Texts(LogLevel::Warning),
        std::vector<std::string>{"Resource Weapons/Nothing is missing or unusable; going on without it"});
}

TEST(ResourcesShipped, TheSettingsAssetIsARealDataFile) {
    // Points the root at the shipped content; the ResourceLoading tests set their own root again
    // in `SetUp`.
    Resources::SetContentRoot(TestSupport::ContentDir());
    auto json = Resources::ReadJson("KRTSettings");
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ(json->value("type", std::string()), "OrselSettings");
}

} // namespace
