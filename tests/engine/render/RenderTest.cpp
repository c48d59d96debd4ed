#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/render/FontFinder.h"
#include "engine/render/Letterbox.h"
#include "engine/render/MeshShape.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace vx {
namespace {

constexpr int W = 540, H = 960;  // the offscreen frame: half the reference size

// A frame of a tiny scene: a camera at the origin looking along +z, and whatever the test adds.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pixel-stable output with no display, whatever the machine has.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        Log::SetConsole(false);
        engine.scenes().Register("S", [this](Scene& s) {
            scene = &s;
            auto* cam = s.CreateObject("Main Camera")->AddComponent<Camera>();
            cam->isMain = true;
            cam->fieldOfView = 60;
            cam->backgroundColor = {0, 0, 0, 1};
            canvas = s.CreateObject("Canvas", nullptr, true);
            canvas->AddComponent<Canvas>();
            if (build) build(s);
        });
    }
    void Load() {
        engine.scenes().LoadScene("S");
        renderer = SdlRenderer::CreateOffscreen(W, H);
        ASSERT_NE(renderer, nullptr);
        renderer->Render();
    }
    static MeshShape* Box(Scene& s, Vector3 at, Vector3 size, Color color) {
        auto* shape = s.CreateObject("Box")->AddComponent<MeshShape>();
        shape->transform->SetLocalPosition(at);
        shape->size = size;
        shape->color = color;
        return shape;
    }
    /// A UI rectangle centred on a reference point.
    Image* Rect(Scene& s, Vector2 centre, Vector2 size, Color color, GameObject* parent = nullptr) {
        GameObject* go = s.CreateObject("Rect", (parent ? parent : canvas)->transform, true);
        auto* rt = static_cast<RectTransform*>(go->transform);
        rt->SetPosition({centre.x, centre.y, 0});
        rt->sizeDelta = size;
        Image* img = go->AddComponent<Image>();
        img->color = color;
        return img;
    }
    using Changes = std::vector<std::pair<const char*, std::function<void()>>>;
    /// Each change in turn, from a frame with nothing left to draw: the renderer must see it and
    /// draw what a renderer made afresh draws.
    void ExpectEachDrawnAgain(const Changes& changes) {
        for (const auto& [what, change] : changes) {
            ASSERT_FALSE(renderer->RenderIfChanged()) << "before " << what << ": nothing changed";
            change();
            EXPECT_TRUE(renderer->RenderIfChanged()) << what;
            auto fresh = SdlRenderer::CreateOffscreen(W, H);
            fresh->Render();
            EXPECT_TRUE(renderer->ReadPicture() == fresh->ReadPicture()) << what;
        }
    }
    /// The pixel at a reference point.
    SdlRenderer::Rgba At(Vector2 reference) const {
        Vector2 p = renderer->letterbox().ToSurface(reference);
        return renderer->ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    Session session;

    Engine& engine = session.engine();
    Scene* scene = nullptr;
    GameObject* canvas = nullptr;
    std::function<void(Scene&)> build;
    std::unique_ptr<SdlRenderer> renderer;
};

bool Reddish(SdlRenderer::Rgba p) {
    return p.r > 110 && p.g < 60 && p.b < 60;
}
bool Greenish(SdlRenderer::Rgba p) {
    return p.g > 110 && p.r < 60 && p.b < 60;
}

TEST_F(RenderTest, NearBoxHidesFarBoxWhateverTheSceneOrder) {
    build = [](Scene& s) {
        Box(s, {0, 0, 5}, {1, 1, 1}, {1, 0, 0, 1});
        // Added last, so drawing in scene order would paint it over the near box.
        Box(s, {0, 0, 10}, {4, 4, 4}, {0, 1, 0, 1});
    };
    Load();
    EXPECT_TRUE(Reddish(At({540, 960}))) << "centre";
    // Beside the near box only the far one is in view.
    EXPECT_TRUE(Greenish(At({540 + 300, 960}))) << "beside";
    // Above and outside both: the camera's background.
    SdlRenderer::Rgba sky = At({540, 1800});
    EXPECT_EQ(sky.r + sky.g + sky.b, 0);
    EXPECT_EQ(renderer->lastFrame().shapes, 2);
}

// The backdrop (negative draw groups) is copied from the last frame while it is unchanged: the
// copy must be what drawing gives, and any change to it (a colour, a shake) must show at once.
TEST_F(RenderTest, KeptBackdropIsWhatDrawingGivesAndFollowsEveryChange) {
    MeshShape* floor = nullptr;
    MeshShape* unit = nullptr;
    build = [&](Scene& s) {
        floor = Box(s, {0, -2, 10}, {40, 0.2f, 40}, {0, 1, 0, 1});
        floor->drawGroup = -4;
        unit = Box(s, {0, 0, 6}, {1, 1, 1}, {1, 0, 0, 1});
    };
    Load();
    const Vector2 onFloor{540 + 300, 300}, onUnit{540, 960};
    ASSERT_TRUE(Greenish(At(onFloor)));
    Vector2 shake;
    auto fresh = [&](Vector2 at) {
        auto other = SdlRenderer::CreateOffscreen(W, H);
        other->SetWorldOffset(shake);
        other->Render();
        Vector2 p = other->letterbox().ToSurface(at);
        return other->ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    auto same = [](SdlRenderer::Rgba a, SdlRenderer::Rgba b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    for (int frame = 0; frame < 3; ++frame) {
        // Standing things move.
        unit->transform->SetLocalPosition({0.2f * static_cast<float>(frame),
                                           unit->transform->localPosition().y,
                                           unit->transform->localPosition().z});
        renderer->Render();
        EXPECT_TRUE(same(At(onFloor), fresh(onFloor))) << frame;
        EXPECT_TRUE(same(At(onUnit), fresh(onUnit))) << frame;
    }
    floor->color = {0, 0, 1, 1};
    renderer->Render();
    EXPECT_GT(At(onFloor).b, 110) << "a new colour is drawn, not the kept picture";
    shake = {0, 300};
    renderer->SetWorldOffset(shake);
    renderer->Render();
    for (Vector2 at : {onFloor, onUnit, Vector2{540, 1700}, Vector2{540 - 300, 200}})
        EXPECT_TRUE(same(At(at), fresh(at))) << "shaken, at " << at.x << "," << at.y;
}

// A frame whose world is made of just what the last one was made of reuses that world; any one
// thing the world's picture is made of that changes must draw the world again, as it now is.
TEST_F(RenderTest, AnyChangeOfWhatTheWorldIsMadeOfDrawsItAgain) {
    GameObject* holder = nullptr;
    MeshShape* floor = nullptr;
    MeshShape* unit = nullptr;
    build = [&](Scene& s) {
        floor = Box(s, {0, -2, 10}, {40, 0.2f, 40}, {0, 1, 0, 1});
        floor->drawGroup = -4;
        holder = s.CreateObject("Holder");
        holder->transform->SetLocalPosition({0, 0, 6});
        GameObject* body = s.CreateObject("Body", holder->transform);
        unit = body->AddComponent<MeshShape>();
        unit->color = {1, 0, 0, 1};
        unit->badge = "3";
        unit->badgeSize = 80;
    };
    Load();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Transform* body = unit->transform;
    const Changes changes = {
        {"the object moves",
         [&] {
             body->SetLocalPosition({0.3f, 0, 0});
         }},
        {"the object turns", [&] { body->SetLocalRotation(Quaternion::Euler(0, 30, 0)); }},
        {"the object grows",
         [&] {
             body->SetLocalScale({1.4f, 1, 1});
         }},
        {"its parent moves",
         [&] {
             holder->transform->SetLocalPosition({-0.5f, 0.2f, 6});
         }},
        {"the shape's size",
         [&] {
             unit->size = {1, 1.6f, 1};
         }},
        {"the shape's offset",
         [&] {
             unit->offset = {0, 0.4f, 0};
         }},
        {"the shape's turn", [&] { unit->rotation = Quaternion::Euler(0, 0, 20); }},
        {"the shape's colour",
         [&] {
             unit->color = {0, 0, 1, 1};
         }},
        {"a colour asked for", [&] { unit->dynamicColor = [] {
                                         return Color{1, 1, 0, 1};
                                     }; }},
        {"the primitive", [&] { unit->primitive = MeshPrimitive::Sphere; }},
        {"the draw group", [&] { floor->drawGroup = 2; }},
        {"the badge's text", [&] { unit->badge = "4"; }},
        {"the badge's colour",
         [&] {
             unit->badgeColor = {1, 0.5f, 0, 1};
         }},
        {"the badge's disc",
         [&] {
             unit->badgeBackground = {0.9f, 0.9f, 0.9f, 1};
         }},
        {"the badge's height", [&] { unit->badgeHeight = 1.6f; }},
        {"the badge's size", [&] { unit->badgeSize = 120; }},
        {"the badge hidden", [&] { unit->badgeVisible = false; }},
        {"the camera moves",
         [&] {
             cam->transform->SetLocalPosition({0, 0.5f, 0});
         }},
        {"the camera turns", [&] { cam->transform->SetLocalRotation(Quaternion::Euler(5, 0, 0)); }},
        {"the camera's lens", [&] { cam->fieldOfView = 50; }},
    };
    ExpectEachDrawnAgain(changes);
}

// The renderer gathers the scenes' shapes and canvases again only when a scene's tree changed
// (its structure count, or another scene): each kind of change of the tree must show at once,
// exactly as a renderer that never saw the scene before draws it.
TEST_F(RenderTest, AnyChangeOfWhatTheScenesHoldDrawsItAgain) {
    GameObject *holder = nullptr, *body = nullptr, *hidden = nullptr, *bar = nullptr, *added = nullptr;
    Canvas* panel = nullptr;
    Color floorColor{0, 1, 0, 1};
    bool floorLast = false;
    build = [&](Scene& s) {
        if (!floorLast) Box(s, {0, -2, 10}, {40, 0.2f, 40}, floorColor)->drawGroup = -4;
        holder = s.CreateObject("Holder");
        holder->transform->SetLocalPosition({0, 0, 6});
        body = s.CreateObject("Body", holder->transform);
        MeshShape* unit = body->AddComponent<MeshShape>();
        unit->color = {1, 0, 0, 1};
        hidden = s.CreateObject("Hidden");
        Box(s, {-1.5f, 0, 6}, {1, 1, 1}, {0, 0, 1, 1})->transform->SetParent(hidden->transform);
        hidden->SetActive(false);
        GameObject* top = s.CreateObject("Panel", nullptr, true);
        panel = top->AddComponent<Canvas>();
        bar = Rect(s, {200, 1700}, {300, 120}, {1, 1, 0, 1}, top)->gameObject;
        if (floorLast) Box(s, {0, -2, 10}, {40, 0.2f, 40}, floorColor)->drawGroup = -4;
    };
    Load();
    const Changes changes = {
        {"a shape attached to a drawn object",
         [&] {
             MeshShape* more = holder->AddComponent<MeshShape>();
             more->offset = {1.2f, 0, 0};
             more->color = {1, 0, 1, 1};
         }},
        {"an object hidden", [&] { body->SetActive(false); }},
        {"shown again", [&] { body->SetActive(true); }},
        {"moved under a hidden object", [&] { body->transform->SetParent(hidden->transform); }},
        {"moved out to the root", [&] { body->transform->SetParent(nullptr); }},
        {"a hidden parent shown", [&] { hidden->SetActive(true); }},
        {"an object made",
         [&] {
             Box(*scene, {1.5f, 1, 6}, {0.5f, 0.5f, 0.5f}, {0, 1, 1, 1});
         }},
        {"a UI element added",
         [&] {
             added = Rect(*scene, {200, 1700}, {100, 100}, {0, 0, 1, 1}, bar)->gameObject;
         }},
        {"a UI element hidden", [&] { added->SetActive(false); }},
        {"a canvas disabled", [&] { panel->SetEnabled(false); }},
        {"a canvas made",
         [&] {
             GameObject* top = scene->CreateObject("Another", nullptr, true);
             top->AddComponent<Canvas>();
             Rect(*scene, {800, 300}, {200, 200}, {1, 0.5f, 0, 1}, top);
         }},
        // Loaded again, a scene holds as many objects made as the last load did: its count is
        // that one's, and only being another scene tells it apart (what was gathered from the
        // last one is freed with it).
        {"the scene loaded again, another floor",
         [&] {
             floorColor = {0, 0, 1, 1};
             engine.scenes().LoadScene("S");
         }},
        {"loaded again, the floor made last",
         [&] {
             floorColor = {0, 1, 0, 1};
             floorLast = true;
             engine.scenes().LoadScene("S");
         }},
    };
    ExpectEachDrawnAgain(changes);
}

TEST_F(RenderTest, FloorReachingBehindTheCameraIsStillDrawn) {
    // A long slab below the camera, most of it behind: its faces cross the near plane and must be
    // cut there, not dropped.
    build = [](Scene& s) { Box(s, {0, -2, 0}, {40, 0.2f, 200}, {0, 1, 0, 1}); };
    Load();
    EXPECT_TRUE(Greenish(At({540, 100})));
    SdlRenderer::Rgba top = At({540, 1800});
    EXPECT_EQ(top.r + top.g + top.b, 0);
}

TEST_F(RenderTest, UiIsDrawnOverTheWorldInSortingOrder) {
    Image* hidden = nullptr;
    build = [&](Scene& s) {
        Box(s, {0, 0, 3}, {10, 10, 1}, {1, 0, 0, 1});  // fills the view
        Rect(s, {50, 50}, {100, 100}, {0.2f, 0.4f, 1, 1});
        // A canvas made first but sorted higher draws on top of the later one.
        GameObject* top = s.CreateObject("Top", nullptr, true);
        top->AddComponent<Canvas>()->sortingOrder = 5;
        GameObject* low = s.CreateObject("Low", nullptr, true);
        low->AddComponent<Canvas>()->sortingOrder = 1;
        Rect(s, {540, 1500}, {200, 200}, {1, 1, 0, 1}, top);
        Rect(s, {540, 1500}, {200, 200}, {0, 1, 1, 1}, low);
        hidden = Rect(s, {1000, 1000}, {100, 100}, {1, 1, 1, 1});
        hidden->SetEnabled(false);
    };
    Load();
    SdlRenderer::Rgba corner = At({20, 20});
    EXPECT_EQ(corner.r, 51);
    EXPECT_EQ(corner.g, 102);
    EXPECT_EQ(corner.b, 255);
    SdlRenderer::Rgba stacked = At({540, 1500});
    EXPECT_EQ(stacked.r, 255);
    EXPECT_EQ(stacked.g, 255);
    EXPECT_EQ(stacked.b, 0);
    EXPECT_TRUE(Reddish(At({1000, 1000}))) << "a disabled image is not drawn";
}

TEST_F(RenderTest, FillAmountCutsTheImage) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        float amount;
        Vector2 filled, empty;  // offsets from the image's centre
    };
    const Case cases[] = {
        {"horizontal half", Image::FillMethod::Horizontal, 0.5f, {-50, 0}, {50, 0}},
        {"horizontal over 1 is full", Image::FillMethod::Horizontal, 3.0f, {90, 0}, {0, 500}},
        {"radial quarter from the top, clockwise", Image::FillMethod::Radial, 0.25f, {50, 50}, {-50, 50}},
        {"radial three quarters", Image::FillMethod::Radial, 0.75f, {-50, -50}, {-50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image* img = nullptr;
        build = [&](Scene& s) {
            img = Rect(s, {540, 960}, {200, 200}, {1, 1, 1, 1});
            img->fillMethod = c.method;
            img->fillAmount = c.amount;
        };
        Load();
        SdlRenderer::Rgba in = At(Vector2{540, 960} + c.filled);
        SdlRenderer::Rgba out = At(Vector2{540, 960} + c.empty);
        EXPECT_EQ(in.r + in.g + in.b, 3 * 255);
        EXPECT_EQ(out.r + out.g + out.b, 0);
    }
}

TEST_F(RenderTest, LabelIsDrawnInItsColour) {
    // The font configuration names the two DejaVu faces, whatever folder they are installed in.
    ASSERT_TRUE(std::filesystem::exists(FontFinder::Bold())) << FontFinder::Bold();
    ASSERT_NE(FontFinder::Regular(), FontFinder::Bold());
    EXPECT_NE(FontFinder::Bold().find("DejaVuSans"), std::string::npos) << FontFinder::Bold();
    build = [&](Scene& s) {
        GameObject* go = s.CreateObject("Text", canvas->transform, true);
        auto* rt = static_cast<RectTransform*>(go->transform);
        rt->SetPosition({540, 960, 0});
        rt->sizeDelta = {600, 200};
        Label* label = go->AddComponent<Label>();
        label->text = "MMMM";
        label->fontSize = 160;
        label->bold = true;
        label->color = {0, 1, 0, 1};
    };
    Load();
    EXPECT_EQ(renderer->lastFrame().labels, 1);
    // Somewhere along the middle line of the text the strokes are pure green.
    int green = 0;
    for (int x = 540 - 250; x <= 540 + 250; x += 5) {
        SdlRenderer::Rgba p = At({static_cast<float>(x), 960});
        if (p.g > 200 && p.r < 40 && p.b < 40) ++green;
    }
    EXPECT_GT(green, 5);
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheFrame) {
    build = [&](Scene& s) { Rect(s, {50, 50}, {100, 100}, {1, 0, 0, 1}); };
    Load();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vx-shot-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "frame.png").string();
    ASSERT_TRUE(renderer->SaveScreenshot(file));
    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, W);
    EXPECT_EQ(png->h, H);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    const Uint8* bottomLeft = static_cast<const Uint8*>(rgba->pixels) + (H - 5) * rgba->pitch + 5 * 4;
    EXPECT_EQ(bottomLeft[0], 255);
    EXPECT_EQ(bottomLeft[1], 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
    // An unwritable place is a failure, not a crash.
    EXPECT_FALSE(renderer->SaveScreenshot((dir / "missing" / "frame.png").string()));
    // The free function goes through the current renderer.
    EXPECT_TRUE(SaveScreenshot((dir / "again.png").string()));
    std::filesystem::remove_all(dir);
}

TEST(LetterboxTest, WindowPixelsToReferencePixels) {
    struct Case {
        int w, h;
        Vector2 window, reference;
    };
    const Case cases[] = {
        {540, 960, {0, 0}, {0, 1920}},       // top-left corner
        {540, 960, {540, 960}, {1080, 0}},   // bottom-right corner
        {540, 960, {270, 480}, {540, 960}},  // centre
        {1080, 1920, {108, 192}, {108, 1728}},
        {1000, 960, {230, 960}, {0, 0}},  // wide window: bars left and right
        {1000, 960, {500, 480}, {540, 960}},
        {540, 1200, {0, 120}, {0, 1920}},  // tall window: bars above and below
        {540, 1200, {270, 1080}, {540, 0}},
    };
    for (const Case& c : cases) {
        Letterbox box = Letterbox::Fit(c.w, c.h);
        Vector2 r = box.ToReference(c.window);
        EXPECT_NEAR(r.x, c.reference.x, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y, c.reference.y, 0.01f) << c.w << "x" << c.h;
        Vector2 back = box.ToSurface(r);
        EXPECT_NEAR(back.x, c.window.x, 0.01f);
        EXPECT_NEAR(back.y, c.window.y, 0.01f);
    }
    Letterbox wide = Letterbox::Fit(1000, 960);
    EXPECT_FALSE(wide.Contains({100, 480})) << "in the bar";
    EXPECT_TRUE(wide.Contains({500, 480}));
}

// The window under SDL's dummy video driver: mouse events become touches in reference pixels,
// and a click on a button is a press and a release on it.
class WindowTest : public RenderTest {
protected:
    void TearDown() override { Input::Reset(); }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
};

TEST_F(WindowTest, MouseIsTheFirstTouchAndClicksButtons) {
    int clicks = 0;
    build = [&](Scene& s) {
        Image* img = Rect(s, {540, 960}, {400, 200}, {1, 1, 1, 1});
        img->gameObject->AddComponent<Button>()->AddListener([&clicks] { ++clicks; });
    };
    engine.scenes().LoadScene("S");
    GameWindow window;
    // Small enough for the dummy display, so the first window keeps the size asked for.
    ASSERT_TRUE(window.Open(270, 480)) << SDL_GetError();
    Input::Reset();

    Input::NewFrame();
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 135, 240));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 540, 0.01f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 960, 0.01f);
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 140, 235));
    EXPECT_EQ(clicks, 1);

    // Pressed on the button, released off it: no click.
    Input::NewFrame();
    Input::NewFrame();
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 135, 240));
    window.HandleEvent(Mouse(SDL_MOUSEMOTION, 135, 50));
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 135, 50));
    EXPECT_EQ(clicks, 1);

    // Pressed off it and released on it: no click either.
    Input::NewFrame();
    Input::NewFrame();
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 135, 50));
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 135, 240));
    EXPECT_EQ(clicks, 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(window.quitRequested());
    window.HandleEvent(quit);
    EXPECT_TRUE(window.quitRequested());
}

// A button held down by the mouse is drawn sunk and darker until the mouse lets go; a press on
// a locked button makes it refuse (it can say why) instead of doing nothing at all.
TEST_F(WindowTest, AHeldButtonLooksPressedAndALockedOneRefuses) {
    Button* button = nullptr;
    int clicks = 0, refusals = 0;
    build = [&](Scene& s) {
        Image* img = Rect(s, {540, 960}, {400, 200}, {0.2f, 0.8f, 0.3f, 1});
        button = img->gameObject->AddComponent<Button>();
        button->AddListener([&clicks] { ++clicks; });
        Image* lockedImg = Rect(s, {540, 400}, {400, 200}, {0.8f, 0.3f, 0.2f, 1});
        auto* locked = lockedImg->gameObject->AddComponent<Button>();
        locked->interactable = false;
        locked->AddListener([&clicks] { ++clicks; });
        locked->onRefused.AddListener([&refusals] { ++refusals; });
    };
    Load();
    GameWindow window;
    // Small enough for the dummy display, so the first window keeps the size asked for.
    ASSERT_TRUE(window.Open(270, 480)) << SDL_GetError();
    Input::Reset();
    const int up = At({540, 960}).g;

    Input::NewFrame();
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 135, 240));
    EXPECT_TRUE(button->held);
    renderer->Render();
    EXPECT_LT(At({540, 960}).g, up - 30) << "darker while held";
    // It sinks: the row just under its bottom edge is now the button's.
    EXPECT_GT(At({540, 856}).g, 100);
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 135, 240));
    EXPECT_FALSE(button->held);
    EXPECT_EQ(clicks, 1);
    renderer->Render();
    EXPECT_EQ(At({540, 960}).g, up);

    Input::NewFrame();
    Input::NewFrame();
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 135, 380));
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 135, 380));
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(clicks, 1) << "a locked button does not act";
}

}  // namespace
}  // namespace vx
