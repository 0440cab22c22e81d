/*
 * Collects static helpers that read engine state, files and text into plain values, and a few that
 * change scene objects in place. Apart from the Android bridge they keep nothing between calls
 * here: SetAndroidBridge stores it and CallAndroid reads it, so it has to be set before a call can
 * get through. JSON text comes from a writer that walks the value tree recursively and gives up at
 * the first absent value. The two file searches share one directory lister, which answers a file
 * system error with fewer entries instead of an exception.
 */
#include "framework/core/Utilities.h"

#include "framework/core/AndroidBridge.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Angle.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Texture.h"

#include <nettle/md5.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace Orsel {
namespace {

// --- JSON text

class JsonWriter {
public:
    explicit JsonWriter(bool addQuoteEscapes) : quote_(addQuoteEscapes ? "\\\"" : "\"") {}

    // The alternative held by the value picks the Put overload; lists and dictionaries come back
    // here for each element, so nesting depth is recursion depth. `where` is the path so far and
    // matters only when something fails.
    bool Write(const JsonData& data, const std::string& where) {
        return std::visit([&](const auto& v) { return Put(v, where); }, data.value);
    }
    // Moves the text out, so it is good for one use, and only after Write returned true: a failed
    // Write leaves half a document in the buffer.
    std::string Take() { return std::move(out_); }
    const std::string& FailedAt() const { return failedAt_; }

private:
    // An absent value fails the whole document instead of becoming null. The false goes straight
    // up through every level, so the recorded path stays that of the first failure, for example
    // "$.a[1]" for the second element of the list under "a".
    bool Put(std::monostate, const std::string& where) {
        failedAt_ = where;
        return false;
    }
    bool Put(bool b, const std::string&) {
        out_ += b ? "true" : "false";
        return true;
    }
    bool Put(long long i, const std::string&) {
        out_ += std::to_string(i);
        return true;
    }
    // to_chars ignores the locale and gives the shortest text that reads back as the same double,
    // so 0.1 stays "0.1" and 1.0 becomes "1". The longest such text has 24 characters, so the
    // buffer cannot run out.
    bool Put(double d, const std::string&) {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
        out_.append(buffer, result.ptr);
        return true;
    }
    bool Put(const std::string& s, const std::string&) {
        out_ += quote_;
        out_ += s;
        out_ += quote_;
        return true;
    }
    bool Put(const JsonList& list, const std::string& where) {
        out_ += '[';
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i) out_ += ',';
            if (!Write(list[i], where + "[" + std::to_string(i) + "]")) return false;
        }
        out_ += ']';
        return true;
    }
    bool Put(const JsonDictionary& dictionary, const std::string& where) {
        out_ += '{';
        bool first = true;
        for (const auto& [key, value] : dictionary) {
            if (!first) out_ += ',';
            first = false;
            out_ += quote_;
            out_ += key;
            out_ += quote_;
            out_ += ':';
            if (!Write(value, where + "." + key)) return false;
        }
        out_ += '}';
        return true;
    }

    // Points at a string literal, so nothing has to own it. With escapes on, a key is written as
    // \"a\" instead of "a", which lets the result sit inside another quoted string.
    const char* quote_;
    std::string out_;
    std::string failedAt_;
};

// --- file-name patterns: * any run of characters, ? one character

bool Matches(std::string_view name, std::string_view pattern) {
    // starP is the last star met and starN the name position where the text after it is being
    // tried. On a mismatch that star swallows one more character and matching resumes just behind
    // it; earlier stars need no second try. For "a.txt" against "*.txt", 'a' fails against '.',
    // the star takes it, and the rest matches.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern must match nothing, which only stars
    // can: "ab" fits "ab*" but not "ab?".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<fs::directory_entry> Entries(const fs::path& directory) {
    // Collecting first closes the directory before a caller descends further. A directory that
    // cannot be opened gives an empty list, and an error midway keeps the entries read so far.
    // Their order is whatever the file system delivers.
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    return entries;
}

bool IsFile(const fs::directory_entry& entry) {
    std::error_code error;
    return entry.is_regular_file(error);
}
bool IsDirectory(const fs::directory_entry& entry) {
    std::error_code error;
    return entry.is_directory(error) && !entry.is_symlink(error); // no endless walks through links
}

// --- ASCII, as the digest sees the text: a UTF-8 sequence (or a stray byte) becomes one '?'

std::string AsAscii(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ascii += static_cast<char>(byte);
            ++i;
            continue;
        }
        // The lead byte tells how long the sequence should be; a stray continuation byte counts as
        // one.
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        std::size_t taken = 1;
        // Stops at the first byte that is not a continuation, so a cut-off sequence does not
        // swallow the character after it: C3 A9 gives "?", while C3 followed by 'a' gives "?a".
        while (taken < length && i + taken < text.size() &&
               (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80)
            ++taken;
        ascii += '?';
        i += taken;
    }
    return ascii;
}

} // namespace

// Wall-clock time, fractions of a millisecond included. It can jump when the system clock is
// adjusted, so a difference of two readings is not a dependable duration.
double Utilities::SystemTimeInMilliseconds() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

// orthographicSize is half the visible height, hence the doubling: size 5 gives 10, and an aspect
// of 0.5 then gives a WorldWidth of 5. Without a main camera both are 0, so check before dividing
// by them.
float Utilities::WorldHeight() {
    const Engine::Camera* camera = Engine::Camera::main();
    return camera ? 2 * camera->orthographicSize : 0;
}
float Utilities::WorldWidth() {
    const Engine::Camera* camera = Engine::Camera::main();
    return camera ? 2 * camera->orthographicSize * camera->aspect() : 0;
}
// Relative to a portrait screen of 1080 by 1920 pixels: a width of 540 gives 0.5. The two axes
// scale independently.
float Utilities::XScale() { return static_cast<float>(Engine::Screen::pixelWidth()) / 1080.0f; }
float Utilities::YScale() { return static_cast<float>(Engine::Screen::pixelHeight()) / 1920.0f; }

// Reads the first touch only; with no touch the result is a default vector.
Engine::Vector2 Utilities::MousePosition() {
    const auto& touches = Engine::Input::touches();
    return touches.empty() ? Engine::Vector2{} : touches.front().position;
}
// Either source is enough. Only the first touch is looked at, so a second finger landing while the
// first is held does not count through the touch test.
bool Utilities::MouseDown() {
    const auto& touches = Engine::Input::touches();
    return Engine::Input::GetMouseButtonDown(0) ||
           (!touches.empty() && touches.front().phase == Engine::Touch::Phase::Began);
}
bool Utilities::MouseUp() {
    const auto& touches = Engine::Input::touches();
    return Engine::Input::GetMouseButtonUp(0) ||
           (!touches.empty() && touches.front().phase == Engine::Touch::Phase::Ended);
}
// A touch in any phase makes this false, including the Ended one that MouseUp reports.
bool Utilities::MouseNone() { return !Engine::Input::GetMouseButton(0) && Engine::Input::touches().empty(); }

// Maps only ASCII 'A' to 'Z', whatever the locale: 65 becomes 97, and accented letters stay as
// they are.
char16_t Utilities::CharToLower(char16_t c) { return c >= 65 && c <= 90 ? static_cast<char16_t>(c + 32) : c; }

int Utilities::GCD(int a, int b) {
    // Tries divisors downwards, so the first hit is the greatest: for 12 and 18, 12 to 7 fail and
    // 6 divides both. The work grows with the smaller number.
    for (int i = std::min(a, b); i >= 2; --i)
        if (a % i == 0 && b % i == 0) return i;
    return 1;
}

Engine::Canvas* Utilities::GetCanvas(const Engine::GameObject& object) {
    return object.GetComponentInParent<Engine::Canvas>();
}

Engine::Camera* Utilities::GetCanvasCamera(const Engine::GameObject& canvasChild) {
    const Engine::Canvas* canvas = GetCanvas(canvasChild);
    // Null means either no canvas above the object or an overlay canvas; the caller cannot tell
    // which.
    if (!canvas || canvas->renderMode == Engine::RenderMode::ScreenSpaceOverlay) return nullptr;
    return canvas->worldCamera.Get();
}

namespace {
std::shared_ptr<AndroidBridge>& Bridge() {
    // Created at first use, so it does not depend on the order in which static objects are
    // initialized. Empty until SetAndroidBridge fills it.
    static std::shared_ptr<AndroidBridge> bridge;
    return bridge;
}
} // namespace

void Utilities::SetAndroidBridge(std::shared_ptr<AndroidBridge> bridge) { Bridge() = std::move(bridge); }

std::optional<std::string> Utilities::CallAndroid(const std::string& methodname,
                                                  const std::vector<std::string>& args) {
    if (!Bridge()) {
        Engine::Log::Warning("Utilities: no Android activity on this platform; " + methodname +
                             " was not called");
        return std::nullopt;
    }
    return Bridge()->Call(methodname, args);
}

void Utilities::CallExternalAndroid(const std::string& methodname, const std::vector<std::string>& args) {
    CallAndroid(methodname, args);
}

std::optional<std::string> Utilities::ConvertToJsonString(const JsonData& data, bool addQuoteEscapes) {
    JsonWriter writer(addQuoteEscapes);
    // "$" is the root of the path named in the warning. The partial text is dropped together with
    // the writer.
    if (!writer.Write(data, "$")) {
        Engine::Log::Warning("Utilities: no JSON for an absent value at " + writer.FailedAt());
        return std::nullopt;
    }
    return writer.Take();
}

void Utilities::SetLayer(Engine::GameObject& gameObject, int layer, bool applyToChildren) {
    gameObject.layer = layer;
    if (!applyToChildren) return;
    // Passing true on makes this reach the whole subtree, not just the direct children.
    for (Engine::GameObject* child : gameObject.Children())
        SetLayer(*child, layer, true);
}

std::vector<std::vector<std::string>> Utilities::ParseCSVFile(std::string_view fileContents, char delimiter) {
    std::vector<std::vector<std::string>> rows;
    // Used for rows and again for fields. It yields one piece more than there are separators, so
    // "a,b\n" gives the row {a, b} and then a row with one empty field; an empty text gives only
    // the latter.
    auto split = [](std::string_view text, char at, auto&& take) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = text.find(at, start);
            take(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
            if (end == std::string_view::npos) return;
            start = end + 1;
        }
    };
    split(fileContents, '\n', [&](std::string_view line) {
        std::vector<std::string> fields;
        // Each field is copied into its own string, so the rows may outlive fileContents.
        split(line, delimiter, [&](std::string_view field) { fields.emplace_back(field); });
        rows.push_back(std::move(fields));
    });
    return rows;
}

void Utilities::DestroyAllChildren(Engine::GameObject& parent) {
    const auto children = parent.Children();
    // Testing before decrementing runs from the last child to the first and lets an unsigned index
    // end at zero: three children go 2, 1, 0, and an empty list does nothing.
    for (std::size_t i = children.size(); i-- > 0;)
        parent.world().Destroy(children[i]);
}

std::optional<std::string> Utilities::FindFile(const std::string& fileName, const std::string& directory) {
    // Compares names without their last extension, so "level" finds "level.json". Files directly
    // in a directory win over deeper ones; after that each subdirectory is searched to its full
    // depth before the next. Among equal names in one directory, the first listed wins.
    const auto entries = Entries(directory);
    for (const auto& entry : entries)
        if (IsFile(entry) && entry.path().stem().string() == fileName) return entry.path().string();
    for (const auto& entry : entries)
        if (IsDirectory(entry))
            if (auto found = FindFile(fileName, entry.path().string())) return found;
    return std::nullopt;
}

std::vector<std::string> Utilities::GetFilesRecursively(const std::string& path, const std::string& pattern) {
    std::vector<std::string> files;
    std::error_code error;
    if (!fs::is_directory(path, error)) return files;
    // A queue instead of recursion makes the walk breadth-first: matches nearer the root come
    // before deeper ones. Unlike FindFile, the pattern is held against the full name, extension
    // included.
    std::deque<fs::path> queue{fs::path(path)};
    while (!queue.empty()) {
        const fs::path directory = std::move(queue.front());
        queue.pop_front();
        std::vector<fs::path> subdirectories;
        for (const auto& entry : Entries(directory)) {
            if (IsFile(entry) && Matches(entry.path().filename().string(), pattern))
                files.push_back(entry.path().string());
            else if (IsDirectory(entry))
                subdirectories.push_back(entry.path());
        }
        queue.insert(queue.end(), subdirectories.begin(), subdirectories.end());
    }
    return files;
}

std::string Utilities::CalculateMD5Hash(std::string_view input) {
    // The digest covers the ASCII form, so "é" hashes as "?"; any value to be compared with it
    // must be made the same way.
    const std::string ascii = AsAscii(input);
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, ascii.size(), reinterpret_cast<const uint8_t*>(ascii.data()));
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&context, MD5_DIGEST_SIZE, digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * MD5_DIGEST_SIZE);
    for (uint8_t byte : digest) {
        // High half first, so 0xA3 becomes "a3"; the 16 bytes give 32 lowercase characters.
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0x0F];
    }
    return hex;
}

Engine::Vector2 Utilities::Rotate(Engine::Vector2 v, float degrees) {
    const float r = degrees * Engine::kDegreesToRadians;
    const float c = std::cos(r), s = std::sin(r);
    // Counterclockwise where y points up: (1, 0) turned by 90 degrees becomes (0, 1), up to
    // rounding.
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

std::unique_ptr<Engine::Texture> Utilities::CreateTexture(int width, int height, Engine::Color color) {
    // The caller owns the texture. The fill runs over the texture's own size, and Apply follows
    // once after the last pixel.
    auto texture = std::make_unique<Engine::Texture>(width, height, Engine::TextureFormat::ARGB32, false);
    texture->filterMode = Engine::FilterMode::Point;
    for (int x = 0; x < texture->width(); ++x)
        for (int y = 0; y < texture->height(); ++y)
            texture->SetPixel(x, y, color);
    texture->Apply();
    return texture;
}

Engine::Vector2 Utilities::SwitchToRectTransform(const Engine::RectTransform& from,
                                                 const Engine::RectTransform& to) {
    // The offset of a rectangle's own corner from its pivot; it cancels out for a rectangle laid
    // out around its pivot, and is kept for the sake of the rule.
    auto offset = [](const Engine::RectTransform& rt) {
        const Engine::Rect r = rt.ScreenRect();
        const float xMin = -r.width * rt.pivot.x, yMin = -r.height * rt.pivot.y;
        return Engine::Vector2{r.width * rt.pivot.x + xMin, r.height * rt.pivot.y + yMin};
    };
    // A rectangle at x 10, 100 wide, with pivot 0.25 has its pivot at 35 on the screen.
    auto pivotOnScreen = [](const Engine::RectTransform& rt) {
        const Engine::Rect r = rt.ScreenRect();
        return Engine::Vector2{r.x + r.width * rt.pivot.x, r.y + r.height * rt.pivot.y};
    };
    // The result is the pivot of `from` as seen from the pivot of `to`, in ScreenRect units:
    // pivots at x 35 and 200 give -165.
    const Engine::Vector2 screenPoint = pivotOnScreen(from) + offset(from);
    const Engine::Vector2 local = screenPoint - pivotOnScreen(to);
    return local - offset(to);
}

// Leaves red, green and blue alone and stores alpha as given, without clamping.
void Utilities::SetAlpha(Engine::Graphic& graphic, float alpha) { graphic.color.a = alpha; }

} // namespace Orsel
