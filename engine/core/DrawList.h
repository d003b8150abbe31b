#pragma once
// The order in which a tree is drawn: children below local z 0 before their parent, the rest after,
// then a stable sort by global z (a node's global z covers its subtree unless a descendant sets its
// own). Touch dispatch asks scene-graph listeners in the reverse order.
#include <vector>

#include "engine/base/Math.h"

namespace eng {

class Node;
class Renderer;

struct DrawItem {
    const Node* node;
    Affine world;
    float alpha;  // cascaded, 0..1
};

// Visible nodes only (an invisible node hides its subtree).
void collectDrawList(const Node& root, std::vector<DrawItem>& out);
// Every node, visible or not, in draw order (for listener priority).
void collectDrawOrder(const Node& root, std::vector<const Node*>& out);
void drawList(Renderer& renderer, const std::vector<DrawItem>& items);

}  // namespace eng
