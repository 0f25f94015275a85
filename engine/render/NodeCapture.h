#pragma once

namespace engine {

class Image;
class Node;

// Draws the node and its subtree into a new image covering its content size × scale, the
// node's own space mapped onto it (its position, rotation and parents do not matter). The image
// is premultiplied, rows top first, autoreleased; null, with a log line, when it cannot be drawn.
Image* captureNode(Node* node, float scale = 1);

}  // namespace engine
