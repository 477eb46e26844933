#pragma once
// Plays a script against the running engine in fixed steps of 1/60 s: waits advance time,
// touches and the back key are injected into the director and delivered by the next step,
// shots and dumps go to the driver. Stops early when the driver says the run is over (the
// app ended itself) or at `quit`.

#include <string>

#include "host/Script.h"

namespace engine {
class Node;
}

namespace host {

class ScriptPlayer {
  public:
    static constexpr float kStep = 1.0f / 60;

    // What the player needs of the runner.
    class Driver {
      public:
        virtual ~Driver() = default;
        virtual void step() = 0;                             // one frame of kStep
        virtual bool finished() const = 0;                   // the app ended itself
        virtual bool shot(const std::string& pngPath) = 0;   // false: not written
        virtual bool dump(const std::string& jsonPath) = 0;  // false: not written
    };

    explicit ScriptPlayer(Driver& driver) : driver_(driver) {}

    // False when a shot or dump could not be written (`error` names the line); the script
    // still plays to its end then.
    bool play(const Script& script, std::string& error);

    static int stepsFor(float seconds);  // whole frames, rounded to the nearest

  private:
    // False for `quit`.
    bool run(const ScriptCommand& command, std::string& error);
    void steps(int count);
    void tap(float x, float y);
    void drag(const ScriptCommand& command);
    void backKey();
    void monkey(const ScriptCommand& command);
    void reportLiving(int step);
    static int countNodes(const engine::Node& node);

    Driver& driver_;
};

}  // namespace host
