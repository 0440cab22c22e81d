// The game as a player gets it: installed into a prefix of its own, or unpacked from its Debian
// package, it finds its content relative to itself and plays.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using TestSupport::Has;
using TestSupport::RunCommand;

// In one read: the programs are large, and a character at a time is slow under the sanitizers.
std::string ReadAll(const fs::path& path) {
    std::error_code ec;
    std::string text(fs::file_size(path, ec), '\0');
    std::ifstream(path, std::ios::binary).read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

// What every installed tree holds, wherever its root is.
void ExpectTheGameIn(const fs::path& prefix) {
    for (const char* file :
         {"bin/orsel-strike", "bin/orsel-savevault", "share/orsel-strike/content/KRTSettings.json",
          "share/orsel-strike/content/Levels/Level20.json", "share/applications/orsel-strike.desktop",
          "share/icons/hicolor/512x512/apps/orsel-strike.png", "share/doc/orsel-strike/LICENSE",
          "share/doc/orsel-strike/copyright", "share/doc/orsel-strike/THIRD-PARTY.md"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    const std::string desktop = ReadAll(prefix / "share/applications/orsel-strike.desktop");
    EXPECT_TRUE(Has(desktop, "Exec=orsel-strike")) << desktop;
    EXPECT_TRUE(Has(desktop, "Icon=orsel-strike")) << desktop;
    EXPECT_TRUE(Has(ReadAll(prefix / "share/doc/orsel-strike/LICENSE"), "MIT License"));
    // Nothing points back into the source tree: the programs find their content beside them.
    EXPECT_FALSE(Has(ReadAll(prefix / "bin/orsel-strike"), TestSupport::ContentDir()));
    EXPECT_FALSE(Has(ReadAll(prefix / "bin/orsel-savevault"), TestSupport::ContentDir()));
}

void ExpectItPlays(const fs::path& prefix) {
    TestSupport::TempDir data;
    const std::string game = (prefix / "bin/orsel-strike").string();
    auto r = RunCommand({game, "--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, std::string("Orsel Strike ") + SHOOTER_VERSION + "\n");
    r = RunCommand({game, "--headless", "--autoplay", "--levels", "1", "--data-dir", data.Path(),
                    "--device-id", "installed"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "1 plays, 1 won")) << r.output;
    EXPECT_TRUE(Has(r.output, "\nlevel 1 won in ")) << r.output; // the line of its own as the level ended
    EXPECT_TRUE(Has(r.output, (prefix / "share/orsel-strike/content").lexically_normal().string()))
        << r.output;
    r = RunCommand({(prefix / "bin/orsel-savevault").string(), "--data-dir", data.Path(), "--device-id",
                    "installed", "list"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "Cash\tint\t")) << r.output;
}

TEST(Install, TheInstalledGameFindsItsContentAndPlays) {
    // The installed copies are started by the system's shell, which cannot run another processor's
    // programs here (the arm64 build runs only behind its emulator).
    if (TestSupport::Emulated())
        GTEST_SKIP() << "the installed programs are arm64 ones; this machine runs them only under qemu";
    TestSupport::TempDir root;
    const fs::path prefix = fs::path(root.Path()) / "prefix";
    const auto r = RunCommand({"cmake", "--install", SHOOTER_BUILD_DIR, "--prefix", prefix.string(),
                               "--strip", "--component", "Runtime"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectTheGameIn(prefix);
    ExpectItPlays(prefix);
}

TEST(Install, TheDebianPackageUnpacksAndPlays) {
    // The installed copies are started by the system's shell, which cannot run another processor's
    // programs here (the arm64 build runs only behind its emulator).
    if (TestSupport::Emulated())
        GTEST_SKIP() << "the installed programs are arm64 ones; this machine runs them only under qemu";
    TestSupport::TempDir root;
    auto r = RunCommand({"cpack", "-G", "DEB", "--config",
                         std::string(SHOOTER_BUILD_DIR) + "/CPackConfig.cmake", "-B", root.Path()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // orsel-strike_VERSION_ARCHITECTURE.deb
    std::string deb;
    for (const auto& entry : fs::directory_iterator(root.Path()))
        if (entry.path().filename().string().rfind(std::string("orsel-strike_") + SHOOTER_VERSION + "_", 0) ==
            0)
            deb = entry.path().string();
    ASSERT_FALSE(deb.empty()) << r.output;
    r = RunCommand({"dpkg-deb", "--field", deb, "Package", "Version", "Section", "Depends"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "Package: orsel-strike")) << r.output;
    EXPECT_TRUE(Has(r.output, std::string("Version: ") + SHOOTER_VERSION)) << r.output;
    EXPECT_TRUE(Has(r.output, "Section: games")) << r.output;
    EXPECT_TRUE(Has(r.output, "libsdl2")) << r.output;
    const std::string unpacked = root.File("unpacked");
    r = RunCommand({"dpkg-deb", "-x", deb, unpacked});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const fs::path prefix = fs::path(unpacked) / "usr";
    ExpectTheGameIn(prefix);
    ExpectItPlays(prefix);
}

} // namespace
