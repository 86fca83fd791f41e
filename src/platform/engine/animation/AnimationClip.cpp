/*
 * Turns a raw clip definition into an immutable, repaired clip and answers what a player asks of
 * it: which pose a moment shows, and which events a stretch of play passes. Create does the
 * sorting and range fixes once, and the query methods rely on them without checking again. Play
 * time arrives unwrapped, in seconds: LocalTime folds it into the clip before Sample reads the
 * curve, while EventsBetween takes it unfolded so that it can count the wraps.
 */
#include "platform/engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace engine {

namespace {

// Scale keys never reach zero, so an applied offset can always be taken back off.
constexpr float kMinimumKeyScale = 1e-4f;

// The sign survives, so a mirrored scale of -0.00001 becomes -0.0001 rather than flipping; exactly
// 0 becomes +0.0001.
float SafeScale(float s) {
    if (!std::isfinite(s)) return 1.0f;
    if (std::fabs(s) < kMinimumKeyScale) return s < 0.0f ? -kMinimumKeyScale : kMinimumKeyScale;
    return s;
}

// Ease in and out between keys: a weapon's kick starts and settles softly without tangents
// having to be authored.
float Ease(float t) {
    // The slope is zero at both ends: 0.25 gives 0.15625, 0.5 stays 0.5.
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::Create(AnimationClipDef def, Log* log) {
    auto report = [&](const std::string& what) {
        if (log != nullptr) log->Warning("animation clip '" + def.name + "': " + what);
    };
    std::shared_ptr<AnimationClip> clip(new AnimationClip());
    // Copied, not moved, because report still reads def.name further down.
    clip->name_ = def.name;
    // A clip has nothing to defer to, so its own mode is never Default; LocalTime and
    // EventsBetween count on that when they resolve Default in one step.
    clip->wrapMode_ = def.wrapMode == WrapMode::Default ? WrapMode::Once : def.wrapMode;

    std::vector<TransformKey> keys;
    for (TransformKey key : def.keys) {
        // A NaN time would also break the ordering the sort below needs.
        if (!std::isfinite(key.time)) {
            report("a key with no valid time is left out");
            continue;
        }
        for (int i = 0; i < 3; ++i)
            key.scale[i] = SafeScale(key.scale[i]);
        keys.push_back(key);
    }
    // Keys at the same time keep their listed order, which makes a jump: with keys at 0, 1, 1 and
    // 2, play approaches the first key at 1 and goes on from the second.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const TransformKey& a, const TransformKey& b) { return a.time < b.time; });

    float length = def.length;
    if (!std::isfinite(length) || length < 0.0f) {
        report("length " + std::to_string(def.length) + " is not a duration; the keys decide it");
        length = 0.0f;
    }
    if (length == 0.0f && !keys.empty()) length = std::max(0.0f, keys.back().time);
    // Clamping cannot upset the sorted order, so no second sort is needed; a key at 3 in a clip of
    // length 2 moves to 2.
    for (TransformKey& key : keys) {
        if (key.time < 0.0f || key.time > length) {
            report("a key at " + std::to_string(key.time) + " s lies outside the clip");
            key.time = math::Clamp(key.time, 0.0f, length);
        }
    }
    clip->length_ = length;
    clip->keys_ = std::move(keys);

    for (AnimationEventDef event : def.events) {
        if (!std::isfinite(event.normalizedTime) || event.normalizedTime < 0.0f ||
            event.normalizedTime > 1.0f) {
            report("event '" + event.functionName + "' lies outside the clip");
            event.normalizedTime =
                std::isfinite(event.normalizedTime) ? math::Clamp01(event.normalizedTime) : 0.0f;
        }
        clip->events_.push_back(std::move(event));
    }
    std::stable_sort(clip->events_.begin(), clip->events_.end(),
                     [](const AnimationEventDef& a, const AnimationEventDef& b) {
                         return a.normalizedTime < b.normalizedTime;
                     });
    return clip;
}

float AnimationClip::LocalTime(float time, WrapMode mode) const {
    if (mode == WrapMode::Default) mode = wrapMode_;
    // Without a length there is nothing to wrap, and the modes below would have a zero period.
    if (length_ <= 0.0f) return 0.0f;
    switch (mode) {
        case WrapMode::Loop:
            return math::Repeat(time, length_);
        case WrapMode::PingPong:
            return math::PingPong(time, length_);
        default:
            return math::Clamp(time, 0.0f, length_);
    }
}

// Before the first key and after the last one both pointers name the same key, so the span is 0
// and that key's pose is held.
ClipPose AnimationClip::Sample(float t) const {
    ClipPose pose;
    if (keys_.empty()) return pose;
    const TransformKey* a = &keys_.front();
    const TransformKey* b = a;
    if (t <= keys_.front().time) {
        b = a;
    } else if (t >= keys_.back().time) {
        a = b = &keys_.back();
    } else {
        // For a t between the outer keys, next is neither the first key nor the end, so the key
        // before it exists and the span is above zero.
        auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float v, const TransformKey& k) { return v < k.time; });
        b = &*next;
        a = &*(next - 1);
    }
    float span = b->time - a->time;
    float f = span > 0.0f ? Ease((t - a->time) / span) : 0.0f;
    pose.position = glm::mix(a->position, b->position, f);
    // The angles are mixed before they become a quaternion, so keys at 0 and 360 degrees give a
    // whole turn instead of standing still.
    pose.rotation = math::Euler(glm::mix(a->eulerAngles, b->eulerAngles, f));
    pose.scale = glm::mix(a->scale, b->scale, f);
    return pose;
}

void AnimationClip::EventsBetween(float from, float to, bool includeFrom, WrapMode mode,
                                  const std::function<void(const std::string&)>& fire) const {
    if (events_.empty() || (from == to && !includeFrom)) return;
    if (mode == WrapMode::Default) mode = wrapMode_;
    const bool forward = to >= from;

    // Event positions on the unwrapped time line: once per period for the repeating modes,
    // once in all for the others (whose time is held inside the clip).
    struct Mark {
        double at;
        const std::string* name;
        bool loopEnd = false;  // a loop's end: passed at each wrap, not at the very start
    };
    double period = 0.0;
    std::vector<Mark> marks;
    // Marks point at names inside events_, which does not change after Create.
    for (const auto& e : events_)
        marks.push_back({double(e.normalizedTime) * length_, &e.functionName});
    if (mode == WrapMode::Loop && length_ > 0.0f) {
        period = length_;
    } else if (mode == WrapMode::PingPong && length_ > 0.0f) {
        // An event inside the clip is met again on the way back: at 0.25 of a 2 second clip it
        // sits at 0.5 and 3.5 of a 4 second period. Events at 0 and 1 are the turning points, met
        // once per period.
        period = 2.0 * length_;
        for (const auto& e : events_)
            if (e.normalizedTime > 0.0f && e.normalizedTime < 1.0f)
                marks.push_back({period - double(e.normalizedTime) * length_, &e.functionName});
    } else {
        // Once play is held at an end, both times clamp to the same value and the event there does
        // not fire again.
        from = math::Clamp(from, 0.0f, length_);
        to = math::Clamp(to, 0.0f, length_);
        if (from == to && !includeFrom) return;
    }
    // A loop clip's end and start are the same moment: an event at 1 fires once per pass.
    if (period > 0.0)
        for (Mark& m : marks) {
            m.loopEnd = m.at >= period;
            m.at = std::fmod(m.at, period);
        }

    const double lo = forward ? from : to;
    const double hi = forward ? to : from;
    auto passed = [&](double t, bool loopEnd) {
        // The start is left out and the end counted, so steps 0 to 1 and 1 to 2 fire an event at 1
        // just once.
        if (t == double(from)) return includeFrom && !loopEnd;
        return t > lo && t < hi ? true : (forward ? t == hi : t == lo);
    };
    std::vector<Mark> hits;
    for (const Mark& m : marks) {
        if (period <= 0.0) {
            if (passed(m.at, false)) hits.push_back(m);
            continue;
        }
        // Fast frames or high speeds may pass a mark more than once; a bounded count keeps a
        // hitch from turning into a storm of calls.
        double k = std::floor((lo - m.at) / period);
        // Starts from the last repeat at or before lo. With period 1, a mark at 0.25 and play from
        // 1.5 to 3.5, it tries 1.25, 2.25 and 3.25, and the last two fire.
        for (int n = 0; n < 64; ++n, k += 1.0) {
            double t = m.at + k * period;
            if (t > hi) break;
            if (passed(t, m.loopEnd)) hits.push_back({t, m.name, m.loopEnd});
        }
    }
    // Hits were gathered mark by mark, so they need sorting into the order play meets them, latest
    // first when running backwards.
    std::stable_sort(hits.begin(), hits.end(), [forward](const Mark& a, const Mark& b) {
        return forward ? a.at < b.at : a.at > b.at;
    });
    for (const Mark& h : hits)
        fire(*h.name);
}

}  // namespace engine
