/*
 * Validates PCM data and wraps it in a clip that callers can only read.
 */
#include "platform/engine/audio/AudioClip.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                                   std::vector<float> samples) {
    // The channel test comes first, so the modulo never divides by zero.
    if (channels < 1 || channels > 2 || frequency < 1000 || frequency > 384000 ||
        samples.size() % static_cast<size_t>(channels) != 0)
        return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    // The size has to be read before samples is moved from.
    clip->frames_ = static_cast<std::int64_t>(samples.size()) / channels;
    clip->data_ = std::move(samples);
    return clip;
}

}  // namespace engine
