// The compiler holds the layer rule: a library of each layer is compiled against an include root
// that holds only the layers it may use, so an include from a layer above does not compile. The
// options are the ones this build gives the layer's own sources (its compile commands).
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TestSupport::Has;
using TestSupport::RunCommand;

// A header of each layer, and what each layer may use.
const std::map<std::string, std::string> kHeaderOf = {
    {"engine", "engine/core/Log.h"},      {"sdk", "sdk/SdkRandom.h"},
    {"toolkit", "toolkit/WeaponHooks.h"}, {"framework", "framework/core/MessageManager.h"},
    {"game", "game/SceneNames.h"},        {"app", "app/HostOptions.h"},
};
const std::map<std::string, std::set<std::string>> kMayUse = {
    {"engine", {"engine"}},
    {"sdk", {"sdk", "engine"}},
    {"toolkit", {"toolkit", "engine"}},
    {"framework", {"framework", "sdk", "engine"}},
    {"game", {"game", "framework", "toolkit", "engine"}},
    {"app", {"app", "game", "framework", "toolkit", "sdk", "engine"}},
};

// The include options (-I, -isystem and the language standard) of a source file in the layer's
// folder, taken from the build's compile commands; empty when the build compiles none.
std::vector<std::string> IncludeOptionsOf(const nlohmann::json& commands, const std::string& layer) {
    const std::string folder = std::string(SHOOTER_SOURCE_DIR) + "/" + layer + "/";
    for (const auto& entry : commands) {
        const std::string file = entry.value("file", "");
        if (file.rfind(folder, 0) != 0) continue;
        std::vector<std::string> options;
        std::istringstream words(entry.value("command", ""));
        for (std::string word; words >> word;) {
            if (word == "-isystem") {
                options.push_back(word);
                if (words >> word) options.push_back(word);
            } else if (word.rfind("-I", 0) == 0 || word.rfind("-std=", 0) == 0) {
                options.push_back(word);
            }
        }
        return options;
    }
    return {};
}

TEST(LayerIncludeRoots, EachLayerCompilesOnlyWithIncludesFromTheLayersItMayUse) {
    // The commands name the cross compiler there; the roots are the same on every processor.
    if (TestSupport::Emulated()) GTEST_SKIP() << "the layer roots are checked by the native build";
    nlohmann::json commands;
    std::ifstream(std::string(SHOOTER_BUILD_DIR) + "/compile_commands.json") >> commands;
    ASSERT_TRUE(commands.is_array());

    TestSupport::TempDir scratch;
    for (const auto& [layer, allowed] : kMayUse) {
        const std::vector<std::string> options = IncludeOptionsOf(commands, layer);
        ASSERT_FALSE(options.empty()) << "no compile command for a source in " << layer << "/";
        for (const auto& [used, header] : kHeaderOf) {
            const std::string probe = scratch.File(layer + "-" + used + ".cpp");
            std::ofstream(probe) << "#include \"" << header << "\"\n";
            std::vector<std::string> argv{SHOOTER_CXX_COMPILER};
            argv.insert(argv.end(), options.begin(), options.end());
            argv.insert(argv.end(), {"-E", "-o", "/dev/null", probe});
            const auto run = RunCommand(argv);
            if (allowed.count(used)) {
                EXPECT_EQ(run.exitCode, 0) << layer << "/ may include " << header << ":\n" << run.output;
            } else {
                EXPECT_NE(run.exitCode, 0) << layer << "/ must not reach " << header;
                // Not found, rather than failing for another reason.
                EXPECT_TRUE(Has(run.output, header)) << layer << ":\n" << run.output;
            }
        }
    }
}

} // namespace
