/*
 * Plays queued samples through SDL and derives a clock from the queue. Open starts the audio
 * subsystem and the device, Queue adds accepted frames to a running total, and playedFrames
 * subtracts what SDL still holds. Destroying the object closes the device and releases the
 * subsystem.
 */
#include "platform/desktop/AudioDevice.h"

#include <SDL.h>

namespace desktop {

AudioDevice::~AudioDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioDevice> AudioDevice::Open(int sampleRate, int channels, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Created before the device is opened, so a failure below still releases the subsystem through
    // the destructor.
    std::unique_ptr<AudioDevice> d(new AudioDevice());
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    want.callback = nullptr;  // queued from the game thread
    SDL_AudioSpec have{};
    d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d->device_ == 0) {
        error = SDL_GetError();
        return nullptr;
    }
    d->sampleRate_ = have.freq;
    d->channels_ = have.channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    d->driver_ = driver != nullptr ? driver : "";
    // SDL opens devices paused; without this call queued samples would never play.
    SDL_PauseAudioDevice(d->device_, 0);
    return d;
}

bool AudioDevice::Queue(const float* interleaved, int frames) {
    if (frames <= 0) return true;
    auto bytes = static_cast<Uint32>(frames) * static_cast<Uint32>(channels_) * sizeof(float);
    if (SDL_QueueAudio(device_, interleaved, bytes) != 0) return false;
    // Counted only once SDL has accepted the samples, or the clock would include refused frames.
    queuedTotal_ += frames;
    return true;
}

std::int64_t AudioDevice::queuedFrames() const {
    // Bytes to frames: with two channels a frame is 8 bytes, so 8192 queued bytes are 1024 frames.
    return static_cast<std::int64_t>(SDL_GetQueuedAudioSize(device_)) /
           (static_cast<std::int64_t>(channels_) * static_cast<std::int64_t>(sizeof(float)));
}

std::int64_t AudioDevice::playedFrames() const {
    return queuedTotal_ - queuedFrames();
}

void AudioDevice::SetPaused(bool paused) {
    paused_ = paused;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace desktop
