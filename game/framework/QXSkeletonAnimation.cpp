/*
 * Plays a skeletal animation as a node of the QX framework: it loads or shares the skeleton data,
 * reports animation events to handlers, answers geometry questions about slots and bones, and
 * swaps slot pictures at run time. Every way of creating one ends in a base init from a file or
 * from ready data, and what was remembered on the way decides how clone() builds a copy later.
 * Replaced pictures live in replacements_, at most one per slot, and are put back whenever the
 * setup pose is restored. The base class drives the playback and calls onAnimationEvent, which
 * feeds the start names and the registered handlers.
 */
#include "game/framework/QXSkeletonAnimation.h"

#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"  // QXBase's constructor needs it complete
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "game/framework/QXNamedTextures.h"

using engine::Rect;
using engine::Size;
using engine::Slot;
using engine::Vec2;

namespace {

constexpr const char* kTag = "QXSkeletonAnimation";
// The one region of a slot picture's atlas, and the registry name a texture goes in under.
constexpr const char* kRegionName = "qxattachment";
constexpr const char* kSlotTextureKey = "_slotTextureKey_";

// An atlas of one page, the image itself, holding one region that covers the whole image.
std::string oneRegionAtlasText(const std::string& imageFile, const std::string& pixelFormat, Size size) {
  char sizes[128];
  // The region gets the image's full size as both its size and its original size, so nothing
  // counts as trimmed: an image of 64 by 32 gives "size: 64.000000, 32.000000" and the same under
  // orig.
  std::snprintf(sizes, sizeof sizes, "  size: %f, %f\n  orig: %f, %f\n", size.width, size.height, size.width,
                size.height);
  return "\n" + imageFile + "\nformat: " + pixelFormat +
         "\nfilter: Nearest,Nearest\nrepeat: none\n" + kRegionName + "\n  rotate: false\n  xy: 0, 0\n" + sizes +
         "  offset: 0, 0\n  index: -1\n";
}

}  // namespace

// --- construction

QXSkeletonAnimation* QXSkeletonAnimation::createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale) {
  return engine::createAutoreleasedWith<QXSkeletonAnimation>(&QXSkeletonAnimation::initWithFiles, jsonFile,
                                                             atlasFile, scale);
}

QXSkeletonAnimation* QXSkeletonAnimation::createWithFile(const std::string& jsonFile, engine::Atlas* atlas,
                                                         float scale) {
  return engine::createAutoreleasedWith<QXSkeletonAnimation>(&QXSkeletonAnimation::initWithJson, jsonFile, atlas,
                                                             scale);
}

QXSkeletonAnimation* QXSkeletonAnimation::createWithData(QXSkeletonData* data) {
  return engine::createAutoreleasedWith<QXSkeletonAnimation>(&QXSkeletonAnimation::initWithSharedData, data);
}

QXSkeletonAnimation* QXSkeletonAnimation::createWithData(engine::SkeletonData* data) {
  return engine::createAutoreleasedWith<QXSkeletonAnimation>(&QXSkeletonAnimation::initWithBareData, data);
}

// atlasFile_ is set only after everything has loaded. clone() reloads from disk only when both
// file names are known, so a node made from an already loaded atlas, which has no atlas name, is
// copied through its data instead.
bool QXSkeletonAnimation::initWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale) {
  engine::DataFileScope readingData(jsonFile), readingAtlas(atlasFile);
  engine::RefPtr<engine::Atlas> atlas = loadAtlasWithNamedTextures(atlasFile);
  if (!atlas || !initWithJson(jsonFile, atlas, scale)) return false;
  atlasFile_ = atlasFile;
  return true;
}

bool QXSkeletonAnimation::initWithJson(const std::string& jsonFile, engine::Atlas* atlas, float scale) {
  if (!SkeletonNode::initWithFile(jsonFile, atlas, scale)) return false;
  skeletonDataFile_ = jsonFile;
  // Data read from the file here belongs to this node; initWithBareData clears the same flag for
  // data handed in from outside.
  ownsSkeletonData_ = true;
  return true;
}

bool QXSkeletonAnimation::initWithSharedData(QXSkeletonData* data) {
  if (!data) {
    QZ_LOGE(kTag, "no shared skeleton data");
    return false;
  }
  // The shared object is remembered only once the node has accepted its data. clone() looks at
  // sharedData_ first, so copies of such a node draw on the same shared object.
  if (!initWithBareData(data->getSkeletonData())) return false;
  sharedData_ = data;
  return true;
}

bool QXSkeletonAnimation::initWithBareData(engine::SkeletonData* data) {
  if (!SkeletonNode::initWithData(data)) return false;
  ownsSkeletonData_ = false;
  return true;
}

// --- animation

engine::TrackEntry* QXSkeletonAnimation::playAnimation(const std::string& name, bool loop, int track) {
  // The argument order differs from the base call, which takes the track first; addAnimation below
  // swaps them in the same way.
  return setAnimation(track, name, loop);
}

engine::TrackEntry* QXSkeletonAnimation::addAnimation(const std::string& name, bool loop, int track, float delay) {
  return SkeletonNode::addAnimation(track, name, loop, delay);
}

void QXSkeletonAnimation::setAnimationMix(const std::string& from, const std::string& to, float duration) {
  setMix(from, to, duration);
}

// Sets the blend time for every ordered pair of different names, since a mix from one animation to
// another says nothing about the way back. Three names make 3 * 2 = 6 mixes; a count of 0 or 1
// makes none.
void QXSkeletonAnimation::setAnimationMix(const char* const* names, int count, float duration) {
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j)
      if (i != j) setMix(names[i], names[j], duration);
}

// A track with nothing on it counts as completed, so callers waiting for the end do not wait on an
// empty track. With a duration of 2 s, a track time of 1.9 is still running and 2.0 is completed.
bool QXSkeletonAnimation::isSkeletonAniCompleted(int track) const {
  const engine::TrackEntry* entry = getCurrent(track);
  return !entry || !entry->getAnimation() || entry->getTrackTime() >= entry->getDuration();
}

bool QXSkeletonAnimation::isAnimationLoop(int track) const {
  // The track is checked against the track count before it is looked up, so a negative or unused
  // track simply answers false.
  if (track < 0 || static_cast<size_t>(track) >= getState().getTrackCount()) return false;
  const engine::TrackEntry* entry = getCurrent(track);
  return entry && entry->getLoop();
}

std::string QXSkeletonAnimation::getPlayingAnimationName(int track) const {
  const engine::TrackEntry* entry = getCurrent(track);
  // A looping entry can have run past its duration and still be playing, so completion empties the
  // name only for an entry that does not loop.
  if (!entry || !entry->getAnimation() || (isSkeletonAniCompleted(track) && !entry->getLoop())) return "";
  return entry->getAnimation()->getName();
}

// The animation that last started on the track, even if it has finished since;
// getPlayingAnimationName goes empty at that point. The names come from the Start events seen in
// onAnimationEvent, so a queued animation appears here only when its turn comes.
std::string QXSkeletonAnimation::getAnimationName(int track) const {
  auto found = startedAnimations_.find(track);
  return found == startedAnimations_.end() ? "" : found->second;
}

void QXSkeletonAnimation::setOnSkeletonCompleted(engine::Ref* target, QXSkeletonCompletedHandler handler) {
  completedTarget_ = target;
  // A null target drops the handler too, so onAnimationEvent needs to test only the handler before
  // calling through the target. setOnSkeletonEventsTrigger keeps the same rule.
  completedHandler_ = target ? handler : nullptr;
}

void QXSkeletonAnimation::setOnSkeletonEventsTrigger(engine::Ref* target, QXSkeletonEventHandler handler) {
  eventTarget_ = target;
  eventHandler_ = target ? handler : nullptr;
}

void QXSkeletonAnimation::onAnimationEvent(engine::TrackEntry& entry, engine::AnimationEventType type,
                                           const engine::Event* event) {
  // The base class handles the event first, so the handlers below run after its own bookkeeping.
  SkeletonNode::onAnimationEvent(entry, type, event);
  // Read before any handler runs; nothing in this method touches the entry or the node once a
  // handler has returned.
  const int track = entry.getTrackIndex();
  switch (type) {
    case engine::AnimationEventType::Start:
      startedAnimations_[track] = entry.getAnimation()->getName();
      break;
    case engine::AnimationEventType::Complete:
      if (completedHandler_) (completedTarget_->*completedHandler_)(this, track);
      break;
    case engine::AnimationEventType::Event:
      if (eventHandler_ && event)
        (eventTarget_->*eventHandler_)(this, event->data->name, event->floatValue, event->intValue,
                                       event->stringValue, track);
      break;
    case engine::AnimationEventType::Interrupt:
    case engine::AnimationEventType::End:
      break;
  }
}

// --- geometry

Slot* QXSkeletonAnimation::slotNamed(const std::string& name) {
  Slot* slot = findSlot(name);
  if (!slot) QZ_LOGW(kTag, "no slot named %s", name.c_str());
  return slot;
}

// Returns the picture the slot shows at this moment, which may be a replacement or one set by an
// animation. Empty slots and attachments of other types give null with a warning that names the
// asking method in `what`.
const engine::RegionAttachment* QXSkeletonAnimation::regionOf(const Slot* slot, const char* what) {
  if (!slot) return nullptr;  // slotNamed has said so
  if (slot->attachment && slot->attachment->getType() == engine::AttachmentType::Region)
    return static_cast<const engine::RegionAttachment*>(slot->attachment);
  QZ_LOGW(kTag, "%s: slot %s shows no region picture", what, slot->data->name.c_str());
  return nullptr;
}

// A bone's world position already holds the root's offset: adding the root again would misplace
// everything on a rig whose root is not at its origin.
Vec2 QXSkeletonAnimation::skeletonPosition(const engine::Bone& bone) {
  return getPosition() + Vec2{bone.worldX, bone.worldY};
}

Vec2 QXSkeletonAnimation::getSlotAnchorPoint(const std::string& slotName) {
  return getSlotAnchorPoint(slotNamed(slotName));
}

// The bone's origin as an anchor of the slot's picture, where (0, 0) is one corner and (1, 1) the
// opposite one; (0, 0) also stands for no region picture.
Vec2 QXSkeletonAnimation::getSlotAnchorPoint(const Slot* slot) {
  const engine::RegionAttachment* region = regionOf(slot, "getSlotAnchorPoint");
  if (!region) return {};
  const engine::RegionAttachment::Placement& p = region->getPlacement();
  // The bone origin seen from the picture's centre, in the picture's own (unrotated) frame.
  const float angle = static_cast<float>(p.rotation * 0.017453292222222222);
  const float c = std::cos(angle), s = std::sin(angle);
  // Turns the vector from the picture's centre to the bone back by the placement's rotation. For a
  // placement at (10, 0) turned by 90 degrees, px is 0 and py is 10.
  const float px = static_cast<float>(static_cast<double>(-p.x) * c + static_cast<double>(-p.y) * s);
  const float py = static_cast<float>(static_cast<double>(-p.y) * c - static_cast<double>(-p.x) * s);
  // Offsets from the centre become fractions of the scaled size, and 0.5 moves the zero point from
  // centre to corner. With px 0, py 10, a height of 50 and a scale of 1, the anchor is (0.5, 0.7).
  return {px / (p.width * p.scaleX) + 0.5f, py / (p.height * p.scaleY) + 0.5f};
}

bool QXSkeletonAnimation::getSlotInfo(const std::string& slotName, Vec2& anchor, Vec2& position, Size& size,
                                      float& rotation) {
  return getSlotInfo(slotNamed(slotName), anchor, position, size, rotation);
}

// On false the four outputs are left as they were. The size is the placement's, without its scale,
// and the rotation is the bone's, without the placement's own rotation added.
bool QXSkeletonAnimation::getSlotInfo(const Slot* slot, Vec2& anchor, Vec2& position, Size& size, float& rotation) {
  const engine::RegionAttachment* region = regionOf(slot, "getSlotInfo");
  if (!region) return false;
  anchor = getSlotAnchorPoint(slot);
  size = {region->getPlacement().width, region->getPlacement().height};
  position = skeletonPosition(*slot->bone);
  rotation = slot->bone->rotation;
  return true;
}

Vec2 QXSkeletonAnimation::getSlotWorldPosition(const std::string& slotName) {
  return getSlotWorldPosition(slotNamed(slotName));
}

// Without a slot the node's own position stands in, so a misspelt name gives a usable point and a
// warning from slotNamed. getBoneWorldPosition falls back in the same way.
Vec2 QXSkeletonAnimation::getSlotWorldPosition(const Slot* slot) {
  return slot ? skeletonPosition(*slot->bone) : getPosition();
}

Vec2 QXSkeletonAnimation::getBoneWorldPosition(const std::string& boneName) {
  const engine::Bone* bone = findBone(boneName);
  if (!bone) QZ_LOGW(kTag, "no bone named %s", boneName.c_str());
  return getBoneWorldPosition(bone);
}

Vec2 QXSkeletonAnimation::getBoneWorldPosition(const engine::Bone* bone) {
  return bone ? skeletonPosition(*bone) : getPosition();
}

Size QXSkeletonAnimation::getContentScaleSize() { return getSkeletonBoundingBox().size; }

Rect QXSkeletonAnimation::getContentRectInWorld() {
  Rect box = getSkeletonBoundingBox();
  // The bounding box is in the parent's space, so the parent's transform takes it to the world;
  // applying this node's transform would count its position twice.
  return getParent() ? getParent()->nodeToWorldTransform().applyToRect(box) : box;
}

// The same box in the node's own space: it goes out to the world and back through the inverse of
// this node's full transform.
Rect QXSkeletonAnimation::getContentRectNotTransform() {
  return worldToNodeTransform().applyToRect(getContentRectInWorld());
}

void QXSkeletonAnimation::setTouchAbleSize(Size size) {
  const Vec2 anchor = getAnchorPoint();
  // Places the rectangle so that the anchor point falls on the node's origin: 200 by 100 with an
  // anchor of (0.5, 0.5) gives (-100, -50, 200, 100).
  setCustomizeTouchRect({-size.width * anchor.x, -size.height * anchor.y, size.width, size.height}, true);
}

// --- slot pictures

void QXSkeletonAnimation::setSlotTexture(const std::string& slotName, const std::string& imageFile,
                                         const std::string& pixelFormat) {
  Slot* slot = slotNamed(slotName);
  if (!slot) return;
  // A texture registered under this name wins over the cache, which would otherwise treat the name
  // as an image file. The overload taking a texture depends on this.
  engine::Texture2D* texture = _getSlotAttachmentTexture(imageFile);
  if (!texture) texture = engine::TextureCache::instance().addImage(imageFile);
  if (!texture) return;  // the cache has said why; the slot keeps its picture
  // The page finds the same texture again, through the registry or the cache.
  engine::RefPtr<engine::Atlas> atlas = engine::Atlas::loadText(
      oneRegionAtlasText(imageFile, pixelFormat, texture->getContentSize()), "", namedOrCachedPageTexture);
  // All the checks that can fail come before the slot is touched, so a failed call leaves the
  // current picture in place.
  const engine::AtlasRegion* region = atlas ? atlas->findRegion(kRegionName) : nullptr;
  if (!region || !region->page->texture) {
    QZ_LOGE(kTag, "cannot make a slot picture of %s", imageFile.c_str());
    return;
  }

  // The new picture takes the setup picture's place and size; without one it stands centred on
  // the bone at its own size.
  const int slotIndex = slot->data->index;
  engine::RegionAttachment::Placement placement;
  // Asks for the setup picture by name rather than reading what the slot shows, so replacing a
  // picture twice does not inherit the first replacement's placement. If the setup picture is 80
  // by 40, a 256 by 256 image is drawn at 80 by 40.
  const engine::Attachment* setup = getSkeleton().getAttachment(slotIndex, slot->data->attachmentName);
  if (setup && setup->getType() == engine::AttachmentType::Region) {
    placement = static_cast<const engine::RegionAttachment*>(setup)->getPlacement();
  } else {
    placement.width = texture->getContentSize().width;
    placement.height = texture->getContentSize().height;
  }

  // The earlier replacement goes first, which keeps replacements_ at one entry per slot;
  // disposeSlotAttachment relies on that and stops at the first match.
  disposeSlotAttachment(slot);
  auto attachment = std::make_unique<engine::RegionAttachment>(kRegionName, kRegionName, placement,
                                                               engine::Color4F{}, region);
  // The slot gets a bare pointer, so the attachment has to be kept in replacements_ for as long as
  // it may be shown. Moving the unique_ptr there does not change the object's address. The atlas
  // is kept beside it because the attachment was built on one of its regions.
  getSkeleton().setAttachment(slotIndex, attachment.get(), attachment->getName());
  replacements_.push_back({slotIndex, std::move(atlas), std::move(attachment)});
}

void QXSkeletonAnimation::setSlotTexture(const std::string& slotName, engine::Texture2D* texture) {
  if (!texture) {
    QZ_LOGE(kTag, "no texture for slot %s", slotName.c_str());
    return;
  }
  // The name must stay registered through the whole call below, which looks it up twice: once for
  // the size and once when the atlas page asks for its texture.
  _addSlotAttachmentTexture(kSlotTextureKey, texture);
  setSlotTexture(slotName, kSlotTextureKey, "RGBA8888");
  _removeSlotAttachmentTexture(kSlotTextureKey);  // the atlas page holds the texture now
}

void QXSkeletonAnimation::clearSlotTexture(const std::string& slotName) {
  Slot* slot = slotNamed(slotName);
  if (!slot) return;
  // With the replacement's entry gone, a later return to the setup pose will not put that picture
  // back. The next line then empties the slot whatever it was showing.
  disposeSlotAttachment(slot);
  getSkeleton().setAttachment(slot->data->index, nullptr, {});
}

void QXSkeletonAnimation::setToSetupPose() {
  engine::SkeletonNode::setToSetupPose();
  // Has to follow the base call, which resets the slots to their setup pictures and would
  // otherwise wipe out the replacements.
  putReplacementsBack();
}

void QXSkeletonAnimation::setSlotsToSetupPose() {
  engine::SkeletonNode::setSlotsToSetupPose();
  putReplacementsBack();
}

// Shows each replacement again, also in a slot where an animation has meanwhile put up another
// picture.
void QXSkeletonAnimation::putReplacementsBack() {
  for (const Replacement& replacement : replacements_)
    getSkeleton().setAttachment(replacement.slotIndex, replacement.attachment.get(), replacement.attachment->getName());
}

void QXSkeletonAnimation::disposeSlotAttachment(Slot* slot) {
  if (!slot) return;
  // By slot rather than by what it shows: an animation may have put another picture there since.
  const int slotIndex = slot->data->index;
  for (auto it = replacements_.begin(); it != replacements_.end(); ++it) {
    if (it->slotIndex != slotIndex) continue;
    // Takes the picture off the slot before the erase destroys it, or the slot would keep a
    // dangling pointer. A slot showing something else is left alone.
    if (slot->attachment == it->attachment.get()) getSkeleton().setAttachment(slotIndex, nullptr, {});
    replacements_.erase(it);
    // The erase has invalidated the iterator, so the loop must not go on.
    return;
  }
}

// --- look and actions

void QXSkeletonAnimation::setColor2(engine::Color3B color) {
  // Kept apart from the node's colour because copyLookTo passes this value on to copies.
  color2_ = color;
  setColor(color);
}

void QXSkeletonAnimation::runActionFadeIn(float seconds, float delay, bool show, int, bool stopFirst) {
  if (stopFirst) cleanup();  // the skeleton itself keeps moving
  // Show comes before the fade, since a node still hidden would fade in unseen. The depth argument
  // is ignored here and in runActionFadeOut.
  if (show) runSteps(this, delay, {engine::Show::create(), engine::FadeIn::create(seconds)});
  else runSteps(this, delay, {engine::FadeIn::create(seconds)});
}

void QXSkeletonAnimation::runActionFadeOut(float seconds, float delay, bool hide, int, bool stopFirst) {
  if (stopFirst) cleanup();  // the skeleton itself keeps moving
  // Hide comes after the fade; the other way round the node would vanish at once.
  if (hide) runSteps(this, delay, {engine::FadeOut::create(seconds), engine::Hide::create()});
  else runSteps(this, delay, {engine::FadeOut::create(seconds)});
}

void QXSkeletonAnimation::runActionFadeTo(float seconds, uint8_t opacity, float delay, bool stopFirst) {
  if (stopFirst) cleanup();  // the skeleton itself keeps moving
  runSteps(this, delay, {engine::FadeTo::create(seconds, opacity)});
}

// --- copies

void QXSkeletonAnimation::copyLookTo(QXSkeletonAnimation* copy, bool withCallbacks) {
  copyProperties(this, copy, withCallbacks);
  // Opacity and colour are set after copyProperties, so these values are the ones the copy ends up
  // with.
  copy->setOpacity(getOpacity());
  copy->setColor2(color2_);
}

QXBase* QXSkeletonAnimation::clone(bool withCallbacks, bool) {
  QXSkeletonAnimation* copy = nullptr;
  // Tries the sources in order: the shared object, then the two files, then this node's own data.
  // The last step also catches a failed reload, because copy is still null then.
  if (sharedData_) copy = createWithData(sharedData_.get());
  else if (!skeletonDataFile_.empty() && !atlasFile_.empty()) copy = createWithFile(skeletonDataFile_, atlasFile_, 1);
  // Made from bare data or a loaded atlas, or the files have gone: the same data serves.
  if (!copy) copy = createWithData(getSkeletonData());
  if (!copy) return nullptr;
  copyLookTo(copy, withCallbacks);
  return copy;
}

// Always uses this node's skeleton data and reads no file. Without `copy` the twin keeps the
// default look and gets no callbacks, whatever withCallbacks says.
QXSkeletonAnimation* QXSkeletonAnimation::cloneWithSkeletonData(bool copy, bool withCallbacks) {
  QXSkeletonAnimation* twin = createWithData(getSkeletonData());
  if (!twin) return nullptr;
  // The names are handed on so that a later clone() of the twin can load from the files just as
  // this node would.
  twin->skeletonDataFile_ = skeletonDataFile_;
  twin->atlasFile_ = atlasFile_;
  if (copy) copyLookTo(twin, withCallbacks);
  return twin;
}

// --- touches and lifecycle

void QXSkeletonAnimation::addTouchDelegate() {
  // A skeleton that can be neither clicked nor moved registers nothing and so takes no touches.
  if (clickAble || moveAble) registerTargetedDelegate(this);
}

bool QXSkeletonAnimation::containsTouchLocation(engine::Touch* touch) {
  if (hasCustomizeTouchRect()) return QXBase::containsTouchLocation(touch);
  // The bounding box is in the parent's space, so the touch is converted to that space and not to
  // this node's own.
  const Vec2 point = getParent() ? getParent()->convertTouchToNodeSpace(touch) : touch->getLocation();
  return getSkeletonBoundingBox().containsPoint(point);
}

void QXSkeletonAnimation::onEnter() {
  doOnEnter();
  // Registration happens on each entry and is undone in onExit, so a node outside the running
  // scene holds no touch registration of this kind.
  if (isAutoRegisterTouchDelegate()) addTouchDelegate();
  SkeletonNode::onEnter();
}

void QXSkeletonAnimation::onExit() {
  doOnExit();
  // The node may have entered without registering, being neither clickable nor movable, hence the
  // second test.
  if (isAutoRegisterTouchDelegate() && isTouchRegistered()) removeTouchDelegates();
  SkeletonNode::onExit();
}
