/*
 * Frames a rectangle by moving and sizing four bars, then activating the object that holds them.
 * Colour is set separately on the bars' images, and bars that are not set are skipped.
 */
#include "engine/ui/Outline.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"

namespace vx {

void Outline::Place(Vector2 centre, Vector2 size) {
    const float t = thickness;
    const Vector2 half = size * 0.5f;
    // Each bar is moved in by half its thickness, so the outline stays within the given size: at
    // height 100 and thickness 8 the top bar's centre is 46 above the middle and it covers 42 to
    // 50.
    const std::array<Vector2, 4> centres{{{centre.x, centre.y + half.y - t / 2},
                                          {centre.x, centre.y - half.y + t / 2},
                                          {centre.x - half.x + t / 2, centre.y},
                                          {centre.x + half.x - t / 2, centre.y}}};
    const std::array<Vector2, 4> sizes{{{size.x, t}, {size.x, t}, {t, size.y}, {t, size.y}}};
    for (size_t i = 0; i < edges.size(); ++i) {
        if (!edges[i]) continue;
        edges[i]->SetPosition({centres[i].x, centres[i].y, 0});
        edges[i]->sizeDelta = sizes[i];
    }
    Show(true);
}

void Outline::Show(bool shown) {
    // FocusRing calls this every frame, so SetActive runs only on a real change.
    if (gameObject->activeSelf() != shown) gameObject->SetActive(shown);
}

void Outline::SetColor(Color color) {
    for (RectTransform* edge : edges) {
        if (!edge) continue;
        if (Image* img = edge->gameObject->GetComponent<Image>()) img->color = color;
    }
}

}  // namespace vx
