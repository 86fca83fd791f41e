#pragma once

#include <span>
#include <vector>

namespace engine {

// Where a sound's energy lies and how loud it is: the figures that tell whether it will carry on
// a phone's small speaker, which gives back almost nothing below 200 Hz. The spectrum is the
// power of one transform over the whole sound (zero-padded to a power of two), so the band
// shares add up to the sound's whole energy.
class SoundAnalysis {
public:
    SoundAnalysis(std::span<const float> mono, int sampleRate);

    // Share (0..1) of the energy between fromHz and toHz; 0 for a silent sound.
    double Share(double fromHz, double toHz) const;
    // The energy-weighted mean frequency: low for booms, high for hiss.
    double centroidHz() const { return centroidHz_; }
    float peak() const { return peak_; }
    // Levels in dB of full scale; -120 for silence.
    double rmsDb() const { return rmsDb_; }
    // The loudest stretch of the given seconds: how loud a short sound hits. Above a frequency,
    // only what lies above it counts (a steep high-pass first): with 200 Hz, how loud the
    // sound hits on a phone.
    double LoudestDb(double seconds, double aboveHz = 0.0) const;
    // Seconds from the loudest moment until the level in 10 ms stretches stays below it by db.
    double DecaySeconds(double db) const;
    // Samples at or beyond full scale.
    int clipped() const { return clipped_; }

private:
    std::vector<float> samples_;
    std::vector<double> power_;  // per bin, up to half the sample rate
    double binHz_ = 0.0;
    double total_ = 0.0;
    double centroidHz_ = 0.0;
    double rmsDb_ = -120.0;
    int rate_ = 0;
    float peak_ = 0.0f;
    int clipped_ = 0;
};

}  // namespace engine
