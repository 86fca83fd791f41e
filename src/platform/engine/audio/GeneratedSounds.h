#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/engine/audio/AudioClip.h"

namespace engine {

// Every sound the game plays, synthesised in code at 48 kHz mono: no recording ships with the
// game. Each sound is made once, on first use or ahead of it by a WarmUp, and the same clip is
// handed out from then on (the noise comes from a fixed seed, so it is the same samples on every
// run whoever made it). Loops are seamless.
class GeneratedSounds {
public:
    static constexpr int kSampleRate = 48000;

    static constexpr int kFootsteps = 4;

    static std::shared_ptr<const AudioClip> RifleShot();       // hard crack, tight punch
    static std::shared_ptr<const AudioClip> SniperShot();      // big blast, rolling echo
    static std::shared_ptr<const AudioClip> MachineGunShot();  // short bright round, rattle
    static std::shared_ptr<const AudioClip> DryClick();        // hammer on an empty chamber
    static std::shared_ptr<const AudioClip> Reload();          // magazine out, in, bolt racked
    static std::shared_ptr<const AudioClip> Ready();           // weapon raised, slide checked
    static std::shared_ptr<const AudioClip> GrenadePull();     // pin ring pulled
    static std::shared_ptr<const AudioClip> Explosion();       // blast and rumble
    static std::shared_ptr<const AudioClip> BulletStrike();    // impact on flesh and cloth
    static std::shared_ptr<const AudioClip> HeadShotSting();   // boom and bright bell hit
    static std::shared_ptr<const AudioClip> HeadShotVoice();   // a voice calling "head shot"
    static std::shared_ptr<const AudioClip> DeathCry();        // a man's cry, then his fall
    static std::shared_ptr<const AudioClip> ButtonClick();     // soft menu tick
    static std::shared_ptr<const AudioClip> RewardChime();     // rising bells
    // A win star's chime, 1 to 3, each higher than the last.
    static std::shared_ptr<const AudioClip> StarChime(int star);
    // A footfall on hard ground, 1 to kFootsteps: different steps for a walk to take turns
    // with. The other grounds' steps go by name, kFootsteps of each: "metalStep1" (a steel
    // deck, a container's roof), "woodStep1" (boards), "dirtStep1" (dirt, sand), "grassStep1".
    static std::shared_ptr<const AudioClip> Footstep(int variant);
    static std::shared_ptr<const AudioClip> HelicopterLoop();  // rotor chop and turbine, loop
    static std::shared_ptr<const AudioClip> MenuMusic();       // steady, heroic loop
    static std::shared_ptr<const AudioClip> MissionMusic();    // low, tense loop

    // The clips by the names data files use ("rifleShot", "menuMusic", ...); nullptr for an
    // unknown name.
    static std::shared_ptr<const AudioClip> Create(std::string_view name);
    static std::vector<std::string> Names();

    // Makes every sound not made yet, on the calling thread.
    static void Prepare();
    // Makes the named sound afresh, past the cache: what making it costs (for measuring);
    // nullptr for an unknown name.
    static std::shared_ptr<const AudioClip> MakeUncached(std::string_view name);

    // Makes every sound on a worker thread from construction on, so that the first frames of a
    // scene and the frames of play find their sounds ready. A sound asked for first is made by
    // whoever asks; nobody makes one twice. When destroyed it lets the sound in hand finish and
    // stops, so a short run does not wait for sounds it never played.
    class WarmUp {
    public:
        WarmUp();
        ~WarmUp();
        WarmUp(const WarmUp&) = delete;
        WarmUp& operator=(const WarmUp&) = delete;

    private:
        std::jthread worker_;
    };
};

}  // namespace engine
