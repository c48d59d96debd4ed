#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Camera.h"
#include "engine/platform/MediaLibraries.h"
#include "engine/render/CardArt.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawPreparation.h"
#include "engine/render/IconArt.h"
#include "engine/render/IntroClip.h"
#include "engine/render/LayerCache.h"
#include "engine/render/MeshShape.h"
#include "engine/render/Painter.h"
#include "engine/render/PictureStore.h"
#include "engine/render/SpanRaster.h"
#include "engine/render/TextCache.h"
#include "engine/render/WorldPass.h"
#include "engine/render/WorldRaster.h"
#include "engine/render/WorldSignature.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/video/VideoPlayer.h"

namespace vx {
namespace {

// A held button sinks by this many reference pixels and darkens by this much.
constexpr float PRESS_SINK = 6;
constexpr float PRESS_SHADE = 0.78f;

Color PressedColor(Color c) {
    return {c.r * PRESS_SHADE, c.g * PRESS_SHADE, c.b * PRESS_SHADE, c.a};
}

Color Mul(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
Color Lighter(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

bool IsRound(std::string_view sprite) {
    return sprite == "coin" || sprite == "orb" || sprite == "circle" || sprite == "dot" || sprite == "knob";
}

TextCache::LineAlign LineAlignOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperLeft:
        case TextAlignment::MiddleLeft:
        case TextAlignment::LowerLeft:
            return TextCache::LineAlign::Left;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight:
            return TextCache::LineAlign::Right;
        default:
            return TextCache::LineAlign::Center;
    }
}

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255));
}

}  // namespace

static_assert(SdlRenderer::WINDOW_RGB_FORMAT == SDL_PIXELFORMAT_RGB888);

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height, uint32_t pixelFormat) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(width, 1), std::max(height, 1), 32,
        pixelFormat ? pixelFormat : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        Log::Error(std::string("Cannot make the offscreen frame: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("Cannot make the offscreen renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window) {
    if (!window) return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        Log::Warning(std::string("No accelerated renderer, using the software one: ") + SDL_GetError());
        // Its pixels go to the window as they are, not through a GL texture (see GameWindow::Open).
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Error(std::string("Cannot make the window's renderer: ") + SDL_GetError());
        return nullptr;
    }
    auto out = std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
    out->window_ = window;
    // The software renderer draws into the window's own surface, which can be shown a part at a
    // time: a frame that changed a button only sends the button.
    SDL_RendererInfo info;
    out->partialPresent_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Layers in the window's own pixel format blend exactly as the window's pixels do.
    const Uint32 format = SDL_GetWindowPixelFormat(window);
    if (format != SDL_PIXELFORMAT_UNKNOWN) out->layerFormat_ = format;
    out->raster_ = std::make_unique<WorldRaster>(renderer, out->layerFormat_);
    // Its target is the window's surface: the painter, the world and the texts write into its
    // pixels themselves, as offscreen.
    if (out->partialPresent_) out->text_->KeepCoverage();
    return out;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer),
      surface_(surface),
      painter_(std::make_unique<Painter>(renderer)),
      text_(std::make_unique<TextCache>(renderer)),
      pictures_(std::make_unique<PictureTextures>()),
      world_(std::make_unique<WorldPass>()),
      worldSignature_(std::make_unique<WorldSignature>()),
      layers_(std::make_unique<LayerCache>(renderer)),
      kept_(std::make_unique<DrawList>()),
      next_(std::make_unique<DrawList>()) {
    layerFormat_ = surface ? surface->format->format : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888);
    raster_ = std::make_unique<WorldRaster>(renderer, layerFormat_);
    // Offscreen, the target's pixels are ours: the painter writes into them itself.
    painter_->DrawInto(surface);
    raster_->DrawInto(surface);
    if (surface) text_->KeepCoverage();
    shapes_.reserve(1024);
    effects_.reserve(128);
    canvases_.reserve(16);
    drawnKinds_.reserve(1024);
}

// Textures made from run-time pictures, one per picture while it is stored.
struct SdlRenderer::PictureTextures {
    struct Entry {
        std::weak_ptr<const Picture> source;
        SDL_Texture* texture = nullptr;
    };
    std::vector<Entry> entries;

    ~PictureTextures() {
        for (Entry& e : entries) SDL_DestroyTexture(e.texture);
    }
    SDL_Texture* Get(SDL_Renderer* renderer, const std::shared_ptr<const Picture>& picture) {
        // Pictures are few (the campaign art on screen); drop those no longer stored.
        std::erase_if(entries, [](Entry& e) {
            if (!e.source.expired()) return false;
            SDL_DestroyTexture(e.texture);
            return true;
        });
        for (Entry& e : entries) {
            if (e.source.lock() == picture) return e.texture;
        }
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                                 picture->width, picture->height);
        if (!texture) return nullptr;
        SDL_UpdateTexture(texture, nullptr, picture->rgba.data(), picture->width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        entries.push_back({picture, texture});
        return texture;
    }
};

SdlRenderer::~SdlRenderer() {
    // Textures belong to the renderer: release them before it goes.
    pictures_.reset();
    text_.reset();
    painter_.reset();
    layers_.reset();
    raster_.reset();
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SdlRenderer::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

Letterbox SdlRenderer::letterbox() const {
    return Letterbox::Fit(width(), height());
}

void SdlRenderer::Gather(const GameObject& go) {
    if (!go.activeSelf()) return;
    for (const auto& c : go.components()) {
        switch (c->drawKind()) {
            case Component::DrawKind::Shape:
            case Component::DrawKind::Effect:
            case Component::DrawKind::Canvas:
            case Component::DrawKind::Video:
                drawnKinds_.push_back({c.get()});
                break;
            default:
                break;
        }
    }
    for (const Transform* child : go.transform->children()) Gather(*child->gameObject);
}

void SdlRenderer::Collect() {
    Scene* scenes[2] = {nullptr, nullptr};
    if (SceneManager* manager = SceneManager::Current()) {
        scenes[0] = manager->activeScene();
        scenes[1] = manager->persistentScene();
    }
    uint64_t from[4] = {0, 0, 0, 0};
    for (int i = 0; i < 2; ++i) {
        if (!scenes[i] || !scenes[i]->running()) {
            scenes[i] = nullptr;
            continue;
        }
        from[2 * i] = scenes[i]->serial();
        from[2 * i + 1] = scenes[i]->structure();
    }
    if (!gathered_ || !std::equal(from, from + 4, gatheredFrom_)) {
        // The tree changed: walk it again. Otherwise the same components are there, in the same
        // order, and only what they show now is looked at below.
        drawnKinds_.clear();
        canvasOps_.clear();
        selectables_.clear();
        for (Scene* scene : scenes) {
            if (!scene) continue;
            for (const GameObject* root : scene->roots()) Gather(*root);
        }
        for (Drawn& d : drawnKinds_) {
            if (d.component->drawKind() != Component::DrawKind::Canvas) continue;
            d.opsBegin = static_cast<uint32_t>(canvasOps_.size());
            GatherCanvas(*d.component->gameObject, true);
            d.opsEnd = static_cast<uint32_t>(canvasOps_.size());
        }
        std::copy(from, from + 4, gatheredFrom_);
        gathered_ = true;
    }
    for (const Drawn& drawn : drawnKinds_) {
        const Component* comp = drawn.component;
        switch (comp->drawKind()) {
            case Component::DrawKind::Shape: {
                auto* shape = static_cast<const MeshShape*>(comp);
                if (shape->visible) shapes_.push_back(shape);
                break;
            }
            case Component::DrawKind::Effect: {
                auto* ps = static_cast<const ParticleSystem*>(comp);
                if (ps->enabled() && ps->isPlaying()) effects_.push_back(ps);
                break;
            }
            case Component::DrawKind::Canvas: {
                auto* canvas = static_cast<const Canvas*>(comp);
                if (canvas->enabled())
                    canvases_.push_back({canvas, canvas->sortingOrder, drawn.opsBegin, drawn.opsEnd});
                break;
            }
            case Component::DrawKind::Video: {
                auto* video = static_cast<const VideoPlayer*>(comp);
                if (video->enabled()) videos_.push_back(video);
                break;
            }
            default:
                break;
        }
    }
}

void SdlRenderer::ToSurfaceRect(float x, float y, float w, float h, float& sx, float& sy, float& sw,
                                float& sh) const {
    // A negative size (a mirrored element) still covers its rectangle.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    Vector2 topLeft = box_.ToSurface({x, y + h});
    sx = topLeft.x;
    sy = topLeft.y + (pressed_ > 0 ? PRESS_SINK * box_.scale : 0);
    sw = w * box_.scale;
    sh = h * box_.scale;
}

void SdlRenderer::SetClip(float x, float y, float w, float h) {
    // Always inside the picture, so nothing spills into the bars.
    float x0 = std::max(x, box_.x), y0 = std::max(y, box_.y);
    float x1 = std::min(x + w, box_.x + box_.width), y1 = std::min(y + h, box_.y + box_.height);
    SDL_Rect r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
               std::max(0, static_cast<int>(std::ceil(x1)) - static_cast<int>(std::floor(x0))),
               std::max(0, static_cast<int>(std::ceil(y1)) - static_cast<int>(std::floor(y0)))};
    if (damaging_) {
        // Drawing again inside a damaged part only: nothing outside it may change.
        const PixelRect in = PixelRect{r.x, r.y, r.x + r.w, r.y + r.h}.Intersect(damage_);
        r = {in.left, in.top, in.width(), in.height()};
    }
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::ResetClip() {
    SetClip(box_.x, box_.y, box_.width, box_.height);
}

void SdlRenderer::ClearFrame(Color background, bool worldCovers) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(background.r), Byte(background.g), Byte(background.b), 255);
    if (worldCovers) {
        // The world's pixels cover the picture whole: only what lies around it is cleared.
        int x, y, w, h;
        WorldRaster::PictureArea(box_, x, y, w, h);
        const int tw = width(), th = height();
        const SDL_Rect around[4] = {
            {0, 0, tw, y}, {0, y + h, tw, th - y - h}, {0, y, x, h}, {x + w, y, tw - x - w, h}};
        for (const SDL_Rect& r : around) {
            if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
        }
    } else {
        SDL_RenderClear(renderer_);
    }
    const Color black{0, 0, 0, 1};
    const float right = box_.x + box_.width, bottom = box_.y + box_.height;
    painter_->FillRect(0, 0, box_.x, static_cast<float>(height()), black);
    painter_->FillRect(right, 0, static_cast<float>(width()) - right, static_cast<float>(height()), black);
    painter_->FillRect(0, 0, static_cast<float>(width()), box_.y, black);
    painter_->FillRect(0, bottom, static_cast<float>(width()), static_cast<float>(height()) - bottom, black);
    ResetClip();
}

void SdlRenderer::Render() {
    Draw(true);
}

bool SdlRenderer::RenderIfChanged() {
    return Draw(false);
}

void SdlRenderer::Record() {
    DrawPreparation::RunAll();
    stats_ = {};
    box_ = letterbox();
    shapes_.clear();
    effects_.clear();
    videos_.clear();
    canvases_.clear();
    Collect();

    DrawList& list = *next_;
    list.Clear();
    // The picture starts as the camera's background (black without a camera), the bars black.
    camera_ = Camera::main();
    background_ = camera_ ? camera_->backgroundColor : Color{0, 0, 0, 1};
    list.frame = {static_cast<uint32_t>(Byte(background_.r)) << 24 |
                      static_cast<uint32_t>(Byte(background_.g)) << 16 |
                      static_cast<uint32_t>(Byte(background_.b)) << 8,
                  box_, width(), height(), camera_ != nullptr};
    if (camera_) {
        // The world, through the main camera, transformed and sorted now and drawn later.
        WorldPass::View view{camera_, box_, worldOffset_ * box_.scale};
        // A world made of just what the last one was made of is that one: the kept frame holds it
        // (whatever frame was drawn last, or found the same, holds the world prepared last).
        if (!worldSignature_->Update(view, shapes_) && kept_->frame.world) {
            list.worldAsKept = true;
        } else {
            world_->Prepare(view, shapes_);
            list.backdrop.vertices.assign(world_->backdrop().vertices.begin(),
                                          world_->backdrop().vertices.end());
            list.backdrop.runs.assign(world_->backdrop().runs.begin(), world_->backdrop().runs.end());
            const WorldPass::Standing& standing = world_->standing();
            list.standing.vertices.assign(standing.vertices.begin(), standing.vertices.end());
            list.standing.runs.assign(standing.runs.begin(), standing.runs.end());
            list.standing.badges.assign(standing.badges.begin(), standing.badges.end());
        }
        list.effects = static_cast<int>(effects_.size());
        stats_.shapes = static_cast<int>(shapes_.size());
        stats_.faces = world_->faceCount();
        stats_.effects = static_cast<int>(effects_.size());
    } else {
        worldSignature_->Clear();
    }

    // The UI, canvas by canvas from the lowest sorting order up (ties keep scene order). The
    // canvases are few: an insertion sort keeps ties in order without the buffer a stable sort
    // allocates.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        const CanvasEntry e = canvases_[i];
        size_t j = i;
        for (; j > 0 && canvases_[j - 1].order > e.order; --j) canvases_[j] = canvases_[j - 1];
        canvases_[j] = e;
    }
    for (const CanvasEntry& e : canvases_) {
        RecordCanvas(e);
        ++stats_.canvases;
    }
    list.videos = static_cast<int>(videos_.size());
}

bool SdlRenderer::Draw(bool always) {
    if (window_ && partialPresent_) {
        // The window's surface is made again when the window's size changes.
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (target != windowTarget_) {
            windowTarget_ = target;
            painter_->DrawInto(target);
            raster_->DrawInto(target);
        }
    }
    Record();
    const DrawList& list = *next_;
    const size_t end = list.StepCount();
    const size_t change = DrawList::FirstDifference(*kept_, list);
    if (change >= end && !always && targetHolds_) return false;

    // The layers made from steps that differ now are stale. The picture is drawn from the
    // deepest layer still right, and the part that stayed as it was (up to the first step that
    // changed) is kept as a layer of its own, so that the next frame changing only from there
    // on starts at it.
    layers_->DropAfter(change);
    const size_t from = layers_->Deepest(std::min(change, end));
    const bool keep = change > from && change < end;
    // Only some UI elements changed, over a layer holding the world (or the picture is the
    // same): the picture is drawn again only where they were and are now, from that layer, and
    // no new layer is needed.
    KeepPlaces(change);
    PixelRect damage;
    if (targetHolds_ && from >= DrawList::FIRST_ITEM_STEP &&
        Damage(from - DrawList::FIRST_ITEM_STEP, std::min(change, end - 1) - DrawList::FIRST_ITEM_STEP,
               damage)) {
        DrawDamaged(from, damage);
    } else {
        const bool into = keep && layers_->Begin(change, from, width(), height(), layerFormat_);
        if (from > 0) layers_->Copy(from);
        for (size_t step = from; step < end; ++step) {
            if (into && step == change) {
                raster_->Flush();  // the world drawn so far belongs to the layer
                layers_->End();
            }
            DrawStep(step);
        }
        pendingWhole_ = true;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    text_->EndFrame();
    if (next_->worldAsKept) next_->TakeWorldFrom(*kept_);
    std::swap(kept_, next_);
    targetHolds_ = true;
    return true;
}

void SdlRenderer::DrawStep(size_t step) {
    const DrawList& list = *next_;
    if (step == DrawList::BACKDROP_STEP) {
        ClearFrame(background_, list.frame.world && raster_->usable());
        if (list.frame.world) world_->DrawBackdrop(*raster_, list.frame.background >> 8);
        ResetClip();
        return;
    }
    if (step == DrawList::STANDING_STEP) {
        if (list.frame.world)
            world_->DrawStanding(*raster_, list.frame.background >> 8, renderer_, *painter_, *text_,
                                 effects_);
        ResetClip();
        return;
    }
    const size_t item = step - DrawList::FIRST_ITEM_STEP;
    if (item < list.items().size()) {
        DrawList::Item& it = next_->item(item);
        painter_->BeginBounds(true);
        wholeOnly_ = false;
        if (it.kind == DrawList::Item::Kind::Image) {
            DrawImage(list, it);
        } else {
            DrawLabel(list, it);
        }
        it.drawn = painter_->EndBounds();
        it.measured = true;
        it.wholeOnly = wholeOnly_;
        return;
    }
    // The intro clip plays over everything, as strong as the player lets it show.
    for (const VideoPlayer* video : videos_) {
        DrawIntroClip(renderer_, *painter_, *text_, box_, video->frame(), video->frameCount,
                      video->targetCameraAlpha);
    }
}

void SdlRenderer::KeepPlaces(size_t end) {
    // Items before `end` are the same as the kept frame's, so they drew where those did.
    const std::vector<DrawList::Item>& kept = kept_->items();
    const size_t items = end > DrawList::FIRST_ITEM_STEP ? end - DrawList::FIRST_ITEM_STEP : 0;
    const size_t n = std::min({items, kept.size(), next_->items().size()});
    for (size_t i = 0; i < n; ++i) {
        DrawList::Item& it = next_->item(i);
        it.drawn = kept[i].drawn;
        it.measured = kept[i].measured;
        it.wholeOnly = kept[i].wholeOnly;
    }
}

bool SdlRenderer::Damage(size_t fromItem, size_t firstItem, PixelRect& damage) {
    damage = {};
    // A playing clip covers everything.
    if (kept_->videos > 0 || next_->videos > 0) return false;
    const DrawList& kept = *kept_;
    const DrawList& next = *next_;
    const size_t n = std::max(kept.items().size(), next.items().size());
    for (size_t i = firstItem; i < n; ++i) {
        const DrawList::Item* was = i < kept.items().size() ? &kept.items()[i] : nullptr;
        const bool now = i < next.items().size();
        if (was && now && DrawList::SameItem(kept, *was, next, next.items()[i])) {
            DrawList::Item& it = next_->item(i);
            it.drawn = was->drawn;
            it.measured = was->measured;
            it.wholeOnly = was->wholeOnly;
            continue;
        }
        // Where it was (it must be known), and where it is now: measured, not drawn.
        if (was) {
            if (!was->measured) return false;
            damage.Add(was->drawn);
        }
        if (now) {
            DrawList::Item& it = next_->item(i);
            painter_->BeginBounds(false);
            wholeOnly_ = false;
            if (it.kind == DrawList::Item::Kind::Image) {
                DrawImage(next, it);
            } else {
                DrawLabel(next, it);
            }
            it.drawn = painter_->EndBounds();
            it.measured = true;
            it.wholeOnly = wholeOnly_;
            damage.Add(it.drawn);
        }
    }
    // An element drawn again that a clip would change is drawn whole: the damage grows over
    // it, which may reach more of them.
    for (bool grew = true; grew && !damage.empty();) {
        grew = false;
        for (size_t i = fromItem; i < next.items().size(); ++i) {
            const DrawList::Item& it = next.items()[i];
            if (!it.measured) return false;
            if (!it.wholeOnly || !it.drawn.Overlaps(damage)) continue;
            const PixelRect before = damage;
            damage.Add(it.drawn);
            grew = grew || !(damage == before);
        }
    }
    // UI elements draw only on the picture, never in the bars.
    const PixelRect picture = PixelRect::Around(box_.x, box_.y, box_.x + box_.width, box_.y + box_.height);
    damage = damage.Intersect(picture);
    // Most of the picture again costs no less drawn from the layer whole.
    return damage.area() * 2 <= picture.area();
}

void SdlRenderer::DrawDamaged(size_t from, const PixelRect& damage) {
    if (damage.empty()) return;
    damaging_ = true;
    damage_ = damage;
    layers_->Copy(from, &damage);
    ResetClip();
    const size_t end = next_->StepCount();
    for (size_t step = from; step < end; ++step) {
        const size_t item = step - DrawList::FIRST_ITEM_STEP;
        // An element that draws nowhere near the damage leaves its pixels as they are.
        if (item < next_->items().size()) {
            const DrawList::Item& it = next_->items()[item];
            if (it.measured && !it.drawn.Overlaps(damage)) continue;
        }
        DrawStep(step);
    }
    damaging_ = false;
    pending_.Add(damage);
}

PixelRect SdlRenderer::drawnSincePresent() const {
    if (pendingWhole_) return {0, 0, width(), height()};
    return pending_;
}

void SdlRenderer::GatherCanvas(const GameObject& go, bool root) {
    if (!go.activeSelf()) return;
    // A canvas inside a canvas is drawn on its own, at its own sorting order.
    if (!root) {
        for (const auto& c : go.components()) {
            if (c->drawKind() == Component::DrawKind::Canvas) return;
        }
    }
    // A button held down is drawn pressed: it and everything on it sink and darken a little.
    const auto first = static_cast<uint32_t>(selectables_.size());
    for (const auto& c : go.components()) {
        if (c->drawKind() == Component::DrawKind::Selectable)
            selectables_.push_back(static_cast<const Selectable*>(c.get()));
    }
    const auto count = static_cast<uint32_t>(selectables_.size()) - first;
    if (count > 0) canvasOps_.push_back({CanvasOp::Kind::Press, first, count});
    if (const auto* rt = dynamic_cast<const RectTransform*>(go.transform)) {
        for (const auto& c : go.components()) {
            if (c->drawKind() == Component::DrawKind::Image) {
                canvasOps_.push_back({CanvasOp::Kind::Image, 0, 0, c.get(), rt});
            } else if (c->drawKind() == Component::DrawKind::Label) {
                canvasOps_.push_back({CanvasOp::Kind::Label, 0, 0, c.get(), rt});
            }
        }
    }
    for (const Transform* child : go.transform->children()) GatherCanvas(*child->gameObject, false);
    if (count > 0) canvasOps_.push_back({CanvasOp::Kind::Release, first, count});
}

void SdlRenderer::RecordCanvas(const CanvasEntry& entry) {
    auto pressed = [this](const CanvasOp& op) {
        for (uint32_t i = op.first; i < op.first + op.count; ++i) {
            if (const Selectable* s = selectables_[i]; s->held && s->IsClickable()) return true;
        }
        return false;
    };
    for (uint32_t i = entry.opsBegin; i < entry.opsEnd; ++i) {
        const CanvasOp& op = canvasOps_[i];
        switch (op.kind) {
            case CanvasOp::Kind::Press:
                if (pressed(op)) ++pressed_;
                break;
            case CanvasOp::Kind::Release:
                if (pressed(op)) --pressed_;
                break;
            case CanvasOp::Kind::Image:
                if (const auto* image = static_cast<const Image*>(op.component); image->enabled())
                    RecordImage(*image, *op.rect);
                break;
            case CanvasOp::Kind::Label:
                if (const auto* label = static_cast<const Label*>(op.component); label->enabled())
                    RecordLabel(*label, *op.rect);
                break;
        }
    }
}

void SdlRenderer::RecordImage(const Image& image, const RectTransform& rt) {
    const Color color = pressed_ > 0 ? PressedColor(image.color) : image.color;
    if (color.a <= 0) return;
    float rx, ry, rw, rh;
    rt.ScreenRect(rx, ry, rw, rh);
    float x, y, w, h;
    ToSurfaceRect(rx, ry, rw, rh, x, y, w, h);
    if (w < 0.5f || h < 0.5f) return;
    const std::string_view sprite = image.sprite;
    std::shared_ptr<const Picture> picture;
    if (sprite.starts_with(PictureStore::SPRITE_PREFIX)) {
        picture = PictureStore::Find(image.sprite);
        if (picture && (picture->width <= 0 || picture->height <= 0)) picture.reset();
    }
    // A picture is drawn whatever its fill; a drawn sprite with nothing filled draws nothing.
    if (!picture && image.fillMethod != Image::FillMethod::None && image.DrawnFill() <= 0) return;
    DrawList::Item& it = next_->Add(DrawList::Item::Kind::Image, sprite);
    it.x = x;
    it.y = y;
    it.w = w;
    it.h = h;
    // A picture is tinted by its own colour, not darkened while held.
    it.color = picture ? image.color : color;
    it.picture = picture.get();
    it.fill = image.DrawnFill();
    it.fillOrigin = image.fillOrigin;
    it.fillMethod = static_cast<uint8_t>(image.fillMethod);
    it.preserveAspect = image.preserveAspect;
    if (sprite == "needle") it.angle = rt.eulerAngles().z;
    if (picture) next_->Pin(std::move(picture));
    ++stats_.images;
}

void SdlRenderer::RecordLabel(const Label& label, const RectTransform& rt) {
    if (label.text.empty() || label.color.a <= 0) return;
    float rx, ry, rw, rh;
    rt.ScreenRect(rx, ry, rw, rh);
    float x, y, w, h;
    ToSurfaceRect(rx, ry, rw, rh, x, y, w, h);
    const int pixels = static_cast<int>(std::lround(label.fontSize * box_.scale));
    if (pixels < 1) return;
    DrawList::Item& it = next_->Add(DrawList::Item::Kind::Label, label.text);
    it.x = x;
    it.y = y;
    it.w = w;
    it.h = h;
    it.color = label.color;
    it.tint = pressed_ > 0 ? PressedColor(label.color) : label.color;
    it.pixels = pixels;
    it.bold = label.bold;
    it.alignment = static_cast<uint8_t>(label.alignment);
    ++stats_.labels;
}

void SdlRenderer::DrawImage(const DrawList& list, const DrawList::Item& item) {
    const Color color = item.color;
    float x = item.x, y = item.y, w = item.w, h = item.h;
    const std::string_view sprite = list.Text(item);
    if (item.picture) {
        DrawPicture(list.Pinned(item.picture), item.preserveAspect, color, x, y, w, h);
        return;
    }
    const bool round = IsRound(sprite);
    if (round || item.preserveAspect) {
        // Round sprites are drawn square, centred in their rectangle.
        const float side = std::min(w, h);
        x += (w - side) * 0.5f;
        y += (h - side) * 0.5f;
        w = h = side;
    }
    const float fill = item.fill;
    const auto method = static_cast<Image::FillMethod>(item.fillMethod);
    if (method == Image::FillMethod::Radial && fill < 1) {
        const float origin = item.fillOrigin;
        if (round) {
            painter_->FillPie(x + w * 0.5f, y + h * 0.5f, w * 0.5f, h * 0.5f, origin, fill * 360, color);
        } else {
            painter_->FillRectPie(x, y, w, h, origin, fill * 360, color);
        }
        return;
    }
    // Measuring only (the painter draws nothing): the clip is left alone, the shapes' own
    // bounds hold the cut part too.
    const bool cut = method == Image::FillMethod::Horizontal && fill < 1 && painter_->drawing();
    if (cut) SetClip(x, y, w * fill, h);

    if (sprite.empty()) {
        painter_->FillRect(x, y, w, h, color);
    } else if (sprite == "coin") {
        const float r = w * 0.5f, cx = x + r, cy = y + r;
        painter_->FillEllipse(cx, cy, r, r, Mul(color, 0.72f));
        painter_->FillEllipse(cx, cy - r * 0.06f, r * 0.86f, r * 0.86f, color);
        painter_->FillEllipse(cx, cy - r * 0.06f, r * 0.58f, r * 0.58f, Mul(color, 0.86f));
        painter_->FillEllipse(cx - r * 0.3f, cy - r * 0.38f, r * 0.18f, r * 0.12f, Lighter(color, 0.7f));
    } else if (sprite == "orb") {
        const float r = w * 0.5f, cx = x + r, cy = y + r;
        painter_->FillEllipse(cx, cy, r, r, Mul(color, 0.75f));
        painter_->FillEllipse(cx - r * 0.08f, cy - r * 0.08f, r * 0.82f, r * 0.82f, color);
        painter_->FillEllipse(cx - r * 0.3f, cy - r * 0.3f, r * 0.28f, r * 0.28f, Lighter(color, 0.75f));
    } else if (round) {
        painter_->FillEllipse(x + w * 0.5f, y + h * 0.5f, w * 0.5f, h * 0.5f, color);
    } else if (sprite == "button" || sprite == "button-dim") {
        // A raised key: a darker lip along the bottom edge. The dim one is a key that cannot act.
        const Color grey{0.40f, 0.41f, 0.44f, color.a};
        const Color face = sprite == "button"
                               ? color
                               : Color{grey.r * 0.7f + color.r * 0.15f, grey.g * 0.7f + color.g * 0.15f,
                                       grey.b * 0.7f + color.b * 0.15f, color.a};
        const float radius = std::min(w, h) * 0.22f;
        painter_->FillRoundedRect(x, y, w, h, radius, Mul(face, 0.68f));
        painter_->FillRoundedRect(x, y, w, h - std::max(2.0f, h * 0.08f), radius, face);
    } else if (sprite == "needle") {
        // A pointer from the centre to the rim, turned with its object (0 = up, counter-clockwise).
        const float deg = item.angle;
        const float rad = deg * 3.14159265f / 180.0f;
        const float cx = x + w * 0.5f, cy = y + h * 0.5f, r = std::min(w, h) * 0.5f;
        const Vector2 dir{-std::sin(rad), -std::cos(rad)};  // surface y runs down
        const Vector2 side{-dir.y, dir.x};
        const Vector2 tip{cx + dir.x * r, cy + dir.y * r};
        const float half = r * 0.09f;
        const Vector2 base{cx - dir.x * r * 0.12f, cy - dir.y * r * 0.12f};
        painter_->Triangle({base.x + side.x * half, base.y + side.y * half},
                           {base.x - side.x * half, base.y - side.y * half}, tip, color);
        painter_->FillEllipse(cx, cy, r * 0.13f, r * 0.13f, Mul(color, 0.8f));
    } else if (sprite == "icon-fighter") {
        // A sword, point up: blade, guard and grip.
        const float cx = x + w * 0.5f;
        painter_->Triangle({cx, y + h * 0.04f}, {cx - w * 0.09f, y + h * 0.18f},
                           {cx + w * 0.09f, y + h * 0.18f}, Lighter(color, 0.5f));
        painter_->FillRect(cx - w * 0.09f, y + h * 0.18f, w * 0.18f, h * 0.46f, Lighter(color, 0.5f));
        painter_->FillRoundedRect(cx - w * 0.32f, y + h * 0.62f, w * 0.64f, h * 0.09f, h * 0.04f, color);
        painter_->FillRect(cx - w * 0.06f, y + h * 0.71f, w * 0.12f, h * 0.18f, Mul(color, 0.6f));
        painter_->FillEllipse(cx, y + h * 0.92f, w * 0.09f, w * 0.09f, color);
    } else if (sprite == "icon-archer") {
        // A bow with its string and an arrow across it.
        const float cx = x + w * 0.42f, cy = y + h * 0.5f, r = std::min(w, h) * 0.42f;
        painter_->Arc(cx, cy, r * 0.86f, r, 180, 180, Mul(color, 0.75f));
        painter_->Line({cx, cy - r}, {cx, cy + r}, std::max(1.0f, r * 0.05f), Lighter(color, 0.6f));
        painter_->Line({cx - r * 0.2f, cy}, {cx + r * 1.25f, cy}, std::max(1.5f, r * 0.09f),
                       Lighter(color, 0.5f));
        painter_->Triangle({cx + r * 1.4f, cy}, {cx + r * 1.12f, cy - r * 0.16f},
                           {cx + r * 1.12f, cy + r * 0.16f}, Lighter(color, 0.5f));
    } else if (DrawIconSprite(*painter_, sprite, x, y, w, h, color)) {
        // An icon drawn from shapes.
    } else if (DrawCardSprite(*painter_, sprite, x, y, w, h, color)) {
        // A card, portrait or tutorial picture drawn from shapes.
    } else if (sprite.rfind("cell", 0) == 0) {
        const float radius = std::min(w, h) * 0.12f;
        const float edge = std::max(1.5f, std::min(w, h) * 0.06f);
        painter_->FillRoundedRect(x, y, w, h, radius, Mul(color, 0.7f));
        painter_->FillRoundedRect(x + edge, y + edge, w - 2 * edge, h - 2 * edge, radius * 0.7f, color);
    } else {
        painter_->FillRoundedRect(x, y, w, h, std::min(w, h) * 0.15f, color);
    }

    if (cut) ResetClip();
}

void SdlRenderer::DrawPicture(const std::shared_ptr<const Picture>& pinned, bool preserveAspect, Color c,
                              float x, float y, float w, float h) {
    if (!pinned) return;
    const Picture& picture = *pinned;
    SDL_Texture* texture = pictures_->Get(renderer_, pinned);
    if (!texture) return;
    // The picture's own rectangle bounds it wherever it is fitted inside.
    painter_->AddBounds(x, y, w, h);
    wholeOnly_ = true;
    if (!painter_->drawing()) return;
    if (preserveAspect) {
        // Fit inside the rectangle, centred, keeping the picture's own proportions.
        const float k =
            std::min(w / static_cast<float>(picture.width), h / static_cast<float>(picture.height));
        const float pw = static_cast<float>(picture.width) * k, ph = static_cast<float>(picture.height) * k;
        x += (w - pw) * 0.5f;
        y += (h - ph) * 0.5f;
        w = pw;
        h = ph;
    }
    SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(texture, Byte(c.a));
    const SDL_FRect dst{x, y, w, h};
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void SdlRenderer::DrawLabel(const DrawList& list, const DrawList::Item& item) {
    const float x = item.x, y = item.y, w = item.w, h = item.h;
    const int pixels = item.pixels;
    const auto alignment = static_cast<TextAlignment>(item.alignment);
    TextCache::Text t = text_->Get(list.Text(item), pixels, item.bold, LineAlignOf(alignment));
    if (!t.texture) return;
    float tw = static_cast<float>(t.width), th = static_cast<float>(t.height);
    // A text wider than its box is shrunk to fit rather than spilling over its neighbours.
    if (w > 1 && tw > w) {
        float k = w / tw;
        tw *= k;
        th *= k;
    }
    float tx = x + (w - tw) * 0.5f, ty = y + (h - th) * 0.5f;
    switch (alignment) {
        case TextAlignment::UpperLeft:
        case TextAlignment::MiddleLeft:
        case TextAlignment::LowerLeft:
            tx = x;
            break;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight:
            tx = x + w - tw;
            break;
        default:
            break;
    }
    switch (alignment) {
        case TextAlignment::UpperLeft:
        case TextAlignment::UpperCenter:
        case TextAlignment::UpperRight:
            ty = y;
            break;
        case TextAlignment::LowerLeft:
        case TextAlignment::LowerCenter:
        case TextAlignment::LowerRight:
            ty = y + h - th;
            break;
        default:
            break;
    }
    // A soft drop shadow keeps light text readable over the world and bright buttons.
    const float drop = std::max(1.0f, static_cast<float>(pixels) * 0.05f);
    SDL_FRect shadow{tx + drop, ty + drop, tw, th};
    painter_->AddBounds(tx, ty, tw + drop, th + drop);
    // Shrunk, its texture is scaled, and scaled copies come out otherwise when clipped.
    const bool shrunk = tw != static_cast<float>(t.width) || th != static_cast<float>(t.height);
    if (shrunk) wholeOnly_ = true;
    if (!painter_->drawing()) return;
    const Color tint = item.tint;
    const SDL_Color shade{0, 0, 0, Byte(item.color.a * 0.35f)};
    const SDL_Color tinted{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(item.color.a)};
    const SDL_FRect dst{tx, ty, tw, th};
    span::PixelArea area;
    const bool direct = t.coverage && painter_->Direct(area);
    for (const auto& [to, colour] : {std::pair{shadow, shade}, std::pair{dst, tinted}}) {
        // Offscreen, the painter copies the text itself: at its own size, or shrunk as the
        // renderer shrinks it when it lands whole inside the clip (shrunk copies that are
        // clipped come out otherwise).
        const int cw = static_cast<int>(to.w), ch = static_cast<int>(to.h);
        const bool own = cw == t.width && ch == t.height;
        if (direct && (own ? painter_->CopyText(t.coverage, cw, ch, to.x, to.y, colour)
                           : painter_->CopyText(text_->Shrunk(t, cw, ch), cw, ch, to.x, to.y, colour, true)))
            continue;
        SDL_SetTextureColorMod(t.texture, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(t.texture, colour.a);
        SDL_RenderCopyF(renderer_, t.texture, nullptr, &to);
    }
}

void SdlRenderer::InvalidateLayers() {
    layers_->Clear();
    kept_->Clear();
    worldSignature_->Clear();
    // The next frame is drawn whole, and shown whole.
    targetHolds_ = false;
}

size_t SdlRenderer::keptLayers() const {
    return layers_->count();
}

void SdlRenderer::Present() {
    const PixelRect whole{0, 0, width(), height()};
    const PixelRect part = pending_.Intersect(whole);
    if (partialPresent_ && window_ && !pendingWhole_ && !part.empty()) {
        // Only what was drawn again goes to the window (the rest of it is as it was).
        SDL_RenderFlush(renderer_);
        const SDL_Rect r{part.left, part.top, part.width(), part.height()};
        if (SDL_UpdateWindowSurfaceRects(window_, &r, 1) == 0) {
            lastPresented_ = part;
        } else {
            SDL_RenderPresent(renderer_);
            lastPresented_ = whole;
        }
    } else {
        SDL_RenderPresent(renderer_);
        lastPresented_ = whole;
    }
    pendingWhole_ = false;
    pending_ = {};
    ++presents_;
}

SdlRenderer::Rgba SdlRenderer::ReadPixel(int x, int y) const {
    Rgba out;
    if (x < 0 || y < 0 || x >= width() || y >= height()) return out;
    SDL_Rect r{x, y, 1, 1};
    Uint8 px[4] = {0, 0, 0, 0};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) return out;
    return {px[0], px[1], px[2], px[3]};
}

std::vector<uint8_t> SdlRenderer::ReadPicture() const {
    const int w = width(), h = height();
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (px.empty() || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0)
        return {};
    return px;
}

bool SdlRenderer::SaveScreenshot(const std::string& pngPath) {
    return SaveRegion(pngPath, 0, 0, width(), height());
}

bool SdlRenderer::SaveRegion(const std::string& pngPath, int x, int y, int w, int h) {
    Render();
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width() || y + h > height()) {
        Log::Error("Cannot write the screenshot " + pngPath + ": the region is outside the picture");
        return false;
    }
    const SDL_Rect region{x, y, w, h};
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        Log::Error(std::string("Cannot take a screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, &region, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // The encoder does not look at write errors, and the last buffered bytes only reach the
        // disk at close: a full disk shows up there, so the close decides.
        SDL_RWops* out = SDL_RWFromFile(pngPath.c_str(), "wb");
        ok = out != nullptr;
        if (ok) {
            const media::ImageFunctions* images = media::Images();
            ok = images && images->SavePNG_RW(shot, out, 0) == 0;
            ok = SDL_RWclose(out) == 0 && ok;
            // A half-written picture is no screenshot; never remove anything but a plain file.
            std::error_code ec;
            if (!ok && std::filesystem::is_regular_file(pngPath, ec)) std::filesystem::remove(pngPath, ec);
        }
    }
    if (!ok) Log::Error("Cannot write the screenshot " + pngPath + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace vx
