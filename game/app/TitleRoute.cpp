/*
 * Forwards to Welcome::scene(), so callers need not include Welcome's header.
 */
#include "game/app/TitleRoute.h"

#include "game/app/Welcome.h"

engine::Scene* createTitleScene() { return Welcome::scene(); }
