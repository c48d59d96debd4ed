#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace vx {

/// A row of level markers: done, current and coming levels.
class DynamicLevelBar : public Behaviour {
public:
    std::string currentLevelSprite;
    std::string nextLevelSprite;
    std::string completeLevelSprite;
    std::vector<Image*> allLevels;

    /// Marker i is shown exactly when i < count.
    void SetLevels(int count);
    void UpdateBar(int currentLevel);
};

}  // namespace vx
