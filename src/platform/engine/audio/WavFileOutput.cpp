/*
 * Streams interleaved stereo floats to disk as they arrive. The constructor writes a header for
 * zero bytes of data, then each Write appends samples at the end and rewrites that header in place
 * with the new total. After a failed open or write the stream is closed, and later calls only add
 * to the frame count.
 */
#include "platform/engine/audio/WavFileOutput.h"

#include "platform/engine/Log.h"
#include "platform/engine/audio/WavFile.h"

namespace engine {

WavFileOutput::WavFileOutput(std::string path, Log* log, int sampleRate)
    : AudioOutput(sampleRate), path_(std::move(path)), log_(log) {
    file_.open(path_, std::ios::binary | std::ios::trunc);
    if (!file_) {
        if (log_ != nullptr) log_->Error("audio: cannot write '" + path_ + "'; sound is dropped");
        return;
    }
    auto header = WavFile::Header(2, sampleRate, 0);
    file_.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
}

WavFileOutput::~WavFileOutput() {
    Close();
}

void WavFileOutput::Write(std::span<const float> frames) {
    framesWritten_ += static_cast<std::int64_t>(frames.size() / 2);
    if (!file_.is_open() || frames.empty()) return;
    file_.seekp(0, std::ios::end);
    file_.write(reinterpret_cast<const char*>(frames.data()), std::streamsize(frames.size() * 4));
    // A frame is two 4-byte floats, hence 8 bytes: 48000 frames make 384000 bytes of data.
    auto header = WavFile::Header(2, sampleRate(), static_cast<std::uint32_t>(framesWritten_ * 8));
    file_.seekp(0);
    file_.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    file_.flush();
    if (!file_) {
        if (log_ != nullptr) log_->Error("audio: writing '" + path_ + "' failed; sound is dropped");
        file_.close();
    }
}

void WavFileOutput::Close() {
    if (file_.is_open()) file_.close();
}

}  // namespace engine
