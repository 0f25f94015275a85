#include "platform/desktop/autoplay/Journey.h"

#include <rapidjson/document.h>

#include <fstream>
#include <sstream>

#include "game/app/GameManager.h"

namespace autoplay {
namespace {

bool parseSteps(const rapidjson::Value& list, std::vector<Step>& out, std::string& error) {
  if (!list.IsArray()) {
    error = "steps must be an array";
    return false;
  }
  for (const auto& item : list.GetArray()) {
    if (!item.IsObject() || item.MemberCount() == 0) {
      error = "a step must be an object";
      return false;
    }
    Step step;
    const auto& first = *item.MemberBegin();
    std::string kind = first.name.GetString();
    auto text = [&](const rapidjson::Value& v) { return v.IsString() ? std::string(v.GetString()) : std::string(); };
    auto number = [&](const char* key, float fallback) {
      auto it = item.FindMember(key);
      return it != item.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : fallback;
    };
    if (kind == "waitScene") {
      step = {Step::Kind::WaitScene, text(first.value), number("timeout", 10)};
    } else if (kind == "tap") {
      step = {Step::Kind::Tap, text(first.value), number("timeout", 10)};
    } else if (kind == "screenshot") {
      step = {Step::Kind::Screenshot, text(first.value), 0};
    } else if (kind == "key") {
      step = {Step::Kind::Key, text(first.value), 0};
      if (step.target != "back" && step.target != "menu") {
        error = "key must be back or menu";
        return false;
      }
    } else if (kind == "flag") {
      step = {Step::Kind::Flag, text(first.value), 0};
    } else if (kind == "wait" && first.value.IsNumber()) {
      step = {Step::Kind::Wait, "", first.value.GetFloat()};
    } else {
      error = "unknown step " + kind;
      return false;
    }
    if (step.kind != Step::Kind::Wait && step.target.empty()) {
      error = kind + " needs a name";
      return false;
    }
    out.push_back(step);
  }
  return true;
}

std::string fill(std::string text, const std::string& name, int number) {
  for (auto [key, value] : {std::pair<std::string, std::string>{"${PUPPY}", name}, {"${PUPPY_NO}", std::to_string(number)}}) {
    for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
  }
  return text;
}

int modelNumber(const std::string& name) {
  for (int n = 1; n <= 6; ++n)
    if (GameManager::modelName(n) == name) return n;
  return 0;
}

}  // namespace

bool parseJourney(const std::string& json, Journey& journey, std::string& error) {
  rapidjson::Document doc;
  doc.Parse(json.c_str(), json.size());
  if (doc.HasParseError() || !doc.IsObject()) {
    error = "not a JSON object";
    return false;
  }
  journey = Journey{};
  if (auto it = doc.FindMember("name"); it != doc.MemberEnd() && it->value.IsString()) journey.name = it->value.GetString();
  if (auto it = doc.FindMember("steps"); it != doc.MemberEnd() && !parseSteps(it->value, journey.steps, error)) return false;
  if (auto it = doc.FindMember("perPuppy"); it != doc.MemberEnd() && !parseSteps(it->value, journey.perPuppy, error))
    return false;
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

std::vector<Step> expand(const Journey& journey, const std::vector<std::string>& puppies) {
  std::vector<Step> all = journey.steps;
  for (const std::string& puppy : puppies) {
    for (Step step : journey.perPuppy) {
      step.target = fill(step.target, puppy, modelNumber(puppy));
      all.push_back(step);
    }
  }
  return all;
}

}  // namespace autoplay
