/*
 * Checks headings made from ground directions, and the wrapping of angles into one turn, against
 * tables of worked cases.
 */
#include "engine/math/Angle.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Angle, HeadingsLookAlongTheGroundPlane) {
    struct Case {
        Vector2 direction;
        float heading;
    };
    // Headings count from +y towards +x, and the length of the direction does not matter: (-3, -3)
    // gives -135.
    for (const Case& c : {Case{{0, 1}, 0}, Case{{1, 0}, 90}, Case{{0, -1}, 180}, Case{{-1, 0}, -90},
                          Case{{1, 1}, 45}, Case{{-3, -3}, -135}}) {
        SCOPED_TRACE(::testing::Message() << c.direction.x << ", " << c.direction.y);
        EXPECT_NEAR(HeadingOf(c.direction), c.heading, 1e-4f);
    }
}

TEST(Angle, WrapsKeepTheAngleAndChooseTheRange) {
    struct Case {
        float degrees, to360, to180;
    };
    // The half turn tells the ranges apart: 180 stays 180 in the first and becomes -180 in the
    // second. Two whole turns added to -725 leave -5, which is 355 in the first range.
    for (const Case& c :
         {Case{0, 0, 0}, Case{90, 90, 90}, Case{180, 180, -180}, Case{-90, 270, -90}, Case{270, 270, -90},
          Case{-180, 180, -180}, Case{725, 5, 5}, Case{-725, 355, -5}, Case{359.5f, 359.5f, -0.5f}}) {
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(Wrap360(c.degrees), c.to360, 1e-3f);
        EXPECT_NEAR(Wrap180(c.degrees), c.to180, 1e-3f);
    }
}
