#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

namespace vx {

/// The game's state as one JSON object: the stable interface of the automation protocol.
/// Fields of subsystems that are not in the running scene are left out.
nlohmann::json BuildGameState();
/// Only the top-level `field` of that state, built without the rest: an object holding just
/// that field (empty when the field is absent).
nlohmann::json BuildGameStateField(std::string_view field);

/// The value at a dotted path ("level.global", "board.0.type"), or null when absent.
const nlohmann::json* FindStatePath(const nlohmann::json& state, const std::string& path);

}  // namespace vx
