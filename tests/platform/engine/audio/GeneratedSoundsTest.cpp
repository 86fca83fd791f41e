#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/audio/SoundAnalysis.h"

using engine::AudioClip;
using engine::GeneratedSounds;
using engine::SoundAnalysis;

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
        {"rifleShot", 0.3, 1.0},     {"sniperShot", 0.8, 2.5},     {"machineGunShot", 0.15, 0.5},
        {"dryClick", 0.02, 0.15},    {"reload", 0.8, 2.0},         {"ready", 0.2, 0.8},
        {"grenadePull", 0.2, 0.8},   {"explosion", 1.5, 4.0},      {"bulletStrike", 0.1, 0.5},
        {"headShotSting", 0.5, 1.5}, {"headShotVoice", 0.5, 1.2},  {"deathCry", 0.6, 1.5},
        {"buttonClick", 0.02, 0.1},  {"rewardChime", 0.6, 2.0},    {"starChime1", 0.4, 1.0},
        {"starChime2", 0.4, 1.0},    {"starChime3", 0.4, 1.0},     {"footstep1", 0.1, 0.4},
        {"footstep2", 0.1, 0.4},     {"footstep3", 0.1, 0.4},      {"footstep4", 0.1, 0.4},
        {"metalStep1", 0.2, 0.6},    {"metalStep2", 0.2, 0.6},     {"metalStep3", 0.2, 0.6},
        {"metalStep4", 0.2, 0.6},    {"woodStep1", 0.1, 0.4},      {"woodStep2", 0.1, 0.4},
        {"woodStep3", 0.1, 0.4},     {"woodStep4", 0.1, 0.4},      {"dirtStep1", 0.1, 0.4},
        {"dirtStep2", 0.1, 0.4},     {"dirtStep3", 0.1, 0.4},      {"dirtStep4", 0.1, 0.4},
        {"grassStep1", 0.1, 0.4},    {"grassStep2", 0.1, 0.4},     {"grassStep3", 0.1, 0.4},
        {"grassStep4", 0.1, 0.4},    {"helicopterLoop", 1.0, 4.0}, {"menuMusic", 6.0, 30.0},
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
        EXPECT_EQ(GeneratedSounds::MakeUncached(row.name)->data(), clip->data());
    }
    EXPECT_EQ(GeneratedSounds::Create("kazoo"), nullptr);
    EXPECT_EQ(GeneratedSounds::MakeUncached("kazoo"), nullptr);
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

// A phone's speaker plays next to nothing below 200 Hz: what a sound has down there is lost,
// and the headroom it takes makes the rest quieter. Every sound keeps most of its energy
// above 200 Hz and little below 100 Hz; the guns hit hard above 200 Hz; nothing clips.
TEST(GeneratedSoundsTest, EverySoundCarriesOnAPhoneSpeaker) {
    struct Row {
        const char* name;
        double mostBelow100;   // share of the energy, at most
        double leastAbove200;  // share of the energy, at least
        double leastPhoneDb;   // loudest 50 ms above 200 Hz, dB of full scale
    };
    const Row rows[] = {
        {"rifleShot", 0.05, 0.75, -5.5},     {"sniperShot", 0.15, 0.75, -5.0},
        {"machineGunShot", 0.05, 0.8, -5.5}, {"explosion", 0.15, 0.7, -5.0},
        {"dryClick", 0.05, 0.9, -26.0},      {"reload", 0.05, 0.9, -20.0},
        {"ready", 0.1, 0.8, -21.0},          {"grenadePull", 0.05, 0.9, -14.0},
        {"bulletStrike", 0.05, 0.55, -12.0}, {"headShotSting", 0.1, 0.7, -8.0},
        {"headShotVoice", 0.05, 0.9, -14.0}, {"deathCry", 0.05, 0.65, -16.0},
        {"buttonClick", 0.05, 0.9, -20.0},   {"rewardChime", 0.05, 0.9, -11.0},
        {"starChime1", 0.05, 0.9, -11.0},    {"starChime2", 0.05, 0.9, -11.0},
        {"starChime3", 0.05, 0.9, -11.0},    {"footstep1", 0.05, 0.85, -18.0},
        {"footstep2", 0.05, 0.85, -18.0},    {"footstep3", 0.05, 0.85, -18.0},
        {"footstep4", 0.05, 0.85, -18.0},    {"metalStep1", 0.05, 0.9, -18.0},
        {"metalStep2", 0.05, 0.9, -18.0},    {"metalStep3", 0.05, 0.9, -18.0},
        {"metalStep4", 0.05, 0.9, -18.0},    {"woodStep1", 0.05, 0.9, -18.0},
        {"woodStep2", 0.05, 0.9, -18.0},     {"woodStep3", 0.05, 0.9, -18.0},
        {"woodStep4", 0.05, 0.9, -18.0},     {"dirtStep1", 0.05, 0.9, -18.0},
        {"dirtStep2", 0.05, 0.9, -18.0},     {"dirtStep3", 0.05, 0.9, -18.0},
        {"dirtStep4", 0.05, 0.9, -18.0},     {"grassStep1", 0.05, 0.9, -18.0},
        {"grassStep2", 0.05, 0.9, -18.0},    {"grassStep3", 0.05, 0.9, -18.0},
        {"grassStep4", 0.05, 0.9, -18.0},    {"helicopterLoop", 0.2, 0.7, -15.0},
        {"menuMusic", 0.1, 0.7, -16.0},      {"missionMusic", 0.15, 0.55, -18.0},
    };
    for (const std::string& name : GeneratedSounds::Names()) {
        SCOPED_TRACE(name);
        const Row* row = nullptr;
        for (const Row& r : rows)
            if (name == r.name) row = &r;
        ASSERT_NE(row, nullptr) << "a sound without figures to meet";
        auto clip = GeneratedSounds::Create(name);
        const SoundAnalysis a(clip->data(), clip->frequency());
        EXPECT_LE(a.Share(0.0, 100.0), row->mostBelow100);
        EXPECT_GE(a.Share(200.0, 1e9), row->leastAbove200);
        EXPECT_GE(a.LoudestDb(0.05, 200.0), row->leastPhoneDb);
        EXPECT_EQ(a.clipped(), 0);
        EXPECT_LT(a.peak(), 1.0f);
    }
}

// The three guns are told apart by ear: the sniper's report rolls on longest, the machine
// gun's round is the shortest and brightest, so a burst stays a rattle; and every shot hits
// well above the music it plays over.
TEST(GeneratedSoundsTest, GunsSoundApartAndOverTheMusic) {
    const SoundAnalysis sniper(GeneratedSounds::SniperShot()->data(), GeneratedSounds::kSampleRate);
    const SoundAnalysis rifle(GeneratedSounds::RifleShot()->data(), GeneratedSounds::kSampleRate);
    const SoundAnalysis mg(GeneratedSounds::MachineGunShot()->data(), GeneratedSounds::kSampleRate);
    EXPECT_GT(sniper.DecaySeconds(30.0), 2.0 * rifle.DecaySeconds(30.0));
    EXPECT_GT(rifle.DecaySeconds(30.0), 1.4 * mg.DecaySeconds(30.0));
    EXPECT_LT(mg.DecaySeconds(30.0), 0.25);  // shorter than the heavy gunner's 0.35 s cadence
    EXPECT_GT(mg.centroidHz(), 1.15 * rifle.centroidHz());
    EXPECT_GT(rifle.centroidHz(), 1.15 * sniper.centroidHz());
    const SoundAnalysis music(GeneratedSounds::MissionMusic()->data(),
                              GeneratedSounds::kSampleRate);
    for (const SoundAnalysis* shot : {&sniper, &rifle, &mg})
        EXPECT_GT(shot->LoudestDb(0.05, 200.0), music.LoudestDb(0.05, 200.0) + 9.0);
    // The stars climb: each chime brighter than the one before.
    double last = 0.0;
    for (int star = 1; star <= 3; ++star) {
        const SoundAnalysis chime(GeneratedSounds::StarChime(star)->data(),
                                  GeneratedSounds::kSampleRate);
        EXPECT_GT(chime.centroidHz(), last * 1.08) << "star " << star;
        last = chime.centroidHz();
    }
}

// Each ground is told apart underfoot: a steel deck rings on well after a street's step has
// died, boards knock lower than the street, dirt and grass are a crunch and a brush of high
// grains with no knock, and grass swells in as the blades brush the boot rather than hitting
// at once. Every step of a ground differs from its others.
TEST(GeneratedSoundsTest, EachGroundSoundsApartUnderfoot) {
    auto mean = [](const char* stem, auto figure) {
        double sum = 0.0;
        for (int v = 1; v <= GeneratedSounds::kFootsteps; ++v) {
            auto clip = GeneratedSounds::Create(std::string(stem) + std::to_string(v));
            sum += figure(SoundAnalysis(clip->data(), clip->frequency()), *clip);
        }
        return sum / GeneratedSounds::kFootsteps;
    };
    auto decay = [](const SoundAnalysis& a, const AudioClip&) { return a.DecaySeconds(30.0); };
    auto centroid = [](const SoundAnalysis& a, const AudioClip&) { return a.centroidHz(); };
    // Seconds from the start to the loudest sample.
    auto rise = [](const SoundAnalysis&, const AudioClip& clip) {
        const auto& d = clip.data();
        std::size_t loudest = 0;
        for (std::size_t i = 0; i < d.size(); ++i)
            if (std::fabs(d[i]) > std::fabs(d[loudest])) loudest = i;
        return double(loudest) / kRate;
    };
    const double hardDecay = mean("footstep", decay), hardCentroid = mean("footstep", centroid);
    EXPECT_GT(mean("metalStep", decay), 1.8 * hardDecay);
    EXPECT_LT(mean("woodStep", centroid), 0.75 * hardCentroid);
    EXPECT_GT(mean("dirtStep", centroid), 1.8 * hardCentroid);
    EXPECT_GT(mean("grassStep", centroid), 1.8 * hardCentroid);
    EXPECT_GT(mean("grassStep", rise), 3.0 * mean("footstep", rise));
    for (const char* stem : {"footstep", "metalStep", "woodStep", "dirtStep", "grassStep"})
        for (int v = 2; v <= GeneratedSounds::kFootsteps; ++v)
            EXPECT_NE(GeneratedSounds::Create(std::string(stem) + std::to_string(v))->data(),
                      GeneratedSounds::Create(std::string(stem) + "1")->data())
                << stem << v;
}

}  // namespace
