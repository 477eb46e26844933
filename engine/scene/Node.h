#pragma once
// The scene-graph node: a tree with z-order (stable for equal z), tags and names, a transform
// (position, anchor, scale, clockwise rotation in degrees), visibility, opacity and colour,
// user data, actions and timers. Nodes are reference counted: a parent holds a Ref on each
// child. Create nodes with Node::create() or engine::make<T>() followed by init().

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

inline constexpr unsigned kRepeatForever = 0xfffffffeu;  // timer repeat without end

class Action;
class Renderer;
class Scene;
struct Touch;

class Node : public Object {
  public:
    static constexpr int kInvalidTag = -1;

    static Ref<Node> create();
    virtual bool init();

    // --- tree ---
    virtual void addChild(Ref<Node> child);
    virtual void addChild(Ref<Node> child, int localZOrder);
    virtual void addChild(Ref<Node> child, int localZOrder, int tag);
    virtual void addChild(Ref<Node> child, int localZOrder, const std::string& name);
    Node* getParent() const { return parent_; }
    // Children in drawing order: z ascending, insertion order for equal z.
    const std::vector<Ref<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    Scene* getScene() const;  // the scene at the root of this node's tree, or null

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- geometry ---
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& anchor);  // 0..1 of the content size
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    // When set, the node's position is that of its lower-left corner (layers and scenes).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return scaleX_; }  // the x scale; meaningful when x and y agree
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // Opacity and colour; they reach children only when cascading is enabled on the parent.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // The content rectangle transformed into the parent's space (axis-aligned bounds).
    virtual Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const {
        if (transformDirty_) updateNodeToParentTransform();
        return nodeToParent_;
    }
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;  // relative to the anchor point
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // --- user data ---
    void setUserObject(Ref<Object> object) { userObject_ = std::move(object); }
    Object* getUserObject() const { return userObject_.get(); }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- actions (run by the director's action manager) ---
    Action* runAction(Ref<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers (run by the director's scheduler) ---
    void scheduleUpdate();  // update(dt) every frame
    void unscheduleUpdate();
    virtual void update(float dt);
    // repeat: extra runs after the first (kRepeatForever for no end); delay before the first.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pauses or resumes this node's actions, timers and scene-graph touch listeners.
    virtual void pause();
    virtual void resume();
    // Stops actions, timers and touch/key listeners of this node and its whole subtree.
    virtual void cleanup();

    // --- lifecycle hooks, called when the node joins or leaves a running scene ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }

    // --- drawing ---
    // Visits the subtree in z order: children with z < 0, this node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToTarget);
    // Visits into the director's renderer as if the parent were the current target's origin
    // (draws a node into a RenderTexture between begin and end); nothing without a renderer.
    void visit();
    // Emits this node's own quads; `toTarget` maps its local space to the current target.
    virtual void draw(Renderer& renderer, const AffineTransform& toTarget);

    // The class name without namespace ("Sprite", "MainScene"), for dumps and the trace.
    std::string typeName() const;
    // Order of arrival among siblings of equal z; also used to rank touch listeners.
    unsigned long orderOfArrival() const { return orderOfArrival_; }

    Node();  // public so that engine::make<T>() can build nodes and their subclasses

  protected:
    ~Node() override;

    // Called after opacity/colour changed; sprites refresh their vertex colours here.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    void sortChildrenIfNeeded() const {
        if (childrenDirty_) sortChildren();
    }

  private:
    void sortChildren() const;
    void updateNodeToParentTransform() const;
    void insertChild(Ref<Node> child, int z);
    void detachChild(Node* child, bool cleanup);

    Node* parent_ = nullptr;
    mutable std::vector<Ref<Node>> children_;
    mutable bool childrenDirty_ = false;
    int localZOrder_ = 0;
    unsigned long orderOfArrival_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    // Built again from the values above after one of them changed.
    mutable AffineTransform nodeToParent_;
    mutable bool transformDirty_ = true;

    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    Ref<Object> userObject_;
    void* userData_ = nullptr;
    bool running_ = false;
    bool transitionFinished_ = false;
};

}  // namespace engine
