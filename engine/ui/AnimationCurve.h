#pragma once
// A curve of keys (time, value), straight between keys and flat beyond the first and the last.
// Authored as a list of [time, value] pairs; an empty curve is 0 everywhere.
#include <initializer_list>
#include <vector>

namespace Engine {

struct CurveKey {
    float time = 0;
    float value = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are kept sorted by time.
    AnimationCurve(std::initializer_list<CurveKey> keys);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;
    const std::vector<CurveKey>& keys() const { return keys_; }
    void AddKey(CurveKey key);

private:
    std::vector<CurveKey> keys_;
};

} // namespace Engine
