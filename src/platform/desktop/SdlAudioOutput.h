#pragma once

#include <memory>
#include <vector>

#include "platform/desktop/AudioDevice.h"
#include "platform/engine/audio/AudioOutput.h"

namespace desktop {

// The engine's mixer played on the sound card. Each frame the mixer is asked for what keeps
// the card's queue a few game frames ahead, so sound neither starves nor lags behind; while the
// device is paused (the window out of focus) nothing is asked for and the audio clock waits.
class SdlAudioOutput : public engine::AudioOutput {
public:
    // How far ahead of the card the queue is kept, in seconds.
    static constexpr double kLead = 0.06;

    // The device must be open for stereo 32-bit float samples.
    explicit SdlAudioOutput(std::unique_ptr<AudioDevice> device);

    std::int64_t FramesWanted(double realDelta) override;
    void Write(std::span<const float> stereoFrames) override;
    void Close() override;

    // The player's master volume (settings) under the game's own, 0..1.
    void SetGain(float gain);
    AudioDevice& device() { return *device_; }

private:
    std::unique_ptr<AudioDevice> device_;
    std::vector<float> scaled_;
    float gain_ = 1.0f;
};

}  // namespace desktop
