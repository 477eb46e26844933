/*
 * Funnels the four touch events into playGame with a phase number. Acceptance is decided when the
 * finger comes down; the later handlers do not check again.
 */
#include "Classes/games/PhasedTouchGame.h"

#include "engine/runtime/Touch.h"

bool PhasedTouchGame::onTouchBegan(engine::Touch* touch) {
    if (!acceptsFirstFinger(touch)) return false;
    playAt(touch, 0);
    return true;
}

void PhasedTouchGame::onTouchMoved(engine::Touch* touch) {
    playAt(touch, 1);
}

void PhasedTouchGame::onTouchEnded(engine::Touch* touch) {
    playAt(touch, 2);
}

void PhasedTouchGame::onTouchCancelled(engine::Touch* touch) {
    playAt(touch, 2);
}

void PhasedTouchGame::playAt(engine::Touch* touch, int phase) {
    // Stored before playGame runs, because playGame receives just the phase and reads the place
    // from touchPoint.
    touchPoint = convertToNodeSpace(touch->location);
    playGame(phase);
}
