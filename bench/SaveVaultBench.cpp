// Flush and load of a 10,000-entry save table, plain and enciphered, against nlohmann-json dumping
// and parsing the same table. Both sides write the file the same way (atomically, synced) and read
// it back whole, and both convert between their text and a typed table.
// Targets: plain / json <= 1.0; enciphered / plain <= 2.0.
#include "framework/core/SaveVault.h"
#include "framework/core/SaveVaultCipher.h"
#include "framework/core/SaveVaultFormat.h"

#include "bench/support/RatioReporter.h"
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Resources.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <random>

using namespace Orsel;
namespace fs = std::filesystem;

namespace {

constexpr int Entries = 10000;

// Mixed like a real save: counters, flags, names, ratios and time stamps, with some separators.
SaveVaultTable MakeTable() {
    SaveVaultTable table;
    std::mt19937 random(7);
    for (int i = 0; i < Entries; ++i) {
        const std::string key = "key" + std::to_string(i) + (i % 10 == 0 ? ":x;y" : "");
        switch (i % 5) {
        case 0:
            table[key] = std::string("name ") + std::to_string(random()) + (i % 20 == 0 ? " a:b\\c" : "");
            break;
        case 1:
            table[key] = static_cast<int32_t>(random() % 100000);
            break;
        case 2:
            table[key] = static_cast<float>(random() % 100000) / 7.0f;
            break;
        case 3:
            table[key] = random() % 2 == 0;
            break;
        default:
            table[key] = static_cast<int64_t>(random()) * 1000003LL;
            break;
        }
    }
    return table;
}

struct Folder {
    Folder() {
        path = (fs::temp_directory_path() / ("savevault-bench-" + std::to_string(std::random_device{}())))
                   .string();
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

void Fill(const SaveVaultTable& table) {
    for (const auto& [key, value] : table) {
        switch (value.index()) {
        case 0:
            SaveVault::SetString(key, std::get<std::string>(value));
            break;
        case 1:
            SaveVault::SetInt(key, std::get<int32_t>(value));
            break;
        case 2:
            SaveVault::SetFloat(key, std::get<float>(value));
            break;
        case 3:
            SaveVault::SetBool(key, std::get<bool>(value));
            break;
        case 4:
            SaveVault::SetLong(key, std::get<int64_t>(value));
            break;
        default:
            break;
        }
    }
}

void BM_SaveVault(benchmark::State& state, bool enciphered) {
    Folder folder;
    Engine::Resources::SetContentRoot(SHOOTER_CONTENT_DIR);
    Engine::Application::LoadSettings();
    Engine::Application::SetPersistentDataPath(folder.path);
    Engine::Application::SetDeviceUniqueIdentifier("bench-device");
    Engine::KeyValueStore::Unload();
    SaveVault::ResetForTests();
    Fill(MakeTable());
    for (auto _ : state) {
        SaveVault::EnableEncryption(enciphered);
        SaveVault::SetInt("round", 1); // something changed, so Flush writes
        if (!SaveVault::Flush()) state.SkipWithError("Flush failed");
        SaveVault::ResetForTests();
        benchmark::DoNotOptimize(SaveVault::HasKey("key1")); // loads the file
    }
    if (SaveVault::Records().size() != Entries + 1) state.SkipWithError("the table did not load whole");
    state.SetItemsProcessed(state.iterations() * Entries);
}

void BM_SaveVaultPlain(benchmark::State& state) { BM_SaveVault(state, false); }
void BM_SaveVaultEnciphered(benchmark::State& state) { BM_SaveVault(state, true); }

nlohmann::json ToJson(const SaveVaultTable& table) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : table) {
        switch (value.index()) {
        case 0:
            json[key] = {0, std::get<std::string>(value)};
            break;
        case 1:
            json[key] = {1, std::get<int32_t>(value)};
            break;
        case 2:
            json[key] = {2, std::get<float>(value)};
            break;
        case 3:
            json[key] = {3, std::get<bool>(value)};
            break;
        case 4:
            json[key] = {4, std::get<int64_t>(value)};
            break;
        default:
            break;
        }
    }
    return json;
}

SaveVaultTable FromJson(const nlohmann::json& json) {
    SaveVaultTable table;
    table.reserve(json.size());
    for (const auto& [key, entry] : json.items()) {
        const auto& v = entry[1];
        switch (entry[0].get<int>()) {
        case 0:
            table[key] = v.get<std::string>();
            break;
        case 1:
            table[key] = v.get<int32_t>();
            break;
        case 2:
            table[key] = v.get<float>();
            break;
        case 3:
            table[key] = v.get<bool>();
            break;
        default:
            table[key] = v.get<int64_t>();
            break;
        }
    }
    return table;
}

void BM_JsonPeer(benchmark::State& state) {
    Folder folder;
    const std::string path = folder.path + "/save.json";
    SaveVaultTable table = MakeTable();
    for (auto _ : state) {
        table["round"] = int32_t{1};
        if (!Engine::WriteFileAtomically(path, ToJson(table).dump())) state.SkipWithError("write failed");
        std::string text;
        if (!Engine::ReadFile(path, text)) state.SkipWithError("read failed");
        table = FromJson(nlohmann::json::parse(text));
        benchmark::DoNotOptimize(table.count("key1"));
    }
    state.SetItemsProcessed(state.iterations() * Entries);
}

// The text work alone, without the file, to show where the time goes.
void BM_FormatOnlyPlain(benchmark::State& state) {
    const SaveVaultTable table = MakeTable();
    for (auto _ : state) {
        SaveVaultTable again;
        SaveVaultFormat::Deserialize(SaveVaultFormat::Serialize(table), again);
        benchmark::DoNotOptimize(again.size());
    }
}

void BM_FormatOnlyJson(benchmark::State& state) {
    const SaveVaultTable table = MakeTable();
    for (auto _ : state) {
        auto again = FromJson(nlohmann::json::parse(ToJson(table).dump()));
        benchmark::DoNotOptimize(again.size());
    }
}

BENCHMARK(BM_SaveVaultPlain)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveVaultEnciphered)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonPeer)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatOnlyPlain)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatOnlyJson)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Real, [](const auto& reporter) {
        reporter.Ratio("BM_SaveVaultPlain/real_time", "BM_JsonPeer/real_time", "target <= 1.0");
        reporter.Ratio("BM_SaveVaultEnciphered/real_time", "BM_SaveVaultPlain/real_time", "target <= 2.0");
        reporter.Ratio("BM_FormatOnlyPlain/real_time", "BM_FormatOnlyJson/real_time", "text work only");
    });
}
