/*
 * Supplies the audio tests with scratch folders, generated WAV clips, captured log lines and the
 * samples SDL's disk driver wrote. A test points SDL at a file before opening the engine and reads
 * that file back after closing it. LogCapture takes over the single log sink and clears it when
 * destroyed, so captures must not overlap.
 */
#include "tests/engine/audio/AudioTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace audiotest {
namespace {

// Shifts make the byte order independent of the host: 44100 (0xAC44) in four bytes becomes 44 AC
// 00 00.
void putLE(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

TempDir::TempDir() {
  // The counter separates folders within a process, the process id those of test runs in parallel.
  static int counter = 0;
  root_ = (std::filesystem::temp_directory_path() /
           ("qz-audio-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
              .string();
  std::filesystem::create_directories(root_);
}

TempDir::~TempDir() {
  // The overload with an error code doesn't throw on a file system error, which a destructor must
  // not let escape.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string TempDir::writeSine(const std::string& name, float seconds) const {
  const uint32_t frames = static_cast<uint32_t>(seconds * kRate);
  std::string wav = "RIFF";
  // RIFF counts what follows its first 8 bytes, 36 of header plus the data: 0.05 s is 2205 frames,
  // 4410 bytes, so 4446.
  putLE(wav, 36 + frames * 2, 4);
  wav += "WAVEfmt ";
  putLE(wav, 16, 4);
  putLE(wav, 1, 2);  // PCM
  putLE(wav, 1, 2);  // mono
  putLE(wav, kRate, 4);
  putLE(wav, kRate * 2, 4);
  putLE(wav, 2, 2);
  putLE(wav, 16, 2);
  wav += "data";
  putLE(wav, frames * 2, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    const double value = 12000.0 * std::sin(2.0 * M_PI * 440.0 * i / kRate);
    // Going through uint16_t keeps the two's complement bits, so -1 is written as FF FF.
    putLE(wav, static_cast<uint16_t>(static_cast<int16_t>(std::lround(value))), 2);
  }
  return writeBytes(name, wav);
}

std::string TempDir::writeBytes(const std::string& name, const std::string& bytes) const {
  const std::string file = path(name);
  // The temporary stream closes at the end of this statement, so the file is complete when its
  // path is returned.
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

LogCapture::LogCapture() {
  engine::setLogSink([this](engine::LogLevel, const char* tag, const char* message) {
    lines_.push_back(std::string(tag) + ": " + message);
  });
}

LogCapture::~LogCapture() { engine::setLogSink(nullptr); }

int LogCapture::countContaining(const std::string& text) const {
  int count = 0;
  for (const std::string& line : lines_) count += line.find(text) != std::string::npos;
  return count;
}

void useDiskAudio(const std::string& file) {
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
}

DiskOutput::DiskOutput(const std::string& file, uintmax_t fromByte) {
  std::ifstream in(file, std::ios::binary);
  // An offset inside a frame would swap the channels or join halves of two samples; 4410 becomes
  // 4408.
  in.seekg(static_cast<std::streamoff>(fromByte & ~uintmax_t{3}));  // whole stereo frames
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  samples.resize(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
}

int DiskOutput::peak() const {
  int peak = 0;
  // Widened to int first, since 32768 doesn't fit in 16 bits.
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

size_t DiskOutput::loudFrames() const {
  constexpr int kHiss = 200;
  size_t count = 0;
  for (size_t i = 0; i + 1 < samples.size(); i += 2)
    count += std::abs(static_cast<int>(samples[i])) > kHiss || std::abs(static_cast<int>(samples[i + 1])) > kHiss;
  return count;
}

}  // namespace audiotest
