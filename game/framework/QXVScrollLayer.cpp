/*
 * Makes the vertical scroll strip through the engine's autoreleasing factory.
 */
#include "game/framework/QXVScrollLayer.h"

QXVScrollLayer* QXVScrollLayer::create() { return engine::createAutoreleased<QXVScrollLayer>(); }
