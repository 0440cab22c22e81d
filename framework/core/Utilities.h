#pragma once
// Small helpers offered to game code: a JSON text builder, an MD5 digest, a CSV splitter, file
// searches, list operations, easing curves, screen and camera measures, pointer shortcuts and a
// few interface helpers. Stateless; those that touch the engine are for the main thread.
#include "engine/core/Log.h"
#include "engine/math/Vector.h"

#include <functional>
#include <locale>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {
class Camera;
class Canvas;
class GameObject;
class Graphic;
class RectTransform;
class Texture;
} // namespace Engine

namespace Orsel {

class AndroidBridge;

template <class TResult, class TSource> using MapFunc = std::function<TResult(const TSource&)>;
template <class T> using FilterFunc = std::function<bool(const T&)>;

// A value for ConvertToJsonString. A dictionary keeps its entries in the order they were added;
// an empty (monostate) value stands for an absent one, which the builder refuses.
struct JsonData;
using JsonList = std::vector<JsonData>;
using JsonDictionary = std::vector<std::pair<std::string, JsonData>>;
struct JsonData {
    std::variant<std::monostate, bool, long long, double, std::string, JsonList, JsonDictionary> value;

    JsonData() = default;
    JsonData(bool b) : value(b) {}
    JsonData(int i) : value(static_cast<long long>(i)) {}
    JsonData(long long i) : value(i) {}
    JsonData(double d) : value(d) {}
    JsonData(const char* s) : value(std::string(s)) {}
    JsonData(std::string s) : value(std::move(s)) {}
    JsonData(JsonList list) : value(std::move(list)) {}
    JsonData(JsonDictionary dictionary) : value(std::move(dictionary)) {}
};

class Utilities {
public:
    Utilities() = delete;

    // Milliseconds since 1 January 1970 00:00 UTC, with fractions.
    static double SystemTimeInMilliseconds();
    // The main camera's view in world units (0 without a main camera).
    static float WorldWidth();
    static float WorldHeight();
    // The screen against the 1080 × 1920 reference layout.
    static float XScale();
    static float YScale();

    template <class TResult, class TSource>
    static std::vector<TResult> Map(const std::vector<TSource>& list, const MapFunc<TResult, TSource>& func) {
        std::vector<TResult> mapped;
        mapped.reserve(list.size());
        for (const TSource& element : list)
            mapped.push_back(func(element));
        return mapped;
    }
    // Removes, in place, every element for which `func` says true.
    template <class T> static void Filter(std::vector<T>& list, const FilterFunc<T>& func) {
        for (std::size_t i = list.size(); i-- > 0;)
            if (func(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    template <class T> static void SwapValue(T& a, T& b) {
        using std::swap;
        swap(a, b);
    }

    static float EaseOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
    static float EaseIn(float t) { return t * t * t; }

    // The first touch's position while a touch is down, else (0, 0).
    static Engine::Vector2 MousePosition();
    // The primary button went down (up) this frame, or the first touch has just begun (ended).
    static bool MouseDown();
    static bool MouseUp();
    // The primary button is not held and no touch is down.
    static bool MouseNone();

    // Lower case for the Latin capitals A to Z; any other character unchanged.
    static char16_t CharToLower(char16_t c);
    // The largest common divisor from min(a, b) down to 2; 1 when there is none.
    static int GCD(int a, int b);

    // The first canvas on the object or above it.
    static Engine::Canvas* GetCanvas(const Engine::GameObject& object);
    // The camera of that canvas when it is not drawn as an overlay.
    static Engine::Camera* GetCanvasCamera(const Engine::GameObject& canvasChild);

    // Calls the method on the host's Android activity through the installed bridge. Without a
    // bridge (no Android activity on this platform) the call is logged as a warning and does
    // nothing. The typed form reads the answer as a T (text, a number, or "true"/"false"); an
    // answer that is no T, or no bridge, gives T's default value.
    static void CallExternalAndroid(const std::string& methodname, const std::vector<std::string>& args = {});
    template <class T>
    static T CallExternalAndroid(const std::string& methodname, const std::vector<std::string>& args = {}) {
        const std::optional<std::string> answer = CallAndroid(methodname, args);
        if (!answer) return T{};
        if constexpr (std::is_same_v<T, std::string>) {
            return *answer;
        } else if constexpr (std::is_same_v<T, bool>) {
            return *answer == "true" || *answer == "True" || *answer == "1";
        } else if constexpr (std::is_arithmetic_v<T>) {
            std::istringstream in(*answer);
            in.imbue(std::locale::classic());
            T value{};
            if (in >> value && in.peek() == std::char_traits<char>::eof()) return value;
            Engine::Log::Warning("Utilities: " + methodname + " answered '" + *answer +
                                 "', which is no number");
            return T{};
        } else {
            return T{};
        }
    }
    // The bridge an Android host installs (empty: none).
    static void SetAndroidBridge(std::shared_ptr<AndroidBridge> bridge);

    // JSON text without white space. Strings are written as given, without escapes (a caller
    // that needs a quote inside a string escapes it itself); with `addQuoteEscapes` each quote
    // mark is written as \" so that the text fits inside another quoted string. An absent value
    // anywhere gives nullopt and a warning naming where it was.
    static std::optional<std::string> ConvertToJsonString(const JsonData& data, bool addQuoteEscapes = false);

    static void SetLayer(Engine::GameObject& gameObject, int layer, bool applyToChildren);

    // One array of fields per line: lines split at each line feed (empty lines and carriage
    // returns kept), fields at each delimiter; no quoting, trimming or header.
    static std::vector<std::vector<std::string>> ParseCSVFile(std::string_view fileContents, char delimiter);

    // Destroys every child of `parent`, from the last child to the first.
    static void DestroyAllChildren(Engine::GameObject& parent);

    // The first file under `directory` (its own files first, then each subdirectory in turn, depth
    // first) whose name without extension is `fileName`; nullopt when none.
    static std::optional<std::string> FindFile(const std::string& fileName, const std::string& directory);
    // Every file under `path` whose name matches `pattern` (* and ? wildcards), breadth first.
    static std::vector<std::string> GetFilesRecursively(const std::string& path, const std::string& pattern);

    // 32 lower-case hexadecimal digits of the MD5 digest of the text as ASCII (every character
    // outside ASCII counts as a question mark).
    static std::string CalculateMD5Hash(std::string_view input);

    // Compares as multisets and consumes both lists: from the last element of `list1` down, each
    // is removed with its first equal in `list2`; false at the first that has none (what was
    // removed stays removed), or at once when the counts differ.
    template <class T> static bool CompareLists(std::vector<T>& list1, std::vector<T>& list2) {
        if (list1.size() != list2.size()) return false;
        for (std::size_t i = list1.size(); i-- > 0;) {
            std::size_t j = 0;
            while (j < list2.size() && !(list2[j] == list1[i]))
                ++j;
            if (j == list2.size()) return false;
            list1.erase(list1.begin() + static_cast<std::ptrdiff_t>(i));
            list2.erase(list2.begin() + static_cast<std::ptrdiff_t>(j));
        }
        return true;
    }
    // One log line: the elements' texts joined by ", ".
    template <class T> static void PrintList(const std::vector<T>& list) {
        std::ostringstream line;
        for (std::size_t i = 0; i < list.size(); ++i)
            line << (i ? ", " : "") << list[i];
        Engine::Log::Info(line.str());
    }

    // Counter-clockwise by `degrees`.
    static Engine::Vector2 Rotate(Engine::Vector2 v, float degrees);

    // A width × height texture in 32-bit colour with alpha, without mipmaps, point-filtered,
    // every pixel `color`, applied.
    static std::unique_ptr<Engine::Texture> CreateTexture(int width, int height, Engine::Color color);

    // The position of `from` in the local coordinates of `to` (overlay canvases, no camera).
    static Engine::Vector2 SwitchToRectTransform(const Engine::RectTransform& from,
                                                 const Engine::RectTransform& to);

    // Replaces only the alpha of the graphic's colour.
    static void SetAlpha(Engine::Graphic& graphic, float alpha);

private:
    // The bridge's answer; nothing when no bridge is installed (logged).
    static std::optional<std::string> CallAndroid(const std::string& methodname,
                                                  const std::vector<std::string>& args);
};

} // namespace Orsel
