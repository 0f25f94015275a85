#pragma once
// Every action and easing, for code that builds animations.
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/PositionActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TransformActions.h"
