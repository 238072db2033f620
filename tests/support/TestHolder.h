#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Reflection.h"

namespace hwtest {

// The component of the fixture scenes (tests/fixtures/resources): one field of each kind the
// scene reader fills, and a count of its starts.
struct TestHolder : hw::Component {
    int value = 0;
    hw::GameObject* target = nullptr;
    hw::GameObject* templ = nullptr;
    std::vector<hw::GameObject*> others;
    hw::AnimationCurve curve;
    hw::LayerMask mask;
    int starts = 0;
    void Start() override { ++starts; }
    static void Reflect(hw::Fields<TestHolder>& f) {
        f("value", &TestHolder::value)("target", &TestHolder::target)("template", &TestHolder::templ)(
            "others", &TestHolder::others)("curve", &TestHolder::curve)("mask", &TestHolder::mask);
    }
};

}  // namespace hwtest
