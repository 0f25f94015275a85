#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {
namespace {

std::atomic<LogLevel> g_level{LogLevel::Info};
std::mutex g_sinkMutex;
LogSink g_sink;

thread_local std::vector<std::string> t_dataFiles;  // the open scopes' files, innermost last
std::mutex g_reportedMutex;
std::unordered_set<std::string> g_reportedFiles;

// False when a file being read has had its line; otherwise every open scope's file has it now.
bool firstReportOfDataFiles() {
  if (t_dataFiles.empty()) return true;
  std::lock_guard<std::mutex> lock(g_reportedMutex);
  for (const std::string& file : t_dataFiles)
    if (g_reportedFiles.count(file)) return false;
  g_reportedFiles.insert(t_dataFiles.begin(), t_dataFiles.end());
  return true;
}

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Warn: return "W";
    case LogLevel::Error: return "E";
    default: return "?";
  }
}

void defaultSink(LogLevel level, const char* tag, const char* message) {
#ifdef __ANDROID__
  static const int priorities[] = {ANDROID_LOG_DEBUG, ANDROID_LOG_INFO, ANDROID_LOG_WARN, ANDROID_LOG_ERROR};
  __android_log_write(priorities[static_cast<int>(level)], tag, message);
#else
  std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag, message);
#endif
}

// Length of the well-formed, printable UTF-8 sequence at the start of `text`, 0 when there is
// none. C0 and C1 controls and DEL count as unprintable: terminals act on them.
size_t printableSequence(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7f ? 1 : 0;
  size_t length;
  unsigned char low = 0x80, high = 0xbf;  // the allowed range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    if (lead == 0xc2) low = 0xa0;  // U+0080..U+009F are the C1 controls
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;  // no overlong forms
    if (lead == 0xed) high = 0x9f;  // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  return length;
}

// Messages carry names and text from data files; every byte that is not printable UTF-8 is
// written as \xNN, so a file can neither drive the terminal nor break the line in two.
void escapeInto(std::string_view text, char* out, size_t capacity) {
  static const char kHex[] = "0123456789abcdef";
  size_t used = 0;
  while (!text.empty()) {
    size_t keep = printableSequence(text);
    size_t need = keep ? keep : 4;
    if (used + need >= capacity) break;
    if (keep) {
      text.copy(out + used, keep);
    } else {
      const auto bad = static_cast<unsigned char>(text[0]);
      const char escaped[] = {'\\', 'x', kHex[bad >> 4], kHex[bad & 0xf]};
      std::copy(escaped, escaped + 4, out + used);
      keep = 1;
    }
    used += need;
    text.remove_prefix(keep);
  }
  out[used] = '\0';
}

}  // namespace

void setLogLevel(LogLevel level) { g_level = level; }
LogLevel logLevel() { return g_level; }

void setLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  g_sink = std::move(sink);
}

DataFileScope::DataFileScope(std::string file) { t_dataFiles.push_back(std::move(file)); }
DataFileScope::~DataFileScope() { t_dataFiles.pop_back(); }

void forgetReportedDataFiles() {
  std::lock_guard<std::mutex> lock(g_reportedMutex);
  g_reportedFiles.clear();
}

void logf(LogLevel level, const char* tag, const char* format, ...) {
  if (level < g_level.load() || level == LogLevel::Silent) return;
  if (level >= LogLevel::Warn && !firstReportOfDataFiles()) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // A line about a file being read names it, even when a reader deep inside knows no file name.
  if (level >= LogLevel::Warn && !t_dataFiles.empty() && length >= 0 &&
      std::string_view(buffer).find(t_dataFiles.back()) == std::string_view::npos) {
    size_t end = std::min(static_cast<size_t>(length), sizeof buffer - 1);
    std::snprintf(buffer + end, sizeof buffer - end, " (%s)", t_dataFiles.back().c_str());
  }
  char escaped[4 * sizeof buffer];
  escapeInto(buffer, escaped, sizeof escaped);
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  if (g_sink) g_sink(level, tag, escaped);
  else defaultSink(level, tag, escaped);
}

}  // namespace engine
