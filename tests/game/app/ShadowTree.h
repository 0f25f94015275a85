#pragma once
// The shipped resource tree as links in a scratch folder, but for the files a test breaks.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace apptest {

inline std::string readShipped(const std::string& file) {
  std::ifstream in(std::filesystem::path(QZ_RES_DIR) / file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Links every shipped file under `root` except `file`, which gets `text` (none: it is missing).
inline void shadowTree(const std::string& root, const std::string& file, const std::optional<std::string>& text) {
  namespace fs = std::filesystem;
  const fs::path shipped = QZ_RES_DIR;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shipped)) {
    const fs::path relative = fs::relative(entry.path(), shipped), to = fs::path(root) / relative;
    if (entry.is_directory()) fs::create_directories(to);
    else if (relative != file) fs::create_symlink(entry.path(), to);
  }
  if (text) std::ofstream(fs::path(root) / file, std::ios::binary) << *text;
}

// Every number outside the strings of a JSON text replaced by `number`.
inline std::string everyNumberAs(const std::string& json, const std::string& number) {
  std::string out;
  bool inString = false;
  for (size_t i = 0; i < json.size();) {
    const char c = json[i];
    if (inString || c == '"') {
      if (inString && c == '\\' && i + 1 < json.size()) out += json[i++];
      else if (c == '"') inString = !inString;
      out += json[i++];
    } else if ((c >= '0' && c <= '9') || c == '-') {
      while (i < json.size() && std::string_view("0123456789+-.eE").find(json[i]) != std::string_view::npos) ++i;
      out += number;
    } else {
      out += json[i++];
    }
  }
  return out;
}

}  // namespace apptest
