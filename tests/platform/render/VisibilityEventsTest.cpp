#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/EngineTest.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace {

class VisibilityCounter : public hw::Component {
public:
    int visible = 0;
    int invisible = 0;
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
};

// A crate sprite with two listeners of its own, a listener on a child object (which has no
// renderer) and one on an unrelated object; none but the crate's own may hear its events.
class VisibilityEvents : public hwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        crate_ = Make("Crate");
        crate_->transform().SetPosition({500, 0, 0});
        sprite_ = crate_->AddComponent<hw::SpriteRenderer>();
        std::string error;
        sprite_->sprite = hw::LoadSprite("sprites/crates/crate_0.svg", 100, error);
        ASSERT_TRUE(sprite_->sprite) << error;
        own_[0] = crate_->AddComponent<VisibilityCounter>();
        own_[1] = crate_->AddComponent<VisibilityCounter>();
        child_ = Make("Label", &crate_->transform())->AddComponent<VisibilityCounter>();
        bystander_ = Make("Bystander")->AddComponent<VisibilityCounter>();
        hw::Bounds b;
        ASSERT_TRUE(sprite_->WorldBounds(b));
        halfWidth_ = b.size.x / 2;
    }
    hw::Camera* CameraAt(const std::string& name, float x) {
        auto* cam = Make(name)->AddComponent<hw::Camera>();
        cam->orthographicSize = 5;
        cam->transform().SetPosition({x, 0, -10});
        return cam;
    }
    // Where the crate stands with its edge this far inside (or, negative, outside) the right
    // edge of a camera's view.
    float JustInsideRight(const hw::Camera* cam, float overlap) {
        hw::Bounds view = cam->ViewBounds();
        return view.Max().x + halfWidth_ - overlap;
    }
    void MoveTo(float x) { crate_->transform().SetPosition({x, 0, 0}); }

    struct Step {
        std::string what;
        std::function<void()> act;
        int visible, invisible;  // counts heard so far by each of the crate's listeners
    };
    // Acts, then checks after one frame and again a few frames later: each change is heard
    // once, in the frame it happens, and not again while nothing changes.
    void Play(const std::vector<Step>& steps) {
        Frames(2);
        for (auto* c : own_) ASSERT_EQ(c->visible + c->invisible, 0) << "out of view from the start";
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            s.act();
            for (int wait : {1, 3}) {
                Frames(wait);
                for (auto* c : own_) {
                    EXPECT_EQ(c->visible, s.visible);
                    EXPECT_EQ(c->invisible, s.invisible);
                }
                EXPECT_EQ(sprite_->isVisible(), s.visible > s.invisible);
            }
        }
        for (auto* c : {child_, bystander_}) {
            EXPECT_EQ(c->visible, 0);
            EXPECT_EQ(c->invisible, 0);
        }
    }
    void Frames(int n) { engine().RunFrames(n); }

    hw::GameObject* crate_ = nullptr;
    hw::SpriteRenderer* sprite_ = nullptr;
    VisibilityCounter* own_[2] = {};
    VisibilityCounter* child_ = nullptr;
    VisibilityCounter* bystander_ = nullptr;
    float halfWidth_ = 0;
};

TEST_F(VisibilityEvents, EnteringAndLeavingTheViewIsHeardOncePerChange) {
    hw::Camera* cam = CameraAt("Camera", 0);
    float in = JustInsideRight(cam, 0.05f), out = JustInsideRight(cam, -0.05f);
    Play({
        {"into the middle of the view", [&] { MoveTo(0); }, 1, 0},
        {"moving about inside the view", [&] { MoveTo(3); }, 1, 0},
        {"a sliver still inside the right edge", [&] { MoveTo(in); }, 1, 0},
        {"just past the right edge", [&] { MoveTo(out); }, 1, 1},
        {"far away", [&] { MoveTo(500); }, 1, 1},
        {"back in at the left edge", [&] { MoveTo(-in); }, 2, 1},
        {"out past the left edge", [&] { MoveTo(-out); }, 2, 2},
        {"straight through the view within one frame", [&] { MoveTo(-out); MoveTo(0); MoveTo(out); }, 2, 2},
    });
}

// Bounds are kept between frames while nothing moves: a parent that moves, grows or writes its
// physics pose back, and a picture of another size, must each still be seen.
TEST_F(VisibilityEvents, MovesAboveTheSpriteAndANewPictureAreSeen) {
    hw::Camera* cam = CameraAt("Camera", 0);
    hw::GameObject* holder = Make("Holder");
    holder->transform().SetPosition({500, 0, 0});
    crate_->transform().SetParent(&holder->transform(), false);
    crate_->transform().SetLocalPosition({0, 0, 0});
    float out = JustInsideRight(cam, -0.05f);
    std::string error;
    hw::SpriteRef wide = hw::LoadSprite("sprites/level/finish_flag.svg", 10, error);
    ASSERT_TRUE(wide) << error;
    ASSERT_GT(wide->worldSize().x / 2, halfWidth_ + 0.5f);
    Play({
        {"the parent moved into the view", [&] { holder->transform().SetPosition({0, 0, 0}); }, 1, 0},
        {"the parent written back by physics, out of view",
         [&] { holder->transform().SetWorldPoseFromPhysics({out, 0}, 0); }, 1, 1},
        {"the parent grew back into the view", [&] { holder->transform().SetLocalScale({30, 1, 1}); }, 2, 1},
        {"the parent shrank", [&] { holder->transform().SetLocalScale({1, 1, 1}); }, 2, 2},
        {"a wider picture, which reaches into the view", [&] { sprite_->sprite = wide; }, 3, 2},
    });
}

// Seen by any one enabled camera is visible; only when no enabled camera sees it is it not.
TEST_F(VisibilityEvents, EveryEnabledCameraCountsAndDisabledOnesDoNot) {
    hw::Camera* left = CameraAt("Left", 0);
    hw::Camera* right = CameraAt("Right", 100);
    hw::Camera* overlapping = CameraAt("Overlapping", 8);
    overlapping->SetEnabled(false);
    float gap = 50;
    Play({
        {"in the left camera's view", [&] { MoveTo(0); }, 1, 0},
        {"over to the right camera's view", [&] { MoveTo(100); }, 1, 0},
        {"between the two", [&] { MoveTo(gap); }, 1, 1},
        {"into the right camera's view", [&] { MoveTo(100); }, 2, 1},
        {"right camera switched off", [&] { right->SetEnabled(false); }, 2, 2},
        {"right camera switched on", [&] { right->SetEnabled(true); }, 3, 2},
        {"right camera's object deactivated", [&] { right->gameObject()->SetActive(false); }, 3, 3},
        {"where only the disabled camera looks", [&] { MoveTo(JustInsideRight(left, -0.5f)); }, 3, 3},
        {"that camera switched on", [&] { overlapping->SetEnabled(true); }, 4, 3},
        {"seen by two, one switched off", [&] { MoveTo(4); overlapping->SetEnabled(false); }, 4, 3},
        {"the other switched off too", [&] { left->SetEnabled(false); }, 4, 4},
    });
}

}  // namespace
