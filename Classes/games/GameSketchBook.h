#pragma once
// The colouring game. A line drawing fills the screen above a palette bar; the child picks one
// of 13 pens (pen 0 rubs the paint away and shows the coloured picture below) and paints with
// a finger. Strokes can be undone four steps back and redone, the page cleared (one undoable
// step) and the picture saved as a JPEG, which the host receives; then the frame's ending
// shows the drawing. The picture area is painted on two canvases, one per screen half, and
// touches only queue segments: the per-frame update paints each queue in one pass.

#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "Classes/GameScene.h"
#include "Classes/games/SketchPointNode.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class GameSketchBook : public GameScene {
  public:
    static constexpr int kPenCount = 13;
    static constexpr int kDrawingCount = 15;  // letters a to o
    static constexpr int kHistoryLimit = 5;
    static constexpr float kPaletteHeight = 92;
    static constexpr int kMenuTag = 1259;
    static constexpr int kSaveQuestionTag = 9189;
    enum Button { Undo = 0, Redo = 1, Clear = 2, Save = 3 };
    enum Side { Left = 0, Right = 1 };

    // One screen half: the canvas the child sees, its saved states and its queued segments.
    struct CanvasHalf {
        engine::Vec2 centre;
        engine::Ref<engine::RenderTexture> working;
        std::vector<engine::Ref<engine::RenderTexture>> history;
        std::vector<engine::Ref<SketchPointNode>> queue;
        bool busy = false;
    };

    static engine::Ref<engine::Scene> createScene();

    bool init() override;
    void directPlay() override;
    void gameBegin() override;
    void update(float dt) override;  // paints the queued segments
    void clickedButtonAtIndex(ToastBox* box, int index) override;

    void addInfo() override;
    void dropHiddenPictures() override;  // the undo history: only the working canvases show
    void makeBg();
    void menuCallBack(engine::Object* sender);
    void changeImg();   // fresh working copies of the current history entry
    void showPopup1();  // the save question
    void restoreImg(const std::string& fileName);
    void showPopup2(bool saved);
    void endGame();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    std::string drawingFile(int part) const;  // "<gamePath>sketch_<letter>_<part>.png"
    static std::string saveFileName(std::time_t when);
    static engine::Color3B penColour(int pen);

    // --- state ---
    engine::Size canvasSize;
    float brushMargin = 20;
    std::string letters;  // the drawings' letters in play order
    int letterIndex = 0;
    engine::Layer* pictureLayer = nullptr;
    engine::Sprite* paletteBar = nullptr;
    std::array<CanvasHalf, 2> halves;
    int historyIndex = 0;
    std::vector<engine::Ref<engine::Sprite>> pens;
    int selectedPen = 0;  // -1: none
    engine::Vec2 lastPoint, currentPoint;
    int paintSound = -1;
    bool stroking = false;
    bool canvasReady = false;
    bool lastWasClear = false;
    bool narrationPending = true;
    engine::Ref<engine::RenderTexture> savedPicture;  // the finished drawing, for the ending

  private:
    void addEndingPicture(engine::Node* picture) override;
    void touchBegan();
    void touchMoved();
    void touchEnded();
    void selectPenAt(const engine::Vec2& point);
    void startStroke();
    void queueSegment(Side side, float shiftX);
    void paintQueue(CanvasHalf& half);
    void pushHistoryStep();
    void replaceWorkingCanvases();
    void clearPage();
    void savePicture();
    void addHalves();
    void addPens();
    void addButtons();
    void releasePictureTextures();
    engine::Ref<engine::RenderTexture> copyOf(engine::RenderTexture* source,
                                              const engine::Vec2& centre);
    float restingY(int pen) const;

    engine::Ref<engine::Sprite> dab_;  // the brush, drawn once per step of every segment
};
