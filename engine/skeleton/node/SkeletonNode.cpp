/*
 * Turns skeleton data into a scene node that animates, poses and draws itself. An init call must
 * succeed first: it builds the skeleton and the animation state that most other methods use
 * unchecked. Each frame, update() advances the state, applies it to the skeleton and derives world
 * transforms; draw() reads that result and picks a quad or a triangle path for the whole skeleton.
 * Animation events come back through onAnimationEvent() while the state runs. The vertex and index
 * buffers are members that successive slots overwrite, so their contents count only for the slot
 * being drawn.
 */
#include "engine/skeleton/node/SkeletonNode.h"

#include <algorithm>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/GLState.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/node/AtlasTextures.h"

namespace engine {
namespace {

constexpr const char* kTag = "SkeletonNode";

// The four Spine blend modes for premultiplied colour.
BlendFunc blendFor(BlendMode mode) {
  // Source colours arrive already multiplied by alpha, so the source factor is never GL_SRC_ALPHA.
  // In Multiply, a fully transparent source (0, 0, 0, 0) gives 0 * dst + dst * 1, which leaves the
  // background as it was.
  switch (mode) {
    case BlendMode::Additive: return {GL_ONE, GL_ONE};
    case BlendMode::Multiply: return {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
    case BlendMode::Screen: return {GL_ONE, GL_ONE_MINUS_SRC_COLOR};
    case BlendMode::Normal: break;
  }
  return BlendFunc::normal();
}

// Clamping comes before the cast because converting an out-of-range float to uint8_t is undefined.
// Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t toByte(float unit) { return static_cast<uint8_t>(std::clamp(unit, 0.0f, 1.0f) * 255 + 0.5f); }

// Returns an empty string after logging when the look-up fails; both loaders test for that and
// return null.
std::string resolve(const std::string& path, const char* what) {
  std::string full = FileUtils::instance().fullPathForFilename(path);
  if (full.empty()) QZ_LOGE(kTag, "no %s file %s", what, path.c_str());
  return full;
}

}  // namespace

SkeletonNode* SkeletonNode::createWithFile(const std::string& jsonPath, const std::string& atlasPath,
                                           float scale) {
  // initWithFile is overloaded, so the cast names the overload whose address is taken; the
  // template could not deduce it.
  return createAutoreleasedWith<SkeletonNode>(
      static_cast<bool (SkeletonNode::*)(const std::string&, const std::string&, float)>(
          &SkeletonNode::initWithFile),
      jsonPath, atlasPath, scale);
}

SkeletonNode* SkeletonNode::createWithFile(const std::string& jsonPath, Atlas* atlas, float scale) {
  return createAutoreleasedWith<SkeletonNode>(
      static_cast<bool (SkeletonNode::*)(const std::string&, Atlas*, float)>(&SkeletonNode::initWithFile),
      jsonPath, atlas, scale);
}

SkeletonNode* SkeletonNode::createWithData(SkeletonData* data) {
  return createAutoreleasedWith<SkeletonNode>(&SkeletonNode::initWithData, data);
}

RefPtr<Atlas> SkeletonNode::loadAtlas(const std::string& atlasPath) {
  std::string full = resolve(atlasPath, "atlas");
  return full.empty() ? nullptr : Atlas::loadFile(full, atlasPageTextureHook());
}

RefPtr<SkeletonData> SkeletonNode::loadSkeletonData(const std::string& jsonPath, Atlas* atlas, float scale) {
  std::string full = resolve(jsonPath, "skeleton");
  return full.empty() ? nullptr : SkeletonData::loadFile(full, atlas, scale);
}

bool SkeletonNode::initWithFile(const std::string& jsonPath, const std::string& atlasPath, float scale) {
  RefPtr<Atlas> atlas = loadAtlas(atlasPath);
  // The local reference keeps the atlas alive while the skeleton is read against it. A failed load
  // stops here, before the JSON is looked up.
  return atlas && initWithFile(jsonPath, atlas, scale);
}

bool SkeletonNode::initWithFile(const std::string& jsonPath, Atlas* atlas, float scale) {
  RefPtr<SkeletonData> data = loadSkeletonData(jsonPath, atlas, scale);
  return data && initWithData(data);
}

bool SkeletonNode::initWithData(SkeletonData* data) {
  if (!data) {
    QZ_LOGE(kTag, "no skeleton data");
    return false;
  }
  data_ = data;
  skeleton_ = std::make_unique<Skeleton>(data);
  state_ = std::make_unique<AnimationState>(data);
  // The callback holds a plain pointer to the node, which owns the state. It goes through the
  // virtual method, so a subclass override sees the events too.
  state_->setListener([this](TrackEntry& entry, AnimationEventType type, const Event* event) {
    onAnimationEvent(entry, type, event);
  });
  quads_.reserve(data->getSlots().size());
  // Bounds are taken from world transforms, so these must be computed before the content size is
  // set. Later poses do not change that size here.
  skeleton_->updateWorldTransform();
  setContentSize(getSkeletonBounds().size);
  return true;
}

// --- animation

TrackEntry* SkeletonNode::setAnimation(int track, std::string_view name, bool loop) {
  return state_->setAnimation(track, name, loop);
}

TrackEntry* SkeletonNode::addAnimation(int track, std::string_view name, bool loop, float delay) {
  return state_->addAnimation(track, name, loop, delay);
}

bool SkeletonNode::setTrackListener(int track, AnimationListener listener) {
  if (track < 0 || track >= AnimationState::kMaxTracks) {
    QZ_LOGE(kTag, "track %d out of range", track);
    return false;
  }
  // Grows only as far as needed: track 3 on an empty list makes four entries, of which 0 to 2 stay
  // empty and are skipped when events are handed out.
  if (static_cast<size_t>(track) >= trackListeners_.size()) trackListeners_.resize(track + 1);
  trackListeners_[track] = std::move(listener);
  return true;
}

void SkeletonNode::onAnimationEvent(TrackEntry& entry, AnimationEventType type, const Event* event) {
  size_t track = static_cast<size_t>(entry.getTrackIndex());
  if (track < trackListeners_.size() && trackListeners_[track]) trackListeners_[track](entry, type, event);
  if (listener_) listener_(entry, type, event);
}

// --- pose

void SkeletonNode::setToSetupPose() {
  skeleton_->setToSetupPose();
  skeleton_->updateWorldTransform();
}

void SkeletonNode::setBonesToSetupPose() {
  skeleton_->setBonesToSetupPose();
  skeleton_->updateWorldTransform();
}

void SkeletonNode::setSlotsToSetupPose() { skeleton_->setSlotsToSetupPose(); }

bool SkeletonNode::setSkin(std::string_view name) { return skeleton_->setSkin(name); }

bool SkeletonNode::setAttachment(std::string_view slotName, std::string_view attachmentName) {
  return skeleton_->setAttachment(slotName, attachmentName);
}

void SkeletonNode::setFlipX(bool flip) {
  flipX_ = flip;
  applyFlip();
}

void SkeletonNode::setFlipY(bool flip) {
  flipY_ = flip;
  applyFlip();
}

void SkeletonNode::applyFlip() {
  // Both axes are set from the stored flags, so changing one flip keeps the other: flipX alone
  // gives (-1, 1).
  skeleton_->setScale(flipX_ ? -1 : 1, flipY_ ? -1 : 1);
  skeleton_->updateWorldTransform();
}

// --- node

void SkeletonNode::onEnter() {
  Node::onEnter();
  scheduleUpdate();  // again after a cleanup unscheduled it
}

// A skeleton animates while it is on stage: a clean-up of its subtree, such as a parent's fade
// that stops everything first, ends its actions and timers but not its own update.
void SkeletonNode::cleanup() {
  Node::cleanup();
  // Must follow the base clean-up, which would otherwise remove the update again. A node that is
  // not running is left unscheduled until onEnter().
  if (isRunning()) scheduleUpdate();
}

void SkeletonNode::update(float dt) {
  // A listener may take the node out of the tree; it stays alive until the frame is posed.
  retain();
  // The order matters: time advances, then the new time is applied to the bones, then world
  // transforms are derived from them. Swapping steps would draw a stale pose.
  state_->update(dt);
  state_->apply(*skeleton_);
  skeleton_->updateWorldTransform();
  // May drop the last reference and destroy the node, so no member may be touched after it.
  release();
}

void SkeletonNode::draw(Renderer* renderer, const AffineTransform& m) {
  if (!renderer || !skeleton_ || displayedOpacity_ == 0) return;
  const Skeleton& skeleton = *skeleton_;
  // Meshes, clips and two-colour tint take the triangle path; plain regions the quad one.
  const bool needsTriangles = std::any_of(skeleton.getSlots().begin(), skeleton.getSlots().end(), [](const Slot& slot) {
    // A single such slot sends the whole skeleton down the triangle path, which keeps all slots in
    // one pass over the draw order. A dark colour counts only while its slot shows an attachment.
    return slot.attachment && (slot.attachment->getType() == AttachmentType::Mesh ||
                               slot.attachment->getType() == AttachmentType::Clipping || slot.data->hasDarkColor);
  });
  if (needsTriangles) drawTriangles(renderer, m);
  else drawQuads(renderer, m);
}

namespace {

// The slot's colour for the batch: skeleton × slot × attachment × the node's tint, premultiplied.
// Zero alpha has no effect in any mode.
bool batchColour(Color4F colour, Color3B tint, float opacity, Color4B& out) {
  // On false, `out` is left unset and the caller must skip the slot. For red 1, tint 128 and alpha
  // 0.5, the red byte is 64 and the alpha byte 128.
  const float alpha = colour.a * opacity;
  if (alpha <= 0) return false;
  out = {toByte(colour.r * tint.r / 255.f * alpha), toByte(colour.g * tint.g / 255.f * alpha),
         toByte(colour.b * tint.b / 255.f * alpha), toByte(alpha)};
  return true;
}

const Texture2D* textureOf(const AtlasPage* page) {
  // Null for a missing page, an unloaded texture or one of another type; both draw paths then skip
  // the slot.
  return page ? dynamic_cast<const Texture2D*>(page->texture.get()) : nullptr;
}

Color4F multiply(Color4F x, Color4F y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }

}  // namespace

void SkeletonNode::drawQuads(Renderer* renderer, const AffineTransform& m) {
  skeleton_->collectRegionQuads(quads_);
  // Pages are fixed for the length of a draw, so the last look-up is reused while it matches.
  const AtlasPage* page = nullptr;
  const Texture2D* texture = nullptr;
  for (const RegionQuad& quad : quads_) {
    if (quad.page != page) {
      page = quad.page;
      texture = textureOf(page);
    }
    Color4B colour;
    // Tested before reserving, so no reserved quad is left unwritten.
    if (!texture || !batchColour(quad.color, displayedColor_, opacity(), colour)) continue;
    Vertex* v = renderer->reserveQuads(texture, blendFor(quad.blendMode), nullptr, 1);
    static constexpr int kCorner[4] = {0, 1, 3, 2};  // region bl, br, tr, tl -> batch bl, br, tl, tr
    for (int i = 0; i < 4; ++i) {
      const int k = kCorner[i];
      v[i].position = m.apply(quad.vertices[k]);
      v[i].color = colour;
      v[i].texCoord = {quad.uvs[k].x, quad.uvs[k].y};
    }
  }
}

// Regions and meshes alike as indexed triangles, so that consecutive slots of one page and blend
// mode share a draw call; a clipping attachment cuts the triangles of the slots up to its end slot.
void SkeletonNode::drawTriangles(Renderer* renderer, const AffineTransform& m) {
  const Skeleton& skeleton = *skeleton_;
  // The uniform belongs to a shared program that another node may have changed since, so each draw
  // starts by assuming nothing.
  darkSet_ = false;
  int clipEnd = -2;  // the slot whose drawing ends the clip; -2: not clipping, -1: to the end
  for (int slotIndex : skeleton.getDrawOrder()) {
    const Slot& slot = skeleton.getSlots()[slotIndex];
    if (slot.attachment && slot.attachment->getType() == AttachmentType::Clipping) {
      const auto& clip = static_cast<const ClippingAttachment&>(*slot.attachment);
      points_.resize(static_cast<size_t>(clip.getVertices().count));
      clip.getVertices().computeWorld(*slot.bone, skeleton.getBones(), slot.deform, points_.data());
      clipper_.setPolygon(points_.data(), points_.size());
      clipEnd = clip.getEndSlot();
    } else {
      drawSlot(renderer, m, slot, clipEnd != -2);
    }
    // Checked after the slot is drawn, so the end slot is itself clipped. With a clip in slot 2
    // ending at slot 5 and draw order 2, 4, 5, 7, slots 4 and 5 are cut and 7 is drawn whole.
    if (clipEnd == slotIndex) clipEnd = -2;
  }
}

void SkeletonNode::drawSlot(Renderer* renderer, const AffineTransform& m, const Slot& slot, bool clipped) {
  static constexpr uint16_t kRegionTriangles[6] = {0, 1, 2, 2, 3, 0};
  const Skeleton& skeleton = *skeleton_;
  // Also guards the attachment, which is dereferenced without a check from here on.
  if (!skeleton.computeSlotVertices(slot, points_)) return;
  const Vec2* uvs;
  const uint16_t* indices;
  size_t indexCount;
  Color4F attachmentColour;
  const AtlasRegion* region;
  if (slot.attachment->getType() == AttachmentType::Region) {
    const auto& attachment = static_cast<const RegionAttachment&>(*slot.attachment);
    uvs = attachment.getUVs();
    indices = kRegionTriangles;
    indexCount = 6;
    attachmentColour = attachment.getColor();
    region = attachment.getRegion();
  } else {
    const auto& mesh = static_cast<const MeshAttachment&>(*slot.attachment);
    uvs = mesh.getUVs().data();
    indices = mesh.getGeometry().triangles.data();
    indexCount = mesh.getGeometry().triangles.size();
    attachmentColour = mesh.getColor();
    region = mesh.getRegion();
  }
  const Texture2D* texture = textureOf(region ? region->page : nullptr);
  Color4B colour;
  const Color4F slotColour = multiply(multiply(skeleton_->getColor(), slot.color), attachmentColour);
  if (!texture || !batchColour(slotColour, displayedColor_, opacity(), colour)) return;
  const Vec2* positions = points_.data();
  size_t vertexCount = points_.size();
  if (clipped) {
    // Clipping yields a new vertex list, so positions, UVs and indices must all be switched
    // together. No indices means nothing of the slot lies inside the polygon.
    clipper_.clip(points_.data(), uvs, indices, indexCount, clippedPoints_, clippedUVs_, clippedIndices_);
    positions = clippedPoints_.data();
    vertexCount = clippedPoints_.size();
    uvs = clippedUVs_.data();
    indices = clippedIndices_.data();
    indexCount = clippedIndices_.size();
    if (indexCount == 0) return;
  }
  vertices_.resize(vertexCount);
  for (size_t i = 0; i < vertexCount; ++i) vertices_[i] = {m.apply(positions[i]), colour, {uvs[i].x, uvs[i].y}};
  ShaderProgram* program = nullptr;
  if (slot.data->hasDarkColor) {
    program = renderer->shader(ShaderCache::kTextureTwoColor);
    const float alpha = colour.a / 255.f;
    // Must run before this slot's triangles are queued, since it may flush the batch. The dark
    // colour is premultiplied by the same rounded alpha as the light one: alpha byte 128 turns a
    // dark red of 1 into about 0.5.
    setDarkColour(renderer, program, {slot.darkColor.r * alpha, slot.darkColor.g * alpha, slot.darkColor.b * alpha, 1});
  }
  renderer->drawTriangles(texture, vertices_.data(), vertices_.size(), indices, indexCount,
                          blendFor(slot.data->blendMode), program);
}

// The dark colour is a uniform: what is batched with the old one is drawn first. Consecutive
// slots of one dark colour stay in one batch.
void SkeletonNode::setDarkColour(Renderer* renderer, ShaderProgram* program, Color4F dark) {
  // Alpha is not compared because the caller passes 1 every time. The values are premultiplied, so
  // one dark colour at two opacities still needs two batches.
  if (darkSet_ && dark.r == dark_.r && dark.g == dark_.g && dark.b == dark_.b) return;
  renderer->flush();
  // glUniform4f writes to the program in use, so this one must be bound first.
  glstate::useProgram(program->id());
  glUniform4f(program->uniformLocation("u_dark"), dark.r, dark.g, dark.b, dark.a);
  dark_ = dark;
  darkSet_ = true;
}

}  // namespace engine
