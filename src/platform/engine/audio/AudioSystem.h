#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/System.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/audio/Limiter.h"

namespace engine {

class AudioListener;
class AudioSource;
class World;

// The mixer, on the game thread. Each frame, after LateUpdate, it mixes what the sources play
// for as many frames as the output asks (by default the real time of the frame) and hands
// them to the output. The audio clock (Time::audioTime, dspTime here) counts mixed frames: it
// reads the time of the next sample to be mixed, so a sound scheduled at any time the game
// reads lands on its exact sample. The sum goes through a limiter before the output, so a
// burst of shots over the music never passes full scale; a mix that fits is handed over as
// summed, sample for sample.
class AudioSystem : public System {
public:
    static constexpr int kDefaultSampleRate = 48000;

    AudioSystem(World& world, std::unique_ptr<AudioOutput> output = nullptr);
    ~AudioSystem() override;
    // The world's mixer, made with a null output on first use.
    static AudioSystem& Of(World& world);

    // The global volume, 0..1, over every source.
    float volume() const { return volume_; }
    void SetVolume(float v);

    int sampleRate() const { return output_->sampleRate(); }
    std::int64_t framesMixed() const { return framesMixed_; }
    double dspTime() const { return double(framesMixed_) / sampleRate(); }
    AudioOutput& output() { return *output_; }
    // The enabled listener sounds are heard from, or nullptr.
    AudioListener* listener() const;
    int sourceCount() const { return static_cast<int>(sources_.size()); }

    // Mixes the next frames into the output and moves the clock on. The frame loop calls it.
    void Mix(std::int64_t frames);
    // The limiter's gain on the last frame mixed: below 1 while a loud passage is held down.
    float limiterGain() const { return limiter_.gain(); }

    void BeginFrame() override;
    void Render() override;
    void Shutdown() override;

private:
    friend class AudioSource;
    friend class AudioListener;

    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    void Add(AudioListener* l);
    void Remove(AudioListener* l);
    void MixSource(AudioSource& source, float* out, std::int64_t frames);

    World& world_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<float> buffer_;
    Limiter limiter_;
    std::int64_t framesMixed_ = 0;
    float volume_ = 1.0f;
};

}  // namespace engine
