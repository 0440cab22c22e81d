// Starting the game: `shooter --headless --frames 1` (one frame of the bootstrap scene, then the
// quit steps, which write the save files) against an empty C++ program, both started and waited
// for in the same run. The aim is the game within 2 times the empty program. Real time; the data
// folder is made in the temporary folder (TMPDIR), so the save files' syncs count only when it
// lies on a disk.
//
// Each start is a player's next start: the same data folder as the start before, with the wall
// clock a minute on (--clock), so the reminders are scheduled anew and written as on a real
// start, and the save's play time grows by the frame. The first start on a new data folder (the
// folder removed and made again outside the timing) is measured beside it.
#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Starts `arguments` with its output thrown away and waits for it; false when it did not run
// or did not end with 0.
bool Run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Measure(benchmark::State& state, const std::vector<std::string>& arguments) {
    for (auto _ : state)
        if (!Run(arguments)) {
            state.SkipWithError(("did not run: " + arguments.front()).c_str());
            break;
        }
}

void BM_EmptyProgramStart(benchmark::State& state) { Measure(state, {SHOOTER_EMPTY_PROGRAM}); }
// The floor below the game's own work: the libraries the game cannot start without.
void BM_EmptyProgramWithTheGamesLibrariesStart(benchmark::State& state) {
    Measure(state, {SHOOTER_EMPTY_PROGRAM_WITH_LIBRARIES});
}

std::filesystem::path DataFolder() {
    return std::filesystem::temp_directory_path() / ("shooter-start-bench-" + std::to_string(getpid()));
}

// The wall clock of the n-th start: a minute after the one before.
std::string ClockOfStart(long long n) {
    const std::time_t time = 1798761600 + 60 * static_cast<std::time_t>(n); // 2027-01-01
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::vector<std::string> OneFrame(const std::filesystem::path& data, long long start) {
    return {SHOOTER_EXECUTABLE, "--headless",  "--frames", "1",
            "--data-dir",       data.string(), "--clock",  ClockOfStart(start)};
}

void BM_HeadlessOneFrame(benchmark::State& state) {
    const auto data = DataFolder();
    std::filesystem::create_directories(data);
    static long long starts = 0;
    for (auto _ : state)
        if (!Run(OneFrame(data, starts++))) {
            state.SkipWithError("did not run: " SHOOTER_EXECUTABLE);
            break;
        }
    std::filesystem::remove_all(data);
}

void BM_HeadlessOneFrameNewDataFolder(benchmark::State& state) {
    const auto data = DataFolder();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        state.ResumeTiming();
        if (!Run(OneFrame(data, 0))) {
            state.SkipWithError("did not run: " SHOOTER_EXECUTABLE);
            break;
        }
    }
    std::filesystem::remove_all(data);
}

// The starts in turn, each timed on its own: a change of the machine's load between benchmarks
// run one after the other would move their ratio, here it meets all alike. The order turns with
// every round, so that each start follows each of the others as often: a start right after the
// game's finds the caches emptied by it, one after an empty program's finds them warm. The
// counters are the mean of each start, the game's ratio to the empty program (the figure the aim
// is held to) and to the empty program with the game's libraries, and the median of the rounds'
// ratios, which a load spike in a few rounds does not move.
void BM_InTurn(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto data = DataFolder();
    std::filesystem::create_directories(data);
    static long long starts = 1000000; // clocks of their own, after the other benchmark's
    double sums[3] = {0, 0, 0};        // the empty program, it with the libraries, the game
    std::vector<double> ratios;
    long long round = 0;
    for (auto _ : state) {
        double took[3] = {0, 0, 0};
        bool ran = true;
        for (int k = 0; k < 3 && ran; ++k) {
            const int which = static_cast<int>((round + k) % 3);
            const auto start = Clock::now();
            ran = which == 0   ? Run({SHOOTER_EMPTY_PROGRAM})
                  : which == 1 ? Run({SHOOTER_EMPTY_PROGRAM_WITH_LIBRARIES})
                               : Run(OneFrame(data, starts++));
            took[which] = std::chrono::duration<double>(Clock::now() - start).count();
        }
        if (!ran) {
            state.SkipWithError("did not run");
            break;
        }
        ++round;
        for (int i = 0; i < 3; ++i)
            sums[i] += took[i];
        ratios.push_back(took[2] / took[0]);
        state.SetIterationTime(took[0] + took[1] + took[2]);
    }
    std::filesystem::remove_all(data);
    const double n = static_cast<double>(state.iterations());
    if (n == 0 || sums[0] <= 0 || sums[1] <= 0 || ratios.empty()) return;
    state.counters["empty_ms"] = sums[0] / n * 1e3;
    state.counters["libs_ms"] = sums[1] / n * 1e3;
    state.counters["game_ms"] = sums[2] / n * 1e3;
    state.counters["ratio"] = sums[2] / sums[0];
    state.counters["over_libs"] = sums[2] / sums[1];
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 2), ratios.end());
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
}

} // namespace

BENCHMARK(BM_EmptyProgramStart)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyProgramWithTheGamesLibrariesStart)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessOneFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessOneFrameNewDataFolder)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InTurn)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Real, [](const auto& r) {
        r.Ratio("BM_HeadlessOneFrame/real_time", "BM_EmptyProgramStart/real_time",
                "aim <= 2; BM_InTurn's ratio takes both in turn");
        r.Ratio("BM_HeadlessOneFrameNewDataFolder/real_time", "BM_EmptyProgramStart/real_time");
        r.Ratio("BM_EmptyProgramWithTheGamesLibrariesStart/real_time", "BM_EmptyProgramStart/real_time",
                "the libraries' share");
    });
}
