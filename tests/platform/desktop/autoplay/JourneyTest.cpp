// Reading journeys: every step kind, its defaults, and the mistakes a journey writer makes.
#include "platform/desktop/autoplay/Journey.h"

#include <gtest/gtest.h>

#include "game/app/GameManager.h"

namespace {

using autoplay::Journey;
using autoplay::Step;
using autoplay::Target;

// One step parsed alone; `error` is the complaint when it fails.
bool parseStep(const std::string& step, Step& out, std::string& error) {
  // The step is wrapped as the only element of "steps", so a complaint about it carries the number
  // 1. `out` is written only after a successful parse and is then replaced as a whole, so a caller
  // may reuse one Step without fields of an earlier parse showing through.
  Journey journey;
  if (!autoplay::parseJourney("{\"steps\": [" + step + "]}", journey, error)) return false;
  // at() throws on an empty list, so a parse that succeeds without yielding a step fails the test
  // instead of reading past the end.
  out = journey.steps.at(0);
  return true;
}

// Each complaint is looked up as a part of the error text, so the table needs only the words that
// tell one mistake from another. Rewording a message in the parser means changing its row here.
TEST(JourneyParsing, MistakesAreRefusedWithTheReason) {
  struct Case {
    const char* json;
    const char* complaint;
  };
  // Several rows pin down limits. 599 s of dragging plus 2 s of hold makes 601 s, so the 600 s
  // limit applies to the sum. -1e6 turns is refused by the upper limit, so that limit looks at the
  // size and not the sign. 1e300 is a valid JSON number but fits neither a float nor an int, so it
  // must be refused before any conversion.
  const Case cases[] = {
      {R"({"jump": "JumpMoon"})", "unknown jump JumpMoon"},
      {R"({"jump": "JumpClinic", "puppy": "Rex"})", "no puppy is called Rex"},
      {R"({"drag": "brush"})", "drag needs \"to\" or \"by\""},
      {R"({"drag": "brush", "by": [1]})", "by wants [dx, dy]"},
      {R"({"drag": "brush", "to": 7})", "to wants a layout key"},
      {R"({"drag": "brush", "via": "x", "to": "y"})", "via wants a list"},
      {R"({"drag": "brush", "to": "bone:"})", "to names no bone"},
      {R"({"drag": "brush", "to": "cup", "seconds": "slow"})", "seconds must be a number"},
      {R"({"drag": "brush", "to": "cup", "hold": -1})", "cannot take negative time"},
      {R"({"rub": "sponge", "strokes": 0})", "1 to 1000 strokes"},
      {R"({"rub": "sponge", "strokes": 1e300})", "strokes must be a number"},
      {R"({"circle": "bowl", "turns": -1e6})", "at most 100 turns"},
      {R"({"drag": "brush", "by": [0, 1], "seconds": 599, "hold": 2})", "drag lasts at most 600 s"},
      {R"({"wait": 1e300})", "wait wants seconds"},
      {R"({"pinch": "map", "to": -5})", "cannot be negative"},
      {R"({"tap": [1, "x"]})", "wants a layout key"},
      {R"({"tap": [1e300, 0]})", "wants a layout key"},
      {R"({"tap": ""})", "wants a layout key"},
      {R"({"tap": {"screen": 0.5}})", "screen wants [x, y] fractions"},
      {R"({"tap": {"node": "tree", "by": "up"}})", "by wants [dx, dy]"},
      {R"({"tap": {"node": ""}})", "wants a layout key"},
      {R"({"tap": {"by": [0, 1]}})", "wants a layout key"},
      {R"({"tap": {}})", "wants a layout key"},
      {R"({"tap": {"tree": [0, 1]}})", "wants a layout key"},
      {R"({"tap": {"screen": [0, 1], "node": "tree"}})", "wants a layout key"},
      {R"({"clinicDraw": "P010"})", "wants a list of names"},
      {R"({"clinicDraw": ["P010", 3]})", "clinicDraw needs a name"},
      {R"({"waitActivity": ""})", "waitActivity needs a name"},
      {R"({"key": "home"})", "key must be back or menu"},
      {R"({"resize": [0, 240]})", "resize wants [width, height] in pixels"},
      {R"({"resize": [320, 9000]})", "resize wants [width, height] in pixels"},
      {R"({"resize": "wide"})", "resize wants [width, height] in pixels"},
      {R"({"wait": "long"})", "wait wants seconds"},
      {R"({"fly": "away"})", "unknown step fly"},
      {R"("tap")", "a step must be an object"},
  };
  // The checks are EXPECTs, so one wrong message does not hide the rows after it; the JSON in the
  // output tells which row failed.
  for (const Case& c : cases) {
    Step step;
    std::string error;
    EXPECT_FALSE(parseStep(c.json, step, error)) << c.json;
    EXPECT_NE(error.find(c.complaint), std::string::npos) << c.json << " -> " << error;
    // rfind with position 0 can match only at the very start, so this tests for a prefix. Steps
    // are counted from 1 in complaints, although they are stored from index 0.
    EXPECT_EQ(error.rfind("step 1: ", 0), 0u) << "the complaint names the step: " << error;
  }
}

// A plain string is a node, or a bone when it starts with "bone:"; an array is a layout point; an
// object names a node, a bone or a screen fraction and may add "by". The last row puts "by" first
// to show that the order of the keys does not matter.
TEST(JourneyParsing, TargetsAreKeysBonesLayoutPointsOrFractions) {
  struct Case {
    const char* target;
    Target::Kind kind;
    std::string name;
    // x and y hold the point of a Layout or Screen target and stay 0 for nodes and bones, which
    // are found by name. dx and dy come from "by" alone and stay 0 without it.
    float x, y, dx, dy;
  };
  const Case cases[] = {
      {R"("toothbrush")", Target::Kind::Node, "toothbrush", 0, 0, 0, 0},
      {R"({"node": "tree"})", Target::Kind::Node, "tree", 0, 0, 0, 0},
      {R"({"node": "tree", "by": [-20, 150.5]})", Target::Kind::Node, "tree", 0, 0, -20, 150.5f},
      {R"("bone:mouth")", Target::Kind::Bone, "mouth", 0, 0, 0, 0},
      {R"({"bone": "mouth", "by": [0, 30]})", Target::Kind::Bone, "mouth", 0, 0, 0, 30},
      {"[512.5, -20]", Target::Kind::Layout, "", 512.5f, -20, 0, 0},
      {R"({"screen": [0, 1]})", Target::Kind::Screen, "", 0, 1, 0, 0},
      {R"({"screen": [0.5, 0], "by": [0, 40]})", Target::Kind::Screen, "", 0.5f, 0, 0, 40},
      {R"({"by": [5, 0], "node": "cup"})", Target::Kind::Node, "cup", 0, 0, 5, 0},
  };
  for (const Case& c : cases) {
    Step step;
    std::string error;
    // The target's JSON is spliced in as the value of a tap. This must be an ASSERT, since after a
    // failed parse the Step holds only defaults and the checks below would mislead.
    ASSERT_TRUE(parseStep(std::string(R"({"tap": )") + c.target + "}", step, error)) << error;
    EXPECT_EQ(step.kind, Step::Kind::Tap);
    EXPECT_EQ(step.at.kind, c.kind) << c.target;
    EXPECT_EQ(step.at.name, c.name) << c.target;
    EXPECT_FLOAT_EQ(step.at.x, c.x);
    EXPECT_FLOAT_EQ(step.at.y, c.y);
    EXPECT_FLOAT_EQ(step.at.dx, c.dx);
    EXPECT_FLOAT_EQ(step.at.dy, c.dy);
  }
}

// One Step serves all the parses below. Every successful parse replaces it entirely, so a default
// seen after a step that set the same field really is the default.
TEST(JourneyParsing, EachStepKeepsItsFieldsAndDefaults) {
  Step s;
  std::string error;

  ASSERT_TRUE(parseStep(R"({"jump": "JumpClinic", "puppy": "Cara"})", s, error)) << error;
  EXPECT_EQ(s.kind, Step::Kind::Jump);
  EXPECT_EQ(s.jumpType, JumpClinic);
  EXPECT_EQ(s.puppy, "Cara");
  ASSERT_TRUE(parseStep(R"({"jump": "JumpBookRoom"})", s, error)) << error;
  EXPECT_EQ(s.jumpType, JumpBookRoom);
  // The parse before this one set "Cara", so an empty puppy here also shows that nothing was
  // carried over.
  EXPECT_EQ(s.puppy, "") << "without a puppy the current one stays";

  ASSERT_TRUE(parseStep(R"({"drag": "brush", "via": ["cup", [10, 20]], "to": "bone:head", "hold": 0.5})", s, error));
  EXPECT_EQ(s.kind, Step::Kind::Drag);
  // The path holds the stops after the start: "cup", then the point (10, 20), then the bone. The
  // node the drag starts from is not part of it.
  ASSERT_EQ(s.path.size(), 3u) << "via targets first, then to";
  EXPECT_EQ(s.path[0].name, "cup");
  EXPECT_EQ(s.path[1].kind, Target::Kind::Layout);
  EXPECT_EQ(s.path[2].kind, Target::Kind::Bone);
  EXPECT_FALSE(s.byOffset);
  EXPECT_FLOAT_EQ(s.seconds, 1);
  EXPECT_FLOAT_EQ(s.hold, 0.5f);
  EXPECT_FLOAT_EQ(s.timeout, 10);

  ASSERT_TRUE(parseStep(R"({"drag": "stick", "by": [0, 80], "hold": 2, "seconds": 0.2, "timeout": 3})", s, error));
  // With "by" there is no target to look up, so the path stays empty and the distance is kept in
  // the step's offset. byOffset tells the two forms of a drag apart.
  EXPECT_TRUE(s.byOffset);
  EXPECT_TRUE(s.path.empty());
  EXPECT_FLOAT_EQ(s.dy, 80);
  EXPECT_FLOAT_EQ(s.seconds, 0.2f);
  EXPECT_FLOAT_EQ(s.timeout, 3);

  ASSERT_TRUE(parseStep(R"({"rub": "sponge", "over": "bone:body"})", s, error)) << error;
  EXPECT_EQ(s.kind, Step::Kind::Rub);
  // "over" becomes the only entry of the path. Strokes, width and seconds are left out of the
  // JSON, so the next checks read their defaults.
  ASSERT_EQ(s.path.size(), 1u);
  EXPECT_EQ(s.path[0].name, "body");
  EXPECT_EQ(s.strokes, 6);
  EXPECT_FLOAT_EQ(s.width, 120);
  EXPECT_FLOAT_EQ(s.seconds, 3);

  ASSERT_TRUE(parseStep(R"({"circle": "bowl", "radius": 50, "turns": -1})", s, error)) << error;
  EXPECT_EQ(s.kind, Step::Kind::Circle);
  EXPECT_FLOAT_EQ(s.radius, 50);
  // The sign is kept, because it carries the direction of the circle; only the size of the number
  // is limited.
  EXPECT_FLOAT_EQ(s.turns, -1);
  EXPECT_FLOAT_EQ(s.seconds, 2);

  // In a pinch "to" is a number, the final distance between the fingers, whereas in a drag it is a
  // target.
  ASSERT_TRUE(parseStep(R"({"pinch": "map", "from": 60, "to": 240, "angle": 90})", s, error)) << error;
  EXPECT_EQ(s.kind, Step::Kind::Pinch);
  EXPECT_FLOAT_EQ(s.from, 60);
  EXPECT_FLOAT_EQ(s.to, 240);
  EXPECT_FLOAT_EQ(s.angle, 90);

  ASSERT_TRUE(parseStep(R"({"waitActivity": "SaveCara"})", s, error)) << error;
  EXPECT_EQ(s.kind, Step::Kind::WaitActivity);
  EXPECT_EQ(s.name, "SaveCara");
  // Waiting for an activity has a longer default timeout, 60 s, than the 10 s of the drag above.
  EXPECT_FLOAT_EQ(s.timeout, 60);

  ASSERT_TRUE(parseStep(R"({"waitNode": "bone:tail", "timeout": 4})", s, error)) << error;
  EXPECT_EQ(s.kind, Step::Kind::WaitNode);
  // waitNode takes the same target forms as a gesture, so the "bone:" prefix works here too.
  EXPECT_EQ(s.at.kind, Target::Kind::Bone);
  EXPECT_FLOAT_EQ(s.timeout, 4);

  ASSERT_TRUE(parseStep(R"({"clinicDraw": ["P010", "P011"]})", s, error)) << error;
  EXPECT_EQ(s.names, (std::vector<std::string>{"P010", "P011"}));

  ASSERT_TRUE(parseStep(R"({"resize": [352, 160]})", s, error)) << error;
  EXPECT_EQ(s.kind, Step::Kind::Resize);
  EXPECT_EQ(s.frameWidth, 352);
  EXPECT_EQ(s.frameHeight, 160);
}

TEST(JourneyParsing, ExpectedWarningsAreTexts) {
  Journey journey;
  std::string error;
  // An empty list of steps is accepted; only the warnings matter here.
  ASSERT_TRUE(autoplay::parseJourney(R"({"expectedWarnings": ["no such file"], "steps": []})", journey, error));
  EXPECT_EQ(journey.expectedWarnings, std::vector<std::string>{"no such file"});
  // Refused are a bare text instead of a list, an empty text inside the list, and an entry that is
  // not a text.
  for (const char* bad : {R"({"expectedWarnings": "no such file"})", R"({"expectedWarnings": [""]})",
                          R"({"expectedWarnings": [1]})"}) {
    EXPECT_FALSE(autoplay::parseJourney(bad, journey, error)) << bad;
    // These mistakes belong to no step, so the complaint has to name the key instead of a step
    // number.
    EXPECT_NE(error.find("expectedWarnings"), std::string::npos) << bad;
  }
}

// Steps under "perPuppy" are repeated for each puppy after the plain steps, with the placeholders
// filled in.
TEST(JourneyParsing, PerPuppyStepsFillInEachPuppy) {
  Journey journey;
  std::string error;
  ASSERT_TRUE(autoplay::parseJourney(R"({"steps": [{"wait": 1}], "perPuppy": [
      {"jump": "JumpRescue", "puppy": "${PUPPY}"},
      {"drag": "bowl${PUPPY_NO}", "via": ["cup_${PUPPY}"], "to": "bone:${PUPPY}_ear"},
      {"clinicDraw": ["P00${PUPPY_NO}"]}]})",
                                     journey, error))
      << error;
  // One plain step plus three steps for each of two puppies gives 1 + 2 * 3 = 7. Index 0 is the
  // wait, 1 to 3 belong to Cara and 4 to 6 to Rorer.
  std::vector<Step> all = autoplay::expand(journey, {"Cara", "Rorer"});
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all[1].puppy, "Cara");
  // The number belongs to the puppy and not to its place in the list: Cara comes first and gets 4,
  // Rorer comes second and gets 6.
  EXPECT_EQ(all[2].at.name, "bowl4");
  EXPECT_EQ(all[2].path[0].name, "cup_Cara");
  // The "bone:" prefix is gone from the name and the placeholder is filled in, even in the middle
  // of a path entry.
  EXPECT_EQ(all[2].path[1].name, "Cara_ear");
  EXPECT_EQ(all[3].names[0], "P004");
  EXPECT_EQ(all[4].puppy, "Rorer");
  EXPECT_EQ(all[5].at.name, "bowl6");
}

}  // namespace
