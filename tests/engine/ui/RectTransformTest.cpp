/*
 * Checks how a RectTransform adds up rotation through its parents and how it works out its local
 * rectangle from anchors, size and pivot. The expected values follow from small hierarchies built
 * in a fresh world.
 */
#include "engine/ui/RectTransform.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using Engine::RectTransform;

namespace {

RectTransform& Rect(Engine::World& world, const char* name, Engine::GameObject* parent, float rotation) {
    auto& rect = world.CreateObject(name, parent).AddComponent<RectTransform>();
    rect.rotation = rotation;
    return rect;
}

TEST(RectTransform, WorldRotationAddsTheEnclosingRectanglesAndSkipsPlainObjects) {
    TestSupport::WorldFixture fx;
    auto& map = Rect(fx.world(), "Map", nullptr, 30);
    auto& plain = fx.world().CreateObject("Plain", &map.gameObject()); // no rectangle of its own
    auto& marker = Rect(fx.world(), "Marker", &plain, 15);
    EXPECT_EQ(marker.ParentRect(), &map);
    EXPECT_FLOAT_EQ(marker.WorldRotation(), 45);
    // The enclosing map contributes 30, so a world rotation of 0 needs a local one of 0 - 30 =
    // -30.
    marker.SetWorldRotation(0);
    EXPECT_FLOAT_EQ(marker.rotation, -30);
    EXPECT_FLOAT_EQ(marker.WorldRotation(), 0);
    map.SetWorldRotation(-90); // a root: world and local are the same
    EXPECT_FLOAT_EQ(map.rotation, -90);
    EXPECT_EQ(map.ParentRect(), nullptr);
}

TEST(RectTransform, TheLocalRectangleStartsAtMinusThePivotShare) {
    TestSupport::WorldFixture fx;
    auto& parent = Rect(fx.world(), "Parent", nullptr, 0);
    parent.sizeDelta = {400, 300};
    auto& child = Rect(fx.world(), "Child", &parent.gameObject(), 0);
    child.anchorMin = {0, 0};
    child.anchorMax = {1, 1};
    child.sizeDelta = {-200, -60}; // stretched: 200 x 240
    child.pivot = {0.25f, 0.5f};
    // The width is 400 - 200 = 200 and the height 300 - 60 = 240. The corner lies at minus the
    // pivot share of each: -0.25 * 200 = -50 and -0.5 * 240 = -120.
    const Engine::Rect local = child.LocalRect();
    EXPECT_FLOAT_EQ(local.x, -50);
    EXPECT_FLOAT_EQ(local.y, -120);
    EXPECT_FLOAT_EQ(local.width, 200);
    EXPECT_FLOAT_EQ(local.height, 240);
}

} // namespace
