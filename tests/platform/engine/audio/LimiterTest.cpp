// The master limiter on its own: what fits passes exactly, what would not fit is brought down
// to full scale on its own sample, both ears share one gain, and the gain comes back after a
// hold and a slow release.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/audio/Limiter.h"

namespace {

constexpr int kRate = 48000;

// Interleaved stereo: a sine of the given peak at 440 Hz in the left ear and half of it in the
// right, for n frames.
std::vector<float> Tone(int frames, float peak, int startFrame = 0) {
    std::vector<float> s(static_cast<std::size_t>(frames) * 2);
    for (int f = 0; f < frames; ++f) {
        const float v =
            peak * std::sin(2.0f * 3.14159265f * 440.0f * float(f + startFrame) / float(kRate));
        s[2 * f] = v;
        s[2 * f + 1] = 0.5f * v;
    }
    return s;
}

float Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::abs(s[i]));
    return peak;
}

TEST(Limiter, WhatFitsPassesSampleForSample) {
    // Peaks at, and just under, full scale: the gain is exactly one, not a rounding of it.
    for (float peak : {0.25f, 0.999f, 1.0f}) {
        SCOPED_TRACE(peak);
        engine::Limiter limiter(kRate);
        const std::vector<float> in = Tone(4800, peak);
        std::vector<float> out = in;
        limiter.Process(out);
        ASSERT_EQ(out, in);
        EXPECT_EQ(limiter.gain(), 1.0f);
    }
}

TEST(Limiter, ALoudPassageStopsAtFullScaleOnItsOwnSample) {
    // Quiet, then four times over full scale, then quiet again.
    struct Row {
        float loud;
    };
    for (Row row : {Row{1.5f}, Row{4.0f}, Row{40.0f}}) {
        SCOPED_TRACE(row.loud);
        engine::Limiter limiter(kRate);
        std::vector<float> s = Tone(960, 0.5f);
        const std::vector<float> loud = Tone(4800, row.loud, 960);
        s.insert(s.end(), loud.begin(), loud.end());
        const std::vector<float> before = s;
        limiter.Process(s);
        EXPECT_LE(Peak(s), engine::Limiter::kCeiling);
        // Nothing ahead of the loud part moved: the limiter looks at no sample to come.
        EXPECT_TRUE(std::equal(s.begin(), s.begin() + 2 * 960, before.begin()));
        // The loud part fills full scale rather than being pushed down under it.
        EXPECT_GT(Peak(s, 2 * 960), 0.99f);
        // The right ear keeps half the left: one gain for both.
        for (std::size_t f = 960; f < s.size() / 2; f += 97)
            EXPECT_NEAR(s[2 * f + 1], 0.5f * s[2 * f], 1e-6f) << "frame " << f;
    }
}

TEST(Limiter, TheGainHoldsThenComesBackAndLeavesTheQuietUntouched) {
    engine::Limiter limiter(kRate, 0.02f, 0.2f);
    std::vector<float> burst = Tone(2400, 3.0f);  // 50 ms of three times full scale
    limiter.Process(burst);
    EXPECT_NEAR(limiter.gain(), 1.0f / 3.0f, 0.01f);
    // Over the next second of a quiet tone the gain never falls and is back to one.
    float last = limiter.gain();
    std::vector<float> quiet;
    for (int block = 0; block < 50; ++block) {
        std::vector<float> piece = Tone(960, 0.3f, 2400 + block * 960);
        const std::vector<float> in = piece;
        limiter.Process(piece);
        ASSERT_GE(limiter.gain(), last) << "block " << block;
        last = limiter.gain();
        if (block >= 40) {
            EXPECT_EQ(piece, in) << "block " << block << " is quiet but was changed";
        }
    }
    EXPECT_EQ(limiter.gain(), 1.0f);
    // The hold: a square burst peaks on every sample; 10 ms after it the gain has not begun
    // to come back, and 30 ms after it it has.
    engine::Limiter held(kRate, 0.02f, 0.2f);
    std::vector<float> square(2 * 2400);
    for (std::size_t i = 0; i < square.size(); ++i)
        square[i] = (i / 110) % 2 == 0 ? 3.0f : -3.0f;
    held.Process(square);
    const float atBurst = held.gain();
    EXPECT_FLOAT_EQ(atBurst, 1.0f / 3.0f);
    std::vector<float> silence(2 * 480, 0.0f);  // 10 ms
    held.Process(silence);
    EXPECT_EQ(held.gain(), atBurst);
    silence.assign(2 * 960, 0.0f);  // 20 ms more
    held.Process(silence);
    EXPECT_GT(held.gain(), atBurst);
}

TEST(Limiter, BlocksOfAnySizeGiveTheSameSound) {
    std::vector<float> whole = Tone(9600, 2.5f);
    const std::vector<float> quiet = Tone(9600, 0.4f, 9600);
    whole.insert(whole.end(), quiet.begin(), quiet.end());
    std::vector<float> pieces = whole;
    engine::Limiter one(kRate), many(kRate);
    one.Process(whole);
    std::size_t at = 0;
    for (std::size_t n : {1u, 7u, 800u, 801u, 4096u}) {
        while (at + 2 * n <= pieces.size() && at < pieces.size() / 2) {
            many.Process(std::span<float>(pieces.data() + at, 2 * n));
            at += 2 * n;
        }
    }
    many.Process(std::span<float>(pieces.data() + at, pieces.size() - at));
    EXPECT_EQ(whole, pieces);
}

TEST(Limiter, ASampleThatIsNotANumberIsSilence) {
    engine::Limiter limiter(kRate);
    std::vector<float> s = {0.5f,
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -0.25f,
                            0.5f,
                            0.5f};
    limiter.Process(s);
    EXPECT_EQ(s, (std::vector<float>{0.5f, 0.0f, 0.0f, -0.25f, 0.5f, 0.5f}));
    EXPECT_EQ(limiter.gain(), 1.0f);
}

}  // namespace
