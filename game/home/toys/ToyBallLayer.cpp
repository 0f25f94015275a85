/*
 * Runs a small physics world beside the scene and copies its results onto the toy's sprite. A
 * touch that lands on the ball ties it to the finger with a spring joint; moving the finger moves
 * the joint's target, and lifting it destroys the joint, so a non-null mouseJoint_ is what marks a
 * drag. Each update steps the world first and moves the sprite next, so that the bounce sound and
 * the puppy's gaze follow the new state. The scene works in points and the world in metres, and
 * values cross over through the two conversion helpers.
 */
#include "game/home/toys/ToyBallLayer.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "game/app/GameApplication.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/rooms/LivingRoom.h"
#include "game/pet/PetModel.h"

using engine::Vec2;

namespace {
constexpr int kTouchPriority = -1000, kBallZOrder = 1000;
constexpr float kFloorLift = 150, kMouthReach = 30, kRadiansToDegrees = 57.29578f;
constexpr int kVelocityIterations = 10, kPositionIterations = 10;

b2Vec2 toWorld(Vec2 point) { return {point.x / ToyBallLayer::kPointsPerMetre, point.y / ToyBallLayer::kPointsPerMetre}; }
Vec2 toPoints(b2Vec2 point) { return {point.x * ToyBallLayer::kPointsPerMetre, point.y * ToyBallLayer::kPointsPerMetre}; }

// The first fixture of a moving body under the finger.
class SimpleQueryCallback : public b2QueryCallback {
 public:
  explicit SimpleQueryCallback(b2Vec2 point) : point_(point) {}
  bool ReportFixture(b2Fixture* fixture) override {
    // Returning true tells Box2D to go on searching, false ends the query. The box query reports
    // fixtures by their bounding boxes, so TestPoint is needed to refuse a touch in a corner of
    // the box outside the circle.
    if (fixture->GetBody()->GetType() != b2_dynamicBody || !fixture->TestPoint(point_)) return true;
    found = fixture;
    return false;
  }
  b2Fixture* found = nullptr;

 private:
  b2Vec2 point_;
};
}  // namespace

ToyBallLayer* ToyBallLayer::create(LivingRoom* room, QXSprite* sprite) {
  return engine::createAutoreleasedWith<ToyBallLayer>(&ToyBallLayer::initWith, room, sprite);
}

// Constructor and destructor are defined here because the header only forward-declares b2World,
// and unique_ptr needs the full type to delete it.
ToyBallLayer::ToyBallLayer() = default;

ToyBallLayer::~ToyBallLayer() = default;  // the world takes its bodies and joints with it

bool ToyBallLayer::initWith(LivingRoom* room, QXSprite* sprite) {
  if (!ToyBaseLayer::initWith(room, sprite)) return false;
  world_ = std::make_unique<b2World>(b2Vec2{0, -10});

  b2BodyDef ballDef;
  ballDef.type = b2_dynamicBody;
  ballDef.position = toWorld(sprite->getPosition());
  // The body carries its sprite so that moveSpritesToBodies can find it. The sprite must stay
  // alive as long as the body; sprite_ holds a reference to it.
  ballDef.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
  ball_ = world_->CreateBody(&ballDef);
  b2CircleShape circle;
  const engine::Size size = sprite->getContentSize();
  // The shorter side sets the circle: a 128 by 160 picture gives 128 / 2 / 32 = 2 metres.
  circle.m_radius = std::min(size.width, size.height) / 2 / kPointsPerMetre;
  b2FixtureDef ballFixture;
  ballFixture.shape = &circle;
  ballFixture.density = 2.0f;
  ballFixture.friction = 1.0f;
  ballFixture.restitution = 0.5f;
  ball_->CreateFixture(&ballFixture);
  initWalls();

  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

// The screen's edges around the room's centre, the floor a little above the bottom.
void ToyBallLayer::initWalls() {
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  const Vec2 centre{room_->getContentSize().width / 2, room_->getContentSize().height / 2};
  // The edges are in room points: in a room 1000 wide with a window 800 wide, left is 500 - 400 =
  // 100 and right is 900.
  const float left = centre.x - window.width / 2, right = centre.x + window.width / 2;
  const float bottom = centre.y - window.height / 2, top = centre.y + window.height / 2;
  b2BodyDef wallsDef;
  walls_ = world_->CreateBody(&wallsDef);
  b2EdgeShape edge;
  b2FixtureDef wall;
  wall.shape = &edge;
  wall.friction = 0.2f;
  wall.restitution = 0;
  wall.density = 0;
  auto addEdge = [&](Vec2 from, Vec2 to) {
    // CreateFixture clones the shape, so one edge object can be refilled for each side.
    edge.SetTwoSided(toWorld(from), toWorld(to));
    return walls_->CreateFixture(&wall);
  };
  // The floor's fixture is kept because listenForBounce must tell it from the other sides. The
  // side walls start below it, at the bottom, which leaves no gap in the corners.
  floor_ = addEdge({left, bottom + kFloorLift}, {right, bottom + kFloorLift});
  addEdge({left, bottom}, {left, top});
  addEdge({left, top}, {right, top});
  addEdge({right, top}, {right, bottom});
}

bool ToyBallLayer::onTouchBegan(engine::Touch* touch) {
  // One drag at a time: a second finger is refused, or the first joint's pointer would be lost
  // while the joint lived on.
  if (mouseJoint_) return false;
  const b2Vec2 point = toWorld(convertTouchToNodeSpace(touch));
  const b2Vec2 reach{1 / kPointsPerMetre, 1 / kPointsPerMetre};
  SimpleQueryCallback query(point);
  // A box reaching one point each way around the finger gathers candidates; the callback then
  // keeps a moving body that really contains the point.
  world_->QueryAABB(&query, b2AABB{point - reach, point + reach});
  if (!query.found) return false;
  sprite_->setZOrder(kBallZOrder);
  b2MouseJointDef drag;
  drag.bodyA = walls_;
  drag.bodyB = ball_;
  drag.collideConnected = true;
  drag.target = point;
  // The pull is capped in proportion to the mass, at 1000 metres per second squared against a
  // gravity of 10, so the ball can be lifted whatever its size.
  drag.maxForce = 1000 * ball_->GetMass();
  // Turns a spring of 5 hertz with damping ratio 0.7 into the stiffness and damping the joint
  // wants for this ball's mass.
  b2LinearStiffness(drag.stiffness, drag.damping, 5.0f, 0.7f, walls_, ball_);
  mouseJoint_ = static_cast<b2MouseJoint*>(world_->CreateJoint(&drag));
  // Creating a joint does not wake a sleeping body, and a ball at rest would otherwise ignore the
  // drag.
  ball_->SetAwake(true);
  // The puppy cheers on the first grab, then not again until update has counted 300 frames, about
  // five seconds at 60 updates a second.
  if (excitable_) {
    excitable_ = false;
    cheer();
    countdown_ = kCalmFrames;
    playFinished("ToyBallLayer");
  }
  return true;
}

void ToyBallLayer::onTouchMoved(engine::Touch* touch) {
  if (mouseJoint_) mouseJoint_->SetTarget(toWorld(convertTouchToNodeSpace(touch)));
}

void ToyBallLayer::onTouchEnded(engine::Touch*) {
  if (!mouseJoint_) return;
  world_->DestroyJoint(mouseJoint_);
  // DestroyJoint frees the joint, so the pointer is cleared at once; onTouchMoved and the next
  // onTouchBegan both test it.
  mouseJoint_ = nullptr;
}

void ToyBallLayer::update(float dt) {
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  moveSpritesToBodies();
  listenForBounce();
  puppyWatchesBall();
  if (!excitable_ && --countdown_ <= 0) excitable_ = true;
}

void ToyBallLayer::moveSpritesToBodies() {
  for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
    auto* sprite = reinterpret_cast<QXSprite*>(body->GetUserData().pointer);
    // The walls' body was made without user data and is skipped here.
    if (!sprite) continue;
    sprite->setPosition(toPoints(body->GetPosition()));
    // Box2D angles are counter-clockwise radians and the sprite turns clockwise in degrees: a
    // quarter turn of 1.5708 becomes about -90.
    sprite->setRotation(-body->GetAngle() * kRadiansToDegrees);
  }
}

// A bounce is the ball leaving the floor it has touched.
void ToyBallLayer::listenForBounce() {
  b2Contact* touching = nullptr;
  // The contact list also holds pairs whose boxes merely overlap, hence the IsTouching test. The
  // search stops at the first real contact; if that is a wall, onFloor_ keeps its value, and the
  // sound waits until nothing touches.
  for (b2Contact* contact = world_->GetContactList(); contact && !touching; contact = contact->GetNext())
    if (contact->IsTouching()) touching = contact;
  if (touching) {
    if (touching->GetFixtureA() == floor_ || touching->GetFixtureB() == floor_) onFloor_ = true;
  } else if (onFloor_) {
    QXUtils::playEffect("sfx_livingroom_3");
    onFloor_ = false;
  }
}

void ToyBallLayer::puppyWatchesBall() const {
  PetModel* model = getModel();
  QXSkeletonAnimation* dog = getDog();
  if (!model || !dog) return;
  const Vec2 ball = convertToWorldSpace(sprite_->getPosition());
  model->eyeMoveByPos(ball);
  // The distance is measured in world space, since the ball and the mouth belong to different
  // nodes. A jump already playing is left to run, or it would restart on every frame the ball
  // stays near.
  if (ball.distance(model->getModelRectMiddlePointWorld("rect_mouth")) < scaled(kMouthReach) &&
      dog->getPlayingAnimationName(0) != "aniJump")
    dog->playAnimation("aniJump", false, 0);
}
