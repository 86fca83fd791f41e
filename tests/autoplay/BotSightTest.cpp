#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The bot plays as a person does, through the screen and the controls. Its two sources may
// include only the engine's scene, physics queries, cameras and UI, the touch controls and each
// other: never the game's enemies, weapons or missions, whose state a player cannot see.
TEST(BotSightTest, TheBotIncludesOnlyTheEngineAndTheTouchControls) {
    const std::filesystem::path folder = std::filesystem::path(FS_SOURCE_DIR) / "src/autoplay";
    for (const char* file : {"AutoplayBot.h", "AutoplayBot.cpp", "BotView.h", "BotView.cpp"}) {
        std::ifstream in(folder / file);
        ASSERT_TRUE(in) << file;
        std::string line;
        int includes = 0;
        while (std::getline(in, line)) {
            if (line.rfind("#include \"", 0) != 0) continue;
            ++includes;
            const std::string header = line.substr(10, line.find('"', 10) - 10);
            const bool allowed = header.rfind("platform/engine/", 0) == 0 ||
                                 header.rfind("platform/touch/", 0) == 0 ||
                                 header == "autoplay/AutoplayBot.h" ||
                                 header == "autoplay/BotView.h";
            EXPECT_TRUE(allowed) << file << " includes " << header;
        }
        EXPECT_GT(includes, 0) << file;
    }
}

}  // namespace
