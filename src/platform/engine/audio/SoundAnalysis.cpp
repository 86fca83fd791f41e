/*
 * Measures a mono sound's level and spectrum. The constructor does the costly work once: it scans
 * the samples for peak, clipping and RMS, then transforms a zero-padded copy into per-bin power,
 * from which the centroid and later band shares are taken. Loudness and decay questions go back to
 * the stored samples instead, since they depend on time, which the power spectrum has lost.
 */
#include "platform/engine/audio/SoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>

namespace engine {

namespace {

constexpr double kSilentDb = -120.0;

double Db(double rms) {
    return rms > 0.0 ? std::max(kSilentDb, 20.0 * std::log10(rms)) : kSilentDb;
}

// In-place iterative radix-2 transform; the size is a power of two.
void Transform(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the elements in bit-reversed order, which the in-place passes below need. j counts up
    // with its bits mirrored: with n = 8, i = 1 gives j = 4 and i = 3 gives j = 6. Swapping only
    // when i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 into transforms of len, with w turning
    // one step per k.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * 3.141592653589793 / double(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// A second-order Butterworth high-pass; two in a row fall away at 24 dB an octave, about as
// steeply as a phone speaker below its range.
class HighPass {
public:
    HighPass(double hz, double rate) {
        const double w = 2.0 * 3.141592653589793 * hz / rate;
        const double alpha = std::sin(w) / std::sqrt(2.0);
        const double a0 = 1.0 + alpha;
        const double c = std::cos(w);
        // The coefficient for the input two samples back equals b0_, so b0_ serves both terms in
        // the filter.
        b0_ = (1.0 + c) / 2.0 / a0;
        b1_ = -(1.0 + c) / a0;
        a1_ = -2.0 * c / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0_ * x + b1_ * x1_ + b0_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b1_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace

SoundAnalysis::SoundAnalysis(std::span<const float> mono, int sampleRate)
    : samples_(mono.begin(), mono.end()), rate_(std::max(1, sampleRate)) {
    double sum = 0.0;
    for (float s : samples_) {
        const float a = std::fabs(s);
        peak_ = std::max(peak_, a);
        clipped_ += a >= 1.0f ? 1 : 0;
        sum += double(s) * s;
    }
    // An empty sound keeps the field defaults; going on would divide by zero samples.
    if (samples_.empty()) return;
    rmsDb_ = Db(std::sqrt(sum / double(samples_.size())));

    std::size_t n = 1;
    while (n < samples_.size())
        n <<= 1;
    std::vector<std::complex<double>> bins(n);
    for (std::size_t i = 0; i < samples_.size(); ++i)
        bins[i] = samples_[i];
    Transform(bins);
    // Padding sets the bin spacing: 48000 samples at 48000 Hz become 65536, so bins lie about 0.73
    // Hz apart.
    binHz_ = double(rate_) / double(n);
    power_.resize(n / 2 + 1);
    double weighted = 0.0;
    for (std::size_t k = 0; k < power_.size(); ++k) {
        // The bins above the middle mirror those below it: count each of those twice.
        const double twice = (k == 0 || k == n / 2) ? 1.0 : 2.0;
        power_[k] = std::norm(bins[k]) * twice;
        total_ += power_[k];
        weighted += power_[k] * double(k) * binHz_;
    }
    centroidHz_ = total_ > 0.0 ? weighted / total_ : 0.0;
}

double SoundAnalysis::Share(double fromHz, double toHz) const {
    if (total_ <= 0.0 || toHz <= fromHz) return 0.0;
    double in = 0.0;
    for (std::size_t k = 0; k < power_.size(); ++k) {
        const double hz = double(k) * binHz_;
        // The upper edge is left out, so bands that meet at a frequency never count its bin twice.
        // The bin at half the sample rate therefore counts only when toHz lies above it.
        if (hz >= fromHz && hz < toHz) in += power_[k];
    }
    return in / total_;
}

double SoundAnalysis::LoudestDb(double seconds, double aboveHz) const {
    if (samples_.empty()) return kSilentDb;
    std::vector<double> x(samples_.begin(), samples_.end());
    if (aboveHz > 0.0) {
        HighPass first(aboveHz, rate_), second(aboveHz, rate_);
        for (double& s : x)
            s = second(first(s));
    }
    // At least one sample, at most the whole sound, so a stretch longer than the sound gives the
    // level over all of it.
    const std::size_t window = std::clamp<std::size_t>(std::size_t(seconds * rate_), 1, x.size());
    double sum = 0.0, best = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sum += x[i] * x[i];
        // The sum slides along: the newest square comes in and the one leaving the window goes
        // out, so the cost does not grow with the window.
        if (i >= window) sum -= x[i - window] * x[i - window];
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return Db(std::sqrt(std::max(0.0, best) / double(window)));
}

double SoundAnalysis::DecaySeconds(double db) const {
    const std::size_t step = std::max<std::size_t>(1, std::size_t(0.01 * rate_));
    std::vector<double> levels;
    for (std::size_t i = 0; i < samples_.size(); i += step) {
        double sum = 0.0;
        const std::size_t end = std::min(samples_.size(), i + step);
        for (std::size_t j = i; j < end; ++j)
            sum += double(samples_[j]) * samples_[j];
        levels.push_back(Db(std::sqrt(sum / double(end - i))));
    }
    if (levels.empty()) return 0.0;
    const std::size_t loudest =
        std::size_t(std::max_element(levels.begin(), levels.end()) - levels.begin());
    std::size_t last = loudest;
    // Looks for the last stretch above the threshold, not the first below it, so a dip does not
    // end the decay. Levels of -10, -35, -20 and -50 with db = 20 give a threshold of -30; the
    // third stretch is the last above it, so the result is 0.03 s.
    for (std::size_t i = loudest; i < levels.size(); ++i)
        if (levels[i] > levels[loudest] - db) last = i;
    return double(last + 1 - loudest) * double(step) / rate_;
}

}  // namespace engine
