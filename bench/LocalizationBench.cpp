// Loading a localisation table of 10,000 items (two translations each) through the manager's
// loading routine, against nlohmann-json's parser reading the same file and building nothing (its
// events handed to a handler that ignores them), since the loader takes the parser's events
// straight into its records too. The parse into a whole document is measured beside it for
// reference. All read the file from disk on every run. The target is at most 1.2 over the parse
// that builds nothing; the floor is reading the file.
#include "bench/support/QuietSink.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/services/LocalizationManager.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

constexpr int kItems = 10000;

// A content folder with the table in its streaming assets, made once per process.
const std::string& ContentFolder() {
    static const std::string folder = [] {
        const auto root =
            std::filesystem::temp_directory_path() / ("localization-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "StreamingAssets");
        nlohmann::json items = nlohmann::json::array();
        for (int i = 0; i < kItems; ++i) {
            const std::string n = std::to_string(i);
            items.push_back(
                {{"key", "MENU_LABEL_" + n},
                 {"base_value", "The English text of label number " + n},
                 {"localized_values",
                  {{{"language", "Spanish"}, {"value", "El texto en español de la etiqueta " + n}},
                   {{"language", "French"}, {"value", "Le texte français de l'étiquette " + n}}}}});
        }
        const nlohmann::json table{{"base_language", "English"}, {"items", items}};
        Engine::WriteFileAtomically((root / "StreamingAssets" / "Table.json").string(), table.dump(2));
        return root.string();
    }();
    return folder;
}

std::string TablePath() { return ContentFolder() + "/StreamingAssets/Table.json"; }

void BM_ReadFileFloor(benchmark::State& state) {
    std::string text;
    for (auto _ : state) {
        Engine::ReadFile(TablePath(), text);
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_BareJsonParse(benchmark::State& state) {
    std::string text;
    for (auto _ : state) {
        Engine::ReadFile(TablePath(), text);
        auto json = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(json);
    }
}

// Every event of the parser accepted and dropped.
struct IgnoringHandler : nlohmann::json_sax<nlohmann::json> {
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t& value) override {
        benchmark::DoNotOptimize(value.data());
        return true;
    }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t& value) override {
        benchmark::DoNotOptimize(value.data());
        return true;
    }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

void BM_JsonParseBuildingNothing(benchmark::State& state) {
    std::string text;
    IgnoringHandler handler;
    for (auto _ : state) {
        Engine::ReadFile(TablePath(), text);
        if (!nlohmann::json::sax_parse(text, &handler)) state.SkipWithError("the table did not parse");
    }
}

void BM_LocalizationLoad(benchmark::State& state) {
    BenchSupport::QuietSink::Install();
    Engine::Resources::SetContentRoot(ContentFolder());
    Engine::World world;
    auto& manager = world.CreateObject("LocalizationManager").AddComponent<Orsel::LocalizationManager>();
    world.Step(0);
    for (auto _ : state) {
        manager.LoadLocalizedText("Table", "Spanish");
        if (!manager.IsReady() || manager.EntryCount() != kItems)
            state.SkipWithError("the table did not load");
        benchmark::DoNotOptimize(Orsel::LocalizationManager::GetLocalizedValue("MENU_LABEL_7"));
    }
}

BENCHMARK(BM_ReadFileFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonParseBuildingNothing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalizationLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ContentFolder(); // written before any run is timed
    const int result = BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Cpu, [](const auto& r) {
        r.Ratio("BM_LocalizationLoad", "BM_JsonParseBuildingNothing", "target <= 1.2");
        r.Ratio("BM_LocalizationLoad", "BM_BareJsonParse", "against the parse into a document");
        r.Ratio("BM_JsonParseBuildingNothing", "BM_ReadFileFloor", "the parse over reading the file");
    });
    std::filesystem::remove_all(ContentFolder());
    return result;
}
