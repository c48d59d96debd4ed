/*
 * Keeps a list of the living renderers, joined on construction and left on destruction, so that a
 * screenshot can find one or have one made.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace vx {
namespace {
// Renderers may overlap (a test makes one while another lives): the newest living one is current.
std::vector<Renderer*>& Living() {
    static std::vector<Renderer*> living;
    return living;
}

std::function<Renderer*()>& Maker() {
    static std::function<Renderer*()> maker;
    return maker;
}
}  // namespace

void SetScreenshotRendererMaker(std::function<Renderer*()> maker) {
    Maker() = std::move(maker);
}

Renderer::Renderer() {
    Living().push_back(this);
}

Renderer::~Renderer() {
    auto& living = Living();
    // Searched by value because renderers may die in any order: of A, B, C, losing B leaves C
    // current, losing C makes B current.
    living.erase(std::remove(living.begin(), living.end(), this), living.end());
}

Renderer* Renderer::Current() {
    return Living().empty() ? nullptr : Living().back();
}

bool SaveScreenshot(const std::string& pngPath) {
    Renderer* r = Renderer::Current();
    // An unset maker is skipped, since calling an empty std::function throws.
    if (!r && Maker()) r = Maker()();
    if (!r) {
        Log::Warning("No renderer for a screenshot");
        return false;
    }
    return r->SaveScreenshot(pngPath);
}

}  // namespace vx
