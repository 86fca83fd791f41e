#include "platform/engine/audio/GeneratedSounds.h"

#include <array>
#include <mutex>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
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

// A one-pole high-pass: what is left of a sound once its low-passed part is taken away.
class HighPass {
public:
    float operator()(float x, double cutoff) { return x - low_(x, cutoff); }

private:
    LowPass low_;
};

// How a sound is finished: its rumble taken off below a frequency (a two-pole high-pass;
// a phone speaker plays nothing down there, and the headroom it takes is better spent where
// it is heard), saturation for weight and crunch, and a peak level. A loop is filtered as a
// circle, so its end still runs into its start.
struct Master {
    float peak = 0.8f;
    float drive = 1.0f;
    double highPass = 0.0;
    bool loop = false;
};

void TakeOffRumble(Buffer& samples, double cutoff, bool loop) {
    // A second-order Butterworth high-pass.
    const double w = kTwoPi * cutoff / kRate;
    const double alpha = std::sin(w) / std::sqrt(2.0);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    const double b0 = (1.0 + c) / 2.0 / a0, b1 = -(1.0 + c) / a0;
    const double a1 = -2.0 * c / a0, a2 = (1.0 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // A loop goes round once to settle the filter on its own end, then again for real.
    for (int pass = loop ? 0 : 1; pass < 2; ++pass)
        for (float& s : samples) {
            const double y = b0 * s + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = s;
            y2 = y1;
            y1 = y;
            if (pass == 1) s = static_cast<float>(y);
        }
}

std::shared_ptr<const AudioClip> Finish(std::string name, Buffer samples, const Master& master) {
    if (master.highPass > 0.0) TakeOffRumble(samples, master.highPass, master.loop);
    for (float& s : samples)
        s = std::tanh(s * master.drive);
    float top = 0.0f;
    for (float s : samples)
        top = std::max(top, std::fabs(s));
    if (top > 0.0f)
        for (float& s : samples)
            s *= master.peak / top;
    return AudioClip::Create(std::move(name), 1, GeneratedSounds::kSampleRate, std::move(samples));
}

std::shared_ptr<const AudioClip> Finish(std::string name, Buffer samples, float peak,
                                        float drive = 1.0f) {
    return Finish(std::move(name), std::move(samples), Master{.peak = peak, .drive = drive});
}

// What tells one gun from another: a gunshot is a supersonic crack, a punch of the muzzle
// blast (the weight a player feels; kept in the range a phone speaker plays), a boom under it
// that drops in pitch, a gritty rasp of the action and the room answering; echoes for the
// long guns.
struct ShotDesign {
    double length;
    double crackTau;
    double punchHz, punchQ, punchTau;
    double boomHz, boomTau;
    float grit;  // the rasp, 0 for none
    double gritHz;
    double tailTau, tailHz;
    std::vector<std::pair<double, float>> echoes;  // delay, level
    double actionAt;                               // the action's clack, < 0 for none
    std::uint64_t seed;
};

Buffer Gunshot(const ShotDesign& g) {
    Buffer out = Silence(g.length);
    Noise noise(g.seed);
    HighPass bright, roomFloor;
    BandPass punch(g.punchHz, g.punchQ), punch2(g.punchHz * 2.1, g.punchQ * 1.5);
    BandPass rasp(g.gritHz, 1.4);
    LowPass room;
    double phase = 0.0;
    Add(out, 0.0, g.length, [&](double t) {
        const float n = noise();
        const float crack = bright(n, 1800.0) * Decay(t, g.crackTau) * 2.2f;
        const float blast = (punch(n) * 4.5f + punch2(n) * 2.0f) * Decay(t, g.punchTau);
        phase += kTwoPi * g.boomHz * (1.0 + 2.0 * Decay(t, 0.006)) / kRate;
        const float boom = static_cast<float>(std::sin(phase)) * Decay(t, g.boomTau) * 0.8f;
        // A rasp that flutters, not a hiss: noise chopped at a rough rate.
        const float flutter = std::sin(kTwoPi * 83.0 * t) > -0.2 ? 1.0f : 0.35f;
        const float grit = rasp(n) * g.grit * flutter * Decay(t, g.punchTau * 1.6);
        const float swell = static_cast<float>(std::min(1.0, t / 0.004));
        const float tail = roomFloor(room(n, g.tailHz), 300.0) * Decay(t, g.tailTau) * swell;
        return crack + blast + boom + grit + tail * 1.1f;
    });
    Buffer dry = out;
    for (auto [delay, level] : g.echoes) {
        LowPass dull;
        HighPass thin;
        const size_t d = At(delay);
        for (size_t i = 0; i + d < out.size(); ++i)
            out[i + d] += thin(dull(dry[i], 2200.0), 250.0) * level;
    }
    if (g.actionAt >= 0.0) Click(out, g.actionAt, 0.5f, 2900.0, g.seed + 7);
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

// An assault rifle: a hard crack and a tight punch, the bolt clacking home behind it.
static std::shared_ptr<const AudioClip> MakeRifleShot() {
    return Finish("rifleShot",
                  Gunshot({.length = 0.5,
                           .crackTau = 0.003,
                           .punchHz = 420.0,
                           .punchQ = 1.1,
                           .punchTau = 0.03,
                           .boomHz = 120.0,
                           .boomTau = 0.035,
                           .grit = 1.6f,
                           .gritHz = 2300.0,
                           .tailTau = 0.09,
                           .tailHz = 3200.0,
                           .echoes = {{0.09, 0.25f}},
                           .actionAt = 0.045,
                           .seed = 11}),
                  {.peak = 0.97f, .drive = 2.6f, .highPass = 90.0});
}

// A sniper rifle: the biggest blast, a deeper punch and a report that rolls back off the
// buildings for the best part of a second.
static std::shared_ptr<const AudioClip> MakeSniperShot() {
    return Finish("sniperShot",
                  Gunshot({.length = 1.6,
                           .crackTau = 0.005,
                           .punchHz = 260.0,
                           .punchQ = 0.9,
                           .punchTau = 0.075,
                           .boomHz = 85.0,
                           .boomTau = 0.08,
                           .grit = 1.1f,
                           .gritHz = 1500.0,
                           .tailTau = 0.32,
                           .tailHz = 2000.0,
                           .echoes = {{0.21, 0.4f}, {0.47, 0.26f}, {0.83, 0.14f}},
                           .actionAt = -1.0,
                           .seed = 12}),
                  {.peak = 0.98f, .drive = 3.0f, .highPass = 80.0});
}

// A machine gun's round: short and bright so that a burst stays a rattle of separate shots,
// with the chatter of the links and the feed.
static std::shared_ptr<const AudioClip> MakeMachineGunShot() {
    return Finish("machineGunShot",
                  Gunshot({.length = 0.28,
                           .crackTau = 0.002,
                           .punchHz = 650.0,
                           .punchQ = 1.4,
                           .punchTau = 0.018,
                           .boomHz = 150.0,
                           .boomTau = 0.02,
                           .grit = 2.2f,
                           .gritHz = 3200.0,
                           .tailTau = 0.045,
                           .tailHz = 4500.0,
                           .echoes = {{0.06, 0.2f}},
                           .actionAt = 0.03,
                           .seed = 13}),
                  {.peak = 0.95f, .drive = 2.8f, .highPass = 110.0});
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
    SteepLowPass rumble, roll;
    BandPass roar(360.0, 0.8), flash(900.0, 0.9);
    double phase = 0.0;
    Add(out, 0.0, 3.0, [&](double t) {
        const float n = noise();
        // The blast's bright front closing down, then a roar low in the range a phone still
        // plays, rolling on under the boom.
        const float blast = rumble(n, 250.0 + 4500.0 * Decay(t, 0.07)) * Decay(t, 0.5) * 4.0f;
        const float body = roll(roar(n), 700.0) * 4.5f * Decay(t, 0.7) + flash(n) * Decay(t, 0.12);
        phase += kTwoPi * (55.0 + 90.0 * Decay(t, 0.04)) / kRate;
        const float thump = static_cast<float>(std::sin(phase)) * Decay(t, 0.2) * 0.6f;
        return blast + body + thump + n * Decay(t, 0.006) * 1.5f;
    });
    return Finish("explosion", std::move(out), {.peak = 0.98f, .drive = 2.5f, .highPass = 90.0});
}

static std::shared_ptr<const AudioClip> MakeBulletStrike() {
    Buffer out = Silence(0.35);
    Noise noise(71);
    BandPass flesh(380.0, 1.2), slap(1100.0, 1.5);
    double phase = 0.0;
    Add(out, 0.0, 0.35, [&](double t) {
        phase += kTwoPi * (180.0 + 220.0 * Decay(t, 0.01)) / kRate;
        const float n = noise();
        return flesh(n) * 2.8f * Decay(t, 0.04) + slap(n) * 1.2f * Decay(t, 0.012) +
               static_cast<float>(std::sin(phase)) * Decay(t, 0.04) * 0.8f;
    });
    Click(out, 0.0, 0.6f, 4200.0, 72);
    return Finish("bulletStrike", std::move(out),
                  {.peak = 0.85f, .drive = 1.8f, .highPass = 100.0});
}

static std::shared_ptr<const AudioClip> MakeHeadShotSting() {
    Buffer out = Silence(1.2);
    double phase = 0.0;
    Add(out, 0.0, 0.6, [&](double t) {
        phase += kTwoPi * (95.0 + 140.0 * Decay(t, 0.04)) / kRate;
        // A boom rich in overtones, so it still lands where the low end is missing.
        const double s =
            std::sin(phase) + 0.5 * std::sin(2.0 * phase) + 0.25 * std::sin(3.0 * phase);
        return static_cast<float>(s) * Decay(t, 0.16) * 0.9f;
    });
    // A bright minor chord struck over the boom.
    for (int midi : {81, 84, 88})
        Add(out, 0.01, 1.19, [&](double t) { return Bell(t, NoteHz(midi), 0.45) * 0.4f; });
    return Finish("headShotSting", std::move(out), {.peak = 0.9f, .drive = 1.4f, .highPass = 80.0});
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
    BandPass cloth(900.0, 0.8), body(240.0, 1.2);
    double phase = 0.0;
    Add(out, 0.72, 0.28, [&](double t) {
        phase += kTwoPi * (110.0 + 90.0 * Decay(t, 0.02)) / kRate;
        const float n = gear();
        return static_cast<float>(std::sin(phase)) * Decay(t, 0.05) * 0.35f +
               body(n) * Decay(t, 0.04) * 1.6f + cloth(n) * Decay(t, 0.05) * 0.8f;
    });
    return Finish("deathCry", std::move(out), {.peak = 0.85f, .drive = 1.2f, .highPass = 90.0});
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

// The chime of a star landing on the win panel: a bright bell with its fifth and a quick
// sparkle above, each star a step higher than the one before (C, E, G), so three stars climb
// to a resolved chord. Short enough to ring out before a three-star result falls silent.
static std::shared_ptr<const AudioClip> ChimeOfStar(int star) {
    const int base[] = {84, 88, 91};  // C6, E6, G6
    const int root = base[std::clamp(star, 1, 3) - 1];
    Buffer out = Silence(0.9);
    Add(out, 0.0, 0.9, [&](double t) {
        const float release = static_cast<float>(std::min(1.0, (0.9 - t) / 0.2));
        return (Bell(t, NoteHz(root), 0.35) * 0.5f + Bell(t, NoteHz(root + 7), 0.3) * 0.25f) *
               release;
    });
    for (int i = 0; i < 3; ++i) {
        const int note = root + 12 + (i == 1 ? 4 : i == 2 ? 7 : 0);
        Add(out, 0.04 + 0.035 * i, 0.6,
            [&](double t) { return Bell(t, NoteHz(note), 0.12) * 0.16f; });
    }
    return Finish("starChime" + std::to_string(std::clamp(star, 1, 3)), std::move(out), 0.8f);
}

static std::shared_ptr<const AudioClip> MakeStarChime1() {
    return ChimeOfStar(1);
}

static std::shared_ptr<const AudioClip> MakeStarChime2() {
    return ChimeOfStar(2);
}

static std::shared_ptr<const AudioClip> MakeStarChime3() {
    return ChimeOfStar(3);
}

// The pitch, weight and grit of each of a surface's steps differ a little, so the steps of a
// walk, taking turns, never repeat one sample.
static double StepShift(int variant) {
    const double shift[] = {1.0, 0.92, 1.07, 0.97};
    return shift[(variant - 1) % 4];
}

// A boot on a hard street: the heel's knock, the sole rolling through with the grit under it,
// and a scuff of the toe.
static std::shared_ptr<const AudioClip> StepOf(int variant) {
    const double k = StepShift(variant);
    Buffer out = Silence(0.22);
    Noise noise(130 + static_cast<std::uint64_t>(variant));
    BandPass heel(210.0 * k, 1.4), sole(700.0 * k, 1.0), grit(2600.0 * k, 1.6);
    Add(out, 0.0, 0.22, [&](double t) {
        const float n = noise();
        const float knock = heel(n) * 5.0f * Decay(t, 0.012);
        const float roll =
            sole(n) * 1.6f * Decay(t, 0.03) * static_cast<float>(std::min(1.0, t / 0.006));
        const float scuff = t > 0.05 ? grit(n) * 0.7f * Decay(t - 0.05, 0.035) : 0.0f;
        return knock + roll + scuff;
    });
    // A few grains of grit crushed under the sole.
    Random grains(140 + static_cast<std::uint64_t>(variant));
    for (int i = 0; i < 4; ++i)
        Click(out, grains.Range(0.005f, 0.09f), grains.Range(0.15f, 0.35f),
              grains.Range(2500.0f, 5000.0f), 150 + static_cast<std::uint64_t>(variant * 10 + i));
    return Finish("footstep" + std::to_string(variant), std::move(out),
                  {.peak = 0.7f, .drive = 1.5f, .highPass = 120.0});
}

// A boot on a steel deck or a container's roof: a dull knock of the heel on the plate, then
// the plate ringing hollow in a few inharmonic modes and the sole's scrape on the ridges.
static std::shared_ptr<const AudioClip> MetalStepOf(int variant) {
    const double k = StepShift(variant);
    Buffer out = Silence(0.45);
    Noise noise(210 + static_cast<std::uint64_t>(variant));
    BandPass heel(320.0 * k, 1.6), scrape(3400.0 * k, 1.2);
    // The plate's modes: inharmonic, the low ones ringing longest.
    const double modes[][3] = {
        {540.0, 1.0, 0.11}, {1230.0, 0.7, 0.08}, {1910.0, 0.5, 0.06}, {2980.0, 0.3, 0.04}};
    Add(out, 0.0, 0.45, [&](double t) {
        const float n = noise();
        double ring = 0.0;
        for (const auto& m : modes)
            ring += m[1] * std::sin(kTwoPi * m[0] * k * t) * std::exp(-t / m[2]);
        const float onset = static_cast<float>(std::min(1.0, t / 0.002));
        const float knock = heel(n) * 2.4f * Decay(t, 0.01);
        const float scuff = t > 0.04 ? scrape(n) * 0.45f * Decay(t - 0.04, 0.03) : 0.0f;
        return knock + static_cast<float>(ring) * 0.18f * onset + scuff;
    });
    return Finish("metalStep" + std::to_string(variant), std::move(out),
                  {.peak = 0.7f, .drive = 1.4f, .highPass = 160.0});
}

// A boot on boards: a hollow knock with the body of the wood under it, a short creak of a
// board giving, and little grit.
static std::shared_ptr<const AudioClip> WoodStepOf(int variant) {
    const double k = StepShift(variant);
    Buffer out = Silence(0.24);
    Noise noise(230 + static_cast<std::uint64_t>(variant));
    BandPass knock(380.0 * k, 3.0), body(900.0 * k, 4.0), top(2100.0 * k, 2.0);
    BandPass creak(1350.0 * k, 25.0);
    Add(out, 0.0, 0.24, [&](double t) {
        const float n = noise();
        const float hit = knock(n) * 5.5f * Decay(t, 0.022) + body(n) * 3.0f * Decay(t, 0.03) +
                          top(n) * 1.0f * Decay(t, 0.008);
        // The creak: a narrow squeak of the board, fading in behind the knock.
        const float give = t > 0.03 ? creak(n) * 2.2f * Decay(t - 0.03, 0.05) *
                                          static_cast<float>(std::min(1.0, (t - 0.03) / 0.02))
                                    : 0.0f;
        return hit + give * 0.5f;
    });
    Click(out, 0.001, 0.3f, 2400.0 * k, 240 + static_cast<std::uint64_t>(variant));
    return Finish("woodStep" + std::to_string(variant), std::move(out),
                  {.peak = 0.7f, .drive = 1.5f, .highPass = 150.0});
}

// A boot in dirt or sand: no knock, a soft pressed thud and the crunch of many grains,
// spread over the time the sole takes to settle.
static std::shared_ptr<const AudioClip> DirtStepOf(int variant) {
    const double k = StepShift(variant);
    Buffer out = Silence(0.26);
    Noise noise(250 + static_cast<std::uint64_t>(variant));
    BandPass thud(260.0 * k, 1.0), hiss(4200.0 * k, 0.9);
    Add(out, 0.0, 0.26, [&](double t) {
        const float n = noise();
        const float press = static_cast<float>(std::min(1.0, t / 0.012));
        const float soft = thud(n) * 2.2f * Decay(t, 0.03) * press;
        const float sand = hiss(n) * 0.9f * Decay(t, 0.07) * press;
        return soft + sand;
    });
    Random grains(260 + static_cast<std::uint64_t>(variant));
    for (int i = 0; i < 14; ++i)
        Click(out, grains.Range(0.004f, 0.16f), grains.Range(0.1f, 0.3f),
              grains.Range(1800.0f, 5200.0f) * k,
              270 + static_cast<std::uint64_t>(variant * 20 + i));
    return Finish("dirtStep" + std::to_string(variant), std::move(out),
                  {.peak = 0.65f, .drive = 1.3f, .highPass = 180.0});
}

// A boot in grass: the blades brushing against it (a soft high swish that swells and fades),
// a muffled press under it and the odd dry stalk snapping.
static std::shared_ptr<const AudioClip> GrassStepOf(int variant) {
    const double k = StepShift(variant);
    Buffer out = Silence(0.3);
    Noise noise(290 + static_cast<std::uint64_t>(variant));
    BandPass swish(5200.0 * k, 0.8), rustle(2600.0 * k, 1.2), press(300.0 * k, 1.0);
    Add(out, 0.0, 0.3, [&](double t) {
        const float n = noise();
        const float swell = static_cast<float>(std::min(1.0, t / 0.03));
        const float brush = (swish(n) * 1.2f + rustle(n) * 0.7f) * swell * Decay(t, 0.08);
        const float under =
            press(n) * 1.4f * Decay(t, 0.025) * static_cast<float>(std::min(1.0, t / 0.01));
        return brush + under;
    });
    Random stalks(300 + static_cast<std::uint64_t>(variant));
    for (int i = 0; i < 3; ++i)
        Click(out, stalks.Range(0.02f, 0.15f), stalks.Range(0.08f, 0.18f),
              stalks.Range(3000.0f, 6000.0f), 310 + static_cast<std::uint64_t>(variant * 10 + i));
    return Finish("grassStep" + std::to_string(variant), std::move(out),
                  {.peak = 0.6f, .drive = 1.2f, .highPass = 220.0});
}

static std::shared_ptr<const AudioClip> MakeHelicopterLoop() {
    // Two seconds holding eleven blade passes and whole turbine cycles, so the loop point is
    // inaudible; the chop's noise bursts wrap round the end.
    const double length = 2.0;
    const int blades = 11;
    Buffer out = Silence(length);
    Noise noise(101);
    for (int b = 0; b < blades; ++b) {
        BandPass slap(320.0, 0.8), air(1100.0, 1.0);
        Add(
            out, b * length / blades, 0.15,
            [&](double t) {
                // A rotor thump, not a click: a 2 ms swell into the chop.
                const float swell = static_cast<float>(std::min(1.0, t / 0.002));
                const float n = noise();
                return (slap(n) * 4.0f + air(n) * 1.2f) * Decay(t, 0.03) * swell +
                       static_cast<float>(std::sin(kTwoPi * 90.0 * t)) * Decay(t, 0.04) * 0.3f;
            },
            true);
    }
    Add(out, 0.0, length, [](double t) {
        return static_cast<float>(
            0.06 * std::sin(kTwoPi * 1500.0 * t) + 0.04 * std::sin(kTwoPi * 3010.0 * t) +
            0.04 * std::sin(kTwoPi * 82.0 * t) + 0.05 * std::sin(kTwoPi * 164.0 * t));
    });
    return Finish("helicopterLoop", std::move(out),
                  {.peak = 0.8f, .drive = 1.3f, .highPass = 90.0, .loop = true});
}

namespace {

// Music in bars of four beats: a chord per bar under a bass line, an arpeggio, a pulse and a
// drum kit. Made for a phone's speaker, which plays little below 200 Hz: the bass is built
// from its overtones (the ear hears the missing root), the kick is a knock with a beater
// click rather than a sub-bass swell, and the bed's energy sits in the pads, the arpeggio and
// the drums' bodies. Notes ringing past the end wrap to the start, so the loop is seamless.
struct Song {
    double bpm;
    std::vector<std::vector<int>> chords;  // midi notes, the lowest is the bass
    float arpeggio;                        // level of the eighth-note arpeggio
    float pulse;                           // level of a muted sixteenth-note pulse
    float hats;                            // level of the eighth-note hats
    bool driving;                          // kick on every beat, or on one and three
    std::uint64_t seed;
};

// Sines that each die away at their own rate, made by turning and shrinking a phasor a
// sample at a time: a chord of partials without a sine or an exponential per sample, which
// the music's thousands of notes would otherwise pay for at start-up.
class Partials {
public:
    // A sine of hz at level, starting at zero, falling by e every tau seconds (0: held).
    void Add(double hz, double level, double tau) {
        const double shrink = tau > 0.0 ? std::exp(-1.0 / (tau * kRate)) : 1.0;
        const double w = kTwoPi * hz / kRate;
        partials_.push_back({level, 0.0, shrink * std::cos(w), shrink * std::sin(w)});
    }
    float operator()() {
        double s = 0.0;
        for (Partial& p : partials_) {
            s += p.im;
            const double re = p.re * p.c - p.im * p.s;
            p.im = p.re * p.s + p.im * p.c;
            p.re = re;
        }
        return static_cast<float>(s);
    }

private:
    struct Partial {
        double re, im;  // the phasor; the sine is its imaginary part
        double c, s;    // one sample's turn and shrink
    };
    std::vector<Partial> partials_;
};

// A plucked bass note whose root is heard through its overtones: a weak fundamental under
// the second to eighth harmonics, the upper ones dying first.
Partials BassNote(double root, double beat) {
    Partials note;
    for (int h = 1; h <= 8; ++h)
        note.Add(root * h, (h == 1 ? 0.25 : 1.0) / h, beat / (1.0 + 0.35 * h));
    return note;
}

std::shared_ptr<const AudioClip> Compose(std::string name, const Song& song) {
    const double beat = 60.0 / song.bpm;
    const double bar = 4.0 * beat;
    Buffer out = Silence(bar * double(song.chords.size()));
    Noise noise(song.seed);
    for (size_t c = 0; c < song.chords.size(); ++c) {
        const auto& chord = song.chords[c];
        const double start = double(c) * bar;
        // Pad: soft detuned tones with a touch of their octave, slow in and out.
        for (size_t n = 1; n < chord.size(); ++n) {
            const double f = NoteHz(chord[n]);
            Partials tone;
            tone.Add(f, 1.0, 0.0);
            tone.Add(f * 1.003, 0.5, 0.0);
            tone.Add(f * 2.0, 0.2, 0.0);
            Add(
                out, start, bar + 0.4,
                [=](double t) mutable {
                    const double env =
                        std::min(1.0, t / 0.3) * std::min(1.0, (bar + 0.4 - t) / 0.5);
                    return static_cast<float>(env * 0.075) * tone();
                },
                true);
        }
        // Bass: the root on every beat.
        const double root = NoteHz(chord[0]);
        for (int b = 0; b < 4; ++b)
            Add(
                out, start + b * beat, beat,
                [note = BassNote(root, beat)](double t) mutable {
                    return note() * 0.2f * static_cast<float>(std::min(1.0, t / 0.004));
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
        // Pulse: the root two octaves up in muted sixteenths, a string section's tension.
        for (int e = 0; e < 16 && song.pulse > 0.0f; ++e) {
            const double f = NoteHz(chord[0] + 24);
            const double accent = e % 4 == 0 ? 1.0 : 0.6;
            Partials chug;
            for (int h = 1; h <= 5; ++h)
                chug.Add(f * h, song.pulse * accent / h, 0.045);
            Add(
                out, start + e * beat / 4, beat / 4,
                [=](double t) mutable {
                    return chug() * static_cast<float>(std::min(1.0, t / 0.003));
                },
                true);
        }
        // Drums: a kick, a snare on two and four, hats in eighths.
        for (int b = 0; b < 4; ++b) {
            if (song.driving || b % 2 == 0) {
                double phase = 0.0;
                BandPass knock(190.0, 1.5);
                HighPass beater;
                Add(
                    out, start + b * beat, 0.25,
                    [&](double t) {
                        phase += kTwoPi * (65.0 + 140.0 * std::exp(-t / 0.025)) / kRate;
                        const float n = noise();
                        return static_cast<float>(std::sin(phase) * 0.45 * std::exp(-t / 0.07)) +
                               knock(n) * 1.6f * Decay(t, 0.03) +
                               beater(n, 2500.0) * 0.35f * Decay(t, 0.004);
                    },
                    true);
            }
            if (b % 2 == 1) {
                BandPass snare(1800.0, 0.8);
                double phase = 0.0;
                Add(
                    out, start + b * beat, 0.2,
                    [&](double t) {
                        phase += kTwoPi * (210.0 + 60.0 * std::exp(-t / 0.01)) / kRate;
                        return snare(noise()) * 0.6f * Decay(t, 0.05) +
                               static_cast<float>(std::sin(phase)) * 0.25f * Decay(t, 0.04);
                    },
                    true);
            }
        }
        for (int e = 0; e < 8 && song.hats > 0.0f; ++e) {
            HighPass hiss;
            const float accent = e % 2 == 1 ? 1.0f : 0.6f;
            Add(
                out, start + e * beat / 2, 0.06,
                [&](double t) {
                    return hiss(noise(), 6000.0) * song.hats * accent * Decay(t, 0.015);
                },
                true);
        }
    }
    return Finish(std::move(name), std::move(out),
                  {.peak = 0.7f, .drive = 1.5f, .highPass = 70.0, .loop = true});
}

}  // namespace

static std::shared_ptr<const AudioClip> MakeMenuMusic() {
    // A minor, F, C, G: resolute and bright enough for the hub.
    return Compose(
        "menuMusic",
        {.bpm = 100,
         .chords = {{45, 69, 72, 76}, {41, 69, 72, 77}, {48, 67, 72, 76}, {43, 67, 71, 74}},
         .arpeggio = 0.06f,
         .pulse = 0.0f,
         .hats = 0.05f,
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
         .pulse = 0.035f,
         .hats = 0.06f,
         .driving = true,
         .seed = 121});
}

// One variant of a sound that comes in several, as a factory the table below can point at.
template <std::shared_ptr<const AudioClip> (*Of)(int), int Variant>
static std::shared_ptr<const AudioClip> VariantOf() {
    return Of(Variant);
}

namespace {
using Factory = std::shared_ptr<const AudioClip> (*)();
const std::pair<const char*, Factory> kSounds[] = {
    {"rifleShot", &MakeRifleShot},
    {"sniperShot", &MakeSniperShot},
    {"machineGunShot", &MakeMachineGunShot},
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
    {"starChime1", &MakeStarChime1},
    {"starChime2", &MakeStarChime2},
    {"starChime3", &MakeStarChime3},
    {"footstep1", &VariantOf<StepOf, 1>},
    {"footstep2", &VariantOf<StepOf, 2>},
    {"footstep3", &VariantOf<StepOf, 3>},
    {"footstep4", &VariantOf<StepOf, 4>},
    {"metalStep1", &VariantOf<MetalStepOf, 1>},
    {"metalStep2", &VariantOf<MetalStepOf, 2>},
    {"metalStep3", &VariantOf<MetalStepOf, 3>},
    {"metalStep4", &VariantOf<MetalStepOf, 4>},
    {"woodStep1", &VariantOf<WoodStepOf, 1>},
    {"woodStep2", &VariantOf<WoodStepOf, 2>},
    {"woodStep3", &VariantOf<WoodStepOf, 3>},
    {"woodStep4", &VariantOf<WoodStepOf, 4>},
    {"dirtStep1", &VariantOf<DirtStepOf, 1>},
    {"dirtStep2", &VariantOf<DirtStepOf, 2>},
    {"dirtStep3", &VariantOf<DirtStepOf, 3>},
    {"dirtStep4", &VariantOf<DirtStepOf, 4>},
    {"grassStep1", &VariantOf<GrassStepOf, 1>},
    {"grassStep2", &VariantOf<GrassStepOf, 2>},
    {"grassStep3", &VariantOf<GrassStepOf, 3>},
    {"grassStep4", &VariantOf<GrassStepOf, 4>},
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

std::shared_ptr<const AudioClip> GeneratedSounds::MakeUncached(std::string_view name) {
    std::size_t index = IndexOf(name);
    return index < std::size(kSounds) ? kSounds[index].second() : nullptr;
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

std::shared_ptr<const AudioClip> GeneratedSounds::MachineGunShot() {
    return Cached(IndexOf("machineGunShot"));
}

std::shared_ptr<const AudioClip> GeneratedSounds::StarChime(int star) {
    return Cached(IndexOf("starChime" + std::to_string(std::clamp(star, 1, 3))));
}

std::shared_ptr<const AudioClip> GeneratedSounds::Footstep(int variant) {
    return Cached(IndexOf("footstep" + std::to_string(std::clamp(variant, 1, kFootsteps))));
}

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
