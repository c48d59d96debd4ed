/*
 * Records one frame as an ordered list and finds how much of it has to be painted again. After
 * Clear, world data goes into the public members, UI elements go through Add, and the pictures
 * they point to through Pin. FirstDifference then walks the recorded steps in drawing order
 * against an earlier list and gives the first that changed. Item text lives in one shared
 * character buffer, which items address by offset and length.
 */
#include "engine/render/DrawList.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace vx {
namespace {

bool SameVertices(const std::vector<SDL_Vertex>& a, const std::vector<SDL_Vertex>& b) {
    // Bit for bit: the same vertices draw the same pixels.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(SDL_Vertex)) == 0);
}

}  // namespace

// Text is compared by content, each item read through its own list, since equal labels may sit at
// different offsets in the two buffers.
bool DrawList::SameItem(const DrawList& ka, const Item& a, const DrawList& kb, const Item& b) {
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.color == b.color &&
           a.tint == b.tint && a.picture == b.picture && a.fill == b.fill && a.fillOrigin == b.fillOrigin &&
           a.angle == b.angle && a.fillMethod == b.fillMethod && a.alignment == b.alignment &&
           a.preserveAspect == b.preserveAspect && a.bold == b.bold && a.pixels == b.pixels &&
           ka.Text(a) == kb.Text(b);
}

bool DrawList::Frame::operator==(const Frame& o) const {
    return background == o.background && box.x == o.box.x && box.y == o.box.y && box.width == o.box.width &&
           box.height == o.box.height && box.scale == o.box.scale && width == o.width && height == o.height &&
           world == o.world;
}

DrawList::DrawList() {
    items_.reserve(512);
    chars_.reserve(8192);
}

void DrawList::Clear() {
    frame = Frame{};
    backdrop.vertices.clear();
    backdrop.runs.clear();
    standing.vertices.clear();
    standing.runs.clear();
    standing.badges.clear();
    effects = 0;
    videos = 0;
    worldAsKept = false;
    items_.clear();
    chars_.clear();
    pinned_.clear();
}

// The reference points into items_, so a later Add may leave it dangling: fill the item in before
// adding the next. The offset is taken before the text is appended, so it marks where this text
// begins.
DrawList::Item& DrawList::Add(Item::Kind kind, std::string_view text) {
    Item& item = items_.emplace_back();
    item.kind = kind;
    item.textAt = static_cast<uint32_t>(chars_.size());
    item.textLength = static_cast<uint32_t>(text.size());
    chars_.append(text);
    return item;
}

void DrawList::Pin(std::shared_ptr<const Picture> picture) {
    if (std::find(pinned_.begin(), pinned_.end(), picture) == pinned_.end())
        pinned_.push_back(std::move(picture));
}

std::shared_ptr<const Picture> DrawList::Pinned(const Picture* picture) const {
    for (const auto& p : pinned_) {
        if (p.get() == picture) return p;
    }
    return nullptr;
}

void DrawList::TakeWorldFrom(DrawList& kept) {
    std::swap(backdrop, kept.backdrop);
    std::swap(standing, kept.standing);
    worldAsKept = false;
}

size_t DrawList::FirstDifference(const DrawList& kept, const DrawList& next) {
    // A world taken over from `kept` is the same by construction; else it is compared.
    const bool sameWorld = next.worldAsKept;
    if (!(kept.frame == next.frame) ||
        (!sameWorld && (kept.backdrop.runs != next.backdrop.runs ||
                        !SameVertices(kept.backdrop.vertices, next.backdrop.vertices))))
        return BACKDROP_STEP;
    if (kept.effects > 0 || next.effects > 0 ||
        (!sameWorld &&
         (kept.standing.runs != next.standing.runs || kept.standing.badges != next.standing.badges ||
          !SameVertices(kept.standing.vertices, next.standing.vertices))))
        return STANDING_STEP;
    const size_t common = std::min(kept.items_.size(), next.items_.size());
    for (size_t i = 0; i < common; ++i) {
        if (!SameItem(kept, kept.items_[i], next, next.items_[i])) return FIRST_ITEM_STEP + i;
    }
    // With 5 kept items and 3 new ones that match the first 3, the answer is 2 + 3 = 5: the steps
    // before it stand, but the two surplus items are still in the old picture.
    if (kept.items_.size() != next.items_.size()) return FIRST_ITEM_STEP + common;
    if (kept.videos > 0 || next.videos > 0) return FIRST_ITEM_STEP + common;
    return next.StepCount();
}

}  // namespace vx
