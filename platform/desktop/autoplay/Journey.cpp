/*
 * Turns a journey's JSON text into Step values and unrolls them into the one list that a run
 * plays. Control goes down from loadJourney through parseJourney and parseSteps to readStep, which
 * takes the step's kind from the first JSON member and reads the rest through a StepReader.
 * Problems come back up as false plus one text in a shared `error` string, which gains the step's
 * number on the way. Placeholders survive parsing and are replaced in expand, once the puppies are
 * known.
 */
#include "platform/desktop/autoplay/Journey.h"

#include <rapidjson/document.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "game/app/GameManager.h"

namespace autoplay {
namespace {

using Json = rapidjson::Value;

constexpr std::pair<const char*, JumpType> kJumpTypes[] = {
    {"JumpRescue", JumpRescue},         {"JumpHome", JumpHome},
    {"JumpClinic", JumpClinic},         {"JumpHomeAfterCure", JumpHomeAfterCure},
    {"JumpWelcome", JumpWelcome},       {"JumpBookRoomCure", JumpBookRoomCure},
    {"JumpBookRoomRescue", JumpBookRoomRescue}, {"JumpChoosePet", JumpChoosePet},
    {"JumpBookRoom", JumpBookRoom}};

constexpr const char* kBonePrefix = "bone:";
constexpr const char* kTargetForms =
    " wants a layout key, \"bone:<name>\", [x, y], or {\"node\": key}, {\"bone\": name} or {\"screen\": [x, y]}"
    " with an optional \"by\": [dx, dy]";
// Bounds that keep a gesture's frames and points to a size a journey can mean.
constexpr float kLongestGesture = 600;
// The limits are also written out in readStep's error texts ("1 to 8192", "1 to 1000", "at most
// 100 turns", "at most 600 s"), so change both together.
constexpr float kLargestFrame = 8192;
constexpr float kMostStrokes = 1000;
constexpr float kMostTurns = 100;

// Text with a placeholder cannot be checked against the known names while parsing, because its
// final value exists only after expand.
bool hasPlaceholder(const std::string& text) { return text.find("${") != std::string::npos; }

// Reads one step's fields; the first failure is kept in `error`.
class StepReader {
 public:
  // Keeps references, so the JSON item and the string must outlive the reader. `error` has to come
  // in empty: text already in it counts as a failure and would hide the real one.
  StepReader(const Json& item, std::string& error) : item_(item), error_(error) {}

  bool failed() const { return !error_.empty(); }
  // Returns false so that a caller can report and leave in one statement. Later failures do not
  // overwrite the first.
  bool fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
  }

  const Json* member(const char* key) const {
    auto it = item_.FindMember(key);
    return it == item_.MemberEnd() ? nullptr : &it->value;
  }
  // An absent member quietly gives the fallback; a present one of the wrong type records an error
  // and also gives the fallback, so reading can go on. The finite check is made on the float,
  // which also refuses 1e39, a valid JSON number too large for a float.
  float number(const char* key, float fallback) {
    const Json* value = member(key);
    if (!value) return fallback;
    bool finite = value->IsNumber() && std::isfinite(value->GetFloat());
    if (!finite) fail(std::string(key) + " must be a number");
    return finite ? value->GetFloat() : fallback;
  }
  std::string text(const Json& value, const std::string& what) {
    if (value.IsString() && value.GetStringLength() > 0) return value.GetString();
    fail(what + " needs a name");
    return "";
  }
  // Records no error itself: target() tries this form first and moves on when it does not fit, and
  // the other callers word their own message. x and y may have been written even when it returns
  // false.
  bool point(const Json& value, float& x, float& y) {
    if (!value.IsArray() || value.Size() != 2 || !value[0].IsNumber() || !value[1].IsNumber()) return false;
    x = value[0].GetFloat();
    y = value[1].GetFloat();
    return std::isfinite(x) && std::isfinite(y);
  }
  // The JSON type picks the form: array, string or object. A Target comes back even after a
  // failure, so the verdict lies in `error` and not in the result.
  Target target(const Json& value, const std::string& what) {
    Target t;
    if (point(value, t.x, t.y)) {
      t.kind = Target::Kind::Layout;
    } else if (value.IsString() && value.GetStringLength() > 0) {
      t = named(value.GetString(), what);
    } else if (value.IsObject()) {
      t = placed(value, what);
    } else {
      fail(what + kTargetForms);
    }
    return t;
  }
  // "key" or "bone:<name>".
  Target named(const std::string& name, const std::string& what) {
    Target t{Target::Kind::Node, name};
    // rfind with position 0 matches at the very start only. "bone:head" loses its first five
    // characters and becomes the bone "head"; "bone:" alone is refused.
    if (t.name.rfind(kBonePrefix, 0) == 0) {
      t.kind = Target::Kind::Bone;
      t.name.erase(0, std::char_traits<char>::length(kBonePrefix));
      if (t.name.empty()) fail(what + " names no bone");
    }
    return t;
  }
  // {"node": key}, {"bone": name} or {"screen": [x, y]}, with an optional "by": [dx, dy].
  Target placed(const Json& value, const std::string& what) {
    Target t;
    auto by = value.FindMember("by");
    const bool offset = by != value.MemberEnd();
    // Exactly one member may stand beside "by". This also makes the step to first + 1 below valid,
    // since two members are then certain to exist when "by" comes first.
    if (value.MemberCount() != (offset ? 2u : 1u)) {
      fail(what + kTargetForms);
      return t;
    }
    if (offset && !point(by->value, t.dx, t.dy)) fail(what + ": by wants [dx, dy]");
    auto first = value.MemberBegin();
    // The base is whichever member is not "by", so the two may be written in either order.
    const auto& base = first == by ? *(first + 1) : *first;
    const std::string kind = base.name.GetString();
    if (kind == "screen") {
      t.kind = Target::Kind::Screen;
      if (!point(base.value, t.x, t.y)) fail(what + ": screen wants [x, y] fractions");
    } else if ((kind == "node" || kind == "bone") && base.value.IsString() && base.value.GetStringLength() > 0) {
      t.kind = kind == "node" ? Target::Kind::Node : Target::Kind::Bone;
      t.name = base.value.GetString();
    } else {
      fail(what + kTargetForms);
    }
    return t;
  }
  Target requiredTarget(const char* key) {
    const Json* value = member(key);
    if (!value) fail(std::string(key) + " is missing");
    return value ? target(*value, key) : Target{};
  }
  // An empty list is accepted. A bad entry adds an empty name, but the recorded error makes the
  // step fail in the end.
  std::vector<std::string> names(const Json& value, const std::string& what) {
    std::vector<std::string> out;
    if (!value.IsArray()) fail(what + " wants a list of names");
    else
      for (const Json& name : value.GetArray()) out.push_back(text(name, what));
    return out;
  }

 private:
  const Json& item_;
  std::string& error_;
};

// The fields of the gestures and the waits for a node: where the finger starts and how long the
// step waits for it.
void readTouch(StepReader& in, const Json& first, Step& step, float seconds) {
  step.at = in.target(first, "the step's target");
  step.timeout = in.number("timeout", 10);
  // The default length comes from the caller, as it differs by kind: 0 for tap and waitNode, 1 for
  // drag and pinch, 2 for circle, 3 for rub.
  step.seconds = in.number("seconds", seconds);
}

void readDrag(StepReader& in, Step& step) {
  // The via targets must go into the path before "to", because the path is kept in the order the
  // finger visits it.
  if (const Json* via = in.member("via")) {
    if (!via->IsArray()) in.fail("via wants a list of targets");
    else
      for (const Json& t : via->GetArray()) step.path.push_back(in.target(t, "via"));
  }
  const Json* to = in.member("to");
  const Json* by = in.member("by");
  // "to" wins when both are given, and "by" is then not read.
  if (to) {
    step.path.push_back(in.target(*to, "to"));
  } else if (by && in.point(*by, step.dx, step.dy)) {
    step.byOffset = true;
  } else {
    in.fail(by ? "by wants [dx, dy]" : "drag needs \"to\" or \"by\"");
  }
  step.hold = in.number("hold", 0);
}

bool readStep(const Json& item, Step& step, std::string& error) {
  if (!item.IsObject() || item.MemberCount() == 0) {
    error = "a step must be an object";
    return false;
  }
  // The kind has to be written first: {"tap": "door", "timeout": 5} is a tap, while the same
  // members in the other order fail as unknown step "timeout".
  const auto& first = *item.MemberBegin();
  const std::string kind = first.name.GetString();
  StepReader in(item, error);
  if (kind == "waitScene" || kind == "waitActivity") {
    step.kind = kind == "waitScene" ? Step::Kind::WaitScene : Step::Kind::WaitActivity;
    step.name = in.text(first.value, kind);
    step.timeout = in.number("timeout", kind == "waitScene" ? 10 : 60);
  } else if (kind == "wait") {
    step.kind = Step::Kind::Wait;
    if (!first.value.IsNumber() || !std::isfinite(first.value.GetFloat()) || first.value.GetFloat() < 0)
      return in.fail("wait wants seconds");
    step.seconds = first.value.GetFloat();
  } else if (kind == "screenshot" || kind == "flag") {
    step.kind = kind == "flag" ? Step::Kind::Flag : Step::Kind::Screenshot;
    step.name = in.text(first.value, kind);
  } else if (kind == "key") {
    step.kind = Step::Kind::Key;
    step.name = in.text(first.value, kind);
    if (step.name != "back" && step.name != "menu") return in.fail("key must be back or menu");
  } else if (kind == "jump") {
    step.kind = Step::Kind::Jump;
    step.name = in.text(first.value, kind);
    // Without a match jumpType keeps its initial value, which the next check compares with
    // JumpNone.
    for (auto [name, type] : kJumpTypes)
      if (step.name == name) step.jumpType = type;
    if (!in.failed() && step.jumpType == JumpNone) return in.fail("unknown jump " + step.name);
    if (const Json* puppy = in.member("puppy")) step.puppy = in.text(*puppy, "puppy");
    // A plain name is checked now, so a typing error stops the journey before it starts.
    // "${PUPPY}" passes, as it has no value yet.
    if (!step.puppy.empty() && !hasPlaceholder(step.puppy) && modelNumber(step.puppy) == 0)
      return in.fail("no puppy is called " + step.puppy);
  } else if (kind == "resize") {
    step.kind = Step::Kind::Resize;
    float width = 0, height = 0;
    // The range is checked on the floats before the casts, which cut off fractions: 800.7 becomes
    // 800, while 8192.5 is refused.
    if (!in.point(first.value, width, height) || width < 1 || height < 1 || width > kLargestFrame ||
        height > kLargestFrame)
      return in.fail("resize wants [width, height] in pixels, 1 to 8192");
    step.frameWidth = static_cast<int>(width);
    step.frameHeight = static_cast<int>(height);
  } else if (kind == "clinicDraw") {
    step.kind = Step::Kind::ClinicDraw;
    step.names = in.names(first.value, kind);
  } else if (kind == "tap" || kind == "waitNode") {
    step.kind = kind == "tap" ? Step::Kind::Tap : Step::Kind::WaitNode;
    readTouch(in, first.value, step, 0);
  } else if (kind == "drag") {
    step.kind = Step::Kind::Drag;
    readTouch(in, first.value, step, 1);
    readDrag(in, step);
  } else if (kind == "rub") {
    step.kind = Step::Kind::Rub;
    readTouch(in, first.value, step, 3);
    // Without "over" the finger rubs the target it started on, so readTouch must have filled
    // step.at first.
    step.path.push_back(in.member("over") ? in.requiredTarget("over") : step.at);
    float strokes = in.number("strokes", 6);
    // Checked before the cast to int, so 0.5 is refused instead of becoming 0 strokes; 2.9 becomes
    // 2.
    if (strokes < 1 || strokes > kMostStrokes) return in.fail("rub wants 1 to 1000 strokes");
    step.strokes = static_cast<int>(strokes);
    step.width = in.number("width", 120);
  } else if (kind == "circle") {
    step.kind = Step::Kind::Circle;
    readTouch(in, first.value, step, 2);
    step.radius = in.number("radius", 120);
    step.turns = in.number("turns", 2);
    // The bound is on the size of the number, since negative turns are valid and go clockwise.
    if (std::fabs(step.turns) > kMostTurns) return in.fail("circle wants at most 100 turns");
  } else if (kind == "pinch") {
    step.kind = Step::Kind::Pinch;
    readTouch(in, first.value, step, 1);
    step.from = in.number("from", 200);
    step.to = in.number("to", 60);
    step.angle = in.number("angle", 0);
    if (step.from < 0 || step.to < 0) return in.fail("pinch distances cannot be negative");
  } else {
    return in.fail("unknown step " + kind);
  }
  if (step.seconds < 0 || step.hold < 0) return in.fail(kind + " cannot take negative time");
  // Moving and holding count together: 500 s of drag with a hold of 200 s makes 700 and is
  // refused. A plain wait makes no touch frames and has no upper limit.
  if (step.kind != Step::Kind::Wait && step.seconds + step.hold > kLongestGesture)
    return in.fail(kind + " lasts at most 600 s");
  // Errors recorded by number, text and target without an early return come to light here.
  return !in.failed();
}

bool parseSteps(const Json& list, std::vector<Step>& out, std::string& error) {
  if (!list.IsArray()) {
    error = "steps must be an array";
    return false;
  }
  for (const Json& item : list.GetArray()) {
    Step step;
    if (!readStep(item, step, error)) {
      // out.size() counts the steps accepted so far, so after two good ones the third is reported
      // as "step 3". This relies on `out` being empty at the start.
      error = "step " + std::to_string(out.size() + 1) + ": " + error;
      return false;
    }
    out.push_back(std::move(step));
  }
  return true;
}

std::string fill(std::string text, const std::string& name, int number) {
  for (auto [key, value] : {std::pair<std::string, std::string>{"${PUPPY}", name}, {"${PUPPY_NO}", std::to_string(number)}}) {
    // The search restarts at the front after each replacement, so a value must not contain its own
    // placeholder or the loop would not end. With number 3, "room${PUPPY_NO}" becomes "room3".
    for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
  }
  return text;
}

// Works on a copy, so the journey's own step keeps its placeholders for the next puppy. A new text
// field in Step that may hold placeholders has to be added here too.
Step filled(Step step, const std::string& puppy) {
  int number = modelNumber(puppy);
  auto apply = [&](std::string& text) { text = fill(text, puppy, number); };
  apply(step.name);
  apply(step.puppy);
  apply(step.at.name);
  for (Target& t : step.path) apply(t.name);
  for (std::string& name : step.names) apply(name);
  return step;
}

}  // namespace

int modelNumber(const std::string& puppy) {
  for (int n = 1; n <= 6; ++n)
    if (GameManager::modelName(n) == puppy) return n;
  return 0;
}

bool parseJourney(const std::string& json, Journey& journey, std::string& error) {
  rapidjson::Document doc;
  doc.Parse(json.c_str(), json.size());
  if (doc.HasParseError() || !doc.IsObject()) {
    error = "not a JSON object";
    return false;
  }
  // Starts from an empty journey, so nothing of an earlier one remains and step numbers begin at
  // 1. If a later part fails, the journey is left partly filled.
  journey = Journey{};
  if (auto it = doc.FindMember("name"); it != doc.MemberEnd() && it->value.IsString()) journey.name = it->value.GetString();
  // Both step lists are optional; leaving one out gives an empty list and no error.
  if (auto it = doc.FindMember("steps"); it != doc.MemberEnd() && !parseSteps(it->value, journey.steps, error)) return false;
  if (auto it = doc.FindMember("perPuppy"); it != doc.MemberEnd() && !parseSteps(it->value, journey.perPuppy, error))
    return false;
  if (auto it = doc.FindMember("expectedWarnings"); it != doc.MemberEnd()) {
    bool strings = it->value.IsArray();
    if (strings)
      for (const Json& w : it->value.GetArray()) {
        // Once one entry is bad, `strings` stays false. Empty texts are refused because an empty
        // text is a substring of every warning line.
        strings = strings && w.IsString() && w.GetStringLength() > 0;
        if (strings) journey.expectedWarnings.push_back(w.GetString());
      }
    if (!strings) {
      error = "expectedWarnings wants a list of texts";
      return false;
    }
  }
  return true;
}

bool loadJourney(const std::string& path, Journey& journey, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parseJourney(text.str(), journey, error);
}

// The common steps are copied as they are; just the perPuppy steps have placeholders replaced. For
// puppies A and B and per-puppy steps s, t, the tail is s(A), t(A), s(B), t(B).
std::vector<Step> expand(const Journey& journey, const std::vector<std::string>& puppies) {
  std::vector<Step> all = journey.steps;
  for (const std::string& puppy : puppies)
    for (const Step& step : journey.perPuppy) all.push_back(filled(step, puppy));
  return all;
}

}  // namespace autoplay
