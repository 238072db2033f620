#pragma once
#include <memory>
#include <string>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace hw {

// A skeleton and the animations that move it, on game time: the time scale of the game clock
// and the state's own both slow it. Each frame's Update advances the animations, tells the
// subscribers of their events and poses the bones. Switched off, it stands still where it was:
// no time, no events; a SkeletonRenderer beside it still draws that pose and still hears
// whether a camera sees it.
class SkeletonAnimation : public Component {
public:
    SkeletonAnimation();

    SkeletonDataRef skeletonData;
    std::string initialSkinName;  // empty: the default skin
    std::string animationName;    // played on track 0 from the start; empty for none
    bool loop = true;
    float timeScale = 1;          // the state's time scale at the start

    // Made at Awake; before that, and without skeleton data, an empty skeleton with no bones.
    Skeleton& skeleton() { return *skeleton_; }
    const Skeleton& skeleton() const { return *skeleton_; }
    AnimationState& state() { return *state_; }

    // Wears other skeleton data from now on (its setup pose, default skin, nothing playing);
    // subscribers of the old state are not carried over.
    void SetSkeletonData(SkeletonDataRef data);

    static void Reflect(Fields<SkeletonAnimation>& f);

    void Awake() override;
    void Update() override;

private:
    void Build();

    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};

}  // namespace hw
