#pragma once
// The music toy headless on the generated content, with the places of its keys and buttons on
// screen and readers of the notes the recorder backend was asked to play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/HostBridge.h"
#include "Classes/Util.h"
#include "Classes/games/GameMusic.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "harness/Harness.h"
#include "support/GameFixture.h"

class MusicFixture : public GameFixture<GameMusic> {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    struct Note {
        int frame;  // frames after the moment the reader started counting
        std::string file;
    };

    MusicFixture() : GameFixture("music") {}

    GameMusic* start(bool soundOn = true) {
        startGame(soundOn);
        return game;
    }

    static engine::Vec2 keyAt(int key) { return {117.0f + 133.0f * static_cast<float>(key), 145}; }

    // The centre of a button on screen (the buttons sit in a menu on the top bar).
    static engine::Vec2 onScreen(engine::Node* button) {
        return button->getParent()->convertToWorldSpace(button->getPosition());
    }
    void press(engine::Node* button) { h.tap(onScreen(button)); }

    std::string note(int instrument, int key) const { return game->noteFile(instrument, key); }

    // Every note file played, in order, since the recorder's log was last cleared.
    std::vector<std::string> notesPlayed() {
        std::vector<std::string> notes;
        for (const auto& entry : h.audio().entries())
            if (entry.op == "play" && entry.file.starts_with(game->gamePath + "snd") &&
                entry.facility == "engine")
                notes.push_back(entry.file);
        return notes;
    }

    // Steps `frames` frames one by one and notes the frame at which each note was played.
    std::vector<Note> notesOverFrames(int frames) {
        std::vector<Note> notes;
        size_t seen = notesPlayed().size();
        for (int frame = 1; frame <= frames; ++frame) {
            h.frames(1);
            const std::vector<std::string> now = notesPlayed();
            for (; seen < now.size(); ++seen)
                notes.push_back({frame, now[seen]});
        }
        return notes;
    }

    engine::Sprite* key(int index) const { return game->keys[static_cast<size_t>(index)].get(); }

    // The frame a button shows at rest.
    static bool showsFrame(engine::MenuItemImage* button, const std::string& frameName) {
        auto* image = dynamic_cast<engine::Sprite*>(button->getNormalImage());
        return image &&
               image->getSpriteFrame() ==
                   engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    }
    static uint8_t restingOpacity(engine::MenuItemImage* button) {
        return button->getNormalImage()->getOpacity();
    }
};
