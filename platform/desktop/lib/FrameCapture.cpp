/*
 * Saves chosen frames as PNG files. request() queues names, and capture() reads the frame back
 * once and writes it under each queued name, plus a numbered one when the frame itself is due. An
 * empty folder turns everything off.
 */
#include "platform/desktop/lib/FrameCapture.h"

#include <cstdio>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"

namespace desktop {
namespace {

constexpr const char* kTag = "Screenshot";

// The name becomes part of a path, so slashes and dots must go: "../x" turns into "___x".
std::string safeName(const std::string& name) {
  std::string safe = name.empty() ? "shot" : name;
  for (char& c : safe) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!keep) c = '_';
  }
  return safe;
}

// A screen shows the premultiplied colour as it is; the file should look the same.
void makeOpaque(engine::Image& image) {
  // Expects four bytes per pixel with alpha last, hence offsets 3, 7, 11 and so on.
  uint8_t* p = image.data();
  for (size_t i = 3; i < image.byteSize(); i += 4) p[i] = 255;
  image.setPremultiplied(false);
}

}  // namespace

FrameCapture::FrameCapture(std::string dir, int every, uint64_t lastFrame)
    : dir_(std::move(dir)), every_(every), lastFrame_(lastFrame) {
  // capture() joins folder and name directly, so the slash has to be there.
  if (!dir_.empty() && dir_.back() != '/') dir_ += '/';
  if (!dir_.empty() && !engine::FileUtils::instance().createDirectory(dir_))
    QZ_LOGE(kTag, "cannot create the folder %s", dir_.c_str());
}

void FrameCapture::request(const std::string& name) {
  if (isEnabled()) requested_.push_back(safeName(name));
}

bool FrameCapture::isDue(uint64_t frame) const {
  if (!isEnabled()) return false;
  return !requested_.empty() || isFrameDue(frame);
}

bool FrameCapture::isFrameDue(uint64_t frame) const {
  // Testing every_ first avoids a remainder by zero. With 120, frames 0, 120 and 240 are due.
  return (every_ > 0 && frame % every_ == 0) || (lastFrame_ > 0 && frame == lastFrame_);
}

std::string FrameCapture::periodicName(uint64_t frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06llu", static_cast<unsigned long long>(frame));
  return name;
}

bool FrameCapture::capture(engine::GLContext& context, uint64_t frame) {
  if (!isDue(frame)) return true;
  std::vector<std::string> names = std::move(requested_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  requested_.clear();
  if (isFrameDue(frame)) names.push_back(periodicName(frame));
  engine::Image* image = context.readPixels();
  if (!image) {
    QZ_LOGE(kTag, "cannot read frame %llu back", static_cast<unsigned long long>(frame));
    return false;
  }
  makeOpaque(*image);
  bool ok = true;
  for (const std::string& name : names) {
    std::string path = dir_ + name + ".png";
    // One failed file does not stop the others.
    if (image->saveToFile(path)) saved_.push_back(path);
    else ok = false;
  }
  return ok;
}

}  // namespace desktop
