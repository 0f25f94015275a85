/*
 * Recognises sound files by their first twelve bytes and, for WAV, works out the length from chunk
 * headers without decoding samples. Other formats report a negative length.
 */
#include "engine/audio/SoundFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Starts at the highest byte, so 10 B1 02 00 (hex) gives 0x0002B110, which is 176400.
uint32_t readLE(const unsigned char* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

// Walks the RIFF chunks to "fmt " and "data"; the length is the data size over the byte rate.
SoundFileInfo probeWav(std::ifstream& in) {
  constexpr int kMaxChunks = 64;  // a real file has a handful; stop early on nonsense
  // Skips the RIFF tag, the size and the WAVE tag; chunks start at byte 12.
  in.seekg(12);
  uint32_t byteRate = 0;
  for (int i = 0; i < kMaxChunks; ++i) {
    unsigned char header[8];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) break;
    const uint32_t size = readLE(header + 4, 4);
    const std::streamoff body = in.tellg();
    if (std::memcmp(header, "fmt ", 4) == 0) {
      unsigned char fmt[12];
      if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) break;
      byteRate = readLE(fmt + 8, 4);
    } else if (std::memcmp(header, "data", 4) == 0) {
      // Without a byte rate from an earlier "fmt " chunk there is nothing to divide by, and the
      // file counts as unplayable.
      if (byteRate == 0) break;
      in.seekg(0, std::ios::end);
      const std::streamoff available = in.tellg() - body;
      // A header may claim more data than the file holds, so the smaller figure counts: 352800
      // bytes at 176400 per second give 2 s.
      const std::streamoff bytes = std::min<std::streamoff>(size, available);
      return {true, static_cast<float>(static_cast<double>(bytes) / byteRate)};
    }
    // Chunks are padded to even sizes: a 5-byte body is followed by one pad byte, so the jump is
    // 6.
    in.seekg(body + size + (size & 1));
  }
  return {};
}

}  // namespace

SoundFileInfo probeSoundFile(const std::string& fullPath) {
  std::ifstream in(fullPath, std::ios::binary);
  unsigned char magic[12] = {};
  if (!in.read(reinterpret_cast<char*>(magic), sizeof magic)) return {};
  if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) return probeWav(in);
  const bool ogg = std::memcmp(magic, "OggS", 4) == 0;
  // An MP3 starts with an ID3 tag or directly with a frame, whose first eleven bits are all set,
  // as in FF FB.
  const bool mp3 = std::memcmp(magic, "ID3", 3) == 0 || (magic[0] == 0xFF && (magic[1] & 0xE0) == 0xE0);
  return {ogg || mp3, -1.0f};
}

void SoundFailureLog::report(std::string_view file, const char* why) {
  if (reported_.emplace(file).second) QZ_LOGW("Audio", "%.*s: %s", static_cast<int>(file.size()), file.data(), why);
}

}  // namespace engine
