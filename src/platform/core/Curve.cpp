/*
 * Samples designer curves and reads them from scene files. Reading builds the curve through the
 * constructor, which sorts the keys by time; evaluation relies on that order for its binary
 * search.
 */
#include "platform/core/Curve.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace hw {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // Finds the first key later than t. With keys at 0, 1 and 3, t = 1 gives the segment from 1 to
    // 3.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const CurveKey& k) { return v < k.time; });
    const CurveKey& k1 = *it;
    const CurveKey& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    float s = (t - k0.time) / dt, s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes, so dt scales them to the segment. At s = 0.5 the weights are 0.5,
    // 0.125, 0.5 and -0.125.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

bool FieldTraits<AnimationCurve>::Read(AnimationCurve& out, const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_array()) {
        ctx.Fail("a curve is a list of keys [time, value, inTangent, outTangent]");
        return false;
    }
    std::vector<CurveKey> keys;
    for (auto& k : j) {
        float v[4] = {0, 0, 0, 0};
        if (!ReadFloats(k, v, 2, 4, ctx)) return false;
        keys.push_back({v[0], v[1], v[2], v[3]});
    }
    out = AnimationCurve(std::move(keys));
    return true;
}

}  // namespace hw
