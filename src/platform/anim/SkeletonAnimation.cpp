/*
 * Joins a skeleton and an animation state made from the same data, and moves both once a frame.
 * Data flows one way: time goes into the state, the state poses the skeleton's bones, and the
 * world transforms are worked out last from that pose. Rebuilding replaces both objects together.
 */
#include "platform/anim/SkeletonAnimation.h"

#include "platform/core/FieldTraits.h"

#include "platform/time/Time.h"

namespace hw {

namespace {
const SkeletonDataRef& EmptySkeleton() {
    static const SkeletonDataRef empty = [] {
        auto d = std::make_shared<SkeletonData>();
        d->file = "(no skeleton)";
        d->skins.push_back({"default", {}});
        return d;
    }();
    return empty;
}
}  // namespace

void SkeletonAnimation::Reflect(Fields<SkeletonAnimation>& f) {
    f("skeletonData", &SkeletonAnimation::skeletonData)("initialSkinName", &SkeletonAnimation::initialSkinName)(
        "animationName", &SkeletonAnimation::animationName)("loop", &SkeletonAnimation::loop)(
        "timeScale", &SkeletonAnimation::timeScale);
}

SkeletonAnimation::SkeletonAnimation() { Build(); }

void SkeletonAnimation::Build() {
    const SkeletonDataRef& data = skeletonData ? skeletonData : EmptySkeleton();
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    state_->timeScale = timeScale;
}

void SkeletonAnimation::SetSkeletonData(SkeletonDataRef data) {
    skeletonData = std::move(data);
    Build();
}

void SkeletonAnimation::Awake() {
    // The constructor built from the fields' default values, so what was set since takes hold only
    // here. References got earlier from skeleton() or state() dangle after this.
    Build();
    if (!initialSkinName.empty()) skeleton_->SetSkin(initialSkinName);
    if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
    // Posed at once, so the first frame's bounds and picture are those of the animation.
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::Update() {
    state_->Update(Time::deltaTime());
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

}  // namespace hw
