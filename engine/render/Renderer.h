#pragma once
#include <functional>
#include <string>

namespace vx {

/// Draws the game's frame: the world of the active scene and of the objects that survive scene
/// changes through Camera::main(), the effects, the intro clip, and then the UI canvases.
/// The renderer that was created last (and still lives) is the current one: the window's, or
/// the offscreen one a headless run makes for screenshots.
class Renderer {
public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws the current state of the scenes into the render target (not yet shown on screen).
    virtual void Render() = 0;
    /// Draws the current state and writes it as a PNG of width() × height() pixels.
    /// False (logged) when the file cannot be written.
    virtual bool SaveScreenshot(const std::string& pngPath) = 0;
    /// Size of the render target in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    /// The current renderer, or null when none exists.
    static Renderer* Current();
};

/// The current frame as a PNG through the current renderer; false when there is no renderer or
/// the file cannot be written. Without one, the maker below is asked for one first.
bool SaveScreenshot(const std::string& pngPath);

/// Makes the renderer screenshots are drawn with when no renderer lives, on the first screenshot
/// (the headless program's offscreen picture: its pixels are not made at start for runs that
/// never take one). The maker keeps what it makes; null (the default) for none.
void SetScreenshotRendererMaker(std::function<Renderer*()> maker);

}  // namespace vx
