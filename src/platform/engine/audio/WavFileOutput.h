#pragma once

#include <fstream>
#include <string>

#include "platform/engine/audio/AudioOutput.h"

namespace engine {

class Log;

// Writes the mix to a float WAV file as it goes. The header is brought up to date after every
// write, so the file is whole even if the program stops without closing it. A file that
// cannot be opened is reported and the output then drops its frames like the null output.
class WavFileOutput : public AudioOutput {
public:
    WavFileOutput(std::string path, Log* log, int sampleRate = 48000);
    ~WavFileOutput() override;

    bool isOpen() const { return file_.is_open(); }
    std::int64_t framesWritten() const { return framesWritten_; }
    void Write(std::span<const float> stereoFrames) override;
    void Close() override;

private:
    std::string path_;
    Log* log_;
    std::ofstream file_;
    std::int64_t framesWritten_ = 0;
};

}  // namespace engine
