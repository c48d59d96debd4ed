/*
 * Tests whether one value of the running game equals an expected text. The constructor parses the
 * path and the expected value once, and Compile turns known paths into a closure that Holds calls.
 * For other paths Holds builds the state's JSON for the path's top-level field and searches it.
 * The closures look up the game's objects on each call, so a check may be made before they exist.
 */
#include "game/automation/StateCheck.h"

#include <cmath>
#include <optional>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/automation/GameStateJson.h"
#include "game/automation/ProtocolWords.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/board/TutorialController.h"

namespace vx {
namespace {

// The value as a string field of the state compares: quotes around it are optional.
std::string Unquoted(const std::string& value) {
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

// A check of a number field: absent (nullopt) never matches; a value that is no number never
// matches either.
std::function<bool()> NumberCheck(const std::string& value, std::function<std::optional<double>()> read) {
    double expected = 0;
    if (!protocol::ParseNumber(value, expected)) return [] { return false; };
    // The tolerance absorbs rounding in fractional values such as the time; whole numbers still
    // have to be equal.
    return [expected, read = std::move(read)] {
        const std::optional<double> v = read();
        return v && std::fabs(*v - expected) < 1e-9;
    };
}

// Returns an empty function for a path it does not know, which sends Holds to the JSON lookup.
std::function<bool()> Compile(const std::string& path, const std::string& value) {
    if (path == "scene") {
        return [expected = Unquoted(value)] {
            SceneManager* sm = SceneManager::Current();
            Scene* scene = sm ? sm->activeScene() : nullptr;
            // With no active scene the name reads as empty, whereas a missing GameController below
            // never matches.
            return (scene ? scene->name() : std::string()) == expected;
        };
    }
    if (path == "gameState") {
        return [expected = Unquoted(value)] {
            GameController* game = GameController::Instante;
            return game && expected == ToString(game->gameState);
        };
    }
    if (path == "frame")
        return NumberCheck(value,
                           [] { return std::optional<double>(static_cast<double>(Time::frameCount())); });
    if (path == "time") return NumberCheck(value, [] { return std::optional<double>(Time::time()); });
    if (path == "money") {
        return NumberCheck(value, []() -> std::optional<double> {
            GameController* game = GameController::Instante;
            if (!game) return std::nullopt;
            return static_cast<double>(game->wallet.Gold());
        });
    }
    if (path == "tutorial") {
        return NumberCheck(value, []() -> std::optional<double> {
            TutorialController* tutorial = TutorialController::Instante;
            if (!tutorial) return std::nullopt;
            return static_cast<double>(tutorial->GetCurrentStep());
        });
    }
    if (path.starts_with("level.")) {
        const std::string key = path.substr(6);
        // One member pointer lets a single closure serve four fields. An unknown key leaves it
        // null and falls through to the JSON lookup.
        int LevelController::*member = nullptr;
        if (key == "chapter") member = &LevelController::currentChapter;
        if (key == "level") member = &LevelController::currentLevel;
        if (key == "global") member = &LevelController::currentGlobalLevel;
        if (key == "loop") member = &LevelController::levelLoop;
        if (member) {
            return NumberCheck(value, [member]() -> std::optional<double> {
                LevelController* level = LevelController::Instante;
                if (!level) return std::nullopt;
                return static_cast<double>(level->*member);
            });
        }
    }
    return nullptr;
}

}  // namespace

// field_ is cut from the member path_, as the parameter has been moved from; this needs path_
// declared before field_. A path without a dot is its own field.
StateCheck::StateCheck(std::string path, std::string value)
    : path_(std::move(path)), value_(std::move(value)), field_(path_.substr(0, path_.find('.'))) {
    direct_ = Compile(path_, value_);
}

bool StateCheck::Holds() const {
    if (direct_) return direct_();
    const nlohmann::json state = BuildGameStateField(field_);
    // The search takes the full path, top-level field included. A path that is not found makes the
    // condition false.
    const nlohmann::json* v = FindStatePath(state, path_);
    return v && protocol::Matches(*v, value_);
}

}  // namespace vx
