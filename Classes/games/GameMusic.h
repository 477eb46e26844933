#pragma once
// The music toy: seven keys, each with its note, its background picture and a dancing
// character; three instruments; a recorder that plays back what was played at the times it
// was played; and a drum loop to play along with. No goal and no ending: the child leaves
// through the pause panel.

#include <string>
#include <vector>

#include "Classes/GameScene.h"
#include "Classes/games/RecordData.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItemImage.h"

class GameMusic : public GameScene {
  public:
    static constexpr int kKeyCount = 7;
    static constexpr int kInstrumentCount = 3;
    static constexpr int kFree = -1;    // tag of a key no finger holds, of an idle character
    static constexpr int kDancing = 0;  // tag of a character while its dance runs
    static constexpr float kPressedScale = 1.05f;
    static constexpr uint8_t kDimmed = 100;  // opacity of a button that is off or unavailable

    static engine::Ref<engine::Scene> createScene();

    bool init() override;
    void addInfo() override;     // the sheet, the state, all seven backgrounds
    void directPlay() override;  // narration after 1 s; builds the toy at once

    void makeBg();
    void playMusic(int key);  // the note, the key's background, the press and the dance
    void setTouchMotion(engine::Touch* touch);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;  // lets the key go, as a lift would

    void menuRecordCallback(engine::Object* sender);
    void menuPlayCallback(engine::Object* sender);
    void menuBeatCallback(engine::Object* sender);
    void menuInstrumentCallback(engine::Object* sender);

    std::string noteFile(int instrument, int key) const;  // "<gamePath>snd<instrument>_<key>.mp3"
    std::string backgroundFile(int key) const;            // "<gamePath>1_back_<key>.jpg"
    engine::SkeletonAnimation* character(int key) const;

    // --- toy state ---
    int instrument = 0;
    bool recording = false;
    bool playingBack = false;
    bool beatOn = false;
    float elapsed = 0;                // seconds since the recording started
    std::vector<RecordData> records;  // the last recording in time order, end mark last
    // The keys: each one's tag is the touch that holds it, its user data is its character.
    std::vector<engine::Ref<engine::Sprite>> keys;
    std::vector<engine::Ref<engine::SkeletonAnimation>> characters;  // index = key
    engine::Sprite* background = nullptr;
    engine::MenuItemImage* recordButton = nullptr;
    engine::MenuItemImage* playButton = nullptr;
    engine::MenuItemImage* beatButton = nullptr;
    std::vector<engine::MenuItemImage*> instrumentButtons;  // index = tag = instrument

  private:
    void addTopBar();
    void addKeyboard();
    void addKey(int index);
    void preloadNotes();
    void startRecording();
    void stopRecording();
    void startPlayback();
    void stopPlayback();
    void playButtonSound();
};
