#pragma once
// Key codes of the keyboard listener. The back key of a phone and Escape are one key, code 6.

namespace engine {

enum class KeyCode : int {
    None = 0,
    Pause = 1,
    Space = 2,
    Enter = 3,
    Tab = 4,
    Backspace = 5,
    Back = 6,
    Escape = 6,
    Menu = 7,
    Left = 8,
    Right = 9,
    Up = 10,
    Down = 11,
};

}  // namespace engine
