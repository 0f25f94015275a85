#pragma once
#include "engine/core/Geometry.h"

// What the frame shows where the scene draws nothing, such as the bands above and below an upright
// window's design area: a soft pale tone of the game's scenery, never a black edge.
inline constexpr engine::Color4F kFrameFill{0.93f, 0.95f, 0.96f, 1};
