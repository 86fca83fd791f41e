#include "platform/engine/audio/GeneratedSounds.h"

#include <array>
#include <mutex>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/engine/Random.h"

namespace engine {

namespace {

constexpr double kRate = GeneratedSounds::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

using Buffer = std::vector<float>;

Buffer Silence(double seconds) {
    return Buffer(static_cast<size_t>(seconds * kRate), 0.0f);
}

size_t At(double seconds) {
    return static_cast<size_t>(std::max(0.0, seconds) * kRate);
}

// A two-pole resonant band-pass (constant peak gain): the shape of a metal ring, a body
// thump or a vowel formant.
class BandPass {
public:
    BandPass(double centre, double q) {
        const double w = kTwoPi * centre / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2.0 * std::cos(w) / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    float operator()(float x) {
        const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return static_cast<float>(y);
    }

private:
    double b0_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A one-pole low-pass whose cut-off may move while it runs.
class LowPass {
public:
    float operator()(float x, double cutoff) {
        const double a = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
        y_ += a * (x - y_);
        return static_cast<float>(y_);
    }

private:
    double y_ = 0.0;
};

// Three low-passes in a row: the steep roll-off that makes noise rumble instead of hiss.
class SteepLowPass {
public:
    float operator()(float x, double cutoff) { return c_(b_(a_(x, cutoff), cutoff), cutoff); }

private:
    LowPass a_, b_, c_;
};

// White noise in -1..1 from a fixed seed, so every build of a clip is the same clip.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : random_(seed) {}
    float operator()() { return random_.Range(-1.0f, 1.0f); }

private:
    Random random_;
};

float Decay(double t, double tau) {
    return static_cast<float>(std::exp(-t / tau));
}

// Adds a sound made sample by sample, from start on, for the given seconds; writes past the
// end of the buffer wrap to its start when wrap is set (how music loops stay seamless).
void Add(Buffer& out, double start, double seconds, const std::function<float(double)>& voice,
         bool wrap = false) {
    const size_t from = At(start);
    const size_t count = At(seconds);
    for (size_t i = 0; i < count; ++i) {
        size_t at = from + i;
        if (at >= out.size()) {
            if (!wrap) break;
            at %= out.size();
        }
        out[at] += voice(double(i) / kRate);
    }
}

// A sharp broadband tick: the metal-on-metal edge of clicks and mechanisms.
void Click(Buffer& out, double at, float level, double centre, std::uint64_t seed) {
    Noise noise(seed);
    BandPass ring(centre, 4.0);
    Add(out, at, 0.03, [&](double t) { return ring(noise() * level * Decay(t, 0.0025)) * 3.0f; });
}

// Gentle saturation and a peak level: loud sounds get their weight without clipping.
std::shared_ptr<const AudioClip> Finish(std::string name, Buffer samples, float peak,
                                        float drive = 1.0f) {
    for (float& s : samples)
        s = std::tanh(s * drive);
    float top = 0.0f;
    for (float s : samples)
        top = std::max(top, std::fabs(s));
    if (top > 0.0f)
        for (float& s : samples)
            s *= peak / top;
    return AudioClip::Create(std::move(name), 1, GeneratedSounds::kSampleRate, std::move(samples));
}

// A gunshot: a bright crack, a chest thump that drops in pitch and a room tail; echoes for
// the long guns.
Buffer Gunshot(double length, double crackTau, double thumpHz, double thumpTau, double tailTau,
               double tailCutoff, std::vector<std::pair<double, float>> echoes,
               std::uint64_t seed) {
    Buffer out = Silence(length);
    Noise noise(seed);
    LowPass body, tail;
    double phase = 0.0;
    Add(out, 0.0, length, [&](double t) {
        const float n = noise();
        const float crack = n * Decay(t, crackTau);
        const float bodyNoise = body(n, 6000.0 * Decay(t, 0.03) + 400.0) * Decay(t, thumpTau);
        phase += kTwoPi * (thumpHz * (1.0 + 1.5 * Decay(t, 0.01))) / kRate;
        const float thump = static_cast<float>(std::sin(phase)) * Decay(t, thumpTau) * 1.2f;
        const float room = tail(n, tailCutoff) * Decay(t, tailTau) * 0.9f;
        return crack * 1.4f + bodyNoise * 2.0f + thump + room * (t > 0.005 ? 1.0f : 0.0f);
    });
    Buffer dry = out;
    for (auto [delay, level] : echoes) {
        LowPass dull;
        const size_t d = At(delay);
        for (size_t i = 0; i + d < out.size(); ++i)
            out[i + d] += dull(dry[i], 1800.0) * level;
    }
    return out;
}

// A struck bell: inharmonic partials each with its own decay.
float Bell(double t, double f, double tau) {
    const double partials[][2] = {{1.0, 1.0}, {2.0, 0.5}, {2.76, 0.35}, {5.4, 0.15}};
    double s = 0.0;
    for (auto [ratio, level] : partials)
        s += level * std::sin(kTwoPi * f * ratio * t) * std::exp(-t * ratio / tau);
    return static_cast<float>(s) * (t < 0.002 ? float(t / 0.002) : 1.0f);
}

double NoteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// One sung or spoken sound of the voice cue: a glottal buzz (or breath) through three vowel
// formants, with its own pitch glide and loudness shape.
struct Phone {
    double start, length;
    double f1, f2, f3;
    float voiced;  // 0 breath only .. 1 fully voiced
    double pitchFrom, pitchTo;
};

// A voice saying a row of phones: a glottal buzz (or breath) through three formants, each
// phone swelling in and out over its length.
template <size_t N>
void Speak(Buffer& out, const Phone (&phones)[N], std::uint64_t seed) {
    Noise noise(seed);
    for (const Phone& p : phones) {
        BandPass f1(p.f1, 8.0), f2(p.f2, 10.0), f3(p.f3, 12.0);
        double glottis = 0.0;
        Add(out, p.start, p.length, [&](double t) {
            const double u = t / p.length;
            const double hz = p.pitchFrom + (p.pitchTo - p.pitchFrom) * u;
            glottis += hz / kRate;
            glottis -= std::floor(glottis);
            // A glottal pulse train: a falling ramp is rich in the harmonics formants need.
            const float buzz = static_cast<float>(1.0 - 2.0 * glottis);
            const float source = buzz * p.voiced + noise() * (1.0f - p.voiced) * 0.6f;
            const float shape = static_cast<float>(std::sin(kTwoPi * 0.5 * u));
            return (f1(source) * 1.0f + f2(source) * 0.6f + f3(source) * 0.3f) * shape;
        });
    }
}

}  // namespace

static std::shared_ptr<const AudioClip> MakeRifleShot() {
    return Finish("rifleShot", Gunshot(0.55, 0.004, 95.0, 0.05, 0.12, 2500.0, {{0.09, 0.25f}}, 11),
                  0.95f, 1.6f);
}

static std::shared_ptr<const AudioClip> MakeSniperShot() {
    return Finish("sniperShot",
                  Gunshot(1.6, 0.006, 60.0, 0.11, 0.3, 1500.0,
                          {{0.21, 0.35f}, {0.47, 0.22f}, {0.83, 0.12f}}, 12),
                  0.98f, 2.2f);
}

static std::shared_ptr<const AudioClip> MakeDryClick() {
    Buffer out = Silence(0.09);
    Click(out, 0.0, 0.8f, 3200.0, 21);
    Click(out, 0.018, 0.5f, 1900.0, 22);
    return Finish("dryClick", std::move(out), 0.7f);
}

static std::shared_ptr<const AudioClip> MakeReload() {
    Buffer out = Silence(1.3);
    Noise noise(31);
    // Magazine release and slide out: a click, then scraping noise.
    Click(out, 0.05, 0.8f, 2600.0, 32);
    BandPass scrape(1400.0, 1.5);
    Add(out, 0.08, 0.25, [&](double t) {
        return scrape(noise()) * 0.35f * static_cast<float>(std::sin(kTwoPi * t / 0.5));
    });
    // New magazine seated: a dull thunk and a latch click.
    BandPass thunk(700.0, 3.0);
    Add(out, 0.6, 0.1, [&](double t) { return thunk(noise()) * 2.5f * Decay(t, 0.02); });
    Click(out, 0.62, 0.9f, 3000.0, 33);
    // Bolt racked back and released.
    Click(out, 0.95, 0.8f, 2200.0, 34);
    BandPass slide(2500.0, 2.0);
    Add(out, 0.96, 0.08, [&](double) { return slide(noise()) * 0.3f; });
    Click(out, 1.06, 1.0f, 2800.0, 35);
    return Finish("reload", std::move(out), 0.8f);
}

static std::shared_ptr<const AudioClip> MakeReady() {
    Buffer out = Silence(0.5);
    Noise noise(41);
    // Cloth and grip rustle as the weapon comes up, then a slide check.
    LowPass rustle;
    Add(out, 0.0, 0.25, [&](double t) {
        return rustle(noise(), 1200.0) * 0.6f * static_cast<float>(std::sin(kTwoPi * t / 0.5));
    });
    Click(out, 0.28, 0.7f, 2400.0, 42);
    Click(out, 0.36, 0.9f, 3100.0, 43);
    return Finish("ready", std::move(out), 0.7f);
}

static std::shared_ptr<const AudioClip> MakeGrenadePull() {
    Buffer out = Silence(0.6);
    Click(out, 0.0, 0.9f, 3500.0, 51);
    // The freed pin ring sings briefly.
    const double partials[] = {2300.0, 3710.0, 5120.0};
    Add(out, 0.01, 0.5, [&](double t) {
        double s = 0.0;
        for (double f : partials)
            s += std::sin(kTwoPi * f * t) * std::exp(-t * f / 400.0);
        return static_cast<float>(s) * 0.3f;
    });
    Click(out, 0.22, 0.6f, 1800.0, 52);  // the spoon springs
    return Finish("grenadePull", std::move(out), 0.7f);
}

static std::shared_ptr<const AudioClip> MakeExplosion() {
    Buffer out = Silence(3.0);
    Noise noise(61);
    SteepLowPass rumble, rumble2;
    double phase = 0.0;
    Add(out, 0.0, 3.0, [&](double t) {
        const float n = noise();
        const float blast = rumble(n, 150.0 + 3000.0 * Decay(t, 0.08)) * Decay(t, 0.6) * 6.0f;
        const float debris = rumble2(n, 300.0) * Decay(t, 1.0) * 2.0f;
        phase += kTwoPi * (38.0 + 60.0 * Decay(t, 0.05)) / kRate;
        const float thump = static_cast<float>(std::sin(phase)) * Decay(t, 0.25) * 1.5f;
        return blast + debris + thump + n * Decay(t, 0.005);
    });
    return Finish("explosion", std::move(out), 0.98f, 2.5f);
}

static std::shared_ptr<const AudioClip> MakeBulletStrike() {
    Buffer out = Silence(0.35);
    Noise noise(71);
    BandPass flesh(320.0, 1.2);
    double phase = 0.0;
    Add(out, 0.0, 0.35, [&](double t) {
        phase += kTwoPi * (140.0 + 200.0 * Decay(t, 0.01)) / kRate;
        return flesh(noise()) * 2.5f * Decay(t, 0.04) +
               static_cast<float>(std::sin(phase)) * Decay(t, 0.05);
    });
    Click(out, 0.0, 0.6f, 4200.0, 72);
    return Finish("bulletStrike", std::move(out), 0.85f, 1.5f);
}

static std::shared_ptr<const AudioClip> MakeHeadShotSting() {
    Buffer out = Silence(1.2);
    double phase = 0.0;
    Add(out, 0.0, 0.6, [&](double t) {
        phase += kTwoPi * (55.0 + 80.0 * Decay(t, 0.04)) / kRate;
        return static_cast<float>(std::sin(phase)) * Decay(t, 0.18) * 1.2f;
    });
    // A bright minor chord struck over the boom.
    for (int midi : {81, 84, 88})
        Add(out, 0.01, 1.19, [&](double t) { return Bell(t, NoteHz(midi), 0.45) * 0.35f; });
    return Finish("headShotSting", std::move(out), 0.9f, 1.3f);
}

static std::shared_ptr<const AudioClip> MakeHeadShotVoice() {
    // "Head shot": h-e-d, sh-o-t, a low announcer voice with a falling pitch.
    const Phone phones[] = {
        {0.00, 0.07, 600, 1800, 2600, 0.0f, 110, 110},   // h: breath
        {0.06, 0.16, 550, 1850, 2550, 1.0f, 118, 108},   // e
        {0.21, 0.04, 300, 1700, 2600, 0.6f, 105, 100},   // d: closing
        {0.30, 0.13, 2500, 4200, 6000, 0.0f, 100, 100},  // sh: hiss
        {0.42, 0.22, 600, 900, 2500, 1.0f, 112, 92},     // o
        {0.66, 0.03, 3000, 4500, 6500, 0.0f, 90, 90},    // t: burst
    };
    Buffer out = Silence(0.85);
    Speak(out, phones, 81);
    return Finish("headShotVoice", std::move(out), 0.9f, 1.2f);
}

static std::shared_ptr<const AudioClip> MakeDeathCry() {
    // A struck man's cry, "uh-aaah", breaking and falling away, then the body meeting the
    // ground: a dull thump with a rustle of gear.
    const Phone phones[] = {
        {0.00, 0.05, 700, 1300, 2500, 0.0f, 150, 150},  // the breath knocked out
        {0.03, 0.12, 500, 1100, 2400, 1.0f, 175, 150},  // uh
        {0.13, 0.42, 750, 1200, 2500, 1.0f, 160, 85},   // aaah, falling
        {0.52, 0.10, 650, 1100, 2400, 0.3f, 85, 70},    // the voice giving out
    };
    Buffer out = Silence(1.0);
    Speak(out, phones, 91);
    Noise gear(92);
    BandPass cloth(900.0, 0.8);
    double phase = 0.0;
    Add(out, 0.72, 0.28, [&](double t) {
        phase += kTwoPi * (60.0 + 60.0 * Decay(t, 0.02)) / kRate;
        return static_cast<float>(std::sin(phase)) * Decay(t, 0.06) * 1.4f +
               cloth(gear()) * Decay(t, 0.05) * 0.8f;
    });
    return Finish("deathCry", std::move(out), 0.85f, 1.2f);
}

static std::shared_ptr<const AudioClip> MakeButtonClick() {
    Buffer out = Silence(0.06);
    Add(out, 0.0, 0.06, [](double t) {
        return static_cast<float>(std::sin(kTwoPi * 1250.0 * t)) * Decay(t, 0.008);
    });
    Click(out, 0.0, 0.4f, 5000.0, 91);
    return Finish("buttonClick", std::move(out), 0.6f);
}

static std::shared_ptr<const AudioClip> MakeRewardChime() {
    Buffer out = Silence(1.4);
    const int notes[] = {84, 88, 91, 96};  // C, E, G, C: a rising major arpeggio
    for (int i = 0; i < 4; ++i)
        Add(out, i * 0.09, 1.4 - i * 0.09,
            [&, i](double t) { return Bell(t, NoteHz(notes[i]), 0.6) * 0.4f; });
    return Finish("rewardChime", std::move(out), 0.75f);
}

static std::shared_ptr<const AudioClip> MakeHelicopterLoop() {
    // Two seconds holding eleven blade passes and whole turbine cycles, so the loop point is
    // inaudible; the chop's noise bursts wrap round the end.
    const double length = 2.0;
    const int blades = 11;
    Buffer out = Silence(length);
    Noise noise(101);
    for (int b = 0; b < blades; ++b) {
        LowPass chop;
        Add(
            out, b * length / blades, 0.15,
            [&](double t) {
                // A rotor thump, not a click: a 2 ms swell into the chop.
                const float swell = static_cast<float>(std::min(1.0, t / 0.002));
                return chop(noise(), 700.0) * 2.2f * Decay(t, 0.03) * swell +
                       static_cast<float>(std::sin(kTwoPi * 45.0 * t)) * Decay(t, 0.04) * 0.8f;
            },
            true);
    }
    Add(out, 0.0, length, [](double t) {
        return static_cast<float>(0.06 * std::sin(kTwoPi * 1500.0 * t) +
                                  0.04 * std::sin(kTwoPi * 3010.0 * t) +
                                  0.15 * std::sin(kTwoPi * 82.0 * t));
    });
    return Finish("helicopterLoop", std::move(out), 0.8f, 1.2f);
}

namespace {

// Music in bars of four beats: a chord per bar under a bass line, an arpeggio and a drum
// pattern. Notes ringing past the end wrap to the start, so the loop is seamless.
struct Song {
    double bpm;
    std::vector<std::vector<int>> chords;  // midi notes, the lowest is the bass
    float arpeggio;                        // level of the eighth-note arpeggio
    bool driving;                          // kick on every beat, or on one and three
    std::uint64_t seed;
};

std::shared_ptr<const AudioClip> Compose(std::string name, const Song& song) {
    const double beat = 60.0 / song.bpm;
    const double bar = 4.0 * beat;
    Buffer out = Silence(bar * double(song.chords.size()));
    Noise noise(song.seed);
    for (size_t c = 0; c < song.chords.size(); ++c) {
        const auto& chord = song.chords[c];
        const double start = double(c) * bar;
        // Pad: soft detuned sines, slow in and out.
        for (size_t n = 1; n < chord.size(); ++n) {
            const double f = NoteHz(chord[n]);
            Add(
                out, start, bar + 0.4,
                [=](double t) {
                    const double env =
                        std::min(1.0, t / 0.3) * std::min(1.0, (bar + 0.4 - t) / 0.5);
                    return static_cast<float>(
                        env * 0.07 *
                        (std::sin(kTwoPi * f * t) + 0.5 * std::sin(kTwoPi * f * 1.003 * t)));
                },
                true);
        }
        // Bass: the root on every beat, a plucked triangle.
        const double root = NoteHz(chord[0]);
        for (int b = 0; b < 4; ++b)
            Add(
                out, start + b * beat, beat,
                [=](double t) {
                    // A triangle that starts at zero, so notes begin without a click.
                    const double ph = std::fmod(root * t + 0.25, 1.0);
                    const double tri = 4.0 * std::fabs(ph - 0.5) - 1.0;
                    const double attack = std::min(1.0, t / 0.003);
                    return static_cast<float>(tri * attack * 0.25 * std::exp(-t / (beat * 0.6)));
                },
                true);
        // Arpeggio in eighths over the chord, an octave up.
        for (int e = 0; e < 8 && song.arpeggio > 0.0f; ++e) {
            const double f = NoteHz(chord[1 + e % (chord.size() - 1)] + 12);
            Add(
                out, start + e * beat / 2, beat,
                [=](double t) {
                    return static_cast<float>(
                        song.arpeggio * std::exp(-t / 0.12) *
                        (std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 2 * f * t)));
                },
                true);
        }
        // Drums: kick, and a noise snare on two and four.
        for (int b = 0; b < 4; ++b) {
            if (song.driving || b % 2 == 0) {
                double phase = 0.0;
                Add(
                    out, start + b * beat, 0.3,
                    [&](double t) {
                        phase += kTwoPi * (50.0 + 90.0 * std::exp(-t / 0.03)) / kRate;
                        return static_cast<float>(std::sin(phase) * 0.6 * std::exp(-t / 0.12));
                    },
                    true);
            }
            if (b % 2 == 1) {
                BandPass snare(1800.0, 0.8);
                Add(
                    out, start + b * beat, 0.2,
                    [&](double t) { return snare(noise()) * 0.5f * Decay(t, 0.05); }, true);
            }
        }
    }
    return Finish(std::move(name), std::move(out), 0.7f);
}

}  // namespace

static std::shared_ptr<const AudioClip> MakeMenuMusic() {
    // A minor, F, C, G: resolute and bright enough for the hub.
    return Compose(
        "menuMusic",
        {.bpm = 100,
         .chords = {{45, 69, 72, 76}, {41, 69, 72, 77}, {48, 67, 72, 76}, {43, 67, 71, 74}},
         .arpeggio = 0.06f,
         .driving = false,
         .seed = 111});
}

static std::shared_ptr<const AudioClip> MakeMissionMusic() {
    // D minor pedal with a creeping B-flat and a driving kick: tension under the action.
    return Compose(
        "missionMusic",
        {.bpm = 120,
         .chords = {{38, 62, 65, 69}, {38, 62, 65, 70}, {34, 62, 65, 70}, {36, 60, 64, 67}},
         .arpeggio = 0.0f,
         .driving = true,
         .seed = 121});
}

namespace {
using Factory = std::shared_ptr<const AudioClip> (*)();
const std::pair<const char*, Factory> kSounds[] = {
    {"rifleShot", &MakeRifleShot},
    {"sniperShot", &MakeSniperShot},
    {"dryClick", &MakeDryClick},
    {"reload", &MakeReload},
    {"ready", &MakeReady},
    {"grenadePull", &MakeGrenadePull},
    {"explosion", &MakeExplosion},
    {"bulletStrike", &MakeBulletStrike},
    {"headShotSting", &MakeHeadShotSting},
    {"headShotVoice", &MakeHeadShotVoice},
    {"deathCry", &MakeDeathCry},
    {"buttonClick", &MakeButtonClick},
    {"rewardChime", &MakeRewardChime},
    {"helicopterLoop", &MakeHelicopterLoop},
    {"menuMusic", &MakeMenuMusic},
    {"missionMusic", &MakeMissionMusic},
};

// Each sound is made once for the life of the program and shared by every world: the clips
// are pure functions of code and fixed seeds, never changed after they are made, so sharing
// them shares no state, and a mission no longer pays 10-50 ms a sound on the frame that first
// plays it.
struct Bank {
    std::array<std::once_flag, std::size(kSounds)> once;
    std::array<std::shared_ptr<const AudioClip>, std::size(kSounds)> clips;
};

Bank& TheBank() {
    static Bank bank;
    return bank;
}

std::shared_ptr<const AudioClip> Cached(std::size_t index) {
    Bank& bank = TheBank();
    std::call_once(bank.once[index], [&] { bank.clips[index] = kSounds[index].second(); });
    return bank.clips[index];
}

std::size_t IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kSounds); ++i)
        if (name == kSounds[i].first) return i;
    return std::size(kSounds);
}

}  // namespace

std::shared_ptr<const AudioClip> GeneratedSounds::Create(std::string_view name) {
    std::size_t index = IndexOf(name);
    return index < std::size(kSounds) ? Cached(index) : nullptr;
}

std::vector<std::string> GeneratedSounds::Names() {
    std::vector<std::string> names;
    for (const auto& entry : kSounds)
        names.emplace_back(entry.first);
    return names;
}

void GeneratedSounds::Prepare() {
    for (std::size_t i = 0; i < std::size(kSounds); ++i)
        Cached(i);
}

GeneratedSounds::WarmUp::WarmUp()
    : worker_([](std::stop_token stop) {
          // The two music loops first: they take longest, and both scenes start one as they are
          // built, so a scene never waits for music the worker has not reached.
          for (std::string_view first : {"missionMusic", "menuMusic"})
              if (!stop.stop_requested()) Cached(IndexOf(first));
          for (std::size_t i = 0; i < std::size(kSounds) && !stop.stop_requested(); ++i)
              Cached(i);
      }) {}

GeneratedSounds::WarmUp::~WarmUp() = default;

std::shared_ptr<const AudioClip> GeneratedSounds::RifleShot() {
    return Cached(IndexOf("rifleShot"));
}

std::shared_ptr<const AudioClip> GeneratedSounds::SniperShot() {
    return Cached(IndexOf("sniperShot"));
}

std::shared_ptr<const AudioClip> GeneratedSounds::DryClick() {
    return Cached(IndexOf("dryClick"));
}

std::shared_ptr<const AudioClip> GeneratedSounds::Reload() {
    return Cached(IndexOf("reload"));
}

std::shared_ptr<const AudioClip> GeneratedSounds::Ready() {
    return Cached(IndexOf("ready"));
}

std::shared_ptr<const AudioClip> GeneratedSounds::GrenadePull() {
    return Cached(IndexOf("grenadePull"));
}

std::shared_ptr<const AudioClip> GeneratedSounds::Explosion() {
    return Cached(IndexOf("explosion"));
}

std::shared_ptr<const AudioClip> GeneratedSounds::BulletStrike() {
    return Cached(IndexOf("bulletStrike"));
}

std::shared_ptr<const AudioClip> GeneratedSounds::HeadShotSting() {
    return Cached(IndexOf("headShotSting"));
}

std::shared_ptr<const AudioClip> GeneratedSounds::HeadShotVoice() {
    return Cached(IndexOf("headShotVoice"));
}

std::shared_ptr<const AudioClip> GeneratedSounds::DeathCry() {
    return Cached(IndexOf("deathCry"));
}

std::shared_ptr<const AudioClip> GeneratedSounds::ButtonClick() {
    return Cached(IndexOf("buttonClick"));
}

std::shared_ptr<const AudioClip> GeneratedSounds::RewardChime() {
    return Cached(IndexOf("rewardChime"));
}

std::shared_ptr<const AudioClip> GeneratedSounds::HelicopterLoop() {
    return Cached(IndexOf("helicopterLoop"));
}

std::shared_ptr<const AudioClip> GeneratedSounds::MenuMusic() {
    return Cached(IndexOf("menuMusic"));
}

std::shared_ptr<const AudioClip> GeneratedSounds::MissionMusic() {
    return Cached(IndexOf("missionMusic"));
}

}  // namespace engine
