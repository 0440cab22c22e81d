/*
 * Exercises the static helpers of Utilities, from JSON text, hashing and list work to screen
 * measures, input, scene objects, file searches and calls to an Android host. The pure helpers are
 * compared with fixed values, while those that log or touch objects run inside a world fixture.
 * Screen size, input state and the Android bridge are set through static calls, so the order of
 * steps within a test matters, and the bridge is removed again after use.
 */
#include "framework/core/Utilities.h"
#include "framework/core/AndroidBridge.h"

#include "engine/core/AtomicFile.h"
#include "engine/input/Input.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Texture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

using Orsel::JsonData;
using Orsel::JsonDictionary;
using Orsel::JsonList;
using Orsel::Utilities;

namespace {

TEST(Utilities, JsonTextOfEveryKindWithoutWhiteSpace) {
    struct Case {
        JsonData data;
        // When true, the quotes of the finished text get a backslash, so that it can be placed
        // inside another string.
        bool escapes;
        const char* expected;
    };
    // The keys b, a, c come out in the order given, not sorted. 9007199254740993 is 2^53 + 1,
    // which a double cannot hold, so whole numbers must not pass through floating point on their
    // way to text.
    const Case cases[] = {
        {JsonDictionary{}, false, "{}"},
        {JsonList{}, false, "[]"},
        {JsonDictionary{{"b", 1}, {"a", JsonList{true, false, "x"}}, {"c", JsonDictionary{{"d", -7}}}}, false,
         R"({"b":1,"a":[true,false,"x"],"c":{"d":-7}})"},
        {JsonDictionary{{"k", "v"}}, true, R"({\"k\":\"v\"})"},
        {JsonData("say \"hi\""), false, R"("say "hi"")"}, // as written: the caller escapes
        {JsonData(2.5), false, "2.5"},
        {JsonData(9007199254740993LL), false, "9007199254740993"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utilities::ConvertToJsonString(c.data, c.escapes).value_or("<none>"), c.expected);
}

TEST(Utilities, JsonTextOfPlainValuesParsesBackToThem) {
    const JsonData data = JsonDictionary{{"name", "Orsel"},
                                         {"level", 3},
                                         {"ratio", 0.1},
                                         {"on", true},
                                         {"list", JsonList{1, JsonList{}, JsonDictionary{{"x", "y"}}}}};
    const auto text = Utilities::ConvertToJsonString(data);
    ASSERT_TRUE(text);
    const auto parsed = nlohmann::json::parse(*text);
    EXPECT_EQ(parsed["name"], "Orsel");
    // Compared exactly on purpose: the text must carry enough digits for 0.1 to be read back as
    // the same double.
    EXPECT_EQ(parsed["ratio"].get<double>(), 0.1);
    EXPECT_EQ(parsed["list"][2]["x"], "y");
}

TEST(Utilities, AnAbsentValueAnywhereGivesNoTextAndAWarning) {
    TestSupport::WorldFixture fx;
    EXPECT_FALSE(Utilities::ConvertToJsonString(JsonData{}));
    // One absent value deep inside voids the whole text. The path in the warning leads to it from
    // the root: $ is the root, .a the key and [1] the second element of the list.
    EXPECT_FALSE(Utilities::ConvertToJsonString(JsonDictionary{{"a", JsonList{1, JsonData{}}}}));
    EXPECT_TRUE(
        fx.log->Contains(Engine::LogLevel::Warning, "Utilities: no JSON for an absent value at $.a[1]"));
}

TEST(Utilities, Md5OfAsciiText) {
    EXPECT_EQ(Utilities::CalculateMD5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Utilities::CalculateMD5Hash("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
    // Each character outside ASCII counts as one question mark.
    EXPECT_EQ(Utilities::CalculateMD5Hash("a\xC3\xB1"
                                          "b"),
              Utilities::CalculateMD5Hash("a?b"));
    // E2 82 AC is one three-byte character and FF can never start one in UTF-8, so these four
    // bytes count as two question marks, not four.
    EXPECT_EQ(Utilities::CalculateMD5Hash("\xE2\x82\xAC\xFF"), Utilities::CalculateMD5Hash("??"));
}

TEST(Utilities, CsvSplitsLinesAndFieldsKeepingEmptyOnes) {
    using Rows = std::vector<std::vector<std::string>>;
    // The blank line is kept as a row holding one empty field, so row numbers still match line
    // numbers.
    EXPECT_EQ(Utilities::ParseCSVFile("a,b\n\nc", ','), (Rows{{"a", "b"}, {""}, {"c"}}));
    EXPECT_EQ(Utilities::ParseCSVFile("", ','), (Rows{{""}}));
    // Quotes have no special meaning, so the separator inside them splits the field. Only \n ends
    // a line: the \r stays on the last field, and the closing line break opens one more row with
    // an empty field.
    EXPECT_EQ(Utilities::ParseCSVFile("x;\"y;z\"\r\n", ';'), (Rows{{"x", "\"y", "z\"\r"}, {""}}));
}

TEST(Utilities, GcdAndLowerCase) {
    EXPECT_EQ(Utilities::GCD(12, 18), 6);
    EXPECT_EQ(Utilities::GCD(7, 13), 1);
    // By the usual definition this would be 5 and the next one 4. Here a zero or negative first
    // argument gives 1, which callers must expect.
    EXPECT_EQ(Utilities::GCD(0, 5), 1);
    EXPECT_EQ(Utilities::GCD(-4, 8), 1);
    EXPECT_EQ(Utilities::CharToLower(u'A'), u'a');
    EXPECT_EQ(Utilities::CharToLower(u'Z'), u'z');
    // '[' directly follows 'Z' in the character table, so it tests the upper bound. The accented
    // capital below stays as it is because the conversion covers only ASCII letters.
    EXPECT_EQ(Utilities::CharToLower(u'['), u'[');
    EXPECT_EQ(Utilities::CharToLower(u'\u00C9'), u'\u00C9');
}

TEST(Utilities, FilterRemovesWhatTheCallbackNamesAndKeepsTheOrder) {
    std::vector<int> list{1, 2, 3, 4, 5, 6};
    // The callback returns true for what is to be removed, the reverse of the usual filter. The
    // list is changed in place, so the mapping below sees only 1, 3 and 5.
    Utilities::Filter<int>(list, [](const int& i) { return i % 2 == 0; });
    EXPECT_EQ(list, (std::vector<int>{1, 3, 5}));
    const auto doubled = Utilities::Map<int, int>(list, [](const int& i) { return 2 * i; });
    EXPECT_EQ(doubled, (std::vector<int>{2, 6, 10}));
}

TEST(Utilities, CompareListsConsumesFromTheLastElementOfTheFirst) {
    struct Case {
        std::vector<int> a, b;
        bool same;
        std::vector<int> aAfter, bAfter;
    };
    // Each case is copied because the call removes matched elements from both lists. With {1, 2}
    // and {2, 3}, the last element 2 is found and removed from both, then 1 is not found, leaving
    // {1} and {3}. With {1, 2} and {1, 3}, 2 fails at once and nothing is removed. Lists of
    // different length, as in the last case, are left untouched.
    for (Case c : {Case{{1, 2, 2}, {2, 1, 2}, true, {}, {}}, Case{{1, 2}, {2, 3}, false, {1}, {3}},
                   Case{{1, 2}, {1, 3}, false, {1, 2}, {1, 3}}, Case{{1}, {1, 1}, false, {1}, {1, 1}}}) {
        EXPECT_EQ(Utilities::CompareLists(c.a, c.b), c.same);
        EXPECT_EQ(c.a, c.aAfter);
        EXPECT_EQ(c.b, c.bAfter);
    }
}

TEST(Utilities, EasingRotationAndSwap) {
    // Both curves are cubic: 1 - (1 - 0.5)^3 is 0.875 and 0.5^3 is 0.125.
    EXPECT_FLOAT_EQ(Utilities::EaseOut(0.5f), 0.875f);
    EXPECT_FLOAT_EQ(Utilities::EaseIn(0.5f), 0.125f);
    // The angle is in degrees and turns counter-clockwise, taking the x axis to the y axis. A
    // tolerance is needed because the cosine of 90 degrees does not come out as exactly zero in
    // floating point.
    const Engine::Vector2 r = Utilities::Rotate({1, 0}, 90);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    int a = 1, b = 2;
    Utilities::SwapValue(a, b);
    // Checks both variables at once: a must be 2 and b must be 1 to give 21.
    EXPECT_EQ(a * 10 + b, 21);
}

TEST(Utilities, ScreenAndCameraMeasures) {
    TestSupport::WorldFixture fx;
    Engine::Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(Utilities::XScale(), 1);
    EXPECT_FLOAT_EQ(Utilities::YScale(), 1);
    // Pixels, whatever units the canvas is laid out in.
    Engine::Screen::SetSize(1280, 720, 2160, 1215);
    // 2160 pixels over the reference width of 1080 give 2; the layout width of 1280 would give
    // about 1.19.
    EXPECT_FLOAT_EQ(Utilities::XScale(), 2);
    Engine::Screen::SetSize(1080, 1920);
    EXPECT_EQ(Utilities::WorldWidth(), 0); // no main camera
    auto& object = fx.world().CreateObject("Camera");
    // The camera is found through this tag; before it existed the width was 0.
    object.tag = Engine::Camera::MainCameraTag;
    auto& camera = object.AddComponent<Engine::Camera>();
    camera.orthographicSize = 5;
    // The orthographic size is half the visible height, so 5 gives 10. The width follows from the
    // screen's aspect ratio: 10 * 1080 / 1920 is 5.625, which is why the portrait size was
    // restored above.
    EXPECT_FLOAT_EQ(Utilities::WorldHeight(), 10);
    EXPECT_FLOAT_EQ(Utilities::WorldWidth(), 10 * 1080.0f / 1920.0f);

    auto& canvas = fx.world().CreateObject("Canvas");
    auto& c = canvas.AddComponent<Engine::Canvas>();
    auto& child = fx.world().CreateObject("Child", &canvas);
    EXPECT_EQ(Utilities::GetCanvas(child), &c);
    // The canvas is found from its child, but it has no camera to report until its render mode and
    // worldCamera are set below.
    EXPECT_EQ(Utilities::GetCanvasCamera(child), nullptr);
    c.renderMode = Engine::RenderMode::ScreenSpaceCamera;
    c.worldCamera = &camera;
    EXPECT_EQ(Utilities::GetCanvasCamera(child), &camera);
    EXPECT_EQ(Utilities::GetCanvas(object), nullptr);
}

TEST(Utilities, PointerShortcutsFollowTheMouseAndTheFirstTouch) {
    Engine::Input::BeginFrame();
    EXPECT_TRUE(Utilities::MouseNone());
    Engine::Input::SetMouseButton(0, true);
    EXPECT_TRUE(Utilities::MouseDown());
    EXPECT_FALSE(Utilities::MouseNone());
    // A press or release counts only in the frame in which it happens. Starting a new frame clears
    // the press, so the release below must report MouseUp without MouseDown.
    Engine::Input::BeginFrame();
    Engine::Input::SetMouseButton(0, false);
    EXPECT_TRUE(Utilities::MouseUp());
    EXPECT_FALSE(Utilities::MouseDown());
    Engine::Input::BeginFrame();
    // No mouse button is down now, so the press and the position can only come from the touch.
    Engine::Input::SetTouches({Engine::Touch{0, {30, 40}, Engine::Touch::Phase::Began}});
    EXPECT_TRUE(Utilities::MouseDown());
    EXPECT_EQ(Utilities::MousePosition(), (Engine::Vector2{30, 40}));
    Engine::Input::SetTouches({Engine::Touch{0, {30, 40}, Engine::Touch::Phase::Ended}});
    EXPECT_TRUE(Utilities::MouseUp());
    Engine::Input::SetTouches({});
    // Without touches the position falls back to the mouse, which this test never moves.
    EXPECT_EQ(Utilities::MousePosition(), (Engine::Vector2{0, 0}));
}

TEST(Utilities, ObjectHelpers) {
    TestSupport::WorldFixture fx;
    auto& root = fx.world().CreateObject("Root");
    auto& child = fx.world().CreateObject("Child", &root);
    auto& grandchild = fx.world().CreateObject("Grandchild", &child);
    Utilities::SetLayer(root, 5, false);
    EXPECT_EQ(child.layer, 0);
    Utilities::SetLayer(root, 7, true);
    EXPECT_EQ(grandchild.layer, 7);

    auto& image = child.AddComponent<Engine::Image>();
    image.color = {0.2f, 0.3f, 0.4f, 1};
    Utilities::SetAlpha(image, 0.5f);
    EXPECT_EQ(image.color, (Engine::Color{0.2f, 0.3f, 0.4f, 0.5f}));

    // A second direct child makes sure that removal does not stop after, or skip past, the first
    // one.
    fx.world().CreateObject("Second", &root);
    Utilities::DestroyAllChildren(root);
    // The count is read only after a frame has run, which gives the destruction time to take
    // effect.
    fx.Frames(1);
    EXPECT_EQ(root.ChildCount(), 0u);
}

TEST(Utilities, RectanglePositionInAnotherRectangle) {
    TestSupport::WorldFixture fx;
    Engine::Screen::SetSize(1000, 1000);
    auto rect = [&](const char* name, Engine::Vector2 position) -> Engine::RectTransform& {
        auto& rt = fx.world().CreateObject(name).AddComponent<Engine::RectTransform>();
        rt.anchoredPosition = position;
        return rt;
    };
    // The result is the position of From as seen from To: (100, 50) minus (-100, 0) is (200, 50).
    const Engine::Vector2 local =
        Utilities::SwitchToRectTransform(rect("From", {100, 50}), rect("To", {-100, 0}));
    EXPECT_EQ(local, (Engine::Vector2{200, 50}));
}

TEST(Utilities, CreatedTextureIsFilledPointFilteredAndApplied) {
    const auto texture = Utilities::CreateTexture(3, 2, {1, 0, 0, 1});
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->format(), Engine::TextureFormat::ARGB32);
    EXPECT_FALSE(texture->hasMipmaps());
    EXPECT_EQ(texture->filterMode, Engine::FilterMode::Point);
    EXPECT_FALSE(texture->HasUnappliedChanges());
    for (const Engine::Color& c : texture->Pixels())
        EXPECT_EQ(c, (Engine::Color{1, 0, 0, 1}));
}

TEST(Utilities, FileSearches) {
    TestSupport::TempDir dir;
    namespace fs = std::filesystem;
    fs::create_directories(dir.File("a/deep"));
    fs::create_directories(dir.File("b"));
    for (const char* file : {"top.txt", "a/level.json", "a/deep/target.cfg", "b/target.txt", "b/other.json"})
        ASSERT_TRUE(Engine::WriteFileAtomically(dir.File(file), "x"));
    // The name is given without its extension and the answer is the full path.
    EXPECT_EQ(Utilities::FindFile("top", dir.Path()), dir.File("top.txt"));
    const auto target = Utilities::FindFile("target", dir.Path());
    ASSERT_TRUE(target);
    // Two files are named target apart from their extensions, and either is a valid answer, so the
    // test does not depend on the order of the search.
    EXPECT_TRUE(*target == dir.File("a/deep/target.cfg") || *target == dir.File("b/target.txt"));
    EXPECT_FALSE(Utilities::FindFile("Target", dir.Path()));
    // A missing start folder gives an empty result, not an exception.
    EXPECT_FALSE(Utilities::FindFile("top", dir.File("missing")));

    auto json = Utilities::GetFilesRecursively(dir.Path(), "*.json");
    // Sorted first, because directory listings come in no fixed order and a may be visited after
    // b.
    std::sort(json.begin(), json.end());
    EXPECT_EQ(json, (std::vector<std::string>{dir.File("a/level.json"), dir.File("b/other.json")}));
    // The question mark stands for exactly one character, so top.txt matches while the target
    // files do not.
    EXPECT_EQ(Utilities::GetFilesRecursively(dir.Path(), "t?p.*"),
              (std::vector<std::string>{dir.File("top.txt")}));
    // Breadth first: the top folder's files come before those of its subfolders.
    const auto all = Utilities::GetFilesRecursively(dir.Path(), "*");
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all.front(), dir.File("top.txt"));
    EXPECT_EQ(all.back(), dir.File("a/deep/target.cfg"));
    // A path that names a file instead of a folder gives an empty list.
    EXPECT_TRUE(Utilities::GetFilesRecursively(dir.File("top.txt"), "*").empty());
}

// Stands for an Android host's activity: answers from a table and notes each call.
class TableBridge : public Orsel::AndroidBridge {
public:
    std::string Call(const std::string& method, const std::vector<std::string>& args) override {
        std::string call = method;
        for (const auto& a : args)
            call += " " + a;
        // Noted before the lookup, so a method without an entry in the table, such as vibrate, is
        // recorded too and simply answers with empty text.
        calls.push_back(call);
        auto it = answers.find(method);
        return it == answers.end() ? "" : it->second;
    }
    std::map<std::string, std::string> answers;
    std::vector<std::string> calls;
};

TEST(Utilities, AnInstalledBridgeCarriesTheCallsAndTheirAnswersAsTheTypeAsked) {
    TestSupport::WorldFixture fx;
    auto bridge = std::make_shared<TableBridge>();
    bridge->answers = {
        {"getVersion", "42"}, {"isTablet", "true"}, {"getName", "Pixel 7"}, {"getCount", "seven"}};
    Utilities::SetAndroidBridge(bridge);
    // The bridge answers in text and the type asked for decides the conversion: the same "42" is
    // read as an int here and as a double below.
    EXPECT_EQ(Utilities::CallExternalAndroid<int>("getVersion", {"x"}), 42);
    EXPECT_TRUE(Utilities::CallExternalAndroid<bool>("isTablet"));
    EXPECT_EQ(Utilities::CallExternalAndroid<std::string>("getName"), "Pixel 7");
    EXPECT_DOUBLE_EQ(Utilities::CallExternalAndroid<double>("getVersion"), 42.0);
    // Text that is no number gives 0 and a warning naming both the method and its answer.
    EXPECT_EQ(Utilities::CallExternalAndroid<int>("getCount"), 0);
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Warning,
                                 "Utilities: getCount answered 'seven', which is no number"));
    Utilities::CallExternalAndroid("vibrate", {"100", "strong"});
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"getVersion x", "isTablet", "getName", "getVersion",
                                                       "getCount", "vibrate 100 strong"}));
    // The bridge is held statically and would outlive this test; the next one relies on none being
    // installed.
    Utilities::SetAndroidBridge(nullptr);
}

TEST(Utilities, NoAndroidActivityHere) {
    TestSupport::WorldFixture fx;
    // Without a bridge the caller still gets a usable value, the zero of the type asked for, and
    // the warning names the method that was skipped.
    EXPECT_EQ(Utilities::CallExternalAndroid<int>("getVersion", {"x"}), 0);
    EXPECT_TRUE(
        fx.log->Contains(Engine::LogLevel::Warning,
                         "Utilities: no Android activity on this platform; getVersion was not called"));
}

} // namespace
