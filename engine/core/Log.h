#pragma once
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3, Silent = 4 };

// Lines below the level are dropped before formatting.
void setLogLevel(LogLevel level);
LogLevel logLevel();

// Receives every line that passes the level; the default sink writes "LEVEL/tag: message" to stderr
// (the Android build sends it to the Android log). Passing nullptr restores the default.
// Messages arrive escaped: control characters and bytes that are not valid UTF-8 read \xNN.
using LogSink = std::function<void(LogLevel level, const char* tag, const char* message)>;
void setLogSink(LogSink sink);

void logf(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Reading a data file: the first warning or error while any open scope's file is read is logged,
// and every later one about those files is dropped, in this read or any later one. A broken file
// the game asks for on every frame or tap, or whose fault shows in several readers nested inside
// one another, gives one line and not one per look-up. Scopes are per thread.
class DataFileScope {
 public:
  explicit DataFileScope(std::string file);
  ~DataFileScope();
  DataFileScope(const DataFileScope&) = delete;
  DataFileScope& operator=(const DataFileScope&) = delete;
};

// Lets every file be reported again (tests).
void forgetReportedDataFiles();

}  // namespace engine

#define QZ_LOGD(tag, ...) ::engine::logf(::engine::LogLevel::Debug, tag, __VA_ARGS__)
#define QZ_LOGI(tag, ...) ::engine::logf(::engine::LogLevel::Info, tag, __VA_ARGS__)
#define QZ_LOGW(tag, ...) ::engine::logf(::engine::LogLevel::Warn, tag, __VA_ARGS__)
#define QZ_LOGE(tag, ...) ::engine::logf(::engine::LogLevel::Error, tag, __VA_ARGS__)
