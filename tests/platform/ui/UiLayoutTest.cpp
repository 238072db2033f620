/*
 * Checks where elements end up on the screen and in what order, with what transparency and within
 * what limits they are drawn. The tests place rectangles by anchor, pivot, position and size, have
 * the engine or the UI run a layout, and read the resulting draw items in screen pixels. Some
 * questions are also put to the rectangle itself, and its answers have to agree with what is
 * drawn. Draw items show the state of the last layout, so a layout has to follow a change before
 * they are read.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "support/UiTest.h"

namespace {

using hw::Vec2;

class UiLayout : public hwtest::UiTest {};

// Anchors, pivots and positions of the HUD's kinds of element, in windows from a small phone
// to a 20:9 one and a portrait one: the canvas keeps its 1080 height, so corners stay corners
// and the width at the sides comes and goes.
TEST_F(UiLayout, ElementsLandWhereTheirAnchorsPutThemInEveryWindow) {
    // Position and size delta are in canvas units. Between separate anchors the size delta is
    // added to the stretch: TopBar's -40 makes it 40 narrower than the canvas, 20 at each side.
    struct Element {
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    };
    const std::map<std::string, Element> elements{
        {"Centred", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}}},
        {"TopRightCorner", {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 50}}},
        {"Stretched", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}}},
        {"BottomLeft", {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {300, 80}}},
        {"TopBar", {{0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {-40, 60}}},
        {"RightMiddle", {{1, .5f}, {1, .5f}, {1, .5f}, {-50, 100}, {160, 160}}},
    };
    struct Case {
        int width, height;
        const char* element;
        // Edges in pixels, with y running down from the top. In 800 x 480 one canvas unit is 480 /
        // 1080 = 0.444 pixels, so the corner's right edge, 20 units in, lies 8.89 pixels from the
        // side at 791.11, and its 100 units of width put the left edge at 746.67.
        hw::UiClip pixels;
    } cases[] = {
        {800, 480, "Centred", {355.56f, 217.78f, 444.44f, 262.22f}},
        {800, 480, "TopRightCorner", {746.67f, 8.89f, 791.11f, 31.11f}},
        {800, 480, "Stretched", {0.00f, 0.00f, 800.00f, 480.00f}},
        {800, 480, "BottomLeft", {13.33f, 426.67f, 146.67f, 462.22f}},
        {800, 480, "TopBar", {8.89f, 4.44f, 791.11f, 31.11f}},
        {800, 480, "RightMiddle", {706.67f, 160.00f, 777.78f, 231.11f}},
        {1280, 720, "Centred", {573.33f, 326.67f, 706.67f, 393.33f}},
        {1280, 720, "TopRightCorner", {1200.00f, 13.33f, 1266.67f, 46.67f}},
        {1280, 720, "Stretched", {0.00f, 0.00f, 1280.00f, 720.00f}},
        {1280, 720, "BottomLeft", {20.00f, 640.00f, 220.00f, 693.33f}},
        {1280, 720, "TopBar", {13.33f, 6.67f, 1266.67f, 46.67f}},
        {1280, 720, "RightMiddle", {1140.00f, 240.00f, 1246.67f, 346.67f}},
        {2400, 1080, "Centred", {1100.00f, 490.00f, 1300.00f, 590.00f}},
        {2400, 1080, "TopRightCorner", {2280.00f, 20.00f, 2380.00f, 70.00f}},
        {2400, 1080, "Stretched", {0.00f, 0.00f, 2400.00f, 1080.00f}},
        {2400, 1080, "BottomLeft", {30.00f, 960.00f, 330.00f, 1040.00f}},
        {2400, 1080, "TopBar", {20.00f, 10.00f, 2380.00f, 70.00f}},
        {2400, 1080, "RightMiddle", {2190.00f, 360.00f, 2350.00f, 520.00f}},
        {1080, 1920, "Centred", {362.22f, 871.11f, 717.78f, 1048.89f}},
        {1080, 1920, "TopRightCorner", {866.67f, 35.56f, 1044.44f, 124.44f}},
        {1080, 1920, "Stretched", {0.00f, 0.00f, 1080.00f, 1920.00f}},
        {1080, 1920, "BottomLeft", {53.33f, 1706.67f, 586.67f, 1848.89f}},
        {1080, 1920, "TopBar", {35.56f, 17.78f, 1044.44f, 124.44f}},
        {1080, 1920, "RightMiddle", {706.67f, 640.00f, 991.11f, 924.44f}},
    };
    // The elements are made once and live through all the window sizes, so they also have to
    // follow a change of size, not just start out right.
    std::map<std::string, hw::Image*> images;
    for (auto& [name, e] : elements)
        images[name] = Rect(name, nullptr, e.anchorMin, e.anchorMax, e.pivot, e.position, e.sizeDelta)
                           ->gameObject()
                           ->AddComponent<hw::Image>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.element);
        // A frame has to run after the resize, because the draw items still hold the old window's
        // places until the next layout.
        engine().SetScreenSize(c.width, c.height);
        engine().RunFrame();
        hw::UiClip got = ScreenBox(images[c.element]);
        EXPECT_NEAR(got.x0, c.pixels.x0, 0.02f);
        EXPECT_NEAR(got.y0, c.pixels.y0, 0.02f);
        EXPECT_NEAR(got.x1, c.pixels.x1, 0.02f);
        EXPECT_NEAR(got.y1, c.pixels.y1, 0.02f);
        // Game code asks the element itself, between layouts, and gets the same answer.
        Vec2 corners[4];
        images[c.element]->rectTransform()->GetCanvasCorners(corners);
        // Corner 1 is the upper left one, which is x0 and y0 in pixels.
        Vec2 topLeft = canvas().CanvasToScreen(corners[1]);
        EXPECT_NEAR(topLeft.x, c.pixels.x0, 0.02f);
        EXPECT_NEAR(topLeft.y, c.pixels.y0, 0.02f);
    }
}

TEST_F(UiLayout, ACanvasMatchingTheWidthKeepsTheDesignedWidthInPortrait) {
    // With 0 the canvas keeps its width of 1920 and the height gives way. The scale is 1080 / 1920
    // = 0.5625, so the height becomes 1920 / 0.5625 = 3413.33 units, and a box 200 wide covers
    // 112.5 pixels from 540 - 56.25 = 483.75.
    canvas().matchWidthOrHeight = 0;
    engine().SetScreenSize(1080, 1920);
    auto* box = Box("Box", {0, 0}, {200, 100});
    EXPECT_NEAR(canvas().size().x, 1920, 1e-3);
    EXPECT_NEAR(canvas().size().y, 3413.33f, 0.01f);
    engine().RunFrame();
    hw::UiClip got = ScreenBox(box);
    EXPECT_NEAR(got.x0, 483.75f, 0.01f);
    EXPECT_NEAR(got.y0, 931.875f, 0.01f);
    EXPECT_NEAR(got.x1 - got.x0, 112.5f, 0.01f);
}

TEST_F(UiLayout, WindowsHiddenBelowTheScreenAreLaidOutButNotDrawn) {
    // The window's top edge is at -1550 + 450 = -1100 from the middle, while the canvas ends at
    // -540, so it stays out of sight whatever the width.
    auto* window = Box("PauseWindow", {0, -1550}, {1200, 900});
    for (auto [w, h] : {std::pair{800, 480}, {1280, 720}, {2400, 1080}, {1080, 1920}}) {
        engine().SetScreenSize(w, h);
        engine().RunFrame();
        const hw::UiDrawItem* item = ItemOf(window);
        // The item must be in the list even off the screen; being drawn is a separate question,
        // asked with the window's size.
        ASSERT_NE(item, nullptr);
        EXPECT_GT(ScreenBox(window).y0, float(h)) << w << "x" << h;
        EXPECT_FALSE(item->Drawn(w, h));
    }
    // Slid in, it is drawn in the middle.
    window->rectTransform()->SetAnchoredPosition({0, 0});
    engine().RunFrame();
    // The loop ended with the portrait window, so this asks about 1080 x 1920.
    EXPECT_TRUE(ItemOf(window)->Drawn(1080, 1920));
}

// Sizes and positions of children follow their parent's rectangle, scale and rotation, and the
// canvas-position queries that flying coins use agree with the drawing.
TEST_F(UiLayout, ChildrenFollowTheirParentsRectangleScaleAndTurn) {
    auto* panel = Box("Panel", {100, 50}, {400, 200});
    // Stretched along the panel's bottom edge: 400 - 20 = 380 wide, and 30 high because its
    // anchors share one height. Its pivot is its lower left corner, 10 in from the panel's.
    auto* bar = Rect("Bar", panel->gameObject(), {0, 0}, {1, 0}, {0, 0}, {10, 10}, {-20, 30});
    auto* barImage = bar->gameObject()->AddComponent<hw::Image>();
    EXPECT_EQ(bar->size(), (Vec2{380, 30}));
    EXPECT_EQ(bar->rect(), (hw::UiRect{{0, 0}, {380, 30}})) << "relative to its pivot, at its lower left";
    Vec2 m = Middle();
    EXPECT_NEAR(bar->canvasPosition().x, m.x + 100 - 200 + 10, 1e-3);
    EXPECT_NEAR(bar->canvasPosition().y, m.y + 50 - 100 + 10, 1e-3);

    panel->transform().SetLocalScale({2, 2, 1});
    // The bar's pivot is 190 left of the panel's, and the doubled scale makes that 380.
    EXPECT_NEAR(bar->canvasPosition().x, m.x + 100 - 2 * 190, 1e-3) << "scaled about the panel's pivot";
    // Back to normal size first, so the turn is checked on its own.
    panel->transform().SetLocalScale({1, 1, 1});
    panel->transform().SetLocalRotation(90);
    // The bar's pivot lies 190 left of and 90 below the panel's middle; a quarter turn
    // counter-clockwise puts it 90 right of and 190 below it.
    EXPECT_NEAR(bar->canvasPosition().x, m.x + 100 + 90, 1e-3);
    EXPECT_NEAR(bar->canvasPosition().y, m.y + 50 - 190, 1e-3);
    engine().RunFrame();
    const hw::UiDrawItem* item = ItemOf(barImage);
    // The rectangle is relative to the pivot, which is the bar's lower left corner, so its minimum
    // is the pivot itself. Sent through the drawing's transform, it must meet the pixel that the
    // canvas query gives.
    Vec2 drawnPivot = item->toScreen.Apply(item->rect.min);
    Vec2 asked = canvas().CanvasToScreen(bar->canvasPosition());
    EXPECT_NEAR(drawnPivot.x, asked.x, 1e-2);
    EXPECT_NEAR(drawnPivot.y, asked.y, 1e-2);

    // Put somewhere by a canvas point, it lands there whatever its parent's turn.
    bar->SetCanvasPosition({300, 400});
    EXPECT_NEAR(bar->canvasPosition().x, 300, 1e-2);
    EXPECT_NEAR(bar->canvasPosition().y, 400, 1e-2);
}

TEST_F(UiLayout, ChildrenDrawOverParentsAndLaterSiblingsOverEarlierOnesCanvasesBySortingOrder) {
    auto* front = Make("FrontCanvas")->AddComponent<hw::Canvas>();
    // Puts this canvas above the other. Its overlay is made before A and B and still has to come
    // last, because the sorting order decides between canvases.
    front->sortingOrder = 1;
    auto* overlay = Box("Overlay", {0, 0}, {10, 10}, front->gameObject());
    auto* a = Box("A", {0, 0}, {10, 10});
    auto* a1 = Box("A1", {0, 0}, {10, 10}, a->gameObject());
    auto* a1x = Box("A1x", {0, 0}, {10, 10}, a1->gameObject());
    auto* a2 = Box("A2", {0, 0}, {10, 10}, a->gameObject());
    auto* b = Box("B", {0, 0}, {10, 10});
    auto* hidden = Box("Hidden", {0, 0}, {10, 10}, a->gameObject());
    // An inactive object and a disabled graphic are missing from the list altogether, so neither
    // appears in the expected order.
    hidden->gameObject()->SetActive(false);
    auto* off = Box("Off", {0, 0}, {10, 10});
    off->SetEnabled(false);
    std::vector<const hw::Graphic*> order;
    for (const hw::UiDrawItem& item : ui().Layout()) order.push_back(item.graphic);
    // Depth first: an element, then its children with all that is under them, then its next
    // sibling. That is why A1x comes before A2.
    EXPECT_EQ(order, (std::vector<const hw::Graphic*>{a, a1, a1x, a2, b, overlay}));
    // Moving a sibling to the end draws it last.
    a->transform().SetParent(nullptr, false);
    a->transform().SetParent(&canvas().transform(), false);
    order.clear();
    for (const hw::UiDrawItem& item : ui().Layout()) order.push_back(item.graphic);
    EXPECT_EQ(order, (std::vector<const hw::Graphic*>{b, a, a1, a1x, a2, overlay}));
}

TEST_F(UiLayout, AlphaGroupsMultiplyDownTheTreeAndMasksClipWhatLiesBelowThem) {
    auto* window = Box("Window", {0, 0}, {400, 400});
    auto* outer = window->gameObject()->AddComponent<hw::CanvasGroup>();
    auto* inner = Box("Inner", {0, 0}, {200, 200}, window->gameObject());
    auto* innerGroup = inner->gameObject()->AddComponent<hw::CanvasGroup>();
    // Reaches from 50 to 250 across, while the masked parent ends at 100, so part of it sticks out
    // and has to be clipped.
    auto* caption = Box("Caption", {150, 0}, {200, 50}, inner->gameObject());
    caption->color = {1, 0, 0, 0.8f};
    outer->alpha = 0.5f;
    innerGroup->alpha = 0.5f;
    inner->gameObject()->AddComponent<hw::RectMask>();
    ui().Layout();
    EXPECT_FLOAT_EQ(ItemOf(window)->alpha, 0.5f);
    // Both groups count for the caption, 0.5 x 0.5 = 0.25, and its own colour's 0.8 brings the
    // drawn alpha to 0.2.
    EXPECT_FLOAT_EQ(ItemOf(caption)->alpha, 0.25f);
    EXPECT_FLOAT_EQ(ItemOf(caption)->DrawColor().a, 0.2f);
    EXPECT_TRUE(ItemOf(inner)->clip.unbounded()) << "a mask clips below it, not itself";
    // The clip is in screen pixels like the box, so the two can be compared edge by edge.
    hw::UiClip clip = ItemOf(caption)->clip, innerBox = ScreenBox(inner);
    EXPECT_FLOAT_EQ(clip.x1, innerBox.x1);
    EXPECT_FLOAT_EQ(clip.x0, innerBox.x0);
    // A group faded out leaves its branch undrawn; switched off, it no longer counts.
    outer->alpha = 0;
    ui().Layout();
    EXPECT_FALSE(ItemOf(caption)->Drawn(1280, 720));
    // Its alpha is still 0, so the caption can only return to 0.5, the inner group's share, if a
    // disabled group is left out of the product.
    outer->SetEnabled(false);
    ui().Layout();
    EXPECT_FLOAT_EQ(ItemOf(caption)->alpha, 0.5f);
}

}  // namespace
