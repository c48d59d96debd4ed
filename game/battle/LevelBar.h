#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace vx {

/// The chapter progress bar with its "CHAPTER n" label.
class LevelBar : public Behaviour {
public:
    Image* fillLine = nullptr;
    Label* levelText = nullptr;

    /// Fill = currentLevel / maxLevels.
    void UpdateBar(int currentLevel, int maxLevels);
    void SetChapter(int chapter);
};

}  // namespace vx
