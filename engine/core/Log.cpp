#include "engine/core/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {
namespace {

std::atomic<LogLevel> g_level{LogLevel::Info};
std::mutex g_sinkMutex;
LogSink g_sink;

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

}  // namespace

void setLogLevel(LogLevel level) { g_level = level; }
LogLevel logLevel() { return g_level; }

void setLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  g_sink = std::move(sink);
}

void logf(LogLevel level, const char* tag, const char* format, ...) {
  if (level < g_level.load() || level == LogLevel::Silent) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  if (g_sink) g_sink(level, tag, buffer);
  else defaultSink(level, tag, buffer);
}

}  // namespace engine
