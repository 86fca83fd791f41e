/*
 * Drives the audio mixer one simulated frame at a time, records the mix to a WAV file and checks
 * the recorded samples against values worked out by hand. The fixture builds a world with a file
 * output, a listener and a source; a test sets up the source, steps the world and reads the file
 * back. Sample indices in that file line up with the mixer's own frame counter, so a test can note
 * framesMixed() before a step and then look at exactly the samples that step produced. The last
 * test does without the fixture and the file, and checks the mixer a source finds by itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "TestWorld.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/WavFile.h"
#include "platform/engine/audio/WavFileOutput.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;

namespace {

// Sixty world steps make one second, so each step mixes 48000 / 60 = 800 frames; the frame numbers
// in the tests below rest on that.
constexpr int kRate = 48000;

// A mono clip whose sample i is (i + 1) / frames: every output sample tells where in the clip
// it came from.
std::shared_ptr<const AudioClip> Ramp(int frames) {
    std::vector<float> s(frames);
    // Starting at 1 / frames rather than 0 keeps every clip sample nonzero, so a 0.0 in the mix
    // can only mean that the clip is not sounding.
    for (int i = 0; i < frames; ++i)
        s[i] = float(i + 1) / float(frames);
    return AudioClip::Create("ramp", 1, kRate, std::move(s));
}

// A world whose mix goes to a WAV file, with a listener at the origin and one source.
class AudioMixTest : public ::testing::Test {
protected:
    AudioMixTest() {
        // The test name and process id keep tests that run at the same time from writing to one
        // file.
        path = (std::filesystem::path(::testing::TempDir()) /
                (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + std::to_string(getpid()) + ".wav"))
                   .string();
        auto out = std::make_unique<engine::WavFileOutput>(path, &world.log(), kRate);
        // The raw pointer has to be taken before the move below, which leaves out empty.
        output = out.get();
        audio = &world.AddSystem<AudioSystem>(world, std::move(out));
        listener = world.CreateObject("Main Camera")->AddComponent<engine::AudioListener>();
        source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    }
    ~AudioMixTest() override { std::filesystem::remove(path); }

    // The mix so far, as left and right channels.
    std::vector<float> Left() {
        // Reads the whole file again on each call, so it can be used between steps. The samples
        // are interleaved, left first; taking every second one makes left[f] the mixer's frame f.
        // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
        auto data = engine::WavFile::Read(path);
        EXPECT_TRUE(data.has_value());
        std::vector<float> left;
        if (!data) return left;
        EXPECT_EQ(data->channels, 2);
        EXPECT_EQ(data->sampleRate, kRate);
        for (size_t i = 0; i < data->samples.size(); i += 2)
            left.push_back(data->samples[i]);
        return left;
    }

    testing_support::TestWorld world;
    std::string path;
    engine::WavFileOutput* output = nullptr;
    AudioSystem* audio = nullptr;
    engine::AudioListener* listener = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioMixTest, ClockRunsOnRealTimeWhateverTheTimeScale) {
    world.time().SetTimeScale(0.0f);
    world.StepFrames(60);
    EXPECT_EQ(audio->framesMixed(), kRate);
    EXPECT_DOUBLE_EQ(world.time().audioTime(), 1.0);
    EXPECT_EQ(output->framesWritten(), kRate);
}

TEST_F(AudioMixTest, ScheduledPlaybackStartsOnTheExactSample) {
    source->SetClip(Ramp(1000));
    world.StepFrames(3);
    // Three steps have mixed 2400 frames, so the start is 2400 + 4800 + 7 = 7207, seven frames
    // into the step that covers 7200 to 7999. The clip then ends at 8206, well inside the 12000
    // frames mixed by the end.
    const double at = world.time().audioTime() + 0.1 + 7.0 / kRate;  // mid-frame
    // Rounds, because the product may land a hair below the whole number and truncation would then
    // be one frame early.
    const std::int64_t startFrame = std::llround(at * kRate);
    source->PlayScheduled(at);
    // A source counts as playing while it still waits for its start time.
    EXPECT_TRUE(source->isPlaying());
    world.StepFrames(12);
    auto left = Left();
    ASSERT_GT(left.size(), size_t(startFrame + 1000));
    EXPECT_EQ(left[startFrame - 1], 0.0f);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(left[startFrame + i], float(i + 1) / 1000.0f) << i;
    EXPECT_EQ(left[startFrame + 1000], 0.0f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioMixTest, ATimeAlreadyMixedPlaysOnTheNextSample) {
    source->SetClip(Ramp(100));
    world.StepFrames(2);
    const std::int64_t next = audio->framesMixed();
    // Time 0.0 is 1600 frames in the past. The clip is not joined part-way: its first sample, 1 /
    // 100, comes out at frame 1600.
    source->PlayScheduled(0.0);
    world.StepFrames(1);
    auto left = Left();
    EXPECT_EQ(left[next - 1], 0.0f);
    EXPECT_EQ(left[next], 0.01f);
}

TEST_F(AudioMixTest, PitchOfOneTenthPlaysTenTimesSlower) {
    source->SetClip(Ramp(480));
    source->SetPitch(0.1f);
    source->Play();
    world.StepFrames(5);  // 4000 frames: still playing
    EXPECT_TRUE(source->isPlaying());
    // 480 samples at a tenth of the speed last 4800 frames; seven steps reach 5600.
    world.StepFrames(2);
    EXPECT_FALSE(source->isPlaying());
    auto left = Left();
    int sounding = 0;
    for (float s : left)
        sounding += s != 0.0f;
    EXPECT_EQ(sounding, 4800);
    // Frame k reads the clip at k / 10, between its samples.
    for (int k : {0, 5, 10, 1234, 4790}) {
        // Uses the float's own value of 0.1, as the pitch was given. Frame 1234 reads at about
        // 123.4: 124 / 480 plus 0.4 of the step to 125 / 480.
        const double pos = k * double(0.1f);
        const int i = int(pos);
        const double frac = pos - i;
        // After the last sample the interpolation heads for zero, not back to the clip's start.
        const double next = i + 1 < 480 ? (i + 2) / 480.0 : 0.0;
        EXPECT_NEAR(left[k], (i + 1) / 480.0 + (next - (i + 1) / 480.0) * frac, 1e-5) << k;
    }
}

TEST_F(AudioMixTest, MuteGlobalVolumeAndAMissingListenerSilenceTheMix) {
    // With every sample at 1.0 the output is the gain itself.
    std::vector<float> ones(kRate, 1.0f);
    source->SetClip(AudioClip::Create("tone", 1, kRate, ones));
    source->SetLoop(true);
    source->Play();
    struct Row {
        bool mute;
        float globalVolume;
        bool listenerOn;
        float expected;
    };
    const Row rows[] = {{false, 1.0f, true, 1.0f},
                        {true, 1.0f, true, 0.0f},
                        {false, 0.0f, true, 0.0f},
                        {false, 1.0f, false, 0.0f},
                        {false, 0.25f, true, 0.25f}};
    for (const Row& row : rows) {
        source->SetMute(row.mute);
        audio->SetVolume(row.globalVolume);
        listener->SetEnabled(row.listenerOn);
        // Taken after the settings change and before the step, so the very first frame must
        // already have the new level, with no fade.
        const std::int64_t from = audio->framesMixed();
        world.StepFrames(2);
        auto left = Left();
        for (std::int64_t f = from; f < audio->framesMixed(); ++f)
            ASSERT_EQ(left[f], row.expected) << "frame " << f;
    }
    // The source went on playing through the silence.
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioMixTest, OneShotsLayerAndStopEndsThemAll) {
    std::vector<float> half(4800, 0.5f);
    auto clip = AudioClip::Create("half", 1, kRate, half);
    source->PlayOneShot(clip, 0.5f);
    source->PlayOneShot(clip, 1.0f);
    world.StepFrames(1);
    // The two shots add up: 0.5 * 0.5 + 0.5 * 1.0 = 0.75.
    EXPECT_EQ(Left()[10], 0.75f);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(clip);
    // Deactivating the object ends a shot just as Stop() does.
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(clip);  // refused with a message
    EXPECT_TRUE(world.Logged("disabled audio source cannot play"));
}

TEST_F(AudioMixTest, PlayAtPointFallsOffWithDistanceAndRemovesItself) {
    std::vector<float> ones(4000, 1.0f);
    auto clip = AudioClip::Create("blast", 1, kRate, ones);
    engine::GameObject* temp = AudioSource::PlayClipAtPoint(world, clip, {0, 0, 10});
    // The object goes away during the later steps, so the test asks the Ref, which turns false,
    // and leaves the raw pointer alone.
    engine::Ref<engine::GameObject> ref(temp);
    EXPECT_EQ(audio->sourceCount(), 2);
    world.StepFrames(1);
    EXPECT_TRUE(ref);  // still sounding after 800 of 4000 frames
    // Six steps make 4800 frames, past the clip's 4000.
    world.StepFrames(5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(audio->sourceCount(), 1);
    // Ten units away with full volume up to one unit: a tenth, the same in both ears.
    auto data = engine::WavFile::Read(path);
    ASSERT_TRUE(data);
    // Samples 200 and 201 are the left and right of frame 100.
    EXPECT_NEAR(data->samples[200], 0.1f, 1e-6);
    EXPECT_NEAR(data->samples[201], 0.1f, 1e-6);
}

TEST_F(AudioMixTest, PanAndSideOfTheListenerSteerTheChannels) {
    std::vector<float> ones(48000, 1.0f);
    source->SetClip(AudioClip::Create("tone", 1, kRate, ones));
    struct Row {
        float pan, blend;
        engine::Vec3 at;
        float left, right;
    };
    // Panning lowers the far channel and leaves the near one at full: 0.5 gives 1 - 0.5 on the
    // left. The last two rows sit one unit away, where distance does not yet lower the volume, so
    // only direction shows.
    const Row rows[] = {{0.0f, 0.0f, {0, 0, 0}, 1.0f, 1.0f},
                        {0.5f, 0.0f, {0, 0, 0}, 0.5f, 1.0f},
                        {-1.0f, 0.0f, {0, 0, 0}, 1.0f, 0.0f},
                        {0.0f, 1.0f, {1, 0, 0}, 0.0f, 1.0f},   // on the listener's right
                        {0.0f, 1.0f, {0, 0, 1}, 1.0f, 1.0f}};  // straight ahead
    for (const Row& row : rows) {
        source->SetPanStereo(row.pan);
        source->SetSpatialBlend(row.blend);
        source->transform().SetPosition(row.at);
        source->Play();
        // Ten frames into the step about to be mixed; doubled below to index the interleaved
        // samples.
        const std::int64_t frame = audio->framesMixed() + 10;
        world.StepFrames(1);
        auto data = engine::WavFile::Read(path);
        ASSERT_TRUE(data);
        EXPECT_NEAR(data->samples[2 * frame], row.left, 1e-6);
        EXPECT_NEAR(data->samples[2 * frame + 1], row.right, 1e-6);
    }
}

TEST_F(AudioMixTest, PauseHoldsThePlaceAndDelayedPlayWaits) {
    source->SetClip(Ramp(4000));
    // The delay is exactly one step, so the clip's first sample falls on frame 800.
    source->PlayDelayed(800.0 / kRate);
    world.StepFrames(1);
    EXPECT_EQ(Left()[799], 0.0f);
    world.StepFrames(1);  // frames 800..1599: the clip's first 800 samples
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Silence covers frames 1600 to 3999. The clip had played 800 samples, so frame 4000 carries
    // its sample 800, which is 801 / 4000.
    world.StepFrames(3);
    source->UnPause();
    world.StepFrames(1);
    auto left = Left();
    EXPECT_EQ(left[800], 1.0f / 4000.0f);
    EXPECT_EQ(left[1600], 0.0f);              // paused
    EXPECT_EQ(left[4000], 801.0f / 4000.0f);  // resumed where it stopped
    source->SetTime(0.5 * 4000 / kRate);
    EXPECT_DOUBLE_EQ(source->time(), 0.5 * 4000 / kRate);
}

TEST_F(AudioMixTest, ShotsOverTheMusicNeverPassFullScaleAndTheMusicComesBackAsItWas) {
    // The music: a 300 Hz sine at 0.6 on its own source; the shots: eight at once on another,
    // each a 0.1 s crack of 0.5, so the sum would reach 4.6.
    std::vector<float> note(kRate);
    // 300 whole cycles fit the one-second clip, so the loop joins smoothly and frame f of the mix
    // is note[f % kRate].
    for (int i = 0; i < kRate; ++i)
        note[i] = 0.6f * std::sin(2.0f * 3.14159265f * 300.0f * float(i) / float(kRate));
    source->SetClip(AudioClip::Create("music", 1, kRate, note));
    source->SetLoop(true);
    source->Play();
    auto* gun = world.CreateObject("Gun")->AddComponent<AudioSource>();
    auto crack = AudioClip::Create("crack", 1, kRate, std::vector<float>(4800, 0.5f));
    world.StepFrames(3);
    const std::int64_t shotAt = audio->framesMixed();
    for (int i = 0; i < 8; ++i)
        gun->PlayOneShot(crack);
    world.StepFrames(90);  // 1.5 s: the shots and the limiter's release are long over
    auto left = Left();
    // The mix holds 93 * 800 = 74400 frames and the later comparison starts at 2400 + 48000 =
    // 50400, so this also makes sure that loop has something to check.
    ASSERT_GE(left.size(), std::size_t(shotAt + kRate));
    float loudest = 0.0f;
    for (float v : left)
        loudest = std::max(loudest, std::abs(v));
    EXPECT_LE(loudest, 1.0f);
    EXPECT_GT(loudest, 0.99f) << "held down further than full scale needs";
    // Before the shots, and a second after them, the music is its own samples exactly.
    for (std::int64_t f = 0; f < shotAt; ++f)
        ASSERT_EQ(left[f], note[f % kRate]) << "frame " << f;
    for (std::int64_t f = shotAt + kRate; f < std::int64_t(left.size()); ++f)
        ASSERT_EQ(left[f], note[f % kRate]) << "frame " << f;
    // Exactly one, not nearly: any other gain would break the sample-for-sample match above.
    EXPECT_EQ(audio->limiterGain(), 1.0f);
}

TEST(AudioSystemTest, SourcesFindAMixerWhenNoneWasAdded) {
    testing_support::TestWorld world;
    auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    // Adding the source was enough to bring a mixer into the world, before anything was played.
    ASSERT_NE(world.FindSystem<AudioSystem>(), nullptr);
    source->SetClip(AudioClip::Create("blip", 1, kRate, std::vector<float>(100, 0.1f)));
    source->Play();
    // One step of 800 frames outlasts the 100-frame clip, so the mixer found this way really runs.
    world.StepFrames(1);
    EXPECT_FALSE(source->isPlaying());
    // Three samples would fill one three-channel frame, so it is the channel count that is
    // refused; in the next line the count is fine but three samples do not divide into stereo
    // frames.
    EXPECT_EQ(AudioClip::Create("bad", 3, kRate, {0, 0, 0}), nullptr);
    EXPECT_EQ(AudioClip::Create("bad", 2, kRate, {0, 0, 0}), nullptr);
}

}  // namespace
