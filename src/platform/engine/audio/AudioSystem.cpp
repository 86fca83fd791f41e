/*
 * Mixes the registered sources into one stereo block per frame, limits the sum and writes it to
 * the output. Sources and listeners register themselves while enabled, and the mixer holds plain
 * pointers to them. framesMixed_ is the clock the rest hangs on: voices are scheduled against it,
 * and it moves on only after a block is written. MixSource works out a left and right gain per
 * source, then resamples each voice into the shared buffer.
 */
#include "platform/engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/NullAudioOutput.h"

namespace engine {

// limiter_ reads the rate from output_, so output_ must stay declared before it in the class.
AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioOutput> output)
    : world_(world),
      output_(output ? std::move(output) : std::make_unique<NullAudioOutput>(kDefaultSampleRate)),
      limiter_(output_->sampleRate()) {}

AudioSystem::~AudioSystem() {
    // Sources and listeners outliving the mixer (a world torn down out of order) must not
    // call back into it.
    for (AudioSource* s : sources_)
        s->system_ = nullptr;
}

AudioSystem& AudioSystem::Of(World& world) {
    if (AudioSystem* existing = world.FindSystem<AudioSystem>()) return *existing;
    return world.AddSystem<AudioSystem>(world);
}

void AudioSystem::SetVolume(float v) {
    if (std::isfinite(v)) volume_ = math::Clamp01(v);
}

AudioListener* AudioSystem::listener() const {
    return listeners_.empty() ? nullptr : listeners_.front();
}

void AudioSystem::Add(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioSystem::Remove(AudioSource* s) {
    std::erase(sources_, s);
}
void AudioSystem::Add(AudioListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end())
        listeners_.push_back(l);
    // Tests for exactly 2 so that a third listener does not repeat the warning. The earliest one
    // still registered is used.
    if (listeners_.size() == 2)
        world_.log().Warning("audio: more than one listener is enabled; '" +
                             listeners_.front()->gameObject().name() + "' is used");
}
void AudioSystem::Remove(AudioListener* l) {
    std::erase(listeners_, l);
}

void AudioSystem::BeginFrame() {
    world_.time().SetAudioTime(dspTime());
}

void AudioSystem::Render() {
    // Unscaled time keeps sound running at its own pace when game time is slowed or paused.
    Mix(output_->FramesWanted(world_.time().unscaledDeltaTime()));
    world_.time().SetAudioTime(dspTime());
}

void AudioSystem::Shutdown() {
    output_->Close();
}

void AudioSystem::Mix(std::int64_t frames) {
    if (frames <= 0) return;
    buffer_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    for (AudioSource* s : sources_)
        MixSource(*s, buffer_.data(), frames);
    limiter_.Process(buffer_);
    output_->Write(buffer_);
    // Has to follow the mixing loop, because MixSource takes this count as the first frame of the
    // block.
    framesMixed_ += frames;
    // Play-at-point sources go once they fall silent; the destroy takes effect this frame.
    for (AudioSource* s : sources_)
        if (s->removeWhenDone_ && !s->isPlaying()) world_.Destroy(&s->gameObject());
}

void AudioSystem::MixSource(AudioSource& s, float* out, std::int64_t frames) {
    // A paused source is skipped whole, so its voices keep their positions. One whose start frame
    // passes meanwhile begins from its first sample after the pause.
    if (s.paused_ || (!s.main_ && s.oneShots_.empty())) return;

    // Flat gains from the stereo pan, placed gains from the listener, blended.
    const float pan = s.panStereo_;
    // Panning only turns the far side down: a pan of 0.5 gives left 0.5 and right 1.
    float left = pan > 0.0f ? 1.0f - pan : 1.0f;
    float right = pan < 0.0f ? 1.0f + pan : 1.0f;
    const AudioListener* ear = listener();
    if (s.spatialBlend_ > 0.0f && ear != nullptr) {
        const Transform& lt = ear->transform();
        const Vec3 rel = s.transform().position() - lt.position();
        const float d = glm::length(rel);
        // With a minimum of 1 and a maximum of 500, a distance of 4 gives 0.25, and anything
        // beyond 500 stays at 0.002.
        const float att = d <= s.minDistance_ ? 1.0f : s.minDistance_ / std::min(d, s.maxDistance_);
        // side runs from -1 at the listener's left to 1 at its right, so a source directly to the
        // right is silent on the left. Very close sources count as centred, which also avoids
        // dividing by zero.
        const float side = d > 1e-4f ? glm::dot(rel / d, lt.right()) : 0.0f;
        left = math::LerpUnclamped(left, att * std::min(1.0f, 1.0f - side), s.spatialBlend_);
        right = math::LerpUnclamped(right, att * std::min(1.0f, 1.0f + side), s.spatialBlend_);
    }
    // Zero gain still goes through mixVoice, so muted or unheard voices move on and end on time.
    const float gain = (s.mute_ || ear == nullptr) ? 0.0f : s.volume_ * volume_;
    left *= gain;
    right *= gain;

    const std::int64_t blockStart = framesMixed_;
    const double rate = sampleRate();
    // Adds one voice to the block and returns whether it should be kept; false makes the caller
    // drop it.
    auto mixVoice = [&](AudioSource::Voice& v, bool loop) {
        const AudioClip& clip = *v.clip;
        const std::int64_t n = clip.samples();
        if (n == 0) return false;
        // Offset of the voice's first frame in this block: a start at 1000 in a block from 800
        // gives 200. Voices already under way give 0, and those starting after the block are kept
        // untouched.
        const std::int64_t first = std::max<std::int64_t>(0, v.startFrame - blockStart);
        if (first >= frames) return true;
        // Clip frames per output frame: a 44100 Hz clip at pitch 1 into 48000 Hz moves 0.91875
        // each time.
        const double step = s.pitch_ * clip.frequency() / rate;
        const float vl = left * v.volumeScale;
        const float vr = right * v.volumeScale;
        if (vl == 0.0f && vr == 0.0f) {
            // Silent: only time passes.
            v.position += step * double(frames - first);
            if (loop) v.position = std::fmod(v.position, double(n));
            return loop || v.position < double(n);
        }
        const float* d = clip.data().data();
        const int ch = clip.channels();
        for (std::int64_t f = first; f < frames; ++f) {
            if (v.position >= double(n)) {
                if (!loop) return false;
                // Wrapping keeps the fraction, so a loop does not drift: 100.5 in a 100-frame clip
                // becomes 0.5.
                v.position = std::fmod(v.position, double(n));
            }
            const std::int64_t i = static_cast<std::int64_t>(v.position);
            const float frac = static_cast<float>(v.position - double(i));
            float l = d[i * ch];
            // In a mono clip ch - 1 is 0, so both sides read the same sample.
            float r = d[i * ch + ch - 1];
            if (frac > 0.0f) {
                // Between frames the value is interpolated: 0.2 and 0.6 at a fraction of 0.25 give
                // 0.3. After the last frame the neighbour is the first one when looping, otherwise
                // silence.
                const std::int64_t j = i + 1 < n ? i + 1 : (loop ? 0 : -1);
                const float ln = j < 0 ? 0.0f : d[j * ch];
                const float rn = j < 0 ? 0.0f : d[j * ch + ch - 1];
                l += (ln - l) * frac;
                r += (rn - r) * frac;
            }
            out[2 * f] += l * vl;
            out[2 * f + 1] += r * vr;
            v.position += step;
        }
        // A voice that ends exactly with the block is dropped now, so isPlaying turns false
        // without waiting for another mix.
        return loop || v.position < double(n);
    };
    if (s.main_ && !mixVoice(*s.main_, s.loop_)) s.main_.reset();
    // One-shots never loop, whatever the source's loop setting.
    std::erase_if(s.oneShots_, [&](AudioSource::Voice& v) { return !mixVoice(v, false); });
}

}  // namespace engine
