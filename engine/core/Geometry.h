/*
 * Small value types for points, sizes, boxes, colours and 2D affine transforms, defined inline.
 * Rect is built from a Vec2 and a Size, and AffineTransform maps points directly and rects through
 * their four corners. Nothing here keeps state outside the values themselves. Equality on the
 * float types is exact, so results that differ only by rounding compare unequal.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
inline float degreesToRadians(float degrees) { return degrees * kPi / 180.0f; }
inline float radiansToDegrees(float radians) { return radians * 180.0f / kPi; }

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(Vec2 o) const { return (*this - o).length(); }
  constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
  // Positive when `o` lies counter-clockwise from this vector with y pointing up: (1, 0) cross (0,
  // 1) is 1·1 - 0·0 = 1.
  constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
  // The zero vector has no direction, so it comes back as zero instead of being divided by a zero
  // length.
  Vec2 normalized() const { float l = length(); return l > 0 ? *this / l : Vec2{}; }
  // Angle of the vector from the +x axis, radians, counter-clockwise.
  float angle() const { return std::atan2(y, x); }
};
using Point = Vec2;

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr bool operator==(const Size&) const = default;
};

struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  constexpr float getMinX() const { return origin.x; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMaxY() const { return origin.y + size.height; }
  constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
  // Edges included, so a point on the border of a node still touches it.
  constexpr bool containsPoint(Vec2 p) const {
    // With a negative width or height the max falls below the min, and no point passes.
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  constexpr bool intersectsRect(const Rect& r) const {
    // Two rects are apart when one ends strictly before the other begins, so touching edges count
    // as meeting: for x spans 0..10 and 10..15 the test 10 < 10 is false.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  // An empty rect still counts through its origin: {0, 0, 0, 0} joined with {5, 5, 2, 2} gives {0,
  // 0, 7, 7}.
  Rect unionWith(const Rect& r) const {
    float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
    float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
    return {x0, y0, x1 - x0, y1 - y0};
  }
  constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B&) const = default;
  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
  constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color4F&) const = default;
  static Color4F from(Color4B c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }
};

// 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
  // (a, b) is the image of the x unit vector, (c, d) that of the y unit vector, and (tx, ty) that
  // of the origin; the defaults are the identity.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }
  static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Applies this transform after `first` (the result maps through `first`, then this).
  constexpr AffineTransform after(const AffineTransform& t) const {
    // The order matters: a translation by (10, 0) after a scale by 2 takes (1, 1) to (2, 2) and
    // then to (12, 2).
    return {a * t.a + c * t.b, b * t.a + d * t.b, a * t.c + c * t.d, b * t.c + d * t.d,
            a * t.tx + c * t.ty + tx, b * t.tx + d * t.ty + ty};
  }
  AffineTransform inverted() const {
    float det = a * d - b * c;
    // A flattened transform, such as one with a zero scale, has no inverse. Callers get the
    // identity and no error, so a point mapped through it comes back unchanged.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
  }
  // A rotated rect yields its enclosing box: a clockwise quarter turn takes {0, 0, 4, 2} to {0,
  // -4, 2, 4}.
  Rect applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    // The bounds start from a real corner; starting from zero would pull the origin into every
    // box.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
      x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
      y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  constexpr bool operator==(const AffineTransform&) const = default;
};

}  // namespace engine
