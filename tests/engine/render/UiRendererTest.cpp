/*
 * Builds small UI scenes in a test world, draws them into an in-memory bitmap and judges the
 * result mainly by reading pixels back. The fixture sets the screen to the canvas size fitted to a
 * 640x360 frame; tests then place elements in canvas units, run a frame where needed, draw, and
 * sample in pixels. Canvas positions count from the centre with y upwards, while bitmap rows count
 * from the top. Separate tests outside the fixture check limits on picture and text sizes and the
 * fallback from a damaged font. Those share static caches and the content root with the rest of
 * the program, so they clean up at their end.
 */
#include "engine/render/UiRenderer.h"

#include "engine/core/Resources.h"
#include "engine/input/PointerEvent.h"
#include "engine/render/Painter.h"
#include "engine/render/PictureCache.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using Engine::Color;
using Engine::GameObject;

namespace {

// A 1280x720 canvas drawn into a half-size frame, so every canvas unit is half a pixel.
class UiRendererTest : public ::testing::Test {
protected:
    // The size passed to Fit has to match the bitmap made in Draw. 640x360 gives a 1280x720 canvas
    // at scale 0.5, so the layout and the pixel positions in the tests agree.
    UiRendererTest() {
        const auto fit = Engine::UiRenderer::Fit(640, 360);
        Engine::Screen::SetSize(fit.width, fit.height);
    }
    // Position is the offset of the element's centre from its parent's centre as long as the
    // anchors and pivot are left alone: x = -400 under a full-screen root lands at pixel 320 - 200
    // = 120. The world owns the object; the reference is valid only while it exists there.
    GameObject& Element(const std::string& name, GameObject* parent, Engine::Vector2 position,
                        Engine::Vector2 size, Color color) {
        auto& o = fixture.world().CreateObject(name, parent);
        auto& rect = o.AddComponent<Engine::RectTransform>();
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        o.AddComponent<Engine::Image>().color = color;
        return o;
    }
    // Starts from a fresh black frame on every call, so nothing from an earlier draw can satisfy a
    // later check. Black elements therefore cannot be told from places where nothing was drawn.
    Engine::Bitmap Draw() {
        Engine::Bitmap frame(640, 360, Engine::PackPixel(0, 0, 0));
        Engine::Painter painter(frame);
        Engine::UiRenderer::Draw(fixture.world(), painter);
        return frame;
    }
    static Color At(const Engine::Bitmap& frame, int x, int y) { return Engine::UnpackPixel(frame.At(x, y)); }
    TestSupport::WorldFixture fixture;
};

} // namespace

// The canvas height stays 720 and the width follows the window's shape, held between 720 * 4/3 =
// 960 and 720 * 64/27 = 1707 rounded. Outside that range the canvas is centred and the rest
// becomes bars.
TEST_F(UiRendererTest, FitScalesByHeightFromFourThirdsToSixtyFourTwentySeventhsAndBarsBeyond) {
    struct Case {
        int w, h;
        int canvasW, canvasH;
        float scale;
        float left, bottom; // the bars, in pixels
    };
    for (const Case& c : {
             // Worked through for 3000x720: the width stops at 1707 with scale 1, leaving (3000 -
             // 1707) / 2 = 646.5 pixels on each side. For 1000x1000 the width stops at 960, the
             // scale is 1000/960, the canvas is 750 pixels high and (1000 - 750) / 2 = 125 remain
             // above and below.
             Case{1280, 720, 1280, 720, 1, 0, 0}, Case{1920, 1080, 1280, 720, 1.5f, 0, 0},
             Case{1024, 768, 960, 720, 768.0f / 720, 0, 0},        // a 4:3 tablet: narrower canvas
             Case{2340, 1080, 1560, 720, 1.5f, 0, 0},              // 19.5:9 phone: wider canvas
             Case{2560, 1080, 1707, 720, 2560.0f / 1707, 0, 0.1f}, // 64:27, the widest without bars
             Case{3000, 720, 1707, 720, 1, 646.5f, 0},             // wider: bars at the sides
             Case{1000, 1000, 960, 720, 1000.0f / 960, 0, 125},    // squarer than 4:3: bars above and below
         }) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const auto fit = Engine::UiRenderer::Fit(c.w, c.h);
        EXPECT_EQ(fit.width, c.canvasW);
        EXPECT_EQ(fit.height, c.canvasH);
        EXPECT_NEAR(fit.scale, c.scale, 1e-4f);
        // The looser tolerance covers the rounding of the canvas width to whole units: 2560/1707 *
        // 720 is about 1079.8, which leaves a bar of roughly 0.1 pixel at 64:27.
        EXPECT_NEAR(fit.left, c.left, 0.2f);
        EXPECT_NEAR(fit.bottom, c.bottom, 0.2f);
        // The canvas's far corner lands on the far edges (less the bars), and maps back.
        const Engine::Vector2 corner =
            fit.ToPixels({static_cast<float>(c.canvasW), static_cast<float>(c.canvasH)});
        // The bars are equal on both sides, so the far edge is the window size less one bar: 646.5
        // + 1707 = 2353.5 = 3000 - 646.5.
        EXPECT_NEAR(corner.x, static_cast<float>(c.w) - c.left, 0.5f);
        EXPECT_NEAR(corner.y, static_cast<float>(c.h) - c.bottom, 0.5f);
        const Engine::Vector2 back = fit.ToCanvas(corner);
        EXPECT_NEAR(back.x, static_cast<float>(c.canvasW), 1e-3f);
    }
}

TEST_F(UiRendererTest, AnchorsAndPivotsPlaceElementsAndChildrenDrawOverParents) {
    auto& root = Element("Root", nullptr, {}, {1280, 720}, Color{0, 0, 1, 1});
    // Anchored to the top-right corner with its pivot there: it hangs into the canvas.
    auto& corner = Element("Corner", &root, {}, {200, 100}, Color{1, 0, 0, 1});
    auto* rect = corner.GetComponent<Engine::RectTransform>();
    // Both anchors at one point make sizeDelta the element's full size; anchors set apart would
    // stretch it with its parent.
    rect->anchorMin = rect->anchorMax = {1, 1};
    // With a zero offset the pivot lies exactly on the anchor. A centred pivot would leave three
    // quarters of the element outside the canvas.
    rect->pivot = {1, 1};
    const auto frame = Draw();
    EXPECT_EQ(At(frame, 639, 0).r, 1) << "top right is the red corner";
    // 200x100 units are 100x50 pixels, so the red covers columns 540 to 639 and rows 0 to 49. The
    // probes sit just inside and just outside those limits.
    EXPECT_EQ(At(frame, 541, 49).r, 1) << "its 100x50 pixels' far corner";
    EXPECT_EQ(At(frame, 539, 20).b, 1) << "left of it the root shows";
    EXPECT_EQ(At(frame, 600, 50).b, 1) << "and below it";
}

TEST_F(UiRendererTest, CanvasesDrawBySortingOrderAndEqualOnesInTheOrderOfTheRoots) {
    // Full-screen canvases, each covering the ones drawn before it; only the last one shows.
    struct Canvas {
        const char* name;
        int order;
        Color color;
    };
    // Listed out of order on purpose: drawing in creation order would leave Plain on top. Sorted,
    // the sequence is Low, Plain, FirstOfTwo, SecondOfTwo, Top, with the tie at 2 settled by which
    // root was created first.
    const Canvas canvases[] = {{"Top", 5, Color{1, 0, 0, 1}},
                               {"Low", -1, Color{0, 0, 1, 1}},
                               {"FirstOfTwo", 2, Color{0, 1, 0, 1}},
                               {"SecondOfTwo", 2, Color{1, 1, 1, 1}},
                               {"Plain", 0, Color{0, 0, 0, 1}}};
    for (const Canvas& c : canvases)
        Element(c.name, nullptr, {}, {1280, 720}, c.color).AddComponent<Engine::Canvas>().sortingOrder =
            c.order;
    struct Step {
        const char* hide;
        Color shows;
    };
    // Peels the stack from the top. The hiding adds up from step to step, so each step uncovers
    // the canvas drawn just before the one hidden: red, white, green, black, blue.
    for (const Step& step : {Step{nullptr, Color{1, 0, 0, 1}}, Step{"Top", Color{1, 1, 1, 1}},
                             Step{"SecondOfTwo", Color{0, 1, 0, 1}}, Step{"FirstOfTwo", Color{0, 0, 0, 1}},
                             Step{"Plain", Color{0, 0, 1, 1}}}) {
        if (step.hide) fixture.world().FindObject(step.hide)->SetActive(false);
        const Color shown = At(Draw(), 320, 180);
        EXPECT_EQ(shown.r, step.shows.r) << (step.hide ? step.hide : "all shown");
        EXPECT_EQ(shown.g, step.shows.g) << (step.hide ? step.hide : "all shown");
        EXPECT_EQ(shown.b, step.shows.b) << (step.hide ? step.hide : "all shown");
    }
}

TEST_F(UiRendererTest, InactiveObjectsGroupOpacityAndDisabledButtonsChangeWhatShows) {
    auto& root = Element("Root", nullptr, {}, {1280, 720}, Color{0, 0, 0, 1});
    auto& hidden = Element("Hidden", &root, {-400, 0}, {100, 100}, Color{1, 1, 1, 1});
    hidden.SetActive(false);
    auto& faded = Element("Faded", &root, {0, 0}, {100, 100}, Color{1, 1, 1, 1});
    faded.AddComponent<Engine::CanvasGroup>().alpha = 0.5f;
    auto& button = Element("Button", &root, {400, 0}, {100, 100}, Color{1, 1, 1, 1});
    button.AddComponent<Engine::Button>().interactable = false;
    fixture.Frames(1);
    const auto frame = Draw();
    EXPECT_EQ(At(frame, 120, 180).r, 0) << "inactive objects are not drawn";
    // White at half opacity over black blends to 0.5; the tolerance leaves room for rounding in
    // the stored pixel.
    EXPECT_NEAR(At(frame, 320, 180).r, 0.5f, 0.02f) << "half opacity over black";
    // The two bounds only require a look between invisible and fully white, so the exact shade of
    // a disabled button can change without breaking the test.
    const float disabled = At(frame, 520, 180).r;
    EXPECT_GT(disabled, 0.05f);
    EXPECT_LT(disabled, 0.9f) << "a button that cannot be pressed is dimmed";
}

TEST_F(UiRendererTest, AButtonHeldDownLooksDarkerUntilItIsLetGo) {
    auto& root = Element("Root", nullptr, {}, {1280, 720}, Color{0, 0, 0, 1});
    auto& button = Element("Button", &root, {}, {200, 100}, Color{1, 1, 1, 1});
    button.AddComponent<Engine::Button>();
    fixture.Frames(1);
    const float idle = At(Draw(), 320, 180).r;
    // Pointer positions are in canvas units, so {640, 360} is the centre of the screen and matches
    // the sampled pixel (320, 180). The event is only queued here; the frame that follows lets the
    // world handle it.
    fixture.world().QueuePointerEvent({Engine::PointerEvent::Kind::Down, 0, {640, 360}});
    fixture.Frames(1);
    const float held = At(Draw(), 320, 180).r;
    fixture.world().QueuePointerEvent({Engine::PointerEvent::Kind::Up, 0, {640, 360}});
    fixture.Frames(1);
    EXPECT_LT(held, idle - 0.1f);
    // Compared exactly: one frame after the release the button must be back at its idle colour,
    // with no remainder of the darkening.
    EXPECT_EQ(At(Draw(), 320, 180).r, idle);
}

TEST_F(UiRendererTest, ScrollViewsClipTheirContentAndFollowTheNormalisedPosition) {
    auto& root = Element("Root", nullptr, {}, {1280, 720}, Color{0, 0, 0, 1});
    auto& view = Element("View", &root, {}, {400, 200}, Color{0, 0, 0, 1});
    auto& scroll = view.AddComponent<Engine::ScrollRect>();
    // The content is 1200 wide in a view of 400, so 800 units can be scrolled. The normalised
    // position maps 0 to 1 onto that distance.
    auto& content = Element("Content", &view, {}, {1200, 200}, Color{0, 1, 0, 1});
    scroll.content = content.GetComponent<Engine::RectTransform>();
    scroll.horizontalNormalizedPosition = 1;
    fixture.Frames(1);
    auto frame = Draw();
    EXPECT_EQ(At(frame, 320, 180).g, 1) << "content inside the view";
    EXPECT_EQ(At(frame, 320 + 110, 180).g, 0) << "content past the view's right edge is clipped";
    const Engine::Rect viewRect = view.GetComponent<Engine::RectTransform>()->ScreenRect();
    const Engine::Rect contentRect = content.GetComponent<Engine::RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(contentRect.x + contentRect.width, viewRect.x + viewRect.width)
        << "at 1 the content's right edge meets the view's";
    // Moving the content left asks for more than the end allows, so the position is held at 1 and
    // the excess is dropped. That is why the next drag of 400 counts in full: 1 - 400/800 = 0.5.
    scroll.ScrollBy({-4000, 0});
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition, 1) << "a drag never scrolls past the end";
    scroll.ScrollBy({400, 0});
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition, 0.5f);
}

TEST_F(UiRendererTest, TextsAreDrawnInTheirColourInsideTheirRectangle) {
    if (!Engine::TextRasterizer::Available()) GTEST_SKIP() << "no DejaVu font installed";
    auto& root = Element("Root", nullptr, {}, {1280, 720}, Color{0, 0, 0, 1});
    auto& label = fixture.world().CreateObject("Label", &root);
    label.AddComponent<Engine::RectTransform>().sizeDelta = {400, 100};
    auto& text = label.AddComponent<Engine::Text>();
    text.text = "MMMM";
    text.fontSize = 60;
    text.color = Color{1, 1, 0, 1};
    const auto frame = Draw();
    int yellow = 0, outside = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x) {
            const Color c = At(frame, x, y);
            // Leaves out the background and the faint pixels at glyph edges, so only clearly
            // coloured ones are counted. The blue check after it tells yellow from white.
            if (c.r < 0.5f || c.g < 0.5f) continue;
            EXPECT_LT(c.b, 0.1f);
            // The 400x100 label, centred on the canvas, covers 200x50 pixels of the frame: columns
            // 220 to 419 and rows 155 to 204.
            const bool inside = x >= 220 && x < 420 && y >= 155 && y < 205;
            (inside ? yellow : outside)++;
        }
    EXPECT_GT(yellow, 300) << "the glyphs cover part of the label";
    EXPECT_EQ(outside, 0);
}

TEST_F(UiRendererTest, AOneLineTextWithTabsIsSetInTwoColumnsAtItsRectanglesEdges) {
    if (!Engine::TextRasterizer::Available()) GTEST_SKIP() << "no DejaVu font installed";
    auto& root = Element("Root", nullptr, {}, {1280, 720}, Color{0, 0, 0, 1});
    auto& label = fixture.world().CreateObject("Label", &root);
    label.AddComponent<Engine::RectTransform>().sizeDelta = {1000, 100};
    auto& text = label.AddComponent<Engine::Text>();
    text.fontSize = 40;
    // The label's rectangle spans pixels 70 to 570 of the half-size frame.
    auto inkSpan = [&](const std::string& shown, Engine::TextAlignment alignment) {
        text.text = shown;
        text.alignment = alignment;
        const auto frame = Draw();
        // Start values that no ink can produce: if nothing bright is drawn they stay at 640 and
        // -1, and both edge checks in the loop below fail.
        int first = 640, last = -1;
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x)
                if (At(frame, x, y).r > 0.5f) first = std::min(first, x), last = std::max(last, x);
        return std::pair{first, last};
    };
    for (const auto alignment :
         {Engine::TextAlignment::Left, Engine::TextAlignment::Center, Engine::TextAlignment::Right}) {
        // The run of three tabs acts as one gap between two columns, and the result must be the
        // same for all three alignments: the columns take precedence over the text's own setting.
        const auto [first, last] = inkSpan("CASH\t\t\t300", alignment);
        EXPECT_NEAR(first, 70, 4) << "the words start at the left edge";
        EXPECT_NEAR(last, 570, 4) << "the figure ends at the right edge";
    }
    // Without tabs the alignment holds as before.
    const auto [first, last] = inkSpan("CASH 300", Engine::TextAlignment::Center);
    // Centred text lies around pixel 320; the limits allow 120 pixels to either side, far from the
    // label's edges at 70 and 570.
    EXPECT_GT(first, 200);
    EXPECT_LT(last, 440);
}

TEST_F(UiRendererTest, APictureThatCannotBeReadWarnsOnceAndFallsBackToTheSpriteTint) {
    auto& root = Element("Root", nullptr, {}, {1280, 720}, Color{0, 0, 0, 1});
    Engine::Sprite sprite;
    sprite.file = "Missing/Nothing.png";
    sprite.tint = Color{0, 1, 0, 1};
    // The image is given the address of a local sprite, so the sprite has to live through both
    // draws.
    root.GetComponent<Engine::Image>()->sprite = &sprite;
    // Element made this image black; white keeps its own colour from hiding the tint.
    root.GetComponent<Engine::Image>()->color = Color{1, 1, 1, 1};
    // The first draw meets the unreadable file and its picture is not needed. The second would log
    // the warning again if the failure were not remembered.
    Draw();
    const auto frame = Draw();
    EXPECT_EQ(At(frame, 10, 10).g, 1);
    int warnings = 0;
    for (const auto& line : fixture.log->Lines())
        if (line.text.find("Missing/Nothing.png") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    // The cache is static and outlives the fixture, so it is emptied before other tests use it.
    Engine::PictureCache::Clear();
}

// A picture larger than the loader's limit is refused from its header, before a pixel is decoded:
// a small file can hold a picture of gigabytes.
TEST(PictureCacheLimit, APictureLargerThanTheLimitIsRefusedBeforeDecoding) {
    TestSupport::TempDir content;
    Engine::Resources::SetContentRoot(content.Path());
    Engine::ScopedLogCapture log;
    const int limit = Engine::PictureCache::MaxSide;
    struct Case {
        const char* file;
        int width, height;
        bool loaded;
    };
    // Each side is taken one past the limit on its own, with the other side at 1 to keep the files
    // small. The last case has a side exactly at the limit, which must still load.
    for (const Case c : {Case{"Wide.png", limit + 1, 1, false}, Case{"Tall.png", 1, limit + 1, false},
                         Case{"Largest.png", limit, 2, true}}) {
        Engine::Bitmap picture;
        picture.Resize(c.width, c.height);
        ASSERT_TRUE(Engine::WritePng(picture, content.File(c.file)));
        // Clears the messages of the previous case, so the comparison below sees the warnings of
        // this file alone.
        log->Clear();
        EXPECT_EQ(Engine::PictureCache::Load(c.file) != nullptr, c.loaded) << c.file;
        const auto warnings = log->Texts(Engine::LogLevel::Warning);
        if (c.loaded)
            EXPECT_TRUE(warnings.empty()) << c.file;
        else
            EXPECT_EQ(warnings,
                      (std::vector<std::string>{std::string("Picture ") + c.file + " is " +
                                                std::to_string(c.width) + " x " + std::to_string(c.height) +
                                                ", larger than the loader's limit of 2048 x "
                                                "2048; it is not decoded"}));
    }
    // Cached pictures are asked for by relative name, so they are dropped before the content root
    // changes back.
    Engine::PictureCache::Clear();
    Engine::Resources::SetContentRoot(TestSupport::ContentDir());
}

// However long a text, its picture stays within the rasterizer's bound (a label never shows more
// than a screen of it), wrapped or on one line.
TEST(TextRasterizerBounds, ALongTextGivesAPictureOfBoundedSize) {
    if (!Engine::TextRasterizer::Available()) GTEST_SKIP() << "no font";
    std::string words;
    while (words.size() < 200 * 1024)
        words += "word ";
    // Has no space to wrap at, so keeping within a wrap width means breaking inside the word.
    const std::string unbroken(200 * 1024, 'w');
    struct Case {
        const std::string* text;
        int wrap;
    };
    // A wrap of 0 means one unwrapped line, whose width is then held only by the general bound of
    // 4096.
    for (const Case c : {Case{&words, 300}, Case{&words, 0}, Case{&unbroken, 300}, Case{&unbroken, 0}}) {
        const Engine::Bitmap* picture =
            Engine::TextRasterizer::Render(*c.text, 40, c.wrap, Engine::TextAlignment::Center);
        ASSERT_NE(picture, nullptr);
        EXPECT_LE(picture->height, 4096) << c.wrap;
        EXPECT_LE(picture->width, c.wrap > 0 ? c.wrap : 4096) << c.wrap;
        // The lower bound guards against cutting too early: wrapped text this long has to fill at
        // least 2000 rows, not merely stay under the maximum.
        EXPECT_GT(picture->height, c.wrap > 0 ? 2000 : 0) << "wrapped lines fill the picture";
    }
    // Short texts wrap at spaces as before: two words side by side, a third on the next line.
    const Engine::Bitmap* one =
        Engine::TextRasterizer::Render("word", 40, 300, Engine::TextAlignment::Center);
    const Engine::Bitmap* three =
        Engine::TextRasterizer::Render("word word word", 40, 260, Engine::TextAlignment::Center);
    // The first picture is read after the second Render call, so the rasterizer must keep it alive
    // across calls. It owns both pictures; the test frees neither.
    ASSERT_TRUE(one && three);
    EXPECT_GT(three->width, one->width * 2);
    EXPECT_LE(three->width, 260);
    EXPECT_GT(three->height, one->height);
    EXPECT_LT(three->height, one->height * 3);
    Engine::TextRasterizer::Shutdown();
}

// A font in the content that cannot be read is said once, and the texts are drawn with the
// system's copy.
TEST(TextRasterizerFonts, ADamagedContentFontIsSaidOnceAndTheSystemsCopyIsUsed) {
    if (!Engine::TextRasterizer::Available()) GTEST_SKIP() << "no font";
    TestSupport::TempDir content;
    std::filesystem::create_directories(content.File("Fonts"));
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // rasterizer opens the file.
    std::ofstream(content.File("Fonts/DejaVuSans-Bold.ttf")) << "not a font";
    // Makes the rasterizer let go of the font it may already hold from the Available call;
    // otherwise the damaged file would not be tried at all.
    Engine::TextRasterizer::Shutdown();
    Engine::Resources::SetContentRoot(content.Path());
    Engine::ScopedLogCapture log;
    // Two sizes, because a font reopened for each size could repeat the warning.
    for (int size : {20, 30})
        EXPECT_NE(Engine::TextRasterizer::Render("PLAY", size, 0, Engine::TextAlignment::Left), nullptr)
            << size;
    const auto warnings = log->Texts(Engine::LogLevel::Warning);
    // Asserted rather than expected, since the next check reads the first element.
    ASSERT_EQ(warnings.size(), 1u);
    // Searching backwards from position 0 tests for a prefix; the reason given in the brackets is
    // left open.
    EXPECT_EQ(warnings[0].rfind(
                  "Text: the font " + content.File("Fonts/DejaVuSans-Bold.ttf") + " cannot be read (", 0),
              0u)
        << warnings[0];
    // Shut down before the root is restored, so later texts load their font afresh from the usual
    // content.
    Engine::TextRasterizer::Shutdown();
    Engine::Resources::SetContentRoot(TestSupport::ContentDir());
}
