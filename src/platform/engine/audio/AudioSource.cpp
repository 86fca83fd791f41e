/*
 * Holds what a source is playing as voices, each a clip with a read position and a start frame,
 * which the mixer advances and drops when they end. Nothing is rendered here: the play calls only
 * queue a voice, and the setters change values that the next mix reads. Start times are in mixed
 * output frames, while read positions are in clip frames.
 */
#include "platform/engine/audio/AudioSource.h"

#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSystem.h"

namespace engine {

namespace {
// Catches NaN and infinity before clamping. Volume and pitch pass their current value as fallback
// and so stay unchanged; blend and pan fall back to 0.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    main_.reset();
}

void AudioSource::SetVolume(float v) {
    volume_ = math::Clamp01(Finite(v, volume_));
}
void AudioSource::SetPitch(float p) {
    pitch_ = math::Clamp(Finite(p, pitch_), 0.0f, 3.0f);
}
void AudioSource::SetSpatialBlend(float b) {
    spatialBlend_ = math::Clamp01(Finite(b, 0.0f));
}
void AudioSource::SetPanStereo(float p) {
    panStereo_ = math::Clamp(Finite(p, 0.0f), -1.0f, 1.0f);
}
void AudioSource::SetMinDistance(float d) {
    if (std::isfinite(d) && d > 0.0f) minDistance_ = d;
}
void AudioSource::SetMaxDistance(float d) {
    if (std::isfinite(d) && d > 0.0f) maxDistance_ = d;
}

// Caches the mixer, creating it on first use. The mixer's destructor nulls the pointer in the
// sources still registered with it.
AudioSystem* AudioSource::System() {
    if (system_ == nullptr) system_ = &AudioSystem::Of(world());
    return system_;
}

bool AudioSource::CanPlay() {
    if (isActiveAndEnabled()) return true;
    world().log().Warning(DebugName() + ": a disabled audio source cannot play");
    return false;
}

void AudioSource::Play() {
    PlayScheduled(System()->dspTime());
}

void AudioSource::PlayDelayed(double seconds) {
    PlayScheduled(System()->dspTime() + (std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0));
}

void AudioSource::PlayScheduled(double dspTime) {
    if (!CanPlay() || !clip_) return;
    AudioSystem* audio = System();
    // Seconds become the nearest output frame: 0.5 s at 48000 Hz is frame 24000. A time that is
    // not finite means the next frame to be mixed.
    std::int64_t start =
        std::isfinite(dspTime) ? std::llround(dspTime * audio->sampleRate()) : audio->framesMixed();
    // Overwriting the voice restarts a clip that is already playing, and the max moves a start in
    // the past up to the next frame.
    main_ = Voice{clip_, 0.0, std::max(start, audio->framesMixed()), 1.0f};
    paused_ = false;
}

// Leaves paused_ alone, so a one-shot added to a paused source waits for UnPause or for the clip
// to be played.
void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!CanPlay() || !clip) return;
    oneShots_.push_back(Voice{std::move(clip), 0.0, System()->framesMixed(),
                              std::max(0.0f, Finite(volumeScale, 1.0f))});
}

void AudioSource::Stop() {
    main_.reset();
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    paused_ = true;
}
void AudioSource::UnPause() {
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    return !paused_ && (main_.has_value() || !oneShots_.empty());
}

double AudioSource::time() const {
    return main_ ? main_->position / main_->clip->frequency() : 0.0;
}

// Converts to clip frames: 1.5 s into a 44100 Hz clip is frame 66150. A time past the end is held
// at the end, where a voice that does not loop finishes once it is mixed.
void AudioSource::SetTime(double seconds) {
    if (main_ && std::isfinite(seconds) && seconds >= 0.0)
        main_->position =
            std::min(seconds * main_->clip->frequency(), double(main_->clip->samples()));
}

GameObject* AudioSource::PlayClipAtPoint(World& world, std::shared_ptr<const AudioClip> clip,
                                         const Vec3& position, float volume) {
    GameObject* go = world.CreateObject("One shot audio");
    go->transform().SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    source->SetSpatialBlend(1.0f);
    source->SetVolume(volume);
    // Tells the mixer to destroy the object after a mix that leaves this source with nothing
    // playing.
    source->removeWhenDone_ = true;
    source->Play();
    // A clip that could not start leaves nothing behind.
    if (!source->isPlaying()) world.Destroy(go);
    return go;
}

void AudioSource::OnEnable() {
    System()->Add(this);
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    // Uses the cached pointer, not System(), so that disabling never creates a mixer.
    if (system_ != nullptr) system_->Remove(this);
}

}  // namespace engine
