// Flush and load of save tables of 20 to 10,000 entries, plain and enciphered, against
// nlohmann-json dumping and parsing the same table, and the enciphered save against its floor.
// Both sides write the file the same way (atomically, synced) and read it back whole, and both
// convert between their text and a typed table.
//
// The floor of the enciphered save is the one-core floor: the plain flush + load plus one bare
// DES-CBC pass each way over the same bytes, on one thread, as the save runs (on the caller, no
// helper threads). Nettle's DES is as fast as DES gets on this machine; everything else the
// enciphered save does (padding, Base64 both ways, its check, the larger file) has to fit in the
// margin above it.
//
// Targets: plain / json <= 1.0; enciphered / floor <= 1.10 at every size, measured in turns
// (BM_EncipheredAgainstFloorInTurns).
#include "framework/core/SaveVault.h"
#include "framework/core/SaveVaultCipher.h"
#include "framework/core/SaveVaultFormat.h"
#include "framework/core/StrictBase64.h"

#include "bench/support/RatioReporter.h"
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Resources.h"
#include "fuzz/NettleReference.h"

#include <benchmark/benchmark.h>
#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

using namespace Orsel;
namespace fs = std::filesystem;

namespace {

constexpr int Sizes[] = {20, 200, 2000, 10000};
constexpr int LargeSave = 10000;

// Mixed like a real save: counters, flags, names, ratios and time stamps, with some separators.
SaveVaultTable MakeTable(int entries) {
    SaveVaultTable table;
    std::mt19937 random(7);
    for (int i = 0; i < entries; ++i) {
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

// A store in a fresh folder holding `entries` entries plus the changing "round".
struct Vault {
    explicit Vault(int entries) {
        Engine::Resources::SetContentRoot(SHOOTER_CONTENT_DIR);
        Engine::Application::LoadSettings();
        Engine::Application::SetPersistentDataPath(folder.path);
        Engine::Application::SetDeviceUniqueIdentifier("bench-device");
        Engine::KeyValueStore::Unload();
        SaveVault::ResetForTests();
        Fill(MakeTable(entries));
    }
    ~Vault() { SaveVault::ResetForTests(); }
    Folder folder;
};

// One save and one start as the game does them: a change, Flush, then a fresh process loading it.
void FlushAndLoad(benchmark::State& state, bool enciphered, int32_t round) {
    SaveVault::EnableEncryption(enciphered);
    SaveVault::SetInt("round", round); // something changed, so Flush writes
    if (!SaveVault::Flush()) state.SkipWithError("Flush failed");
    SaveVault::ResetForTests();
    benchmark::DoNotOptimize(SaveVault::HasKey("key1")); // loads the file
}

void CheckLoadedWhole(benchmark::State& state, int entries) {
    if (SaveVault::Records().size() != static_cast<std::size_t>(entries) + 1)
        state.SkipWithError("the table did not load whole");
    state.SetItemsProcessed(state.iterations() * entries);
}

void BM_SaveVault(benchmark::State& state, bool enciphered) {
    const int entries = static_cast<int>(state.range(0));
    Vault vault(entries);
    int32_t round = 0;
    for (auto _ : state)
        FlushAndLoad(state, enciphered, ++round);
    CheckLoadedWhole(state, entries);
}

void BM_SaveVaultPlain(benchmark::State& state) { BM_SaveVault(state, false); }
void BM_SaveVaultEnciphered(benchmark::State& state) { BM_SaveVault(state, true); }

// --- the floor: the plain save plus one bare DES-CBC pass each way over the same bytes

struct DesCbc {
    explicit DesCbc(std::string_view plain) : key(SaveVaultCipher::MakeKey("7kwT", "bench-device")) {
        (void)des_set_key(&ctx, key.data());
        const std::size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;
        in.assign(plain.size() + pad, static_cast<uint8_t>(pad));
        std::copy(plain.begin(), plain.end(), in.begin());
        out.resize(in.size());
        back.resize(in.size());
    }
    static void Encrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
        des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
    }
    static void Decrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
        des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
    }
    void Encipher() {
        SaveVaultCipher::Key iv = key;
        cbc_encrypt(&ctx, Encrypt, DES_BLOCK_SIZE, iv.data(), in.size(), out.data(), in.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    void Decipher() {
        SaveVaultCipher::Key iv = key;
        cbc_decrypt(&ctx, Decrypt, DES_BLOCK_SIZE, iv.data(), out.size(), back.data(), out.data());
        benchmark::DoNotOptimize(back.data());
        benchmark::ClobberMemory();
    }
    SaveVaultCipher::Key key;
    des_ctx ctx;
    std::vector<uint8_t> in, out, back;
};

void BM_EncipheredFloor(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    Vault vault(entries);
    DesCbc des(SaveVault::Serialize());
    int32_t round = 0;
    for (auto _ : state) {
        FlushAndLoad(state, false, ++round);
        des.Encipher();
        des.Decipher();
    }
    CheckLoadedWhole(state, entries);
}

// The enciphered save and its floor in turns, iteration by iteration, each side in a folder of its
// own and timed on its own (which goes first alternates). The machine's load drifts over seconds,
// and the separate runs above sit seconds apart; measured in turns, the drift falls on both sides
// alike. Before each turn the side's folder is made current and its save loaded, untimed, so each
// timed turn is exactly the work of the separate runs: a change, Flush, a fresh load (and for the
// floor the two DES passes). The figure, in the "ratio" counter, is the median over the
// iterations of each pair's ratio, so that a turn the scheduler interrupts does not carry it;
// "ratio_of_sums" is the plain quotient of the two totals beside it, "save_ms" and "floor_ms"
// each side's mean turn.
void BM_EncipheredAgainstFloorInTurns(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    Folder plainFolder;
    Vault vault(entries); // the enciphered side's folder
    DesCbc des(SaveVault::Serialize());
    const SaveVaultTable table = MakeTable(entries);
    struct Side {
        std::string folder;
        bool enciphered;
        double seconds = 0, total = 0;
    } sides[] = {{vault.folder.path, true}, {plainFolder.path, false}};
    for (auto& side : sides) { // each folder starts with the same table on disk
        Engine::Application::SetPersistentDataPath(side.folder);
        SaveVault::ResetForTests();
        Fill(table);
        SaveVault::EnableEncryption(side.enciphered);
        if (!SaveVault::Flush()) state.SkipWithError("Flush failed");
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> pairs;
    pairs.reserve(1 << 14);
    int32_t round = 0;
    bool floorFirst = false;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            Side& side = sides[(turn == 0) == floorFirst ? 1 : 0];
            Engine::Application::SetPersistentDataPath(side.folder);
            SaveVault::ResetForTests();
            benchmark::DoNotOptimize(SaveVault::HasKey("key1")); // this side's save, loaded untimed
            const auto start = Clock::now();
            FlushAndLoad(state, side.enciphered, ++round);
            if (!side.enciphered) {
                des.Encipher();
                des.Decipher();
            }
            side.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            side.total += side.seconds;
        }
        pairs.push_back(sides[0].seconds / sides[1].seconds);
        floorFirst = !floorFirst;
    }
    CheckLoadedWhole(state, entries);
    if (pairs.empty()) return;
    std::nth_element(pairs.begin(), pairs.begin() + pairs.size() / 2, pairs.end());
    state.counters["ratio"] = pairs[pairs.size() / 2];
    state.counters["ratio_of_sums"] = sides[0].total / sides[1].total;
    // Each side's mean turn, so the figure can be read in time as well.
    state.counters["save_ms"] = sides[0].total * 1e3 / static_cast<double>(pairs.size());
    state.counters["floor_ms"] = sides[1].total * 1e3 / static_cast<double>(pairs.size());
}

// Nettle's DES alone, for its speed in MB/s.
void BM_DesCbcEncrypt(benchmark::State& state) {
    DesCbc des(SaveVaultFormat::Serialize(MakeTable(LargeSave)));
    for (auto _ : state)
        des.Encipher();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(des.in.size()));
}

// --- Base64 of a large enciphered save, one thread on each side

const std::string& LargeSaveBase64() {
    static const std::string text = SaveVaultCipher::Encipher(
        SaveVaultFormat::Serialize(MakeTable(LargeSave)), SaveVaultCipher::MakeKey("7kwT", "bench-device"));
    return text;
}

void SetBase64Bytes(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(LargeSaveBase64().size()));
}

void BM_Base64CheckAndLibrary(benchmark::State& state) {
    const std::string& text = LargeSaveBase64();
    std::string out;
    for (auto _ : state) {
        const bool ok = NettleReference::AlphabetCheck(text) && NettleReference::LibraryDecode(text, out);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(out.data());
    }
    SetBase64Bytes(state);
}

void BM_Base64CheckOnly(benchmark::State& state) {
    const std::string& text = LargeSaveBase64();
    for (auto _ : state)
        benchmark::DoNotOptimize(NettleReference::AlphabetCheck(text));
    SetBase64Bytes(state);
}

void BM_Base64LibraryOnly(benchmark::State& state) {
    const std::string& text = LargeSaveBase64();
    std::string out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NettleReference::LibraryDecode(text, out));
        benchmark::DoNotOptimize(out.data());
    }
    SetBase64Bytes(state);
}

void BM_Base64Strict(benchmark::State& state) {
    const std::string& text = LargeSaveBase64();
    std::string out(StrictBase64::DecodedLength(text), '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(StrictBase64::Decode(text, reinterpret_cast<uint8_t*>(out.data())));
        benchmark::DoNotOptimize(out.data());
    }
    SetBase64Bytes(state);
}

void BM_Base64EncodeLibrary(benchmark::State& state) {
    const std::string bytes(LargeSaveBase64().size() / 4 * 3, 'x');
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    for (auto _ : state) {
        base64_encode_raw(out.data(), bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}

// --- the JSON peer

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
    SaveVaultTable table = MakeTable(LargeSave);
    int32_t round = 0;
    for (auto _ : state) {
        table["round"] = ++round;
        if (!Engine::WriteFileAtomically(path, ToJson(table).dump())) state.SkipWithError("write failed");
        std::string text;
        if (!Engine::ReadFile(path, text)) state.SkipWithError("read failed");
        table = FromJson(nlohmann::json::parse(text));
        benchmark::DoNotOptimize(table.count("key1"));
    }
    state.SetItemsProcessed(state.iterations() * LargeSave);
}

// The text work alone, without the file, to show where the time goes.
void BM_FormatOnlyPlain(benchmark::State& state) {
    const SaveVaultTable table = MakeTable(LargeSave);
    for (auto _ : state) {
        SaveVaultTable again;
        SaveVaultFormat::Deserialize(SaveVaultFormat::Serialize(table), again);
        benchmark::DoNotOptimize(again.size());
    }
}

void BM_FormatOnlyJson(benchmark::State& state) {
    const SaveVaultTable table = MakeTable(LargeSave);
    for (auto _ : state) {
        auto again = FromJson(nlohmann::json::parse(ToJson(table).dump()));
        benchmark::DoNotOptimize(again.size());
    }
}

void EntryCounts(benchmark::internal::Benchmark* b) {
    for (int n : Sizes)
        b->Arg(n);
}

BENCHMARK(BM_SaveVaultPlain)->Apply(EntryCounts)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveVaultEnciphered)->Apply(EntryCounts)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncipheredFloor)->Apply(EntryCounts)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncipheredAgainstFloorInTurns)->Apply(EntryCounts)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonPeer)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesCbcEncrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Base64CheckAndLibrary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Base64CheckOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Base64LibraryOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Base64Strict)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Base64EncodeLibrary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatOnlyPlain)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatOnlyJson)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Real, [](const auto& reporter) {
        reporter.Ratio("BM_SaveVaultPlain/10000/real_time", "BM_JsonPeer/real_time", "target <= 1.0");
        for (int n : Sizes) {
            const std::string size = std::to_string(n);
            const std::string enciphered = "BM_SaveVaultEnciphered/" + size + "/real_time";
            reporter.Ratio(enciphered, "BM_SaveVaultPlain/" + size + "/real_time",
                           n == Sizes[0] ? "a real save holds a few dozen entries" : "the cipher's cost");
            reporter.Ratio("BM_EncipheredFloor/" + size + "/real_time",
                           "BM_SaveVaultPlain/" + size + "/real_time", "the floor");
            reporter.Ratio(enciphered, "BM_EncipheredFloor/" + size + "/real_time", "measured apart");
            reporter.CounterRatio("BM_EncipheredAgainstFloorInTurns/" + size + "/real_time", "ratio",
                                  "the enciphered save / its floor, in turns: target <= 1.10");
        }
        reporter.Ratio("BM_Base64Strict", "BM_Base64CheckAndLibrary", "one thread each");
        reporter.Ratio("BM_Base64Strict", "BM_Base64LibraryOnly", "the library's decoder alone");
        reporter.Ratio("BM_Base64Strict", "BM_Base64CheckOnly", "the check alone");
        reporter.Ratio("BM_FormatOnlyPlain/real_time", "BM_FormatOnlyJson/real_time", "text work only");
    });
}
