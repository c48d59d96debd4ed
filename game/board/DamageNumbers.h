#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "game/core/Singleton.h"

namespace vx {

class Entity;
class Label;
class RectTransform;

/// Each hit's damage, rising and fading above the unit it hit. The labels are made once with
/// the HUD and reused in turn (the oldest number gives way when all are in the air), and an
/// unused one is only made transparent, so a fight's frames allocate nothing for them. The
/// numbers age with the game's time each frame; where a label stands and how faded it is are
/// worked out only when a picture is drawn (DrawPreparation), as the picture is all they change.
class DamageNumbers : public Singleton<DamageNumbers> {
public:
    static constexpr float SECONDS = 0.8f;  // how long a number stays
    static constexpr float RISE = 90;       // reference pixels it rises meanwhile
    static constexpr float HEIGHT = 2.1f;   // world units above the unit's feet where it starts

    /// The pool, parented to the HUD; their RectTransforms are moved by this component.
    std::vector<Label*> labels;

    /// Shows `damage` (more than 0) above `target`, which took it now.
    void Show(const Entity& target, int damage);
    ~DamageNumbers() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    /// Places and fades the labels of the numbers in the air (the renderer calls it before it
    /// draws).
    void Place();

    /// How many numbers are in the air now.
    int live() const;

private:
    struct Number {
        // Where the label stands in its parent at the start and how far it rises there, worked
        // out once from the screen point it rises from (the fight's camera stands still), so
        // that each frame places it without going up the HUD's hierarchy.
        Vector3 start;
        Vector3 rise;
        float age = 0;
        bool live = false;
        bool aged = false;  // a LateUpdate has seen it since it was shown: a picture shows it
    };
    std::vector<RectTransform*> rects_;  // the labels' own, looked up once
    std::vector<Number> numbers_;
    size_t next_ = 0;
    // The slots of the numbers in the air, in no particular order (room for every slot is made
    // at Start): a frame ages and places these only, not every slot.
    std::vector<size_t> liveSlots_;
};

}  // namespace vx
