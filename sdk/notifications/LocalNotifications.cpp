#include "sdk/notifications/LocalNotifications.h"

#include "sdk/notifications/NotificationScheduler.h"

#include "engine/core/Application.h"
#include "engine/core/AssetFields.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "sdk/SdkDriver.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <unordered_map>

namespace Sdk {
namespace {

using SystemClock = std::chrono::system_clock;
// Longer delays are clamped: nobody is reminded after ten years, and the date stays printable.
constexpr double kMaxDelaySeconds = 10.0 * 365 * 24 * 3600;
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2200;

LocalNotifications::Clock& ClockHook() {
    static LocalNotifications::Clock clock;
    return clock;
}
LocalNotifications::Deliverer& DelivererHook() {
    static LocalNotifications::Deliverer deliverer;
    return deliverer;
}
std::shared_ptr<NotificationScheduler>& SchedulerHook() {
    static std::shared_ptr<NotificationScheduler> scheduler;
    return scheduler;
}
SystemClock::time_point Now() { return ClockHook() ? ClockHook()() : SystemClock::now(); }

void LogDelivery(const ScheduledNotification& n) {
    Engine::Log::Info(std::string(LocalNotifications::kDeliveredLog) + n.title + ": " + n.text);
}

// One entry of the schedule file's list; false when it is not a whole reminder.
bool ReadReminder(const nlohmann::json& item, ScheduledNotification& n) {
    if (!item.is_object()) return false;
    const auto id = item.find("id");
    const auto due = item.find("due");
    const auto title = item.find("title");
    const auto body = item.find("text");
    // An identifier beyond an int would wrap onto another reminder's.
    if (id == item.end() || !Engine::ReadJsonValue(*id, n.id) || due == item.end() || !due->is_string() ||
        !LocalNotifications::ParseUtc(due->get<std::string>(), n.due) || title == item.end() ||
        !title->is_string() || body == item.end() || !body->is_string())
        return false;
    n.title = title->get<std::string>();
    n.text = body->get<std::string>();
    return true;
}

void SortByDue(std::vector<ScheduledNotification>& schedule) {
    std::stable_sort(schedule.begin(), schedule.end(),
                     [](const auto& a, const auto& b) { return a.due < b.due; });
}

// Sorts the schedule read from `path` and keeps at most the most reminders, those due first;
// true when some were dropped.
bool SortAndBound(std::vector<ScheduledNotification>& schedule, const std::string& path) {
    SortByDue(schedule);
    if (schedule.size() <= LocalNotifications::kMaxReminders) return false;
    Engine::Log::Warning("LocalNotifications: the schedule file " + path + " holds " +
                         std::to_string(schedule.size()) + " reminders; only the " +
                         std::to_string(LocalNotifications::kMaxReminders) + " due first are kept");
    schedule.resize(LocalNotifications::kMaxReminders);
    return true;
}

} // namespace

LocalNotifications& LocalNotifications::Manager() {
    static LocalNotifications manager;
    return manager;
}

std::string LocalNotifications::ScheduleFilePath() {
    return Engine::Application::persistentDataPath() + "/" + kScheduleFile;
}

void LocalNotifications::SetDeliverer(Deliverer deliverer) { DelivererHook() = std::move(deliverer); }
void LocalNotifications::SetClock(Clock clock) { ClockHook() = std::move(clock); }
void LocalNotifications::SetScheduler(std::shared_ptr<NotificationScheduler> scheduler) {
    SchedulerHook() = std::move(scheduler);
}

void LocalNotifications::Reset() {
    Manager() = LocalNotifications{};
    ClockHook() = nullptr;
    DelivererHook() = nullptr;
    SchedulerHook() = nullptr;
}

void LocalNotifications::Initialize(bool, int, bool) { EnsureLoaded(); }

void LocalNotifications::EnsureLoaded() {
    // A host or a test that moves the data folder gets the schedule of the new folder.
    if (loaded_ && loadedFrom_ == Engine::Application::persistentDataPath()) return;
    Load();
}

void LocalNotifications::Load() {
    loaded_ = true;
    loadedFrom_ = Engine::Application::persistentDataPath();
    schedule_.clear();
    fileText_.reset();
    const std::string path = ScheduleFilePath();
    std::string text;
    if (!Engine::ReadFile(path, text)) return; // none yet (or a folder in its place)
    fileText_ = text;
    std::vector<ScheduledNotification> salvaged;
    if (Parse(text, salvaged)) {
        schedule_ = std::move(salvaged);
        if (SortAndBound(schedule_, path)) Save();
        if (!schedule_.empty()) SdkDriver::Ensure();
        return;
    }
    // Keep the damaged file for whoever wants to look at it; a name of its own per occasion, so
    // that a second damaged file does not replace the first.
    std::string stamp = FormatUtc(Now());
    std::erase_if(stamp, [](char c) { return c == ':' || c == '-'; });
    std::string aside = path + ".damaged-" + stamp;
    std::error_code ec;
    // Within one second the stamp repeats; a rename would then replace the earlier file.
    for (int copy = 2; std::filesystem::exists(aside, ec); ++copy)
        aside = path + ".damaged-" + stamp + "-" + std::to_string(copy);
    std::filesystem::rename(path, aside, ec);
    fileText_.reset();
    Engine::Log::Warning("LocalNotifications: the schedule file " + path + " is damaged; kept as " + aside +
                         (salvaged.empty() ? std::string() : "; the readable reminders stay scheduled"));
    schedule_ = std::move(salvaged);
    SortAndBound(schedule_, path);
    if (!schedule_.empty()) Save();
}

LocalNotifications::Batch::Batch() { ++Manager().batches_; }

LocalNotifications::Batch::~Batch() {
    auto& manager = Manager();
    // A Reset (tests) in the middle of a batch has already forgotten it.
    if (manager.batches_ > 0) --manager.batches_;
    if (manager.batches_ > 0 || !manager.held_) return;
    manager.held_ = false;
    manager.Save();
}

void LocalNotifications::Save() {
    if (batches_ > 0) {
        held_ = true;
        return;
    }
    std::string text = Serialize(schedule_);
    if (fileText_ && *fileText_ == text) return;
    std::string error;
    const bool written = fileText_ ? Engine::ReplaceFileAtomically(ScheduleFilePath(), text, &error)
                                   : Engine::WriteFileAtomically(ScheduleFilePath(), text, &error);
    fileText_.reset();
    if (written) {
        fileText_ = std::move(text);
        writeFailed_ = false;
        return;
    }
    if (!writeFailed_)
        Engine::Log::Warning("LocalNotifications: cannot write " + ScheduleFilePath() + ": " + error);
    writeFailed_ = true;
}

void LocalNotifications::CancelNotification(int id) {
    EnsureLoaded();
    const auto removed = std::erase_if(schedule_, [id](const auto& n) { return n.id == id; });
    if (removed > 0) Save();
    if (SchedulerHook()) SchedulerHook()->Cancel(id);
}

void LocalNotifications::ScheduleNotification(double delaySeconds, const std::string& title,
                                              const std::string& text, int id,
                                              const std::map<std::string, std::string>*, const std::string&,
                                              int, const std::vector<Button>*) {
    EnsureLoaded();
    if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
    delaySeconds = std::min(delaySeconds, kMaxDelaySeconds);
    // Whole seconds, rounded up: the file keeps seconds, and a reminder never comes early.
    const auto due =
        std::chrono::ceil<std::chrono::seconds>(Now() + std::chrono::duration_cast<SystemClock::duration>(
                                                            std::chrono::duration<double>(delaySeconds)));
    std::erase_if(schedule_, [id](const auto& n) { return n.id == id; });
    const ScheduledNotification reminder{id, due, title, text};
    schedule_.push_back(reminder);
    SortByDue(schedule_);
    Save();
    if (SchedulerHook()) SchedulerHook()->Schedule(reminder);
    SdkDriver::Ensure();
}

std::vector<ScheduledNotification> LocalNotifications::Scheduled() {
    EnsureLoaded();
    return schedule_;
}

std::vector<ScheduledNotification> LocalNotifications::TakeDue() {
    EnsureLoaded();
    const auto now = Now();
    std::vector<ScheduledNotification> due;
    for (const auto& n : schedule_)
        if (n.due <= now) due.push_back(n);
    if (due.empty()) return due;
    std::erase_if(schedule_, [now](const auto& n) { return n.due <= now; });
    Save();
    return due;
}

void LocalNotifications::DeliverDue() {
    // The device's scheduler shows due reminders itself, also while the game is not running.
    if (SchedulerHook()) return;
    if (!loaded_ || schedule_.empty() || schedule_.front().due > Now()) return;
    for (const auto& n : TakeDue()) {
        try {
            if (DelivererHook())
                DelivererHook()(n);
            else
                LogDelivery(n);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("LocalNotifications: delivery failed: ") + e.what());
        }
    }
}

std::string LocalNotifications::FormatUtc(SystemClock::time_point time) {
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss clock{seconds - day};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return buffer;
}

bool LocalNotifications::ParseUtc(const std::string& text, SystemClock::time_point& time) {
    using namespace std::chrono;
    // Exactly "YYYY-MM-DDTHH:MM:SSZ": digits where digits belong, nothing before or after.
    static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < kShape.size(); ++i)
        if (kShape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != kShape[i])
            return false;
    auto number = [&](std::size_t at, std::size_t digits) {
        int value = 0;
        for (std::size_t i = at; i < at + digits; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const int y = number(0, 4), h = number(11, 2), mi = number(14, 2), s = number(17, 2);
    // The clock counts nanoseconds and overflows some 292 years from 1970.
    if (y < kFirstYear || y > kLastYear) return false;
    const year_month_day date{year{y}, month{static_cast<unsigned>(number(5, 2))},
                              day{static_cast<unsigned>(number(8, 2))}};
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return false;
    time = sys_days{date} + hours{h} + minutes{mi} + seconds{s};
    return true;
}

std::string LocalNotifications::Serialize(const std::vector<ScheduledNotification>& schedule) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& n : schedule)
        list.push_back({{"id", n.id}, {"due", FormatUtc(n.due)}, {"title", n.title}, {"text", n.text}});
    // Invalid UTF-8 in a title must not make the whole schedule unwritable.
    return nlohmann::ordered_json{{"notifications", list}}.dump(2, ' ', false,
                                                                nlohmann::json::error_handler_t::replace) +
           "\n";
}

bool LocalNotifications::Parse(const std::string& text, std::vector<ScheduledNotification>& schedule) {
    schedule.clear();
    using Event = nlohmann::json::parse_event_t;
    // Each entry of the list is taken as the parser finishes it and then left out of the document,
    // so a long file costs the reminders it holds and not a whole document of it besides.
    std::string rootKey;
    std::vector<ScheduledNotification> entries;
    bool whole = true;
    const auto take = [&](int depth, Event event, nlohmann::json& parsed) {
        if (depth == 1 && event == Event::key) {
            rootKey = parsed.get<std::string>();
            // Of two lists the later counts, as in a document.
            if (rootKey == "notifications") {
                entries.clear();
                whole = true;
            }
            return true;
        }
        if (depth != 2 || rootKey != "notifications" ||
            (event != Event::object_end && event != Event::array_end && event != Event::value))
            return true;
        ScheduledNotification n;
        if (ReadReminder(parsed, n))
            entries.push_back(std::move(n));
        else
            whole = false;
        return false;
    };
    const auto json = nlohmann::json::parse(text, take, false);
    if (json.is_discarded() || !json.is_object()) return false;
    const auto list = json.find("notifications");
    if (list == json.end() || !list->is_array()) return false;
    // A later entry of an identifier replaces the earlier one and takes its own place in the list.
    // The earlier one is only marked here and dropped in one pass at the end: erasing it at once
    // would make a long file take quadratic time.
    std::unordered_map<int, std::size_t> placeOf;
    std::vector<bool> replaced(entries.size(), false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto [place, first] = placeOf.try_emplace(entries[i].id, i);
        if (!first) {
            replaced[place->second] = true;
            place->second = i;
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!replaced[i]) schedule.push_back(std::move(entries[i]));
    return whole;
}

} // namespace Sdk
