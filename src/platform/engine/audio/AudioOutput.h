#pragma once

#include <cstdint>
#include <span>

namespace engine {

// Where the mixer's stereo frames go: nowhere (headless), a WAV file (tests) or the sound
// device (the desktop front end). The mixer asks each frame how many frames to mix and hands
// them over, interleaved left and right.
class AudioOutput {
public:
    explicit AudioOutput(int sampleRate) : sampleRate_(sampleRate) {}
    virtual ~AudioOutput() = default;

    int sampleRate() const { return sampleRate_; }
    // How many frames to mix for a game frame of realDelta seconds. By default exactly the
    // real time that passed, the fractions carried over, so the audio clock keeps pace with
    // real time whatever the frame rate; a device output asks for what keeps its queue full.
    virtual std::int64_t FramesWanted(double realDelta);
    virtual void Write(std::span<const float> stereoFrames) = 0;
    // Flushes and lets go of whatever the output holds; called when the world ends.
    virtual void Close() {}

private:
    int sampleRate_;
    double owed_ = 0.0;
};

}  // namespace engine
