#include "engine/ui/UiHit.h"

#include <algorithm>
#include <climits>
#include <cmath>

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
void Visit(const GameObject& go, int order, Vector2 p, bool buttonsOnly, Best& best, bool locked = false) {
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
            if (!s || (buttonsOnly && !dynamic_cast<Button*>(s))) continue;
            // Looking for locked elements, a clickable one still takes the point (and hides
            // any locked one beneath it).
            if (!s->IsClickable() && !(locked && s->gameObject && s->isActiveAndEnabled())) continue;
            if (Contains(*rt, p)) best = {s, order};
        }
    }
    for (size_t i = 0; i < go.ChildCount(); ++i)
        Visit(*go.ChildObject(i), order, p, buttonsOnly, best, locked);
}

void VisitScene(const Scene& scene, Vector2 point, bool buttonsOnly, Best& best, bool locked = false) {
    for (const auto& go : scene.objects()) {
        if (!go->transform->parent()) Visit(*go, 0, point, buttonsOnly, best, locked);
    }
}

// Every clickable element under an active object and an enabled canvas, in drawing order.
void Collect(const GameObject& go, std::vector<Selectable*>& out) {
    if (!go.activeSelf()) return;
    if (const Canvas* canvas = go.GetComponent<Canvas>(); canvas && !canvas->enabled()) return;
    if (dynamic_cast<const RectTransform*>(go.transform)) {
        for (const auto& c : go.components()) {
            auto* s = dynamic_cast<Selectable*>(c.get());
            if (s && s->IsClickable()) out.push_back(s);
        }
    }
    for (size_t i = 0; i < go.ChildCount(); ++i) Collect(*go.ChildObject(i), out);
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

void UiHit::FindUncovered(std::initializer_list<Scene*> scenes, std::vector<Selectable*>& out) {
    out.clear();
    for (Scene* scene : scenes) {
        if (!scene) continue;
        for (const auto& go : scene->objects()) {
            if (!go->transform->parent()) Collect(*go, out);
        }
    }
    // Covered where a click would land: an open overlay's backdrop hides the buttons beneath.
    std::erase_if(out, [&](Selectable* s) {
        Best best;
        for (Scene* scene : scenes) {
            if (scene) VisitScene(*scene, Centre(*s), false, best);
        }
        return best.hit != s;
    });
    // Rows of about half a button's height, from the top (y grows upwards), then left to right.
    constexpr float ROW = 60;
    std::stable_sort(out.begin(), out.end(), [](Selectable* a, Selectable* b) {
        const Vector2 ca = Centre(*a), cb = Centre(*b);
        const float ra = std::floor(-ca.y / ROW), rb = std::floor(-cb.y / ROW);
        if (ra != rb) return ra < rb;
        return ca.x < cb.x;
    });
}

Vector2 UiHit::Centre(const Selectable& element) {
    const auto* rt = dynamic_cast<const RectTransform*>(element.transform);
    if (!rt) return {0, 0};
    float x, y, w, h;
    rt->ScreenRect(x, y, w, h);
    return {x + w / 2, y + h / 2};
}

Selectable* UiHit::FindLockedAt(std::initializer_list<Scene*> scenes, Vector2 point) {
    Best best;
    for (Scene* scene : scenes) {
        if (scene) VisitScene(*scene, point, false, best, true);
    }
    return best.hit && !best.hit->IsClickable() ? best.hit : nullptr;
}

}  // namespace vx
