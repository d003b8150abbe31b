/*
 * Checks that a rectangle without width or height contains nothing while the far edge of a full
 * one counts as inside, and that an inverse affine undoes its transform.
 */
#include <gtest/gtest.h>

#include "engine/base/Math.h"

using eng::Affine;
using eng::Rect;
using eng::Vec2;

TEST(Rect, EmptyRectangleContainsNothing) {
    EXPECT_FALSE(Rect(10, 10, 0, 50).contains({10, 20}));
    EXPECT_FALSE(Rect(10, 10, 50, 0).contains({10, 10}));
    EXPECT_TRUE(Rect(10, 10, 50, 50).contains({10, 60}));
    EXPECT_FALSE(Rect(10, 10, 0, 0).intersects(Rect(0, 0, 100, 100)));
}

TEST(Affine, InverseUndoesTransform) {
    Affine t{0.5f, 0.2f, -0.3f, 2.0f, 40, -7};
    Vec2 p = t.inverse().apply(t.apply({13, 29}));
    EXPECT_NEAR(p.x, 13, 1e-4);
    EXPECT_NEAR(p.y, 29, 1e-4);
}
