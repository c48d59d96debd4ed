#pragma once
#include <string>

#include "game/core/Types.h"

namespace vx {

/// One level of a chapter: the room it is played in and its music (by clip name).
struct LevelData {
    LocationName room = LocationName::Factory01;
    std::string locationMusic;
};

}  // namespace vx
