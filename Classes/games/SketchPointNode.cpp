/*
 * Creates a node, initialises it and fills in its segment and pen, storing the values unchecked.
 */
#include "Classes/games/SketchPointNode.h"

using namespace engine;

Ref<SketchPointNode> SketchPointNode::create(float x0, float y0, float x1, float y1, int pen) {
    auto node = make<SketchPointNode>();
    node->init();
    node->x0 = x0;
    node->y0 = y0;
    node->x1 = x1;
    node->y1 = y1;
    node->pen = pen;
    return node;
}
