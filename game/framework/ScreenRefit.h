#pragma once

namespace engine {
class Scene;
}

// How a node follows the screen when the window changes shape under its running scene.
enum class ScreenHold {
  Layout,       // scaled with the layout about the screen's middle; beyond a side it stays beyond
  NearestSide,  // keeps its distance, scaled, to the nearer side: corner buttons, room arrows
  Children,     // a holder the size of the screen: each child follows by its own hold
};

// Lays a running scene out again after the window changed shape, so it stays whole: the layout
// scale becomes `ratio` times the one the scene was built with. The scene's layers hold the
// screen; each node on them follows by its screenHold (plain nodes by the layout), a node that
// keeps to a side inside a layout keeps its place by the side while its size follows the layout,
// and each QXLayer among them hears didRefitToScreen afterwards (a node in the middle of a move
// there moves on towards where it was going). A transition refits both its scenes.
void refitScene(engine::Scene* scene, float ratio);
