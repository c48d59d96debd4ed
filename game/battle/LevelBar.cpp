/*
 * Writes chapter progress to whichever of its two widgets is set.
 */
#include "game/battle/LevelBar.h"

#include <string>

namespace vx {

void LevelBar::UpdateBar(int currentLevel, int maxLevels) {
    // Without the casts, 3 of 12 would give 0, not 0.25.
    if (fillLine) fillLine->fillAmount = static_cast<float>(currentLevel) / static_cast<float>(maxLevels);
}

void LevelBar::SetChapter(int chapter) {
    if (levelText) levelText->text = "CHAPTER " + std::to_string(chapter);
}

}  // namespace vx
