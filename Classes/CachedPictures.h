#pragma once
// Letting go of the pictures a scene or a round of a game loaded. The caches hold every
// picture until told otherwise; a scene that leaves (or a game moving on to its next picture)
// removes its pictures from them, and they are freed as soon as the last node showing them
// goes. Nothing on screen changes: a node keeps its picture as long as it lives.

namespace engine {
class Node;
}

class CachedPictures {
  public:
    // Empties the animation, sprite-frame and texture caches; the next scene loads what it
    // shows.
    static void forgetAll();
    // Removes from the texture cache the pictures shown beneath `root`: the files of its
    // sprites and the atlas pages of its skeletons (sprite-sheet frames stay cached).
    static void forget(engine::Node* root);
};
