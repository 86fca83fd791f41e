#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/audio/SoundAnalysis.h"

using engine::SoundAnalysis;

namespace {

constexpr int kRate = 48000;
constexpr double kTwoPi = 6.283185307179586;

std::vector<float> Tones(std::initializer_list<std::pair<double, double>> tones, double seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i)
        for (auto [hz, level] : tones)
            out[i] += static_cast<float>(level * std::sin(kTwoPi * hz * double(i) / kRate));
    return out;
}

TEST(SoundAnalysisTest, BandSharesFindWhereTheEnergyIs) {
    struct Row {
        const char* what;
        std::vector<float> samples;
        double below100, from100to200, above200;
    };
    const Row rows[] = {
        {"a 50 Hz hum", Tones({{50.0, 0.5}}, 1.0), 1.0, 0.0, 0.0},
        {"a 150 Hz tone", Tones({{150.0, 0.5}}, 1.0), 0.0, 1.0, 0.0},
        {"a 1 kHz tone", Tones({{1000.0, 0.5}}, 1.0), 0.0, 0.0, 1.0},
        // Equal amplitudes, equal energies; the length is not a whole number of cycles.
        {"hum and tone", Tones({{60.0, 0.3}, {2000.0, 0.3}}, 0.77), 0.5, 0.0, 0.5},
        {"twice the hum's amplitude", Tones({{60.0, 0.6}, {2000.0, 0.3}}, 0.77), 0.8, 0.0, 0.2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const SoundAnalysis a(row.samples, kRate);
        EXPECT_NEAR(a.Share(0.0, 100.0), row.below100, 0.02);
        EXPECT_NEAR(a.Share(100.0, 200.0), row.from100to200, 0.02);
        EXPECT_NEAR(a.Share(200.0, 1e9), row.above200, 0.02);
        EXPECT_NEAR(a.Share(0.0, 1e9), 1.0, 1e-9);
    }
    const SoundAnalysis silent(std::vector<float>(1000, 0.0f), kRate);
    EXPECT_EQ(silent.Share(0.0, 1e9), 0.0);
    EXPECT_EQ(silent.rmsDb(), -120.0);
    const SoundAnalysis empty(std::vector<float>{}, kRate);
    EXPECT_EQ(empty.Share(0.0, 1e9), 0.0);
    EXPECT_EQ(empty.LoudestDb(0.05), -120.0);
    EXPECT_EQ(empty.DecaySeconds(30.0), 0.0);
}

TEST(SoundAnalysisTest, LevelsPeaksAndClipping) {
    const SoundAnalysis sine(Tones({{1000.0, 1.0}}, 0.5), kRate);
    EXPECT_NEAR(sine.rmsDb(), -3.01, 0.05);
    EXPECT_NEAR(sine.LoudestDb(0.05), -3.01, 0.05);
    EXPECT_NEAR(sine.centroidHz(), 1000.0, 20.0);
    EXPECT_GT(sine.peak(), 0.999f);

    // Half a second of silence then a 50 ms burst at half scale: the whole is quiet, the
    // burst is not, and samples at full scale count as clipped.
    std::vector<float> burst(kRate / 2, 0.0f);
    for (int i = 0; i < kRate / 20; ++i)
        burst.push_back(i % 2 == 0 ? 0.5f : -0.5f);
    burst.push_back(1.0f);
    burst.push_back(-1.2f);
    const SoundAnalysis b(burst, kRate);
    EXPECT_NEAR(b.LoudestDb(0.05), -6.0, 0.2);
    EXPECT_LT(b.rmsDb(), -15.0);
    EXPECT_EQ(b.clipped(), 2);
    EXPECT_FLOAT_EQ(b.peak(), 1.2f);
}

TEST(SoundAnalysisTest, PhoneLoudnessHearsOnlyWhatIsAbove) {
    // The same level at 50 Hz and at 1 kHz: above 200 Hz the hum all but vanishes.
    const SoundAnalysis hum(Tones({{50.0, 0.8}}, 0.5), kRate);
    const SoundAnalysis tone(Tones({{1000.0, 0.8}}, 0.5), kRate);
    EXPECT_NEAR(hum.LoudestDb(0.05), tone.LoudestDb(0.05), 0.1);
    EXPECT_NEAR(tone.LoudestDb(0.05, 200.0), tone.LoudestDb(0.05), 0.5);
    EXPECT_LT(hum.LoudestDb(0.05, 200.0), tone.LoudestDb(0.05, 200.0) - 30.0);
}

TEST(SoundAnalysisTest, DecayIsTimedFromTheLoudestMoment) {
    // A tone dying away with a 0.1 s time constant falls 30 dB in 0.1 * ln(10^1.5) = 0.345 s.
    std::vector<float> ring(kRate);
    for (size_t i = 0; i < ring.size(); ++i) {
        const double t = double(i) / kRate;
        ring[i] = static_cast<float>(std::exp(-t / 0.1) * std::sin(kTwoPi * 800.0 * t));
    }
    EXPECT_NEAR(SoundAnalysis(ring, kRate).DecaySeconds(30.0), 0.345, 0.02);
    // Silence before the sound does not count.
    std::vector<float> late(kRate / 4, 0.0f);
    late.insert(late.end(), ring.begin(), ring.end());
    EXPECT_NEAR(SoundAnalysis(late, kRate).DecaySeconds(30.0), 0.345, 0.02);
}

}  // namespace
