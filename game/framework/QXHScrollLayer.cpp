/*
 * Creates the sideways scroll strip as an autoreleased object.
 */
#include "game/framework/QXHScrollLayer.h"

QXHScrollLayer* QXHScrollLayer::create() { return engine::createAutoreleased<QXHScrollLayer>(); }
