#pragma once
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Skeleton;
class TrackEntry;

enum class AnimationEventType {
  Start,      // the entry became its track's current entry
  Interrupt,  // another entry replaced it; it now mixes out
  End,        // it will never be applied again; the entry is destroyed after this event
  Complete,   // it reached the end of the animation (every loop, when looping)
  Event,      // a keyed event passed
};

// `event` is set for AnimationEventType::Event only.
using AnimationListener =
    std::function<void(TrackEntry& entry, AnimationEventType type, const Event* event)>;

// One animation played on a track. Owned by the AnimationState; valid until its End event has
// been delivered (entries dropped from a queue before they started are destroyed silently).
class TrackEntry {
 public:
  int getTrackIndex() const { return trackIndex_; }
  const Animation* getAnimation() const { return animation_; }
  bool getLoop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  // Seconds played since it started; keeps growing past the end.
  float getTrackTime() const { return trackTime_; }
  // The time posed: wrapped when looping, held at the end otherwise.
  float getAnimationTime() const;
  float getDuration() const { return animation_->getDuration(); }
  bool isComplete() const { return trackTime_ >= getDuration(); }
  // Seconds left before it starts playing.
  float getDelay() const { return delay_; }
  float getTimeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale; }
  // Cross-fade time from the entry it replaces (taken from the state's mixes when created).
  float getMixDuration() const { return mixDuration_; }
  void setMixDuration(float seconds) { mixDuration_ = seconds; }
  float getMixTime() const { return mixTime_; }
  // Hears this entry's events, before the state's listener. A listener must not replace itself
  // while it runs.
  void setListener(AnimationListener listener) { listener_ = std::move(listener); }

 private:
  friend class AnimationState;
  // Per-timeline mixing flags.
  static constexpr uint8_t kMixingFromKeys = 1;  // an entry it mixes from poses the same property
  static constexpr uint8_t kSuccessorKeys = 2;   // the entry replacing it poses the same property

  TrackEntry(int trackIndex, const Animation* animation, bool loop, float mixDuration)
      : trackIndex_(trackIndex), animation_(animation), loop_(loop), mixDuration_(mixDuration),
        flags_(animation->getTimelines().size(), 0) {}
  float mixProgress() const;

  int trackIndex_;
  const Animation* animation_;
  bool loop_;
  float trackTime_ = 0, delay_ = 0, timeScale_ = 1;
  float mixDuration_, mixTime_ = 0;
  bool advanced_ = false;  // has been updated at least once (events at time 0 are still due)
  bool mixDone_ = false;   // the mix reached its end; what it mixes from goes after one more apply
  TrackEntry* mixingFrom_ = nullptr;  // owned
  TrackEntry* next_ = nullptr;        // owned; queued to start after this one
  std::vector<uint8_t> flags_;
  AnimationListener listener_;
};

// Plays animations on numbered tracks over a skeleton: higher tracks pose on top of lower ones,
// a new animation on a track cross-fades from the previous one.
class AnimationState {
 public:
  static constexpr int kMaxTracks = 64;

  explicit AnimationState(SkeletonData* data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  // Replaces what plays on the track (the queue is dropped). Null, with an error line, for an
  // unknown animation or a track outside [0, kMaxTracks).
  TrackEntry* setAnimation(int track, std::string_view name, bool loop);
  TrackEntry* setAnimation(int track, const Animation* animation, bool loop);
  // Queues after the track's last entry. delay > 0: seconds after that entry starts; delay <= 0:
  // relative to its end (of its current loop when looping), less the mix time. On an empty
  // track the entry starts now and waits `delay` seconds before playing.
  TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay);
  TrackEntry* addAnimation(int track, const Animation* animation, bool loop, float delay);
  // Ends what plays on the track; the skeleton keeps its last pose.
  void clearTrack(int track);
  void clearTracks();

  TrackEntry* getCurrent(int track) const;
  size_t getTrackCount() const { return tracks_.size(); }

  bool setMix(std::string_view from, std::string_view to, float duration);
  void setMix(const Animation* from, const Animation* to, float duration);
  float getMix(const Animation* from, const Animation* to) const;
  void setDefaultMix(float duration) { defaultMix_ = duration; }
  float getDefaultMix() const { return defaultMix_; }

  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }
  // Hears every entry's events, after the entry's own listener.
  void setListener(AnimationListener listener) { listener_ = std::move(listener); }

  // Advances every track; listeners run before it returns.
  void update(float delta);
  // Poses the skeleton's local transforms (world transforms are the caller's next step).
  void apply(Skeleton& skeleton) const;

 private:
  struct Queued {
    AnimationEventType type;
    TrackEntry* entry;
    const Event* event;
  };

  const Animation* findAnimation(std::string_view name) const;
  bool validTrack(int track) const;
  void setCurrent(int track, TrackEntry* entry);
  void advance(TrackEntry& entry, float delta);
  void updateMixing(TrackEntry& entry, float delta);
  void refreshMixFlags(TrackEntry& entry);
  void applyEntry(const TrackEntry& entry, Skeleton& skeleton, MixBase base,
                  const TrackEntry* successor) const;
  void dropQueue(TrackEntry& entry);
  void endChain(TrackEntry* entry);
  void queue(AnimationEventType type, TrackEntry* entry, const Event* event = nullptr);
  void drain();

  RefPtr<SkeletonData> data_;
  std::vector<TrackEntry*> tracks_;  // current entry per track, or null
  std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
  float defaultMix_ = 0;
  float timeScale_ = 1;
  AnimationListener listener_;
  std::vector<Queued> queue_;
  std::vector<TrackEntry*> retired_;
  bool draining_ = false;
};

}  // namespace engine
