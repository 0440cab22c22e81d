/*
 * These tests build a small radar by hand, place tracked objects around the player and let a frame
 * pass, after which each marker's position, opacity and visibility can be read. World x and z
 * become the map's x and y, measured from the player. Distances up to the range spread markers
 * from the centre to the rim; beyond it they are hidden, or pinned to the rim and faded until a
 * maximum distance. Further tests cover map rotation, missing parts and the lookup of the single
 * controller.
 */
#include "game/minimap/MapCanvasController.h"

#include "engine/ui/Image.h"
#include "game/minimap/InnerMap.h"
#include "game/minimap/MapArrow.h"
#include "game/minimap/MapMarker.h"
#include "game/minimap/MarkerGroup.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using Engine::GameObject;
using Engine::LogLevel;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

namespace {

GameObject& RectObject(Engine::World& world, const char* name, GameObject* parent, Vector2 size) {
    auto& object = world.CreateObject(name, parent);
    object.AddComponent<RectTransform>().sizeDelta = size;
    return object;
}

// A radar as a level's HUD carries it: Map > InnerMap > MarkerGroup, and Map > Arrow.
class RadarTest : public ::testing::Test {
protected:
    void Build(Vector2 mapSize = {200, 200},
               const std::function<void(MapCanvasController&)>& configure = {}) {
        auto& world = fx.world();
        player = &world.CreateObject("Player");
        auto& map = RectObject(world, "Map", nullptr, mapSize);
        map.SetActive(false); // the controller looks for its parts once they all exist
        auto& inner = RectObject(world, "InnerMap", &map, mapSize);
        inner.AddComponent<InnerMap>();
        RectObject(world, "MarkerGroup", &inner, mapSize).AddComponent<MarkerGroup>();
        auto& arrow = RectObject(world, "Arrow", &map, {20, 20});
        arrow.AddComponent<Engine::Image>();
        arrow.AddComponent<MapArrow>();
        radar = &map.AddComponent<MapCanvasController>();
        radar->playerTransform = player;
        // Runs before the map is activated, so the controller starts with the test's settings
        // already in place.
        if (configure) configure(*radar);
        map.SetActive(true);
    }

    // The marker reads its sprite and size only when a frame runs, so a test can still change them
    // after this call. The default size of 6.5 puts the marker's centre 3.25 inside the rim.
    MapMarker& Track(Vector3 position, float size = 6.5f) {
        auto& object = fx.world().CreateObject("Enemy");
        object.transform.localPosition = position;
        auto& marker = object.AddComponent<MapMarker>();
        marker.markerSprite = &sprite;
        marker.markerSize = size;
        return marker;
    }

    // The image is used without a null check, so call this only for a marker that a frame has
    // already placed.
    static Vector2 Placed(const MapMarker& marker) {
        return marker.MarkerImage()->gameObject().GetComponent<RectTransform>()->anchoredPosition;
    }
    static float Opacity(const MapMarker& marker) { return marker.MarkerImage()->color.a; }
    RectTransform& Rect(const char* path) {
        return *fx.world().FindObject(path)->GetComponent<RectTransform>();
    }

    TestSupport::WorldFixture fx;
    Engine::Sprite sprite;
    GameObject* player = nullptr;
    MapCanvasController* radar = nullptr;
};

constexpr float kNear = 1e-4f;
// The cosine of 45 degrees: an offset of d * kDiagonal on both axes lies exactly d away from the
// player.
const float kDiagonal = 1 / std::sqrt(2.0f);

TEST_F(RadarTest, WithTheDefaultsANearMarkerSitsOnItsDiagonalAtFullOpacityAndAFarOneIsHidden) {
    Build();
    player->transform.localPosition = {3, 7, -2};
    // The height of 40 against the player's 7 must not matter, as only x and z count. The distance
    // is 5 of the default range of 10, which puts the marker halfway to the rim.
    auto& near = Track({3 + 5 * kDiagonal, 40, -2 + 5 * kDiagonal});
    auto& rim = Track({3 + 10 * kDiagonal, 0, -2 + 10 * kDiagonal});
    auto& far = Track({3, 0, -2 + 12});
    fx.Frames(1);

    // Half the map less half the marker: 100 - 3.25 = 96.75, so a marker on the rim touches the
    // edge without crossing it. On the diagonal each axis gets about 68.4.
    const float rimReach = 100 - 6.5f / 2;
    EXPECT_TRUE(rim.isVisible());
    EXPECT_NEAR(Placed(rim).x, rimReach * kDiagonal, kNear);
    EXPECT_NEAR(Placed(rim).y, rimReach * kDiagonal, kNear);
    EXPECT_TRUE(near.isVisible());
    EXPECT_NEAR(Placed(near).x, Placed(rim).x / 2, kNear);
    EXPECT_NEAR(Placed(near).y, Placed(rim).y / 2, kNear);
    EXPECT_FLOAT_EQ(Opacity(near), 1);
    EXPECT_FALSE(far.isVisible());
}

TEST_F(RadarTest, BeyondTheRangeMarkersArePinnedToTheRimAndFadeDownToTheMinimum) {
    Build({200, 200}, [](MapCanvasController& c) {
        c.hideOutOfRadius = false;
        c.maxRadarDistance = 20;
        c.minimalOpacity = 0.3f;
    });
    struct Case {
        float distance;
        bool visible;
        float opacity;
    };
    // Opacity falls from 1 at the range of 10 to 0 at the maximum of 20. At 15 it is 0.5, at 18 it
    // would be 0.2 and is raised to the minimum of 0.3, and 21 is past the maximum.
    const Case cases[] = {{15, true, 0.5f}, {18, true, 0.3f}, {21, false, 0}};
    std::vector<MapMarker*> markers;
    for (const auto& c : cases)
        markers.push_back(&Track({-c.distance, 0, 0})); // straight to the player's left
    fx.Frames(1);
    for (std::size_t i = 0; i < markers.size(); ++i) {
        SCOPED_TRACE(cases[i].distance);
        ASSERT_EQ(markers[i]->isVisible(), cases[i].visible);
        if (!cases[i].visible) continue;
        EXPECT_NEAR(Placed(*markers[i]).x, -(100 - 3.25f), kNear);
        EXPECT_NEAR(Placed(*markers[i]).y, 0, kNear);
        EXPECT_NEAR(Opacity(*markers[i]), cases[i].opacity, kNear);
    }
}

TEST_F(RadarTest, TheScaleStretchesBothDistances) {
    Build({200, 200}, [](MapCanvasController& c) {
        // The range grows from 10 to 20 and the maximum from 20 to 40. A marker at 10 is then
        // halfway to the rim, one at 30 is pinned at half opacity, and one at 41 is hidden.
        c.scale = 2;
        c.hideOutOfRadius = false;
        c.maxRadarDistance = 20;
    });
    auto& inside = Track({0, 0, 10});
    auto& pinned = Track({0, 0, 30}); // range 20, fading over 20..40
    auto& hidden = Track({0, 0, 41});
    fx.Frames(1);
    EXPECT_NEAR(Placed(inside).y, (100 - 3.25f) / 2, kNear);
    EXPECT_NEAR(Placed(pinned).y, 100 - 3.25f, kNear);
    EXPECT_NEAR(Opacity(pinned), 0.5f, kNear);
    EXPECT_FALSE(hidden.isVisible());
}

TEST_F(RadarTest, TheMapRadiusIsHalfTheShorterSideAndRimMarkersTouchTheEdge) {
    Build({200, 120});
    EXPECT_FLOAT_EQ(radar->innerMapRadius, 60);
    EXPECT_FLOAT_EQ(radar->InnerMapComponent()->getMapRadius(), 60);
    auto& rim = Track({0, 0, 10});
    fx.Frames(1);
    // The radius follows the shorter side, 120 / 2 = 60, less half the marker: 56.75.
    EXPECT_NEAR(Placed(rim).y, 56.75f, kNear);
    EXPECT_NEAR(Placed(rim).x, 0, kNear);
}

TEST_F(RadarTest, AnOffCentrePivotMeasuresToTheLowerLeftCorner) {
    Build({200, 120});
    auto& inner = Rect("Map/InnerMap");
    // The pivot puts the lower left corner at (-0.25 * 200, -0.9 * 120) = (-50, -108). It is
    // changed after the build, so the radius has to be worked out on each call.
    inner.pivot = {0.25f, 0.9f};
    EXPECT_FLOAT_EQ(radar->InnerMapComponent()->getMapRadius(), 50); // min(|-50|, |-108|)
}

TEST_F(RadarTest, TheArrowTurnsAgainstThePlayerWhileTheMapStaysStill) {
    Build();
    player->transform.localEulerAngles.y = 90; // turned to the right
    fx.Frames(1);
    // The player's yaw grows clockwise seen from above, while a rectangle's rotation grows
    // counter-clockwise, hence the opposite sign.
    EXPECT_FLOAT_EQ(Rect("Map/Arrow").WorldRotation(), -90);
    EXPECT_FLOAT_EQ(Rect("Map").rotation, 0);
}

TEST_F(RadarTest, ATurningMapCarriesItsMarkersAndKeepsThemUprightWithTheArrowPointingUp) {
    Build({200, 200}, [](MapCanvasController& c) { c.rotateMap = true; });
    player->transform.localEulerAngles.y = 90; // facing +x
    auto& ahead = Track({5, 0, 0});
    fx.Frames(1);
    // The map takes the whole turn, so its children have to undo it: the arrow and the marker
    // images turn by -90 within the map and end up at 0 on the screen.
    EXPECT_FLOAT_EQ(Rect("Map").WorldRotation(), 90);
    EXPECT_FLOAT_EQ(Rect("Map/Arrow").WorldRotation(), 0);
    // Placed to the right inside the map, which the map's turn brings to the top of the screen.
    EXPECT_GT(Placed(ahead).x, 0);
    EXPECT_NEAR(Placed(ahead).y, 0, kNear);
    EXPECT_FLOAT_EQ(ahead.MarkerImage()->gameObject().GetComponent<RectTransform>()->WorldRotation(), 0);
}

TEST_F(RadarTest, AnInactiveMarkerDisappearsAtTheNextFrameAndComesBack) {
    Build();
    auto& marker = Track({2, 0, 2});
    fx.Frames(1);
    ASSERT_TRUE(marker.isVisible());
    marker.isActive = false;
    fx.Frames(1);
    EXPECT_FALSE(marker.isVisible());
    marker.isActive = true;
    fx.Frames(1);
    EXPECT_TRUE(marker.isVisible());
}

TEST_F(RadarTest, AMarkerFollowsItsObjectAndLeavesWithIt) {
    Build();
    auto& marker = Track({0, 0, 4});
    fx.Frames(1);
    // 4 of the range of 10 gives 0.4 of the 96.75 reach, which is 38.7.
    EXPECT_NEAR(Placed(marker).y, 0.4f * (100 - 3.25f), kNear);
    marker.gameObject().transform.localPosition = {0, 0, 20};
    fx.Frames(1);
    EXPECT_FALSE(marker.isVisible());
    // An offset of zero has no direction, so this also checks that the placement does not divide
    // by a zero length.
    marker.gameObject().transform.localPosition = {0, 0, 0}; // on the player: the centre
    fx.Frames(1);
    EXPECT_TRUE(marker.isVisible());
    EXPECT_EQ(Placed(marker), (Vector2{0, 0}));

    const Engine::Ref<Engine::Image> image(marker.MarkerImage());
    EXPECT_EQ(image->gameObject().Parent(), fx.world().FindObject("Map/InnerMap/MarkerGroup"));
    EXPECT_EQ(image->gameObject().Name(), "Marker");
    EXPECT_EQ(image->sprite, &sprite);
    // The image hangs under MarkerGroup and not under the tracked object, so it does not go with
    // its parent; the marker has to take it away.
    fx.world().Destroy(&marker.gameObject());
    fx.Frames(1);
    EXPECT_FALSE(image);
}

// The hide test runs first, so a maximum that is not beyond the range hides instead of pinning.
TEST_F(RadarTest, AMaximumNotBeyondTheRangeHidesEverythingOutsideTheRange) {
    Build({200, 200}, [](MapCanvasController& c) {
        c.hideOutOfRadius = false;
        c.maxRadarDistance = 8;
    });
    // 9 is beyond the maximum of 8 but inside the range of 10, and still shows: the maximum
    // matters only outside the range.
    auto& inside = Track({0, 0, 9});
    auto& outside = Track({0, 0, 10.5f});
    fx.Frames(1);
    EXPECT_TRUE(inside.isVisible());
    EXPECT_FALSE(outside.isVisible());
    EXPECT_FALSE(fx.log->Contains(LogLevel::Error, MapCanvasController::kBadMaxDistance));
}

TEST_F(RadarTest, MissingPartsAreNamed) {
    auto& map = RectObject(fx.world(), "Map", nullptr, {100, 100});
    map.AddComponent<MapCanvasController>();
    for (const char* line : {MapCanvasController::kNoPlayer, MapCanvasController::kNoInnerMap,
                             MapCanvasController::kNoMapArrow, MapCanvasController::kNoMarkerGroup})
        EXPECT_TRUE(fx.log->Contains(LogLevel::Error, line)) << line;
    fx.Frames(2); // and nothing fails later
}

TEST_F(RadarTest, AnArrowWithoutARectangleSaysSo) {
    auto& object = fx.world().CreateObject("Arrow");
    // The object has no RectTransform, so rotate has to report that and return without turning
    // anything.
    object.AddComponent<MapArrow>().rotate(30);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, MapArrow::kMissingRect));
}

TEST_F(RadarTest, TheInstanceIsTheOnlyControllerOfTheScene) {
    EXPECT_EQ(MapCanvasController::Instance(), nullptr);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, MapCanvasController::kNoController));
    Build();
    EXPECT_EQ(MapCanvasController::Instance(), radar);
    // A second controller would make a new search fail, so getting the first one back shows that
    // the cached one is used.
    RectObject(fx.world(), "Second", nullptr, {10, 10}).AddComponent<MapCanvasController>();
    EXPECT_EQ(MapCanvasController::Instance(), radar); // cached: no search

    // Destroyed at once, not at the end of the frame, so the next lookup finds the cached
    // controller gone. Second and Third are left, and with two candidates the search returns null.
    fx.world().DestroyImmediate(&radar->gameObject());
    // Cleared so that the message checked below can only come from the lookup that follows.
    fx.log->Clear();
    auto& third = RectObject(fx.world(), "Third", nullptr, {10, 10});
    third.AddComponent<MapCanvasController>();
    EXPECT_EQ(MapCanvasController::Instance(), nullptr);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, MapCanvasController::kMoreThanOne));
}

TEST_F(RadarTest, WithoutARadarAMarkerRemovesOnlyItselfAndLeavesNoStrayImage) {
    // Build is not called, so there is no controller to place this marker, and its sprite is taken
    // away as well.
    auto& marker = Track({1, 0, 1});
    marker.markerSprite = nullptr;
    GameObject& carrier = marker.gameObject();
    const Engine::Ref<MapMarker> ref(&marker);
    fx.Frames(2);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(carrier.IsAlive());
    // Tracked objects are named Enemy here, so an object called Marker could only be a leftover
    // image.
    EXPECT_EQ(fx.world().FindObject("Marker"), nullptr);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, MapMarker::kNoSprite));
}

} // namespace
