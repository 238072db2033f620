/*
 * Checks how a UI line is cut into textured quads, and in which coordinates its points are kept.
 * The fixture makes a line whose rect fills its parent. One test measures the corners and picture
 * coordinates that Build leaves in a vector used again for each shape; the other writes canvas
 * points under a scaled parent, reads them back, then moves the parent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/UiLine.h"
#include "support/UiTest.h"

namespace {

using hw::Vec2;

class UiLines : public hwtest::UiTest {
protected:
    hw::UiLine* MakeLine(hw::GameObject* parent = nullptr) {
        auto* rt = Rect("Line", parent, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
        return rt->gameObject()->AddComponent<hw::UiLine>();
    }
    // Measures one long edge, which a mitre makes longer or shorter than the middle line, so it is
    // used on the straight line only.
    static float Along(const hw::UiLineQuad& q) { return (q.points[3] - q.points[0]).Length(); }
};

// One quad per repeat of the picture; a joint carries the picture's phase on into the next
// segment, and the two segments meet at the mitre's corners.
TEST_F(UiLines, TheBandIsCutIntoRepeatsThatCarryOnAcrossJoints) {
    hw::UiLine* line = MakeLine();
    line->width = 20;
    line->textureScale = 1.0f / 60;
    line->points = {{0, 0}, {150, 0}};
    std::vector<hw::UiLineQuad> quads;
    line->Build(quads);
    ASSERT_EQ(quads.size(), 3u);
    // At 1/60 of a picture per unit a repeat is 60 long: 150 gives 60, 60 and a remaining 30,
    // which stops halfway through the picture.
    const float lengths[] = {60, 60, 30}, ends[] = {1, 1, 0.5f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(Along(quads[i]), lengths[i], 1e-3f) << i;
        EXPECT_NEAR(quads[i].uv[0].x, 0, 1e-5f) << i;
        EXPECT_NEAR(quads[i].uv[3].x, ends[i], 1e-5f) << i;
        EXPECT_NEAR((quads[i].points[1] - quads[i].points[0]).Length(), 20, 1e-3f) << "as wide as the line";
    }

    // The first 90 units give quads of 60 and 30; the next segment spends 30 finishing that
    // picture and 30 starting another, so four in all.
    line->points = {{0, 0}, {90, 0}, {90, 60}};
    line->Build(quads);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_NEAR(quads[1].uv[3].x, 0.5f, 1e-5f);
    EXPECT_NEAR(quads[2].uv[0].x, 0.5f, 1e-5f) << "the second segment goes on with the picture";
    EXPECT_NEAR(quads[2].uv[3].x, 1, 1e-5f);
    EXPECT_EQ(quads[1].points[2], quads[2].points[1]) << "the outer corner is shared";
    EXPECT_EQ(quads[1].points[3], quads[2].points[0]) << "and the inner one";
    EXPECT_NEAR(quads[1].points[3].x, 100, 1e-3f) << "a right-angle mitre reaches half the width out";

    line->textureScale = 0;
    line->Build(quads);
    ASSERT_EQ(quads.size(), 2u) << "stretched once over the whole line";
    EXPECT_NEAR(quads[1].uv[3].x, 1, 1e-5f);
    line->points.resize(1);
    line->Build(quads);
    EXPECT_TRUE(quads.empty());
}

TEST_F(UiLines, PositionsAreCanvasPointsWhereverTheLineSits) {
    auto* holder = Rect("Holder", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, -50}, {600, 400});
    holder->transform().SetLocalScale({2, 2, 1});
    hw::UiLine* line = MakeLine(holder->gameObject());
    line->SetPositionCount(2);
    line->SetPosition(0, {700, 300});
    line->SetPosition(1, {900, 500});
    EXPECT_NEAR((line->GetPosition(0) - Vec2{700, 300}).Length(), 0, 1e-3f);
    EXPECT_NEAR((line->GetPosition(1) - Vec2{900, 500}).Length(), 0, 1e-3f);
    // The points lie (200, 200) apart on the canvas, which the holder's scale of 2 makes (100,
    // 100) here.
    const float kept = (line->points[1] - line->points[0]).Length();
    EXPECT_NEAR(kept, Vec2(100, 100).Length(), 1e-3f)
        << "kept in the line's own, scaled frame";
    // A parent that moves takes the line with it.
    holder->anchoredPosition = holder->anchoredPosition + Vec2{50, 0};
    EXPECT_NEAR(line->GetPosition(0).x, 750, 1e-3f);
}

}  // namespace
