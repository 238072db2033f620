#pragma once
#include <vector>

#include "platform/core/Reflection.h"

namespace hw {

// A designer curve: keys with in and out tangents, evaluated by cubic Hermite interpolation.
// Before the first key and after the last the curve holds their values.
struct CurveKey {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys);
    float Evaluate(float t) const;
    const std::vector<CurveKey>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<CurveKey> keys_;
};

template <>
struct FieldTraits<AnimationCurve> {
    // A list of keys, each [time, value] or [time, value, inTangent, outTangent].
    static bool Read(AnimationCurve& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(AnimationCurve& dst, const AnimationCurve& src, const CopyContext&) { dst = src; }
};

}  // namespace hw
