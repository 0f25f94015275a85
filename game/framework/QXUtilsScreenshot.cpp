// Screenshots of nodes, saving them for the host, scene changes and Bézier motion files.
#include <cmath>
#include <cstdio>

#include "engine/actions/InstantActions.h"
#include "engine/actions/PositionActions.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/PropertyList.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "game/framework/QXUtilsState.h"

using qxutils::kScreenshotKey;
using qxutils::kTag;
using qxutils::state;

namespace {

// Keeps the image for saving and its texture in the cache under one fixed key. Both callers run
// releaseLastScreenShot first, so the key is free. A null image leaves no last screenshot and
// returns null.
engine::Texture2D* cacheScreenshot(engine::Image* image) {
  state().lastScreenshot = image;
  if (!image) return nullptr;
  return engine::TextureCache::instance().addImage(image, kScreenshotKey);
}

// JPEG has no alpha: premultiplied pixels over black are exactly what JPEG would keep anyway.
bool saveImage(engine::Image* image, const std::string& path, bool jpeg, bool unblend) {
  // The work is done on a copy because unpremultiplying changes pixels in place, while the stored
  // screenshot must stay as captured for later saves and for getLastScreenShotImage.
  engine::RefPtr<engine::Image> copy = engine::Image::create(image->width(), image->height());
  if (!copy) return false;
  std::copy(image->data(), image->data() + image->byteSize(), copy->data());
  copy->setPremultiplied(image->isPremultiplied());
  if (unblend && copy->isPremultiplied()) copy->unpremultiplyAlpha();
  std::vector<uint8_t> bytes = copy->encode(jpeg ? engine::Image::Format::JPEG : engine::Image::Format::PNG);
  // An empty encoding means failure, and then nothing is written, so a file already at `path`
  // stays as it was.
  return !bytes.empty() &&
         engine::FileUtils::instance().writeFileAtomically(path, std::string_view(reinterpret_cast<char*>(bytes.data()), bytes.size()));
}

}  // namespace

// True only while captureScreen draws its node, so drawing code can tell a capture from a normal
// frame.
bool QXUtils::isCapturing() { return state().capturing; }

// Moves the node for a moment so that the corner of `rect` falls on the origin of an off-screen
// target, draws it there and puts it back. The result becomes the last screenshot, and null means
// there is none.
engine::Texture2D* QXUtils::captureScreen(engine::Node* node, engine::Rect rect, bool toDevicePixels) {
  if (!node) return nullptr;
  engine::Director* director = engine::Director::getInstance();
  // A width of 0 stands for the whole visible area, which is how the overload without a rectangle
  // asks for it.
  if (rect.size.width == 0) rect = {director->getVisibleOrigin(), director->getVisibleSize()};
  // These are the values changed below. They are put back from the saved copies rather than
  // calculated back, so no rounding error builds up over many captures.
  float scaleX = node->getScaleX(), scaleY = node->getScaleY();
  engine::Vec2 position = node->getPosition(), anchor = node->getAnchorPoint();
  if (toDevicePixels) {
    float sx = director->getView().getScaleX(), sy = director->getView().getScaleY();
    // The target grows with the view's scale: a 100 by 50 rectangle at scale 2 gives 200 by 100
    // pixels, and the node is scaled by the same factors to fill it.
    rect.size = {rect.size.width * sx, rect.size.height * sy};
    node->setScaleX(scaleX * sx);
    node->setScaleY(scaleY * sy);
    node->setAnchorPoint({0, 0});
    node->setPosition(position.x - sx * rect.origin.x, position.y - sy * rect.origin.y);
  } else {
    // For a node at (30, 40) and a rectangle starting at (10, 20), the node is drawn at (20, 20).
    node->setPosition(position.x - rect.origin.x, position.y - rect.origin.y);
  }
  engine::RenderTexture* render = engine::RenderTexture::create(
      engine::saturatedInt(rect.size.width + 0.5f), engine::saturatedInt(rect.size.height + 0.5f),
      engine::RenderTexture::DepthStencil::Depth24Stencil8);
  engine::Image* image = nullptr;
  // The target starts fully transparent, so places the node does not cover keep alpha 0. If the
  // target cannot be made or begun, `image` stays null and the code still goes on to restore the
  // node.
  if (render && render->beginWithClear(0, 0, 0, 0)) {
    state().capturing = true;
    render->drawNode(node);
    state().capturing = false;
    render->end();
    image = render->readPixels();
  }
  node->setAnchorPoint(anchor);
  node->setPosition(position);
  node->setScaleX(scaleX);
  node->setScaleY(scaleY);
  // The former screenshot is dropped only after drawing. It goes even when this capture failed, so
  // an old picture is never taken for the new one.
  releaseLastScreenShot();
  if (!image) QZ_LOGE(kTag, "%s: %s", "captureScreen", "no picture could be made");
  return cacheScreenshot(image);
}

engine::Texture2D* QXUtils::captureScreen(engine::Node* node, bool toDevicePixels) {
  return captureScreen(node, engine::Rect{}, toDevicePixels);
}

engine::Texture2D* QXUtils::captureScreenFromRender(engine::RenderTexture* render) {
  releaseLastScreenShot();
  return render ? cacheScreenshot(render->readPixels()) : nullptr;
}

// Here only the file name is remembered, not an image. Because every capture releases first, at
// most one of lastScreenshot and lastScreenshotFile is set.
engine::Texture2D* QXUtils::captureScreenFromFile(const std::string& file) {
  releaseLastScreenShot();
  engine::Texture2D* texture = engine::TextureCache::instance().addImage(file);
  if (texture) state().lastScreenshotFile = file;
  return texture;
}

// Clears both kinds of last screenshot along with their cache entries. The file name is emptied
// last because it is the key for the removal.
void QXUtils::releaseLastScreenShot() {
  qxutils::State& s = state();
  s.lastScreenshot.reset();
  engine::TextureCache::instance().removeTextureForKey(kScreenshotKey);
  if (!s.lastScreenshotFile.empty()) {
    engine::TextureCache::instance().removeTextureForKey(s.lastScreenshotFile);
    s.lastScreenshotFile.clear();
  }
}

engine::Texture2D* QXUtils::getLastScreenShotTexture() {
  qxutils::State& s = state();
  if (s.lastScreenshot) return engine::TextureCache::instance().textureForKey(kScreenshotKey);
  if (!s.lastScreenshotFile.empty()) return engine::TextureCache::instance().textureForKey(s.lastScreenshotFile);
  return nullptr;
}

// Null after captureScreenFromFile, which stores no image.
engine::Image* QXUtils::getLastScreenShotImage() { return state().lastScreenshot; }

// An image in memory is encoded. A screenshot that came from a ".png" file is decoded and encoded
// again when JPEG is wanted. Any other file is copied byte for byte. Returns false when there is
// no last screenshot.
bool QXUtils::saveLastScreenShot(const std::string& path, bool jpeg, bool unblend) {
  qxutils::State& s = state();
  if (s.lastScreenshot) return saveImage(s.lastScreenshot, path, jpeg, unblend);
  if (s.lastScreenshotFile.empty()) return false;
  if (jpeg && endWith(s.lastScreenshotFile, ".png")) {
    engine::RefPtr<engine::Image> image =
        engine::Image::createFromFile(engine::FileUtils::instance().fullPathForFilename(s.lastScreenshotFile));
    return image && saveImage(image, path, true, false);
  }
  std::string from = engine::FileUtils::instance().fullPathForFilename(s.lastScreenshotFile);
  return !from.empty() && copyFile(from, path);
}

std::string QXUtils::saveLastScreenShot(bool jpeg, bool unblend) {
  // The name is fixed for each format, so a later save replaces the earlier file. A caller who
  // wants to keep one has to move or copy it.
  std::string path = getTemporaryFolderPath() + "screenshot" + (jpeg ? ".jpg" : ".png");
  return saveLastScreenShot(path, jpeg, unblend) ? path : "";
}

void QXUtils::saveLastScreenShotToSystemAlbum(const std::string& name, bool jpeg, bool unblend) {
  // The host names the folder first. The date and time in the file name keep pictures with the
  // same `name` apart.
  std::string folder = callaction_retstr(5, name);
  std::string path = folder + "/" + name + getSystemYMDHMS() + (jpeg ? ".jpg" : ".png");
  if (!saveLastScreenShot(path, jpeg, unblend)) {
    QZ_LOGE(kTag, "%s: %s", "saveLastScreenShotToSystemAlbum", "nothing saved");
    return;
  }
  // The host gets the path only once the file is written. After a failed save neither this call
  // nor the message is made.
  callaction_void(17, path);
  showMessage("Success!|The picture that created has been added into your Photos Album!");
}

// --- scene change

void QXUtils::showScene(engine::Scene* scene, float fadeSeconds) {
  if (!scene) return;
  engine::Scene* shown = scene;
  // A fade of 0 switches at once. Otherwise the scene is wrapped in a white fade, and if that
  // cannot be created the plain scene is shown instead.
  if (fadeSeconds != 0) {
    if (engine::Scene* fade = engine::TransitionFade::create(fadeSeconds, scene, engine::Color3B::white())) shown = fade;
  }
  engine::Director::getInstance()->replaceScene(shown);
}

void QXUtils::showScene(engine::Scene* transition) {
  if (transition) engine::Director::getInstance()->replaceScene(transition);
}

// --- Bézier motion files

namespace {

// The fields are in the order of the text, divided by '|'. control1 shapes the curve arriving at
// the point and control2 the curve leaving it.
struct CurvePoint {
  engine::Vec2 end, control1, control2;
};

engine::Vec2 parsePoint(const std::string& text) {
  float x = 0, y = 0;
  QXUtils::parsePositionCString(text, x, y);
  return {x, y};
}

}  // namespace

// The file holds a table of points and lists of indexes into it, and each list becomes one curve.
// `duration` is for each move, not for the whole curve: four indexes with a duration of 2 give a
// place and three moves, 6 seconds run in sequence.
std::vector<std::vector<engine::RefPtr<engine::FiniteTimeAction>>> QXUtils::readBezierActionPlist(
    const std::string& file, float duration, bool closed) {
  std::vector<std::vector<engine::RefPtr<engine::FiniteTimeAction>>> curves;
  engine::DataFileScope reading(file);
  engine::PListValue root = engine::PropertyList::readFile(file);
  const engine::PListValue* points = root.isDict() ? root.find("points") : nullptr;
  const engine::PListValue* lists = root.isDict() ? root.find("curves") : nullptr;
  if (!points || !lists) {
    QZ_LOGE(kTag, "%s: %s", "readBezierActionPlist", ("no \"points\" and \"curves\" in " + file).c_str());
    return curves;
  }
  std::vector<CurvePoint> table;
  for (size_t i = 0; i < points->size(); ++i) {
    std::vector<std::string> parts;
    split(points->at(i).asString(), "|", parts);
    // Missing parts become empty strings and extra ones are cut off, so the three reads below stay
    // in range.
    parts.resize(3);
    CurvePoint point{parsePoint(parts[0]), parsePoint(parts[1]), parsePoint(parts[2])};
    // A move toward a point at no number (or beyond any) cannot be made: the file is refused.
    for (engine::Vec2 p : {point.end, point.control1, point.control2}) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        QZ_LOGE(kTag, "%s: %s", "readBezierActionPlist",
                ("point " + std::to_string(i) + " is not a number in " + file).c_str());
        // No curve has been built at this stage, so one bad point makes the whole result empty.
        return curves;
      }
    }
    table.push_back(point);
  }
  for (size_t c = 0; c < lists->size(); ++c) {
    std::vector<int> indexes;
    parseIntString(lists->at(c).asString(), indexes);
    // Indexes outside the table are removed and their neighbours joined: with four points, 0, 7, 2
    // becomes 0, 2.
    std::erase_if(indexes, [&](int i) { return i < 0 || i >= static_cast<int>(table.size()); });
    // A list with no valid index adds nothing, so positions in the result can be lower than those
    // in the file.
    if (indexes.empty()) continue;
    std::vector<engine::RefPtr<engine::FiniteTimeAction>> actions;
    actions.push_back(engine::Place::create(table[static_cast<size_t>(indexes[0])].end));
    for (size_t k = 1; k < indexes.size(); ++k) {
      const CurvePoint& previous = table[static_cast<size_t>(indexes[k - 1])];
      bool closing = closed && k + 1 == indexes.size();
      const CurvePoint& target = table[closing ? 0 : static_cast<size_t>(indexes[k])];
      // For a move from (0, 0) with control2 (5, 10) to (20, 0) with control1 (15, 10), the curve
      // leaves toward (5, 10) and arrives from (15, 10).
      engine::BezierConfig config{previous.control2, target.control1, target.end};
      // The move holds no start point and begins wherever the node is, so the actions have to run
      // in list order after the place.
      actions.push_back(engine::BezierTo::create(duration, config));
    }
    curves.push_back(std::move(actions));
  }
  return curves;
}
