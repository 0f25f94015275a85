#pragma once

namespace engine {
class Scene;
}

// The house opened on a room type (0–5), as the loading scene builds it; null when it cannot be built.
engine::Scene* createHomeScene(int room);
