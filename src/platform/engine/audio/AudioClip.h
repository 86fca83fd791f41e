#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound as PCM: interleaved float samples in -1..1, one or two channels, at its own sample
// rate. Immutable once made and shared by every source that plays it.
class AudioClip {
public:
    // Builds a clip; a channel count other than 1 or 2, a rate outside 1000..384000 or a
    // sample count that is not whole frames yields nullptr.
    static std::shared_ptr<const AudioClip> Create(std::string name, int channels, int frequency,
                                                   std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames: one sample per channel.
    std::int64_t samples() const { return frames_; }
    double length() const { return double(frames_) / frequency_; }
    const std::vector<float>& data() const { return data_; }

private:
    AudioClip() = default;

    std::string name_;
    std::vector<float> data_;
    std::int64_t frames_ = 0;
    int channels_ = 1;
    int frequency_ = 48000;
};

}  // namespace engine
