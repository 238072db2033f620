// Feeds arbitrary bytes as a skeleton document to the skeleton reader, then poses and plays what
// it accepts: bones, slots, skins, animations with every kind of key and curve, events and the
// ragdoll's settings. Any document must give a skeleton or an error that says where and why.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonData.h"
#include "platform/util/Log.h"
#include "scenes/GameTypes.h"

// The game's types and readers, registered as the game registers them at start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        hw::Log::Capture(true);  // unknown names are logged, not fatal
        return true;
    }();
    (void)quiet;
    hw::Log::ClearCaptured();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    hw::SkeletonReadResult read = hw::ReadSkeletonData(bytes, "fuzz.json");
    if (!read.data) {
        if (read.error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
        return 0;
    }
    const hw::SkeletonData& d = *read.data;
    if (d.skins.empty() || d.skins.front().name != "default") __builtin_trap();
    for (size_t i = 0; i < d.bones.size(); ++i)
        if (d.bones[i].parent >= int(i)) __builtin_trap();
    for (const hw::RagdollBoneData& r : d.ragdoll.bones)
        if (r.bone < 0 || size_t(r.bone) >= d.bones.size()) __builtin_trap();
    hw::Skeleton skeleton(read.data);
    hw::AnimationState state(read.data);
    int heard = 0;
    state.Subscribe(&heard, [&](const hw::TrackEntry&, const hw::EventKey&) { ++heard; });
    for (const hw::SkinData& skin : d.skins) skeleton.SetSkin(skin.name);
    for (const hw::AnimationData& a : d.animations) {
        state.SetAnimation(0, a.name, true);
        for (float dt : {0.0f, 0.1f, 0.7f, 3.0f}) {
            state.Update(dt);
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();
        }
    }
    return 0;
}
