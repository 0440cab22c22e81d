/*
 * Refs are followed from a live target to a destroyed one, where they read empty instead of
 * dangling, whether they were made for the object, its component or a base class of either.
 */
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class Marker : public Component {};

TEST(Ref, ReadsEmptyOnceItsTargetIsDestroyed) {
    TestSupport::WorldFixture fx;
    auto& object = fx.world().CreateObject("Target");
    auto& marker = object.AddComponent<Marker>();
    Ref<GameObject> byObject(&object);
    Ref<Marker> byComponent(&marker);
    Ref<Component> asBase = byComponent;
    Ref<Object> copy = byObject;

    EXPECT_EQ(byObject.Get(), &object);
    EXPECT_EQ(asBase.Get(), &marker);
    EXPECT_TRUE(copy);

    fx.world().Destroy(&object);
    EXPECT_TRUE(byObject) << "deferred: still alive until the end of the frame";
    fx.Frames(1);
    // Only the object was destroyed, yet the component goes with it, so the two Refs to the marker
    // must read empty as well.
    for (bool alive : {static_cast<bool>(byObject), static_cast<bool>(byComponent), static_cast<bool>(asBase),
                       static_cast<bool>(copy)})
        EXPECT_FALSE(alive);
    EXPECT_EQ(byObject.operator->(), nullptr);
    EXPECT_TRUE(byObject.SameTarget(&object)) << "it still knows what it pointed at, without touching it";
}

TEST(Ref, EmptyAndEquality) {
    Object a("a"), b("b");
    Ref<Object> none, null(nullptr), ra(&a), ra2(&a), rb(&b);
    EXPECT_FALSE(none);
    EXPECT_FALSE(null);
    EXPECT_TRUE(none == null);
    EXPECT_TRUE(ra == ra2);
    EXPECT_FALSE(ra == rb);
    EXPECT_TRUE(ra == &a);
    // Reset drops the Ref's target; `a` itself is a local and lives on.
    ra.Reset();
    EXPECT_FALSE(ra);
}

TEST(Object, InstanceIdsAreUnique) {
    Object a, b;
    EXPECT_NE(a.InstanceId(), b.InstanceId());
    EXPECT_TRUE(a.IsAlive());
}

} // namespace
