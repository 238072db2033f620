#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "replay/ReplayFile.h"
#include "state/PrefKeys.h"

namespace hw {
class GameObject;
class SpriteRenderer;
}  // namespace hw
class CarController;

// A see-through copy of the car that drives the best run of the section along with the player:
// the recorded poses of that run, step for step from the player's first gas press. Pictures
// only, behind the player's car: no body, no collider, no sound. Switched off in the settings.
class ReplayGhost : public hw::Component {
public:
    static constexpr std::string_view kSettingKey = PrefKeys::isGhostEnabled;
    static bool IsEnabled();
    static void SetEnabled(bool enabled);

    // The ghost of `best` for this car, in the car's scene; null when it has no poses.
    static ReplayGhost* Create(CarController& car, Replay best);

    // Physics steps the player's car has driven, and where the ghost is of its recorded run.
    std::uint64_t drivenSteps() const { return steps_; }
    const ReplayPose& shown() const { return shown_; }
    hw::GameObject* body() const { return body_; }
    hw::GameObject* wheel(int i) const { return wheels_[size_t(i)]; }

    void FixedUpdate() override;
    void LateUpdate() override;

private:
    std::vector<ReplayPose> poses_;
    int wheelCount_ = 0;
    CarController* car_ = nullptr;
    hw::GameObject* body_ = nullptr;
    std::array<hw::GameObject*, ReplayPose::kMaxWheels> wheels_{};
    std::array<float, ReplayPose::kMaxWheels> wheelTurn_{};
    float wheelRadius_ = 0.3f;
    float lastX_ = 0;
    std::uint64_t steps_ = 0;
    ReplayPose shown_;
};
