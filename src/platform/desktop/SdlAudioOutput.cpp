/*
 * Tops up a sound device's queue: FramesWanted says how many frames it lacks, Write applies the
 * gain and queues them, and Close pauses the device.
 */
#include "platform/desktop/SdlAudioOutput.h"

#include <algorithm>
#include <cmath>

namespace desktop {

SdlAudioOutput::SdlAudioOutput(std::unique_ptr<AudioDevice> device)
    : engine::AudioOutput(device->sampleRate()), device_(std::move(device)) {}

std::int64_t SdlAudioOutput::FramesWanted(double /*realDelta*/) {
    if (device_->paused()) return 0;
    // At 48000 Hz the lead is 2880 frames, so with 2000 queued 880 are wanted; a fuller queue
    // gives 0.
    const auto lead = static_cast<std::int64_t>(kLead * sampleRate());
    return std::max<std::int64_t>(0, lead - device_->queuedFrames());
}

void SdlAudioOutput::Write(std::span<const float> stereoFrames) {
    const int frames = static_cast<int>(stereoFrames.size() / 2);
    if (gain_ == 1.0f) {
        device_->Queue(stereoFrames.data(), frames);
        return;
    }
    scaled_.assign(stereoFrames.begin(), stereoFrames.end());
    for (float& sample : scaled_)
        sample *= gain_;
    device_->Queue(scaled_.data(), frames);
}

void SdlAudioOutput::Close() {
    device_->SetPaused(true);
}

void SdlAudioOutput::SetGain(float gain) {
    // NaN would pass through std::clamp, so a non-finite gain keeps the previous one.
    gain_ = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : gain_;
}

}  // namespace desktop
