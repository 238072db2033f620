/*
 * Checks the outline an image is drawn with when it is partly filled or keeps its picture's
 * proportions. The tests set fields on a square image, and the fixture lays out the UI and asks
 * the image for its shape within the rectangle it was given. That shape is judged by its area, by
 * points it must or must not cover, and by the texture coordinates that go with its corners.
 */
#include <gtest/gtest.h>

#include "support/UiTest.h"

namespace {

using hw::Vec2;

class UiImage : public hwtest::UiTest {
protected:
    // The shape the renderer would draw for an image, from the last layout.
    hw::UiShape Drawn(hw::Image* image) {
        // The item's rectangle comes from the last layout, so the layout has to run after a test's
        // changes and before the item is looked up.
        ui().Layout();
        const hw::UiDrawItem* item = ItemOf(image);
        return image->Shape(item->rect, image->rectTransform()->pivot);
    }
    // Splits the outline into triangles fanning out from its first point: four points give 0-1-2
    // and 0-2-3. A point is inside a triangle when the three cross products do not differ in sign,
    // which works for either winding and counts a point on an edge as covered. With fewer than
    // three points the loop does not run and nothing is covered.
    static bool Covers(const hw::UiShape& s, Vec2 p) {
        for (int i = 1; i + 1 < s.count; ++i) {
            Vec2 a = s.points[0], b = s.points[i], c = s.points[i + 1];
            float d1 = Vec2::Cross(b - a, p - a), d2 = Vec2::Cross(c - b, p - b), d3 = Vec2::Cross(a - c, p - c);
            bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
            if (!(neg && pos)) return true;
        }
        return false;
    }
};

// Bars and gauges: how much of a 200 x 200 image a fill shows, and which side of it.
TEST_F(UiImage, FilledImagesShowTheirShareFromTheirOrigin) {
    auto* image = Box("Gauge", {0, 0}, {200, 200});
    image->imageType = hw::ImageType::Filled;
    const Vec2 m = Middle();
    // Points of the square by quarter: upper right, upper left, lower left, lower right.
    const Vec2 ur = m + Vec2{50, 50}, ul = m + Vec2{-50, 50}, ll = m + Vec2{-50, -50}, lr = m + Vec2{50, -50};
    struct Case {
        const char* what;
        hw::FillMethod method;
        int origin;
        bool clockwise;
        // The area is in square canvas units out of 200 x 200 = 40000: a quarter is 10000, and an
        // amount of 1.5 still gives 40000.
        float amount, area;
        std::vector<Vec2> in, out;
    } cases[] = {
        {"bar from the left", hw::FillMethod::Horizontal, 0, true, 0.25f, 10000, {m + Vec2{-60, 0}}, {m}},
        {"bar from the right", hw::FillMethod::Horizontal, 1, true, 0.25f, 10000, {m + Vec2{60, 0}}, {m + Vec2{-60, 0}}},
        {"column from the bottom", hw::FillMethod::Vertical, 0, true, 0.5f, 20000, {ll, lr}, {ul, ur}},
        {"column from the top", hw::FillMethod::Vertical, 1, true, 0.5f, 20000, {ul, ur}, {ll, lr}},
        {"dial from the top, clockwise", hw::FillMethod::Radial360, 2, true, 0.25f, 10000, {ur}, {ul, ll, lr}},
        {"dial from the top, the other way", hw::FillMethod::Radial360, 2, false, 0.25f, 10000, {ul}, {ur, ll, lr}},
        {"dial from the bottom, three quarters", hw::FillMethod::Radial360, 0, true, 0.75f, 30000, {ll, ul, ur}, {lr}},
        {"dial from the left, an eighth", hw::FillMethod::Radial360, 3, true, 0.125f, 5000, {m + Vec2{-90, 30}},
         {m + Vec2{-90, -30}}},
        {"empty", hw::FillMethod::Radial360, 0, true, 0, 0, {}, {ll}},
        {"full", hw::FillMethod::Radial360, 0, true, 1, 40000, {ll, ul, ur, lr}, {}},
        {"over full is full", hw::FillMethod::Horizontal, 0, true, 1.5f, 40000, {ur}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        hw::UiShape s = Drawn(image);
        EXPECT_NEAR(s.Area(), c.area, 1);
        for (Vec2 p : c.in) EXPECT_TRUE(Covers(s, p)) << p.x - m.x << ", " << p.y - m.y;
        for (Vec2 p : c.out) EXPECT_FALSE(Covers(s, p)) << p.x - m.x << ", " << p.y - m.y;
        // The picture's coordinates go with the points: the bar shows its own left part.
        for (int i = 0; i < s.count; ++i) {
            // Measured from the lower left corner, 0 to 1 each way: a point {-50, 100} from the
            // middle gives {0.25, 1}.
            Vec2 uv = (s.points[i] - (m - Vec2{100, 100})) / 200;
            EXPECT_NEAR(s.uv[i].x, uv.x, 1e-4);
            EXPECT_NEAR(s.uv[i].y, uv.y, 1e-4);
        }
    }
}

TEST_F(UiImage, PreservedAspectFitsThePictureAboutThePivot) {
    std::string error;
    hw::SpriteRef plank = hw::LoadSprite("sprites/crates/plank_1.svg", 100, error);  // 300 x 24 pixels
    ASSERT_TRUE(plank) << error;
    auto* image = Box("Plank", {0, 0}, {600, 600});
    image->sprite = plank;
    image->preserveAspect = true;
    // The picture grows by the smaller of 600 / 300 = 2 and 600 / 24 = 25, to 600 x 48, so when
    // centred it begins 24 below the middle.
    hw::UiShape s = Drawn(image);
    EXPECT_NEAR(s.Area(), 600 * 48, 1);
    EXPECT_NEAR(s.points[0].y, Middle().y - 24, 1e-3) << "centred on a middle pivot";
    // The anchored position stays the same, so the rectangle now starts at the canvas's middle and
    // reaches up from there.
    image->rectTransform()->pivot = {0, 0};
    s = Drawn(image);
    EXPECT_NEAR(s.points[0].y, Middle().y, 1e-3) << "at the bottom of the rectangle for a bottom pivot";
    image->preserveAspect = false;
    EXPECT_NEAR(Drawn(image).Area(), 360000, 1);
}

}  // namespace
