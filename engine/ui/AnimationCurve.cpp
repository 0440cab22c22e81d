/*
 * Keeps the keys sorted as they are inserted and samples between neighbours by binary search,
 * which works only while that order holds.
 */
#include "engine/ui/AnimationCurve.h"

#include <algorithm>

namespace Engine {

AnimationCurve::AnimationCurve(std::initializer_list<CurveKey> keys) {
    for (const CurveKey& key : keys)
        AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve{{timeStart, valueStart}, {timeEnd, valueEnd}};
}

void AnimationCurve::AddKey(CurveKey key) {
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float t, const CurveKey& k) { return t < k.time; });
    // A key goes after those of equal time, so two keys at one time make a step: with (1, 0) then
    // (1, 5), Evaluate(1) between outer keys gives 5.
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    const float span = b.time - a.time;
    // Keys (0, 0) and (2, 10) at time 0.5 give 0 + 10 * 0.25 = 2.5.
    return span > 0 ? a.value + (b.value - a.value) * ((time - a.time) / span) : b.value;
}

} // namespace Engine
