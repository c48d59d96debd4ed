#include "engine/ui/UiHit.h"

#include <climits>

#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace vx {
namespace {
struct Best {
    Selectable* hit = nullptr;
    int order = INT_MIN;
};

bool Contains(const RectTransform& rt, Vector2 p) {
    float x, y, w, h;
    rt.ScreenRect(x, y, w, h);
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
}

// Walks in drawing order; a later hit at the same or a higher sorting order is on top.
void Visit(const GameObject& go, int order, Vector2 p, bool buttonsOnly, Best& best) {
    if (!go.activeSelf()) return;
    if (const Canvas* canvas = go.GetComponent<Canvas>()) {
        if (!canvas->enabled()) return;
        order = canvas->sortingOrder;
    }
    if (const auto* rt = dynamic_cast<const RectTransform*>(go.transform); rt && order >= best.order) {
        // A click-taking image on top hides whatever was found beneath it.
        if (const Image* img = go.GetComponent<Image>();
            img && img->raycastTarget && img->enabled() && Contains(*rt, p))
            best = {nullptr, order};
        for (const auto& c : go.components()) {
            auto* s = dynamic_cast<Selectable*>(c.get());
            if (!s || (buttonsOnly && !dynamic_cast<Button*>(s)) || !s->IsClickable()) continue;
            if (Contains(*rt, p)) best = {s, order};
        }
    }
    for (size_t i = 0; i < go.ChildCount(); ++i) Visit(*go.ChildObject(i), order, p, buttonsOnly, best);
}

void VisitScene(const Scene& scene, Vector2 point, bool buttonsOnly, Best& best) {
    for (const auto& go : scene.objects()) {
        if (!go->transform->parent()) Visit(*go, 0, point, buttonsOnly, best);
    }
}

Selectable* Find(Scene& scene, Vector2 point, bool buttonsOnly) {
    Best best;
    VisitScene(scene, point, buttonsOnly, best);
    return best.hit;
}
}  // namespace

Button* UiHit::FindButtonAt(Scene& scene, Vector2 point) {
    return static_cast<Button*>(Find(scene, point, true));
}

Selectable* UiHit::FindSelectableAt(Scene& scene, Vector2 point) {
    return Find(scene, point, false);
}

Selectable* UiHit::FindSelectableAt(std::initializer_list<Scene*> scenes, Vector2 point) {
    // One search over all of them: a higher canvas of a later scene covers an earlier scene's.
    Best best;
    for (Scene* scene : scenes) {
        if (scene) VisitScene(*scene, point, false, best);
    }
    return best.hit;
}

}  // namespace vx
