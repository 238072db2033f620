#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/tween/TweenService.h"
#include "platform/util/Noise.h"
#include "vehicle/CameraFollow.h"
#include "vehicle/CameraShake.h"
#include "vehicle/Parallax.h"
#include "support/SectionTest.h"

namespace {

using hwtest::SectionTest;

class CameraView : public SectionTest {
protected:
    CameraFollow& follow() { return *run().camerafollow; }
    hw::Transform& camera() { return follow().gameCamera->transform(); }
    float cameraX() { return camera().position().x; }
    float wallX() { return follow().leftWall->transform().position().x; }
    float halfWidth() { return follow().cameraBounds.size.x * 0.5f; }
    float orthoSize() { return follow().gameCamera->orthographicSize; }

    // Lifts the car high above the ground with gravity off; from then on every physics step
    // gives the body and the wheels the velocity in `flyVelocity`.
    void Fly(float height = 30) {
        body().gravityScale = 0;
        for (auto* w : car().wheelBodies) w->gravityScale = 0;
        Teleport({car().transform().position().x, height});
        Probe([this] {
            body().SetVelocity(flyVelocity);
            body().SetAngularVelocity(0);
            for (auto* w : car().wheelBodies) {
                w->SetVelocity(flyVelocity);
                w->SetAngularVelocity(0);
            }
        });
    }
    hw::Vec2 flyVelocity;
};

TEST_F(CameraView, WhileTheCarStandsTheCameraDoesNotMove) {
    LoadSection(1, 1);
    // The car lands on its springs and comes to rest.
    for (int i = 0; i < 150 && body().IsAwake(); ++i) Frames(1);
    ASSERT_FALSE(body().IsAwake());
    Frames(2);  // the follow judges the car's way from the two frames before
    hw::Vec3 cam = camera().position();
    float wall = wallX();
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        ASSERT_EQ(camera().position(), cam) << "frame " << i;
        ASSERT_EQ(wallX(), wall) << "frame " << i;
    }
    EXPECT_FALSE(follow().isZoomedOut);
}

// The camera goes back left only while the wall is out of view; the wall holds the car in view.
TEST_F(CameraView, ACarRollingBackIsHeldByTheWallAndDoesNotPullTheCameraPastIt) {
    LoadSection(1, 1);
    Seconds(1);
    float wallAtStart = wallX();
    EXPECT_LT(wallAtStart, cameraX() - halfWidth()) << "the wall starts just out of view";

    struct Frame {
        float cam, wall, car;
    };
    std::vector<Frame> frames;
    auto record = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            frames.push_back({cameraX(), wallX(), car().transform().position().x});
        }
    };
    car().GasDown();
    record(120);
    car().GasUp();
    EXPECT_GT(wallX(), wallAtStart + 5) << "the wall was dragged along";
    size_t rollFrom = frames.size();
    bool pushing = true;
    Probe([&] {
        if (!pushing) return;
        for (hw::Rigidbody2D* rb : {&body(), car().wheelBodies[0], car().wheelBodies[1]})
            rb->SetVelocity({-6, rb->velocity().y});
    });
    record(150);
    pushing = false;
    record(60);

    for (size_t i = 1; i < frames.size(); ++i)
        ASSERT_GE(frames[i].wall, frames[i - 1].wall) << "frame " << i << ": the wall only moves right";
    bool wallCameIntoView = false;
    for (size_t i = rollFrom + 1; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const Frame& prev = frames[i - 1];
        bool wallInView = prev.wall >= prev.cam - halfWidth();
        wallCameIntoView |= wallInView;
        if (wallInView) {
            EXPECT_GE(frames[i].cam, prev.cam - 1e-4f) << "the camera does not go back past the wall";
        }
        EXPECT_GT(frames[i].car, frames[i].wall) << "the wall keeps the car in front of it";
        EXPECT_GT(frames[i].car - 1.2f, frames[i].cam - halfWidth()) << "and in view";
    }
    EXPECT_TRUE(wallCameIntoView);
    EXPECT_LT(car().transform().position().x, frames[rollFrom].car - 5) << "the car did roll back";
}

// Backing up a little and going on again: the camera may come back a bit while the wall is
// still out of view, but the wall itself never goes back.
TEST_F(CameraView, TheWallOnlyEverMovesRight) {
    LoadSection(1, 1);
    Seconds(1);
    Fly();
    flyVelocity = {8, 0};
    Seconds(2);
    float wall = wallX();
    bool cameraWentBack = false;
    for (int round = 0; round < 6; ++round) {
        for (auto [vx, frames] : {std::pair{-4.0f, 4}, std::pair{0.5f, 20}, std::pair{9.0f, 20}}) {
            flyVelocity = {vx, 0};
            for (int i = 0; i < frames; ++i) {
                float cam = cameraX();
                Frames(1);
                cameraWentBack |= cameraX() < cam - 1e-3f;
                ASSERT_GE(wallX(), wall) << "round " << round << " at " << vx;
                wall = wallX();
            }
        }
    }
    EXPECT_TRUE(cameraWentBack);
}

// Out above 95 % of top speed, in again only below it; a new zoom cancels the running one.
TEST_F(CameraView, ZoomsOutNearTopSpeedAndBackInBelowIt) {
    LoadSection(1, 1);
    Seconds(1);
    const float sizeIn = orthoSize();
    EXPECT_FLOAT_EQ(follow().cameraZoomInSize, sizeIn);
    EXPECT_FLOAT_EQ(follow().cameraZoomOutSize, sizeIn * 1.2f);
    EXPECT_FLOAT_EQ(follow().speedToZoom, car().maxSpeed * 0.95f);
    const float zoomSpeed = follow().speedToZoom;
    const float seconds = follow().cameraZoomSpeed;
    Fly();

    flyVelocity = {zoomSpeed - 0.3f, 0};
    Seconds(1.5);
    EXPECT_FALSE(follow().isZoomedOut);
    EXPECT_EQ(orthoSize(), sizeIn);

    // Above the limit: one zoom out, which runs its full course while the car stays fast.
    flyVelocity = {zoomSpeed + 0.3f, 0};
    Frames(1);
    EXPECT_TRUE(follow().isZoomedOut);
    float previous = orthoSize();
    int frames = 1;
    while (orthoSize() < follow().cameraZoomOutSize && frames < 60) {
        // Fast, a little above the limit or right at it: still zoomed out.
        flyVelocity = {zoomSpeed + (frames % 2 ? 0.8f : 0.05f), 0};
        Frames(1);
        ++frames;
        EXPECT_GE(orthoSize(), previous);
        previous = orthoSize();
    }
    EXPECT_FLOAT_EQ(orthoSize(), follow().cameraZoomOutSize);
    EXPECT_NEAR(frames / 30.0f, seconds, 2 / 30.0f) << "one tween, not restarted every frame";
    Seconds(0.5);
    EXPECT_TRUE(follow().isZoomedOut);
    EXPECT_FLOAT_EQ(orthoSize(), follow().cameraZoomOutSize);

    // Below the limit: back in.
    flyVelocity = {zoomSpeed - 0.3f, 0};
    Frames(1);
    EXPECT_FALSE(follow().isZoomedOut);
    Seconds(seconds + 0.1);
    EXPECT_FLOAT_EQ(orthoSize(), sizeIn);

    // Out again, and in while the zoom out is half done: the zoom in starts from where the
    // zoom out had got to, and the zoom out no longer pulls.
    flyVelocity = {zoomSpeed + 1, 0};
    Seconds(seconds * 0.4);
    float halfway = orthoSize();
    EXPECT_GT(halfway, sizeIn + 0.2f);
    EXPECT_LT(halfway, follow().cameraZoomOutSize - 0.2f);
    const int tweensRunning = engine().tweens().count();
    flyVelocity = {zoomSpeed - 1, 0};
    Frames(1);  // the zoom out's tween still had its turn this frame, before the camera's
    EXPECT_FALSE(follow().isZoomedOut);
    EXPECT_EQ(engine().tweens().count(), tweensRunning) << "the zoom in took the zoom out's place";
    EXPECT_LE(orthoSize(), halfway + (follow().cameraZoomOutSize - sizeIn) / 30 / seconds + 1e-4f);
    previous = orthoSize();
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        EXPECT_LE(orthoSize(), previous + 1e-5f) << "frame " << i;
        previous = orthoSize();
    }
    EXPECT_FALSE(follow().isZoomedOut);
    EXPECT_FLOAT_EQ(orthoSize(), sizeIn);
}

// The shake's strength from the camera's rotation: the offsets are m × noise − m / 2.
float ShakeStrength(hw::Vec3 rotation, hw::Vec3 original, float t, float speed) {
    float ny = hw::PerlinNoise(0, t * speed) - 0.5f;
    float nz = hw::PerlinNoise(0.5f, t * speed * 0.5f) - 0.5f;
    if (std::fabs(ny) >= std::fabs(nz)) return std::fabs(ny) > 0.05f ? (rotation.y - original.y) / ny : -1;
    return std::fabs(nz) > 0.05f ? (rotation.z - original.z) / nz : -1;
}

TEST_F(CameraView, ASecondShakeRestartsAtFullStrengthAndTheShakeEndsOnTheRecordedRotation) {
    LoadSection(1, 1);
    const hw::Vec3 original{1, 2, 3};
    camera().SetLocalEulerAngles(original);
    Frames(1);  // the shake records the rotation before its first frame
    CameraShake* shake = CameraShake::Instance.get();
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->originalRot, original);
    const float magnitude = shake->magnitude, duration = shake->duration;

    // The strength along a shake, read back each frame.
    auto strengths = [&](double seconds) {
        std::vector<float> m;
        double end = hw::Time::time() + seconds;
        for (int frames = FramesIn(seconds) + 1; hw::Time::time() + 1e-6 < end && frames > 0; --frames) {
            Frames(1);
            float s = ShakeStrength(camera().localEulerAngles(), original, hw::Time::time(), shake->speed);
            if (s >= 0) m.push_back(s);
        }
        return m;
    };
    shake->ShakeCamera();
    std::vector<float> first = strengths(duration * 0.8);
    ASSERT_GE(first.size(), 10u);
    EXPECT_NEAR(first.front(), magnitude, magnitude * 0.05f);
    EXPECT_LT(first.back(), magnitude * 0.6f) << "faded along the damper";

    const int routines = engine().routines().RunningCount();
    shake->ShakeCamera();
    EXPECT_EQ(engine().routines().RunningCount(), routines) << "the running shake was cut off";
    double secondAt = hw::Time::time();
    std::vector<float> second = strengths(0.2);
    ASSERT_GE(second.size(), 2u);
    EXPECT_NEAR(second.front(), magnitude, magnitude * 0.05f) << "full strength again";

    // Past the first shake's end it still shakes; it ends a full duration after the second.
    Seconds(duration - 0.1 - (hw::Time::time() - secondAt));
    EXPECT_NE(camera().localEulerAngles(), original);
    Seconds(0.2);
    EXPECT_EQ(camera().localEulerAngles(), original);
    Seconds(0.5);
    EXPECT_EQ(camera().localEulerAngles(), original);
}

class ParallaxTiles : public CameraView {
protected:
    Parallax& parallax() { return *run().parallax; }
    float LocalX(int i) { return parallax().layers[size_t(i)]->transform().localPosition().x; }
    std::pair<int, int> Ends() { return {parallax().leftIndex, parallax().rightIndex}; }
};

// Driving right, the leftmost tile goes to the right end whenever the camera comes within
// parallaxCameraOffset of the rightmost tile.
TEST_F(ParallaxTiles, DrivingRightMovesTheLeftmostTileToTheRightEnd) {
    LoadSection(1, 1);
    Parallax& p = parallax();
    ASSERT_EQ(p.layers.size(), 3u);
    EXPECT_TRUE(p.enabled());
    EXPECT_EQ(Ends(), std::make_pair(0, 2));
    const float size = p.backgroundSize, offset = p.parallaxCameraOffset;
    EXPECT_GT(size, 2 * halfWidth());
    Seconds(1);
    Fly();
    // The background follows 85 % of the car's way, so the tiles pass the view slowly.
    flyVelocity = {100, 0};

    int scrolls = 0;
    std::pair<int, int> expectedEnds{0, 2};
    for (int frame = 0; frame < 30 * 15; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        float camBefore = cameraX();  // the parallax runs before the camera moves this frame
        float local[3] = {LocalX(0), LocalX(1), LocalX(2)};
        auto [left, right] = Ends();
        Frames(1);
        float parentX = p.transform().position().x;
        EXPECT_FLOAT_EQ(parentX, (car().transform().position().x + p.parallaxOffset.x) * p.parallaxSpeed.x);
        ASSERT_FALSE(camBefore < parentX + local[left] + offset) << "no scroll left while driving right";
        if (camBefore > parentX + local[right] - offset) {
            ++scrolls;
            expectedEnds = {(left + 1) % 3, left};
            EXPECT_NEAR(LocalX(left), local[right] + size, 1e-3f);
        } else {
            EXPECT_EQ(LocalX(left), local[left]);
        }
        ASSERT_EQ(Ends(), expectedEnds);
        // The tiles always cover the view.
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 3; ++i) {
            lo = std::min(lo, parentX + LocalX(i) - size / 2);
            hi = std::max(hi, parentX + LocalX(i) + size / 2);
        }
        float half = follow().gameCamera->aspect() * orthoSize();
        EXPECT_LE(lo, cameraX() - half);
        EXPECT_GE(hi, cameraX() + half);
    }
    EXPECT_GE(scrolls, 5);
}

TEST_F(ParallaxTiles, AtMostOneScrollEachWayPerFrame) {
    LoadSection(1, 1);
    Seconds(2);  // the car at rest: the camera stays where it is put
    hw::Vec3 cam = camera().position();
    camera().SetPosition({cam.x + 500, cam.y, cam.z});
    std::vector<std::pair<int, int>> ends;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        ends.push_back(Ends());
    }
    EXPECT_EQ(ends, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {0, 2}, {1, 0}}));

    camera().SetPosition({cam.x - 500, cam.y, cam.z});
    ends.clear();
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        ends.push_back(Ends());
    }
    EXPECT_EQ(ends, (std::vector<std::pair<int, int>>{{0, 2}, {2, 1}, {1, 0}}));
    // Scrolling left puts the rightmost tile one tile width left of the leftmost: now 1, 2, 0.
    EXPECT_NEAR(LocalX(2), LocalX(1) + parallax().backgroundSize, 1e-3f);
    EXPECT_NEAR(LocalX(0), LocalX(2) + parallax().backgroundSize, 1e-3f);
}

}  // namespace
