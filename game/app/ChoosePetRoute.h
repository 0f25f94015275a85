#pragma once

namespace engine {
class Scene;
}

// The pet selection scene, as the title scene opens it.
engine::Scene* createChoosePetScene();
