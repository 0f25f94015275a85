#pragma once
#include <SDL.h>

#include <string>

namespace desktop {

// The window's icon: the resource file when it loads, else a small drawn puppy face. The caller
// frees the surface (SDL_FreeSurface); null only when SDL cannot make a surface.
SDL_Surface* createWindowIcon(const std::string& resourceName);

}  // namespace desktop
