// The game's store in a process of its own, driven by the store tests:
//
//   progress_store_child FILE run    plays frames that change keys (a reward among them),
//                                    writing each committed frame's number to standard output,
//                                    until it is killed
//   progress_store_child FILE fold   the same without scene loads and with a short WAL, which is
//                                    folded back in the background all the time; each line also
//                                    says how many times the WAL has been restarted so far
//   progress_store_child FILE hold   opens the store, writes "ready" and keeps it open until
//                                    standard input closes
//   progress_store_child FILE race   waits for a byte on standard input, then opens the store
//                                    and says how: "saved" (then as hold) or "in use" (then
//                                    ends with status 3); anything else ends with status 4

#include <unistd.h>

#include <cstdio>
#include <string>

#include "StoreChild.h"
#include "platform/engine/Engine.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace {

using progress::ProgressStore;

class Writer : public engine::Component {
public:
    void Update() override {
        ProgressStore store(world());
        int frame = store.GetInt(store_child::kFrame) + 1;
        store.SetInt(store_child::kFrame, frame);
        store.SetInt(progress::key::kCash,
                     store.GetInt(progress::key::kCash) + store_child::kReward);
        store.SetFloat(progress::key::kPlayerHealth, store_child::HealthAt(frame));
        store.SetString(progress::key::kPlayDate, store_child::DateAt(frame));
        for (int i = 0; i < store_child::kSlots; ++i)
            store.SetInt(store_child::Slot(i), frame * (i + 1));
    }
};

void Report(const std::string& line) {
    std::string text = line + "\n";
    // One write of a few bytes to a pipe arrives whole or not at all.
    if (write(STDOUT_FILENO, text.data(), text.size()) < 0) _exit(4);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE run|fold|hold|race\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[2];
    char go;
    if (mode == "race" && read(STDIN_FILENO, &go, 1) != 1) return 2;
    engine::World world;
    const bool fold = mode == "fold";
    engine::Preferences& prefs = ProgressStore::Attach(
        world, argv[1],
        fold ? engine::PreferencesOptions{.walFrameLimit = store_child::kFoldFrameLimit}
             : engine::PreferencesOptions{});
    if (mode == "race") {
        if (prefs.state() == engine::Preferences::State::InUse) {
            Report("in use");
            return 3;
        }
        if (prefs.state() != engine::Preferences::State::Saved) return 4;
        Report("saved");
    }
    if (prefs.state() != engine::Preferences::State::Saved) return 3;

    if (mode == "hold" || mode == "race") {
        prefs.SetInt("test.holder", 1);
        world.Step(1.0f / 60.0f);
        Report("ready");
        char byte;
        while (read(STDIN_FILENO, &byte, 1) > 0) {
        }
        return 0;
    }

    world.scenes().Register(
        0, "frames", [](engine::World& w) { w.CreateObject("writer")->AddComponent<Writer>(); });
    world.scenes().LoadScene(0);
    Report("ready");
    int reported = prefs.GetInt(store_child::kFrame);
    for (int step = 1; step < 1000000; ++step) {
        if (!fold && step % store_child::kFramesPerScene == 0) world.scenes().LoadScene(0);
        world.Step(1.0f / 60.0f);
        int committed = prefs.GetInt(store_child::kFrame);
        if (committed != reported && prefs.pendingCount() == 0 &&
            prefs.state() == engine::Preferences::State::Saved) {
            Report(std::to_string(committed) +
                   (fold ? " " + std::to_string(prefs.walRestarts()) : std::string()));
            reported = committed;
        }
    }
    return 0;
}
