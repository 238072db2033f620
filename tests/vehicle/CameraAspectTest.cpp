#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "support/SectionTest.h"
#include "vehicle/CameraFollow.h"

namespace {

class Seen : public hw::Component {
public:
    int visible = 0;
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { --visible; }
};

class CameraAspect : public hwtest::SectionTest {
protected:
    // A crate sprite this far ahead of the car, at the car's height, with a listener.
    Seen* MarkerAhead(float metres) {
        auto* o = level().CreateObject("Marker");
        hw::Vec3 at = car().transform().position();
        o->transform().SetPosition({at.x + metres, at.y, 0});
        auto* sprite = o->AddComponent<hw::SpriteRenderer>();
        std::string error;
        sprite->sprite = hw::LoadSprite("sprites/crates/crate_0.svg", 100, error);
        EXPECT_TRUE(sprite->sprite) << error;
        return o->AddComponent<Seen>();
    }
};

// The section's view is at least as wide as the 16:9 view at the designed size: a window
// narrower than that (4:3, portrait) sees more height instead, a wider one keeps the height.
// The car and the road ahead stay in view whatever the window.
TEST_F(CameraAspect, NarrowWindowsKeepTheDesignedWidthAndWideOnesTheHeight) {
    struct Case {
        int width, height;
        bool seesPastTheDesignedWidth;
    };
    const Case cases[] = {{1280, 720, false}, {1920, 1080, false}, {960, 720, false},
                          {720, 1280, false}, {2560, 1080, true},  {3440, 1440, true}};
    const float designedHeight = 14, designedWidth = designedHeight * 1.7777f;
    for (const Case& c : cases) {
        std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        engine().SetScreenSize(c.width, c.height);
        LoadSection(1, 1);
        ClearContent();
        Frames(3);
        hw::Camera& camera = *run().camerafollow->gameCamera;
        float aspect = float(c.width) / float(c.height);
        hw::Bounds view = camera.ViewBounds();
        EXPECT_NEAR(view.size.x, std::max(designedWidth, designedHeight * aspect), 0.01f) << size;
        EXPECT_NEAR(view.size.y, std::max(designedHeight, designedWidth / aspect), 0.01f) << size;
        EXPECT_NEAR(run().camerafollow->cameraBounds.size.x, view.size.x, 0.01f) << size << ": the follow's own view";

        // The car, the road 18 m ahead, and past the right edge of the designed view.
        float rightEdge = camera.transform().position().x + designedWidth / 2 - car().transform().position().x;
        Seen* ahead = MarkerAhead(18);
        Seen* beyond = MarkerAhead(rightEdge + 1.5f);
        Frames(1);
        for (hw::SpriteRenderer* wheel : car().wheelSRs) EXPECT_TRUE(wheel->isVisible()) << size << ": the car";
        EXPECT_EQ(ahead->visible, 1) << size << ": the road ahead";
        EXPECT_EQ(beyond->visible, c.seesPastTheDesignedWidth ? 1 : 0) << size;
    }
}

}  // namespace
