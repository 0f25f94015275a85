#pragma once
#include "engine/core/Node.h"

// The scene the splash hands over to: the title scene once it exists.
engine::Scene* createTitleScene();
