#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Letterbox.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace vx {

class Canvas;
class Component;
class GameObject;
class Image;
class Label;
class MeshShape;
class Painter;
class ParticleSystem;
class RectTransform;
class Scene;
class Selectable;
class TextCache;
class VideoPlayer;
class WorldPass;
class WorldRaster;
class WorldSignature;
class Camera;
class LayerCache;
struct Picture;

/// The SDL renderer of the game, drawing into a window or into an offscreen surface.
///
/// A frame: the bars around the 9:16 picture are black; the world (every MeshShape of the
/// active scene and of the surviving objects, through Camera::main(), on the camera's
/// background colour), its effects and badges; then each enabled Canvas by sortingOrder,
/// depth-first in hierarchy order (Images as shapes named by their sprite, Labels with the
/// DejaVu fonts); last the intro clip of a playing VideoPlayer, at its targetCameraAlpha.
class SdlRenderer : public Renderer {
public:
    /// Draws into a surface of width × height pixels; needs no display and no SDL_Init.
    /// Null (logged) when SDL cannot make it. `pixelFormat` is the surface's SDL pixel format (a
    /// window's own, to draw offscreen as in a window); 0 is 32-bit ARGB.
    static std::unique_ptr<SdlRenderer> CreateOffscreen(int width, int height, uint32_t pixelFormat = 0);
    /// The pixel format of a 24-bit window's picture (SDL_PIXELFORMAT_RGB888: 32-bit words, the
    /// top byte unused).
    static constexpr uint32_t WINDOW_RGB_FORMAT = 0x16161804u;
    /// Draws into the window (SDL_RENDER_DRIVER picks the backend). The window must outlive
    /// the renderer. Null (logged) when SDL cannot make it.
    static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window);
    ~SdlRenderer() override;

    /// Draws the frame into the render target, reusing the layers of what did not change.
    void Render() override;
    /// The same, but only when the picture differs from the one the target holds: false (and
    /// nothing drawn) when the frame would draw exactly the last picture again.
    bool RenderIfChanged();
    /// Shows the last drawn frame in the window (nothing to do offscreen). Only the part drawn
    /// again since the last Present is sent when the window takes a part (the software
    /// renderer's window surface), else the whole picture.
    void Present();
    /// Frames shown by Present so far.
    long long presents() const { return presents_; }
    /// The part of the target the last Present sent (the whole target when it sent it all).
    PixelRect lastPresented() const { return lastPresented_; }
    /// The part of the target drawn again since the last Present (the whole target after a
    /// frame drawn whole, or from a layer; only the changed elements' pixels when only some UI
    /// elements changed over a kept layer).
    PixelRect drawnSincePresent() const;
    /// The render target no longer holds the last picture (a window shown again after being
    /// covered): the next RenderIfChanged draws.
    void TargetLost() { targetHolds_ = false; }
    /// Forgets every kept layer, so that the next Render draws the whole picture again.
    void InvalidateLayers();
    /// Layers kept now (for tests).
    size_t keptLayers() const;
    bool SaveScreenshot(const std::string& pngPath) override;
    /// Draws the current state and writes the rectangle (x right, y down, in pixels) as a PNG;
    /// false (logged) when it reaches outside the picture or the file cannot be written.
    bool SaveRegion(const std::string& pngPath, int x, int y, int w, int h);
    int width() const override;
    int height() const override;

    /// Where the 9:16 picture sits in the render target now.
    Letterbox letterbox() const;
    /// Moves the world by this many reference pixels (the vibration shake); {0, 0} to stop.
    void SetWorldOffset(Vector2 referencePixels) { worldOffset_ = referencePixels; }

    struct Rgba {
        uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    /// One pixel of the last drawn frame (x right, y down); black outside the target.
    Rgba ReadPixel(int x, int y) const;
    /// Every pixel of the last drawn frame, row by row from the top, as RGBA bytes; empty when
    /// they cannot be read.
    std::vector<uint8_t> ReadPicture() const;

    struct Stats {
        int shapes = 0, faces = 0, effects = 0, images = 0, labels = 0, canvases = 0;
    };
    /// What the last Render drew.
    const Stats& lastFrame() const { return stats_; }

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);

    struct CanvasEntry {
        const Canvas* canvas;
        int order;
        uint32_t opsBegin, opsEnd;  // its walk, in canvasOps_
    };
    // A canvas's walk as gathered: what its shown objects draw, in drawing order, and where a
    // button's subtree starts and ends (drawn pressed while the button is held).
    struct CanvasOp {
        enum class Kind : uint8_t { Press, Release, Image, Label };
        Kind kind;
        uint32_t first = 0, count = 0;  // Press, Release: the object's selectables_
        const Component* component = nullptr;
        const RectTransform* rect = nullptr;
    };
    struct Drawn {
        const Component* component;
        uint32_t opsBegin = 0, opsEnd = 0;  // a canvas's walk, in canvasOps_
    };
    /// Gathers the shapes, effects, canvases and videos under `go` (shown objects only), in tree
    /// order, into drawnKinds_.
    void Gather(const GameObject& go);
    /// Sorts what the scenes hold now into shapes_, effects_, videos_ and canvases_. The gathered
    /// components are gathered again only when a scene's tree changed (Scene::structure).
    void Collect();
    /// Writes down what this frame draws (next_), drawing nothing.
    void Record();
    /// Writes down the walk of a canvas from `go` (its root first) into canvasOps_.
    void GatherCanvas(const GameObject& go, bool root);
    /// Records what the walk of a canvas draws now.
    void RecordCanvas(const CanvasEntry& entry);
    void RecordImage(const Image& image, const RectTransform& rt);
    void RecordLabel(const Label& label, const RectTransform& rt);
    /// Records the frame and draws it, from the deepest layer that is still right; `always`
    /// draws even when nothing changed. False when it drew nothing.
    bool Draw(bool always);
    /// Draws one step of the recorded frame (DrawList's steps); an item's step also notes where
    /// it drew.
    void DrawStep(size_t step);
    /// Where the UI items from `firstItem` on changed since the kept frame (their old and new
    /// pixels), measuring the new ones, grown over every item from `fromItem` on (those drawn
    /// again) that must be drawn whole; false when that cannot be told or is most of the
    /// picture, and the frame is drawn from its layer whole.
    bool Damage(size_t fromItem, size_t firstItem, PixelRect& damage);
    /// Draws the frame again inside `damage` only: layer `from`'s pixels there, then every step
    /// from `from` on that touches it, clipped to it.
    void DrawDamaged(size_t from, const PixelRect& damage);
    /// Gives the items before `end` (drawn in an earlier frame, and the same since) the places
    /// they drew in then.
    void KeepPlaces(size_t end);
    void DrawImage(const DrawList& list, const DrawList::Item& item);
    /// Draws a run-time picture fitted into the surface rectangle.
    void DrawPicture(const std::shared_ptr<const Picture>& picture, bool preserveAspect, Color color, float x,
                     float y, float w, float h);
    void DrawLabel(const DrawList& list, const DrawList::Item& item);
    /// Reference rectangle (lower-left x, y, width, height) as a surface rectangle (top-left).
    void ToSurfaceRect(float x, float y, float w, float h, float& sx, float& sy, float& sw, float& sh) const;
    void SetClip(float x, float y, float w, float h);
    void ResetClip();
    /// The camera's background over the picture (left to the world's pixels when they cover
    /// it), black bars around it; clip set to the picture.
    void ClearFrame(Color background, bool worldCovers);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;  // the offscreen target; null for a window
    SDL_Window* window_ = nullptr;
    SDL_Surface* windowTarget_ = nullptr;  // the window's surface the painter draws into
    bool partialPresent_ = false;          // the window takes a part of its picture (software renderer)
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<TextCache> text_;
    struct PictureTextures;
    std::unique_ptr<PictureTextures> pictures_;
    std::unique_ptr<WorldPass> world_;
    std::unique_ptr<WorldRaster> raster_;             // the world's pixels
    std::unique_ptr<WorldSignature> worldSignature_;  // what world_ was prepared from last
    std::unique_ptr<LayerCache> layers_;
    // The frame last drawn into the target, and the one being recorded.
    std::unique_ptr<DrawList> kept_, next_;
    bool targetHolds_ = false;
    const Camera* camera_ = nullptr;
    Color background_;
    long long presents_ = 0;
    // Drawn again since the last Present: all of it, or only this part.
    bool pendingWhole_ = false;
    PixelRect pending_;
    PixelRect lastPresented_;
    // While drawing inside a damaged part only, every clip stays inside it.
    bool damaging_ = false;
    PixelRect damage_;
    bool wholeOnly_ = false;    // the item being drawn or measured is one (DrawList::Item)
    uint32_t layerFormat_ = 0;  // pixel format of the render target, which the layers share
    Letterbox box_;
    Vector2 worldOffset_;
    int pressed_ = 0;  // how many held buttons the canvas walk is inside
    Stats stats_;
    std::vector<const MeshShape*> shapes_;
    std::vector<const ParticleSystem*> effects_;
    std::vector<const VideoPlayer*> videos_;
    std::vector<CanvasEntry> canvases_;
    // Every shape, effect, canvas and video under a shown object of the active and the surviving
    // scene, and what those scenes were (serial, structure) when it was gathered.
    std::vector<Drawn> drawnKinds_;
    std::vector<CanvasOp> canvasOps_;
    std::vector<const Selectable*> selectables_;
    uint64_t gatheredFrom_[4] = {0, 0, 0, 0};
    bool gathered_ = false;
};

}  // namespace vx
