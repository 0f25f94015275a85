/*
 * Supplies only the factory; the behaviour comes from P001 and the header's overrides.
 */
#include "game/clinic/treatments/P002.h"

P002* P002::create() { return engine::createAutoreleased<P002>(); }
