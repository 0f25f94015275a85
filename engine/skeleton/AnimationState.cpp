/*
 * Plays, queues and cross-fades animations on tracks, then blends the result into a skeleton. The
 * current entry of a track heads two linked lists: next_ for what is queued and mixingFrom_ for
 * what is fading out. update() moves times forward, retires finished mixes and promotes queued
 * entries, while apply() only reads that state. State changes do not call listeners directly: they
 * append to queue_, and drain() delivers the events before it deletes the entries in retired_,
 * which keeps an entry alive for its own End event.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {
namespace {

constexpr const char* kTag = "AnimationState";

}  // namespace

float TrackEntry::getAnimationTime() const {
  float duration = getDuration();
  // Looping, 2.5 s into a 1 s animation poses 0.5; without looping it holds 1.
  if (loop_ && duration > 0) return std::fmod(trackTime_, duration);
  return std::min(trackTime_, duration);
}

float TrackEntry::mixProgress() const {
  // With nothing to mix from, or no mix time, the entry counts as fully mixed in, and the division
  // below never sees zero.
  if (!mixingFrom_ || mixDuration_ <= 0) return 1;
  return std::min(1.0f, mixTime_ / mixDuration_);
}

AnimationState::AnimationState(SkeletonData* data) : data_(data) { queue_.reserve(16); }

AnimationState::~AnimationState() {
  // Destruction is silent: listeners may belong to an owner that is going away too.
  for (TrackEntry* entry : tracks_) {
    if (entry) {
      // Moves the queued entries to retired_, which is freed at the end; the loop below deletes
      // the current entry and its mixingFrom_ chain.
      dropQueue(*entry);
      for (TrackEntry* e = entry; e;) {
        TrackEntry* from = e->mixingFrom_;
        delete e;
        e = from;
      }
    }
  }
  for (TrackEntry* entry : retired_) delete entry;
}

const Animation* AnimationState::findAnimation(std::string_view name) const {
  const Animation* animation = data_->findAnimation(name);
  // A string_view need not end in a null character, so its length is passed along.
  if (!animation) QZ_LOGE(kTag, "no animation named %.*s", static_cast<int>(name.size()), name.data());
  return animation;
}

bool AnimationState::validTrack(int track) const {
  if (track >= 0 && track < kMaxTracks) return true;
  QZ_LOGE(kTag, "track %d out of range", track);
  return false;
}

TrackEntry* AnimationState::setAnimation(int track, std::string_view name, bool loop) {
  const Animation* animation = findAnimation(name);
  return animation ? setAnimation(track, animation, loop) : nullptr;
}

TrackEntry* AnimationState::setAnimation(int track, const Animation* animation, bool loop) {
  if (!animation || !validTrack(track)) return nullptr;
  TrackEntry* current = getCurrent(track);
  // Must come before setCurrent(), which clears the old entry's next_ and would lose track of the
  // queued entries.
  if (current) dropQueue(*current);
  auto* entry = new TrackEntry(track, animation, loop, current ? getMix(current->animation_, animation) : 0);
  setCurrent(track, entry);
  drain();
  return entry;
}

TrackEntry* AnimationState::addAnimation(int track, std::string_view name, bool loop, float delay) {
  const Animation* animation = findAnimation(name);
  return animation ? addAnimation(track, animation, loop, delay) : nullptr;
}

TrackEntry* AnimationState::addAnimation(int track, const Animation* animation, bool loop, float delay) {
  if (!animation || !validTrack(track)) return nullptr;
  TrackEntry* last = getCurrent(track);
  while (last && last->next_) last = last->next_;
  if (!last) {
    auto* entry = new TrackEntry(track, animation, loop, 0);
    entry->delay_ = std::max(0.0f, delay);
    setCurrent(track, entry);
    drain();
    return entry;
  }
  auto* entry = new TrackEntry(track, animation, loop, getMix(last->animation_, animation));
  if (delay <= 0) {
    float duration = last->getDuration();
    // For a 1 s loop at track time 2.5 this adds 1 * (1 + 2) = 3, the end of the loop now playing.
    // With a delay of 0 and a mix of 0.2 the new entry starts at 2.8, so the fade finishes as the
    // loop ends.
    if (last->loop_ && duration > 0) delay += duration * (1 + std::floor(last->trackTime_ / duration));
    else delay += std::max(duration, last->trackTime_);
    delay -= entry->mixDuration_;
  }
  // For a queued entry this is a point on the predecessor's track time, not a countdown; update()
  // compares the two.
  entry->delay_ = std::max(0.0f, delay);
  last->next_ = entry;
  return entry;
}

void AnimationState::clearTrack(int track) {
  TrackEntry* current = getCurrent(track);
  if (!current) return;
  tracks_[track] = nullptr;
  dropQueue(*current);
  endChain(current);
  drain();
}

void AnimationState::clearTracks() {
  // While the flag is set, the drain() inside clearTrack() returns at once. Restoring the old
  // value leaves a call made from a listener to the delivery already running.
  bool wasDraining = std::exchange(draining_, true);  // one delivery for all tracks
  for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(static_cast<int>(i));
  draining_ = wasDraining;
  drain();
}

TrackEntry* AnimationState::getCurrent(int track) const {
  return track >= 0 && static_cast<size_t>(track) < tracks_.size() ? tracks_[track] : nullptr;
}

bool AnimationState::setMix(std::string_view from, std::string_view to, float duration) {
  const Animation* a = findAnimation(from);
  const Animation* b = findAnimation(to);
  if (!a || !b) return false;
  setMix(a, b, duration);
  return true;
}

void AnimationState::setMix(const Animation* from, const Animation* to, float duration) {
  mixes_[{from, to}] = duration;
}

float AnimationState::getMix(const Animation* from, const Animation* to) const {
  // The pair is ordered, so a mix set from one animation to another does not apply in the opposite
  // direction.
  auto it = mixes_.find({from, to});
  return it == mixes_.end() ? defaultMix_ : it->second;
}

void AnimationState::setCurrent(int track, TrackEntry* entry) {
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1, nullptr);
  TrackEntry* previous = tracks_[track];
  tracks_[track] = entry;
  if (previous) {
    // Only a current entry keeps a queue. When update() promotes next_, that entry brings the rest
    // of the queue in its own next_.
    previous->next_ = nullptr;
    entry->mixingFrom_ = previous;
    const auto& timelines = previous->animation_->getTimelines();
    for (size_t i = 0; i < timelines.size(); ++i) {
      bool keyed = entry->animation_->keys(timelines[i]->getPropertyId());
      // Only the successor bit changes here; the other bit still describes what the previous entry
      // itself mixes from.
      previous->flags_[i] = static_cast<uint8_t>((previous->flags_[i] & ~TrackEntry::kSuccessorKeys) |
                                                 (keyed ? TrackEntry::kSuccessorKeys : 0));
    }
    refreshMixFlags(*entry);
    queue(AnimationEventType::Interrupt, previous);
  }
  queue(AnimationEventType::Start, entry);
}

// Marks the timelines whose property is also posed somewhere down the mixingFrom_ chain, so that
// applyEntry() blends them over that result and not over the base.
void AnimationState::refreshMixFlags(TrackEntry& entry) {
  const auto& timelines = entry.animation_->getTimelines();
  for (size_t i = 0; i < timelines.size(); ++i) {
    uint32_t property = timelines[i]->getPropertyId();
    bool keyed = false;
    for (const TrackEntry* from = entry.mixingFrom_; from && !keyed; from = from->mixingFrom_)
      keyed = from->animation_->keys(property);
    entry.flags_[i] = static_cast<uint8_t>((entry.flags_[i] & ~TrackEntry::kMixingFromKeys) |
                                           (keyed ? TrackEntry::kMixingFromKeys : 0));
  }
}

void AnimationState::update(float delta) {
  delta *= timeScale_;
  // Events raised in this loop wait for drain() below, so listeners cannot change the tracks
  // halfway through.
  for (size_t track = 0; track < tracks_.size(); ++track) {
    TrackEntry* current = tracks_[track];
    if (!current) continue;
    float step = delta;
    if (current->delay_ > 0) {
      current->delay_ -= step;
      if (current->delay_ > 0) continue;
      // With 0.04 left and a step of 0.1, delay_ reaches -0.06 and the entry plays for the
      // remaining 0.06.
      step = -current->delay_;
      current->delay_ = 0;
    }
    // Mixing takes the step before the entry's own time scale, which therefore alters playback
    // speed but not the length of the fade.
    updateMixing(*current, step);
    advance(*current, step * current->timeScale_);
    TrackEntry* next = current->next_;
    if (next && current->trackTime_ >= next->delay_) {
      // The queued entry starts where its delay ran out, carrying over the rest of the step.
      float carried = current->timeScale_ > 0 ? (current->trackTime_ - next->delay_) / current->timeScale_ : 0;
      // A positive delay on a current entry means it is still waiting, so apply() would skip it.
      next->delay_ = 0;
      setCurrent(static_cast<int>(track), next);
      next->trackTime_ = carried * next->timeScale_;
    }
  }
  drain();
}

void AnimationState::updateMixing(TrackEntry& entry, float delta) {
  TrackEntry* from = entry.mixingFrom_;
  if (!from) return;
  // The flag was set by an earlier update, which leaves room for an apply() with the mix at 1
  // before the chain goes.
  if (entry.mixDone_) {
    entry.mixingFrom_ = nullptr;
    endChain(from);
    refreshMixFlags(entry);
    return;
  }
  updateMixing(*from, delta);
  // Only the time moves. As advance() is not called, an entry that is mixing out raises no Event
  // or Complete.
  from->trackTime_ += delta * from->timeScale_;
  entry.mixTime_ += delta;
  entry.mixDone_ = entry.mixTime_ >= entry.mixDuration_;
}

void AnimationState::advance(TrackEntry& entry, float delta) {
  const Animation& animation = *entry.animation_;
  float duration = animation.getDuration();
  float before = entry.trackTime_, after = before + delta;
  // The first step includes events exactly at its start time. Later steps exclude theirs, because
  // the step before already covered that moment.
  bool first = !entry.advanced_;
  entry.advanced_ = true;
  entry.trackTime_ = after;
  auto fire = [&](const Event& event) { queue(AnimationEventType::Event, &entry, &event); };
  if (duration <= 0) {
    // An animation without length completes once, even when looping.
    if (first) {
      animation.forEachEvent(0, 0, true, fire);
      queue(AnimationEventType::Complete, &entry);
    }
    return;
  }
  if (!entry.loop_) {
    // The step that reached the end has already queued Complete, so holding the last pose must not
    // repeat it.
    if (before >= duration && !first) return;
    animation.forEachEvent(before, std::min(after, duration), first, fire);
    if (after >= duration) queue(AnimationEventType::Complete, &entry);
    return;
  }
  // In a 1 s animation, going from 0.9 to 1.2 gives loops 0 and 1: events in (0.9, 1], Complete,
  // then events in [0, 0.2].
  float loopsBefore = std::floor(before / duration), loopsAfter = std::floor(after / duration);
  float from = before - loopsBefore * duration;
  if (loopsBefore == loopsAfter) {
    animation.forEachEvent(from, after - loopsAfter * duration, first, fire);
    return;
  }
  // Crossed the end: the rest of this loop, its completion, then the start of the next.
  animation.forEachEvent(from, duration, first, fire);
  queue(AnimationEventType::Complete, &entry);
  animation.forEachEvent(0, after - loopsAfter * duration, true, fire);
}

void AnimationState::apply(Skeleton& skeleton) const {
  bool lowest = true;
  for (const TrackEntry* current : tracks_) {
    if (!current || current->delay_ > 0) continue;
    // Waiting entries were skipped above, so the lowest track that is actually playing gets the
    // setup base and later ones build on its pose.
    applyEntry(*current, skeleton, lowest ? MixBase::Setup : MixBase::Current, nullptr);
    lowest = false;
  }
}

// An entry's pose, blended over what the entries it mixes from left. `successor` is the entry
// replacing this one; properties it does not pose fade back to the base as its mix progresses.
void AnimationState::applyEntry(const TrackEntry& entry, Skeleton& skeleton, MixBase base,
                                const TrackEntry* successor) const {
  // The oldest entry is posed first, since each newer one blends over its result.
  if (entry.mixingFrom_) applyEntry(*entry.mixingFrom_, skeleton, base, &entry);
  float mix = entry.mixProgress();
  // When the successor is a quarter mixed in, this is 0.75.
  float fade = successor ? 1 - successor->mixProgress() : 1;
  float time = entry.getAnimationTime();
  const auto& timelines = entry.animation_->getTimelines();
  for (size_t i = 0; i < timelines.size(); ++i) {
    const Timeline& timeline = *timelines[i];
    uint8_t flags = entry.flags_[i];
    MixBase timelineBase = flags & TrackEntry::kMixingFromKeys ? MixBase::Current : base;
    bool successorKeys = successor && (flags & TrackEntry::kSuccessorKeys);
    float alpha;
    if (timeline.isDiscrete()) {
      if (successorKeys) continue;  // the successor switches it
      // The entry's own mix is left out, so a discrete timeline gets full alpha from the start of
      // a cross-fade.
      alpha = fade;
    } else {
      // A property the successor also poses is not faded, because the successor blends over it;
      // fading both would let the base show through in the middle of the mix.
      alpha = mix * (successorKeys ? 1 : fade);
    }
    timeline.apply(skeleton, time, alpha, timelineBase);
  }
}

// Queued entries never started, so they get no End event. They are retired, not deleted, because a
// listener may be running at this moment.
void AnimationState::dropQueue(TrackEntry& entry) {
  for (TrackEntry* queued = entry.next_; queued;) {
    TrackEntry* next = queued->next_;
    retired_.push_back(queued);
    queued = next;
  }
  entry.next_ = nullptr;
}

// Ends the given entry and everything it mixes from. The links stay in place, and drain() deletes
// each entry separately.
void AnimationState::endChain(TrackEntry* entry) {
  for (; entry; entry = entry->mixingFrom_) {
    queue(AnimationEventType::End, entry);
    retired_.push_back(entry);
  }
}

void AnimationState::queue(AnimationEventType type, TrackEntry* entry, const Event* event) {
  queue_.push_back({type, entry, event});
}

void AnimationState::drain() {
  if (draining_) return;  // a listener changed the state: the running delivery picks its events up
  draining_ = true;
  for (size_t i = 0; i < queue_.size(); ++i) {
    // Copied, and reached by index, because a listener may queue more events and make the vector
    // reallocate. The size is read again each round, so those events are delivered too.
    Queued queued = queue_[i];
    if (queued.entry->listener_) queued.entry->listener_(*queued.entry, queued.type, queued.event);
    if (listener_) listener_(*queued.entry, queued.type, queued.event);
  }
  queue_.clear();
  draining_ = false;
  // The queue is empty by now, so no pending event refers to these entries.
  for (TrackEntry* entry : retired_) delete entry;
  retired_.clear();
}

}  // namespace engine
