#pragma once

#include "platform/engine/audio/AudioOutput.h"

namespace engine {

// Drops every frame but counts them, so the audio clock runs headless as it would on a device.
class NullAudioOutput : public AudioOutput {
public:
    explicit NullAudioOutput(int sampleRate = 48000) : AudioOutput(sampleRate) {}
    void Write(std::span<const float> stereoFrames) override {
        framesWritten_ += static_cast<std::int64_t>(stereoFrames.size() / 2);
    }
    std::int64_t framesWritten() const { return framesWritten_; }

private:
    std::int64_t framesWritten_ = 0;
};

}  // namespace engine
