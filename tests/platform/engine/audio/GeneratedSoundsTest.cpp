#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/GeneratedSounds.h"

using engine::AudioClip;
using engine::GeneratedSounds;

namespace {

constexpr double kRate = GeneratedSounds::kSampleRate;

// Zero crossings per second over a stretch of a clip: high for hiss and cracks, low for
// booms and voiced vowels.
double CrossingRate(const AudioClip& clip, double from, double to) {
    const auto& d = clip.data();
    size_t a = size_t(from * kRate), b = std::min(d.size(), size_t(to * kRate));
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        crossings += (d[i - 1] < 0.0f) != (d[i] < 0.0f);
    return crossings / (double(b - a) / kRate);
}

double Energy(const AudioClip& clip, double from, double to) {
    const auto& d = clip.data();
    double e = 0.0;
    for (size_t i = size_t(from * kRate); i < std::min(d.size(), size_t(to * kRate)); ++i)
        e += double(d[i]) * d[i];
    return e;
}

TEST(GeneratedSoundsTest, EverySoundIsAudibleCleanAndRepeatable) {
    struct Row {
        const char* name;
        double minLength, maxLength;
    };
    const Row rows[] = {
        {"rifleShot", 0.3, 1.0},     {"sniperShot", 0.8, 2.5},     {"dryClick", 0.02, 0.15},
        {"reload", 0.8, 2.0},        {"ready", 0.2, 0.8},          {"grenadePull", 0.2, 0.8},
        {"explosion", 1.5, 4.0},     {"bulletStrike", 0.1, 0.5},   {"headShotSting", 0.5, 1.5},
        {"headShotVoice", 0.5, 1.2}, {"deathCry", 0.6, 1.5},       {"buttonClick", 0.02, 0.1},
        {"rewardChime", 0.6, 2.0},   {"helicopterLoop", 1.0, 4.0}, {"menuMusic", 6.0, 30.0},
        {"missionMusic", 6.0, 30.0},
    };
    ASSERT_EQ(GeneratedSounds::Names().size(), std::size(rows));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto clip = GeneratedSounds::Create(row.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), row.name);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), GeneratedSounds::kSampleRate);
        EXPECT_GE(clip->length(), row.minLength);
        EXPECT_LE(clip->length(), row.maxLength);
        float peak = 0.0f;
        for (float s : clip->data()) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.5f);
        EXPECT_EQ(GeneratedSounds::Create(row.name)->data(), clip->data());
    }
    EXPECT_EQ(GeneratedSounds::Create("kazoo"), nullptr);
}

TEST(GeneratedSoundsTest, LoopsJoinWithoutAClick) {
    for (auto make : {&GeneratedSounds::HelicopterLoop, &GeneratedSounds::MenuMusic,
                      &GeneratedSounds::MissionMusic}) {
        auto clip = make();
        const auto& d = clip->data();
        float largestStep = 0.0f;
        for (size_t i = 1; i < d.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(d[i] - d[i - 1]));
        EXPECT_LE(std::fabs(d.front() - d.back()), largestStep * 0.5f) << clip->name();
    }
}

TEST(GeneratedSoundsTest, SoundsHaveTheirCharacter) {
    auto rifle = GeneratedSounds::RifleShot();
    auto sniper = GeneratedSounds::SniperShot();
    // Shots hit at once; the sniper's boom carries on long after the rifle's has died.
    for (const auto& shot : {rifle, sniper}) {
        float early = 0.0f;
        for (size_t i = 0; i < size_t(0.005 * kRate); ++i)
            early = std::max(early, std::fabs(shot->data()[i]));
        EXPECT_GT(early, 0.5f) << shot->name();
    }
    EXPECT_GT(Energy(*sniper, 0.3, 0.8), 4.0 * Energy(*rifle, 0.3, 0.8));
    // An explosion rumbles low; a click is all top end.
    auto blast = GeneratedSounds::Explosion();
    auto click = GeneratedSounds::DryClick();
    EXPECT_LT(CrossingRate(*blast, 0.2, 1.5), CrossingRate(*click, 0.0, 0.03) / 4.0);
    // "Head shot": the hiss of "sh" between two voiced vowels.
    auto voice = GeneratedSounds::HeadShotVoice();
    const double sh = CrossingRate(*voice, 0.32, 0.41);
    EXPECT_GT(sh, 2.0 * CrossingRate(*voice, 0.09, 0.19));
    EXPECT_GT(sh, 2.0 * CrossingRate(*voice, 0.46, 0.6));
}

}  // namespace
