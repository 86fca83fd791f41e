#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/audio/AudioClip.h"

namespace engine {

class AudioSystem;

// A point that plays sound: its own clip (played, scheduled on the audio clock, looped) and
// any number of one-shots laid over it. Sound runs on real time, not game time, and starts
// and stops on exact samples of the mix. Volume, pitch, mute and the spatial settings apply
// live to everything the source plays. Disabling the source or deactivating its object stops
// it.
class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Setting the clip stops the clip playing (one-shots go on).
    void SetClip(std::shared_ptr<const AudioClip> clip);

    float volume() const { return volume_; }
    void SetVolume(float v);  // 0..1
    // Playback speed: 1 normal, 0.1 ten times slower and lower, 0 holds the sound.
    float pitch() const { return pitch_; }
    void SetPitch(float p);  // 0..3
    bool mute() const { return mute_; }
    // A muted source goes on playing silently.
    void SetMute(bool m) { mute_ = m; }
    bool loop() const { return loop_; }
    void SetLoop(bool l) { loop_ = l; }
    bool playOnAwake() const { return playOnAwake_; }
    // Plays the clip each time the source becomes active and enabled.
    void SetPlayOnAwake(bool p) { playOnAwake_ = p; }
    // 0: flat, panned by panStereo; 1: placed in the world around the listener.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b);
    float panStereo() const { return panStereo_; }
    void SetPanStereo(float p);  // -1 left .. 1 right
    // Full volume up to minDistance, then falling as minDistance / distance, no further
    // beyond maxDistance.
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }
    void SetMinDistance(float d);
    void SetMaxDistance(float d);

    // Plays the clip from the start on the next mixed sample (one clip at a time).
    void Play();
    void PlayDelayed(double seconds);
    // Plays the clip from the start at an audio-clock time (AudioSystem::dspTime); a time
    // already mixed plays on the next sample.
    void PlayScheduled(double dspTime);
    // Plays a clip over whatever plays, volumeScale times the source's volume.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // The clip or a one-shot plays, or the clip is scheduled.
    bool isPlaying() const;
    // Seconds into the clip.
    double time() const;
    void SetTime(double seconds);

    // Plays a clip once at a point in the world, from a temporary object that removes itself
    // when the sound ends. Returns that object.
    static GameObject* PlayClipAtPoint(World& world, std::shared_ptr<const AudioClip> clip,
                                       const Vec3& position, float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;  // in clip frames
        std::int64_t startFrame = 0;
        float volumeScale = 1.0f;
    };

    bool CanPlay();
    AudioSystem* System();

    std::shared_ptr<const AudioClip> clip_;
    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
    AudioSystem* system_ = nullptr;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float panStereo_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool paused_ = false;
    bool removeWhenDone_ = false;
};

}  // namespace engine
