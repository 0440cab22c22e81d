/*
 * Checks what a script expects of the scene, the log and the player, and prints the player's state
 * on request. An expectation looks once, at the moment its command runs: it returns Step::Continue
 * when it holds, so the next command runs before the same frame, and otherwise goes through Fail,
 * which reports what was found and stops the script. Scene checks use the first object the name
 * finds, log checks ask the collector in log_, and player checks take one snapshot from the
 * driver.
 */
#include "app/automation/ExpectedLogLines.h"
#include "app/automation/SceneQuery.h"
#include "app/automation/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cstdio>

using SceneQuery::Describe;
using SceneQuery::DescribeAll;
using SceneQuery::Find;
using SceneQuery::TextOf;

namespace {

// Channels are compared exactly, except for yellow's green and blue: (1, 0.92, 0.016) passes
// because 0.92 > 0.8 and 0.016 < 0.1. An unknown name matches no colour.
bool ColorIs(const Engine::Color& c, const std::string& name) {
    if (name == "red") return c.r == 1 && c.g == 0 && c.b == 0;
    if (name == "yellow") return c.r == 1 && c.g > 0.8f && c.b < 0.1f;
    if (name == "white") return c.r == 1 && c.g == 1 && c.b == 1;
    if (name == "magenta") return c.r == 1 && c.g == 0 && c.b == 1;
    return false;
}

// %g drops trailing zeros, so 1.0 reads as 1.
std::string Format(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

double Field(const PlayerState& s, const std::string& field) {
    if (field == "health") return s.health;
    if (field == "loaded") return s.loaded;
    if (field == "reserve") return s.reserve;
    if (field == "kills") return s.kills;
    if (field == "enemies") return s.enemies;
    if (field == "x") return s.x;
    if (field == "z") return s.z;
    // Any name not matched above reads as yaw, so the name has to be a valid field before it gets
    // here.
    return s.yaw;
}

} // namespace

std::string ScriptRunner::PlayerLine(const PlayerState& s) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "health %g, loaded %d, reserve %d, kills %d, enemies %d, x %.2f, z %.2f, yaw %.1f%s",
                  static_cast<double>(s.health), s.loaded, s.reserve, s.kills, s.enemies,
                  static_cast<double>(s.x), static_cast<double>(s.z), static_cast<double>(s.yaw),
                  s.invulnerable ? ", invulnerable" : "");
    return line;
}

ScriptRunner::Step ScriptRunner::Expect(const ScriptCommand& c, World& world) {
    const auto found = Find(world, c.name);
    // A missing object fails every form of `expect`, even the one for an inactive object.
    if (found.empty()) return Fail(c, "no object named " + c.name + " in the scene");
    // State is handled before the text lookup because an object without text can still be active
    // or interactable.
    if (c.expectation == Expectation::State) return ExpectState(c, *found.front());
    auto* text = TextOf(*found.front());
    if (!text) return Fail(c, "no text on " + Describe(*found.front()));
    if (c.expectation == Expectation::Text && text->text != c.text)
        return Fail(c, "found text \"" + text->text + "\" on " + found.front()->Path());
    // The colour's name is in c.text; c.name is the object.
    if (c.expectation == Expectation::Color && !ColorIs(text->color, c.text)) {
        const auto& k = text->color;
        return Fail(c, "found colour (" + Format(k.r) + ", " + Format(k.g) + ", " + Format(k.b) + ") on " +
                           found.front()->Path());
    }
    return Step::Continue;
}

ScriptRunner::Step ScriptRunner::ExpectState(const ScriptCommand& c, Engine::GameObject& o) {
    bool ok = false;
    switch (c.state) {
    case ScriptState::Active:
        ok = o.ActiveInHierarchy();
        break;
    case ScriptState::Inactive:
        ok = !o.ActiveInHierarchy();
        break;
    case ScriptState::Interactable:
    case ScriptState::NotInteractable: {
        auto* b = o.GetComponent<Engine::Button>();
        if (!b) return Fail(c, "not a button: " + Describe(o));
        // For NotInteractable the right side is false, so a disabled button gives false == false
        // and passes.
        ok = b->IsInteractable() == (c.state == ScriptState::Interactable);
        break;
    }
    }
    return ok ? Step::Continue : Fail(c, "found " + Describe(o));
}

ScriptRunner::Step ScriptRunner::ExpectLog(const ScriptCommand& c, World&) {
    return log_->FirstHolding(c.text) ? Step::Continue : Fail(c, "no log line contains it" + LastLogLines());
}

// Covers only what was logged up to this point; a later match needs another command after it.
ScriptRunner::Step ScriptRunner::ExpectNoLog(const ScriptCommand& c, World&) {
    const auto match = log_->FirstHolding(c.text);
    return match ? Fail(c, "the log has \"" + *match + "\"") : Step::Continue;
}

ScriptRunner::Step ScriptRunner::ExpectPlayer(const ScriptCommand& c, World& world) {
    auto* driver = Driver(world);
    if (!driver) return Fail(c, "no player in scene " + world.ActiveScene().name);
    const PlayerState s = driver->State();
    bool ok = false;
    // These two names are a yes-or-no test, so c.comparison and c.amount play no part.
    if (c.name == "invulnerable" || c.name == "vulnerable")
        ok = s.invulnerable == (c.name == "invulnerable");
    else
        ok = Compare(Field(s, c.name), c.comparison, c.amount);
    return ok ? Step::Continue : Fail(c, "found " + PlayerLine(s));
}

ScriptRunner::Step ScriptRunner::Player(const ScriptCommand& c, World& world) {
    auto* driver = Driver(world);
    if (!driver) return Fail(c, "no player in scene " + world.ActiveScene().name);
    std::printf("player: %s\n", PlayerLine(driver->State()).c_str());
    // Flushed so that a reader on a pipe gets the line now, not when the buffer fills.
    std::fflush(stdout);
    return Step::Continue;
}
