#include "game/battle/DynamicLevelBar.h"

#include "engine/scene/GameObject.h"

namespace vx {

void DynamicLevelBar::SetLevels(int count) {
    for (size_t i = 0; i < allLevels.size(); ++i) {
        if (allLevels[i]) allLevels[i]->gameObject->SetActive(static_cast<int>(i) < count);
    }
}

void DynamicLevelBar::UpdateBar(int currentLevel) {
    // Markers past the chapter's length are hidden; the first hidden one ends the row.
    for (size_t i = 0; i < allLevels.size(); ++i) {
        Image* marker = allLevels[i];
        if (!marker || !marker->gameObject->activeInHierarchy()) break;
        const int index = static_cast<int>(i);
        if (index == currentLevel)
            marker->sprite = currentLevelSprite;
        else if (index < currentLevel)
            marker->sprite = completeLevelSprite;
        else
            marker->sprite = nextLevelSprite;
    }
}

}  // namespace vx
