#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace desktop {

// The sound card through SDL's queue: the game thread mixes a frame's worth of samples and
// queues them; the clock is the count of samples the card has taken. Open() fails with a
// reason instead of throwing, and the caller falls back to the silent output.
class AudioDevice {
public:
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Interleaved 32-bit float samples at sampleRate with channels channels.
    static std::unique_ptr<AudioDevice> Open(int sampleRate, int channels, std::string& error);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Queues frames (one sample per channel each); false when the device refused them.
    bool Queue(const float* interleaved, int frames);
    // Frames queued but not yet taken by the card.
    std::int64_t queuedFrames() const;
    // Frames the card has taken since it opened: the audio clock, in samples.
    std::int64_t playedFrames() const;
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    const std::string& driverName() const { return driver_; }

private:
    AudioDevice() = default;

    std::uint32_t device_ = 0;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::int64_t queuedTotal_ = 0;
    bool paused_ = false;
    std::string driver_;
};

}  // namespace desktop
