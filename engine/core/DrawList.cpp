/*
 * Flattens a node tree into drawing order and draws the result. Walker goes down the tree once,
 * handing the world transform, alpha and global z from parent to child, and then sorts what it
 * gathered; the two collect functions differ in whether hidden nodes count.
 */
#include "engine/core/DrawList.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace eng {

namespace {
// A node's global z covers its subtree unless a descendant sets its own, so an overlay raised
// above the scene stays above it with everything it holds.
float effectiveGlobalZ(const Node& n, float inherited) { return n.globalZ() != 0 ? n.globalZ() : inherited; }

struct Walker {
    bool visibleOnly;
    std::vector<std::pair<float, DrawItem>> items;

    void visit(const Node& n, const Affine& parentWorld, float parentAlpha, float inheritedZ) {
        if (visibleOnly && !n.visible()) return;
        Affine world = parentWorld * n.nodeToParent();
        float alpha = parentAlpha * float(n.opacity()) / 255.0f;
        float z = effectiveGlobalZ(n, inheritedZ);
        const auto& kids = n.children();
        size_t i = 0;
        // The scan stops at the first child at 0 or above, so it needs the children to be ordered
        // by local z.
        for (; i < kids.size() && kids[i]->localZ() < 0; ++i) visit(*kids[i], world, alpha, z);
        items.push_back({z, DrawItem{&n, world, alpha}});
        for (; i < kids.size(); ++i) visit(*kids[i], world, alpha, z);
    }

    void sortByGlobalZ() {
        std::stable_sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.first < b.first; });
    }
};
}  // namespace

void collectDrawList(const Node& root, std::vector<DrawItem>& out) {
    Walker w{true, {}};
    w.visit(root, Affine{}, 1.0f, 0);
    w.sortByGlobalZ();
    // OUT is added to, not cleared, which lets the caller stack several trees, each sorted on its
    // own.
    for (auto& [z, item] : w.items) out.push_back(item);
}

void collectDrawOrder(const Node& root, std::vector<const Node*>& out) {
    Walker w{false, {}};
    w.visit(root, Affine{}, 1.0f, 0);
    w.sortByGlobalZ();
    for (auto& [z, item] : w.items) out.push_back(item.node);
}

void drawList(Renderer& renderer, const std::vector<DrawItem>& items) {
    for (auto& item : items) item.node->draw(renderer, item.world, item.alpha);
}

}  // namespace eng
