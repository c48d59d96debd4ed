// The game's program: command line, settings, the headless frame loop and the automation
// protocol.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <random>

#include "app/CommandLine.h"
#include "app/ProgramOptions.h"
#include "app/SimulateCommand.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AddressOpener.h"
#include "engine/platform/Application.h"
#include "engine/platform/MediaPreload.h"
#include "engine/platform/ShareSheet.h"
#include "engine/render/FontFinder.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Session.h"
#include "engine/store/DataFolder.h"
#include "engine/store/FolderLock.h"
#include "engine/store/PreferenceStore.h"
#include "game/automation/AutomationSession.h"
#include "game/core/BalanceChecks.h"
#include "game/scenes/UnitGallery.h"
#include "game/startup/GameStartup.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

/// Runs protocol commands until the input ends or one of them quits; 1 if any answered an error.
int RunCommands(std::istream& in, vx::AutomationSession& session) {
    std::string line;
    bool answersLost = false;
    while (!session.quitRequested() && !vx::Application::quitRequested() && std::getline(in, line)) {
        auto answer = session.Execute(line);
        if (answer) {
            std::cout << *answer << '\n' << std::flush;
            // A controller that has stopped reading still gets its commands carried out: a
            // script that sends its last commands and "quit" and closes its end at once must
            // not lose what they did.
            if (!std::cout && !answersLost) {
                answersLost = true;
                vx::Log::Warning("The controller no longer reads the answers; its commands still run");
            }
        }
    }
    return session.errorCount() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe is reported by the write that meets it, not by a signal that would end the
    // game before the save writer has put the last change on disk (the protocol's answers and
    // the network both write to pipes and sockets a peer may close).
    std::signal(SIGPIPE, SIG_IGN);
    vx::ProgramOptions opt;
    if (const std::optional<int> exitCode = vx::ParseCommandLine(argc, argv, opt)) return *exitCode;

    if (!opt.galleryDir.empty()) {
        // The art sheet needs neither settings nor a data folder: it draws offscreen and stops.
        std::string error;
        if (!vx::gallery::Write(opt.galleryDir, error)) {
            std::cerr << "vantrix: " << error << '\n';
            return 1;
        }
        return 0;
    }

    vx::GameSettings settings;
    std::string settingsWarning;
    if (!opt.configFile.empty()) {
        std::string error;
        if (!vx::LoadSettingsFile(opt.configFile, settings, error)) {
            std::cerr << "vantrix: " << error << '\n';
            return 2;
        }
    } else if (const std::string file = vx::DefaultSettingsFile();
               !file.empty() && std::filesystem::exists(file)) {
        // The desktop's settings file is optional: a broken one is reported and the game starts
        // on its defaults (a file named with --config must be right, or the program stops).
        vx::GameSettings fromFile = settings;
        std::string error;
        if (vx::LoadSettingsFile(file, fromFile, error)) {
            settings = fromFile;
        } else {
            settingsWarning = error + "; using the default settings";
            std::cerr << "vantrix: " << settingsWarning << '\n';
        }
    }
    if (!opt.balanceUrl.empty()) settings.balanceBaseUrl = opt.balanceUrl;
    settings.version = VANTRIX_VERSION;
    if (!opt.sheetsDir.empty()) settings.balanceSheetsDir = opt.sheetsDir;
    settings.bundledDataDir = vx::DataFolder::BundledData().string();
    // Without its bundled sheets the game would start with no gold and an unusable shop.
    if (const std::string problem = vx::BundledBalanceProblem(settings.bundledDataDir); !problem.empty()) {
        const std::string message = "cannot start: " + problem + " (reinstall the game, or set VANTRIX_DATA)";
        std::cerr << "vantrix: " << message << '\n';
        if (!opt.headless && opt.simulate == 0 && opt.mergeOut.empty())
            vx::GameWindow::ShowErrorBox("Vantrix cannot start", message);
        return 2;
    }

    if (!opt.mergeOut.empty()) return vx::RunMergeSimulation(opt.mergeOut, opt.mergeDirs);
    if (opt.simulate > 0) {
        // Designers' tool: the game plays itself in scratch folders; the player's data is untouched.
        vx::SimulateOptions simulate;
        simulate.fights = opt.simulate;
        simulate.games = opt.games;
        simulate.policy = vx::ParseBotPolicy(opt.policy).value_or(vx::BotPolicy::NoVideos);
        simulate.seed = opt.seed ? *opt.seed : 1;
        simulate.jobs = opt.jobs;
        simulate.outDir = opt.outDir;
        simulate.shard = opt.shardIndex;
        simulate.shards = opt.shardCount;
        return vx::RunSimulateCommand(simulate, settings);
    }

    vx::GameStart start;
    start.dataDir = vx::DataFolder::Resolve(opt.dataDir);
    // Two copies on one folder would each save their own game over the other's: the second one
    // stops before it reads or writes anything there.
    vx::FolderLock folderLock;
    std::string lockProblem;
    if (folderLock.Lock(start.dataDir, lockProblem) == vx::FolderLock::Outcome::Taken) {
        const std::string message = "Vantrix is already running on the data folder " +
                                    start.dataDir.string() +
                                    ". Close that copy first, or start this one with another --data-dir.";
        std::cerr << "vantrix: " << message << '\n';
        if (!opt.headless) vx::GameWindow::ShowErrorBox("Vantrix is already running", message);
        return 2;
    }
    start.settings = settings;
    start.seed = opt.seed ? *opt.seed : std::random_device{}();
    start.headless = opt.headless;
    // The log goes to the desktop's state folder, or with --data-dir beside the save. Once it has
    // a file, the terminal stays quiet: what the player must know is said on screen or printed
    // by this program itself; without a file the log keeps writing to standard error.
    if (vx::Log::OpenFile(vx::DataFolder::ResolveState(opt.dataDir) / "vantrix.log"))
        vx::Log::SetConsole(false);
    if (!settingsWarning.empty()) vx::Log::Warning(settingsWarning);
    if (!lockProblem.empty())
        vx::Log::Warning("The data folder cannot be locked (" + lockProblem +
                         "); a second copy of the game on it would not be stopped");
    if (!settings.packageId.empty()) vx::Application::identifier = settings.packageId;

    // The window (or, headless, an offscreen picture for screenshots) outlives the session.
    std::unique_ptr<vx::GameWindow> window;
    std::unique_ptr<vx::SdlRenderer> offscreen;
    // The window's start-up work on other threads: a first start's preference file (ready when
    // `prefsWritten` is), the font library and the fonts.
    std::future<void> prefsWritten, earlyPrefs, earlyFonts;
    struct MakerReset {
        ~MakerReset() { vx::SetScreenshotRendererMaker(nullptr); }
    } makerReset;  // the maker below must not outlive `offscreen`
    if (opt.headless) {
        // Made by the first screenshot: most headless runs never take one.
        vx::SetScreenshotRendererMaker([&offscreen]() -> vx::Renderer* {
            if (!offscreen)
                offscreen = vx::SdlRenderer::CreateOffscreen(vx::GameWindow::DEFAULT_WIDTH,
                                                             vx::GameWindow::DEFAULT_HEIGHT);
            return offscreen.get();
        });
    } else {
        window = std::make_unique<vx::GameWindow>();
        // The video start comes before any other thread: it reads the input method's tables a
        // character at a time, which the C library's streams do several times more slowly once
        // the program has more than one thread.
        if (!window->StartVideo()) {
            std::cerr << "vantrix: cannot open a window (no display?); run with --headless\n";
            return 2;
        }
        // Meanwhile the window and the session are made, one thread looks up the font files the
        // first text needs (the font configuration, the longest part, unless an earlier start
        // kept its answers) and another writes a first start's preference file (a wait for the
        // disk) and then loads the font library. Neither logs; the session waits for the
        // preference file before it opens it, and the first text for the fonts.
        earlyFonts = std::async(std::launch::async, [] { vx::FontFinder::FindEarly(); });
        std::promise<void> written;
        prefsWritten = written.get_future();
        earlyPrefs = std::async(std::launch::async, [file = start.dataDir / vx::PreferenceStore::FILE_NAME,
                                                     written = std::move(written)]() mutable {
            vx::PreferenceStore::CreateIfMissing(file);
            written.set_value();
            vx::media::LoadFontLibraryEarly();
        });
        if (!window->Open(vx::GameWindow::DEFAULT_WIDTH, vx::GameWindow::DEFAULT_HEIGHT)) {
            std::cerr << "vantrix: cannot open a window (no display?); run with --headless\n";
            return 2;
        }
    }

    // Sound is optional: without a device (or headless) the silent backend keeps the game's
    // timing and says so once in the log. With a window the device opens after the first frame
    // (runFrame below); it is closed after the session's sources are gone.
    struct AudioCloser {
        ~AudioCloser() { vx::AudioDevice::Close(); }
    } audioCloser;
    if (window) {
        start.prepare = [&window] {
            window->AttachToSession();
            // Sharing copies to the desktop's clipboard; store pages open in the desktop's browser.
            vx::ShareSheet::UseSystemClipboard();
            vx::AddressOpener::UseDesktopOpener();
        };
    } else {
        vx::AudioDevice::UseSilent("headless run");
    }

    if (prefsWritten.valid()) prefsWritten.wait();
    const std::unique_ptr<vx::Session> game = vx::StartGame(start);
    if (window) game->engine().render = [&window] { window->Render(); };

    // Input reported between two frames (by the protocol or the window) belongs to the next
    // frame: the session turns the input frame over right after each engine frame. A window
    // whose picture stands still may wait for events between frames (`mayIdle`): when the
    // player leaves it alone and when the protocol waits for real time; frames the protocol
    // counts or injects input into are paced at the frame rate only.
    int framesRun = 0;
    auto runWindowFrame = [&game, &window, &framesRun](bool mayIdle, double idleCap) {
        // The first picture comes first: the window's icon, the game controllers and the sound
        // device (with the sound library) follow it, before the second frame. Nothing in the
        // loading screen plays or takes input.
        if (window && framesRun++ == 1) {
            window->FinishOpening();
            vx::AudioDevice::OpenDevice();
        }
        double dt = 1.0 / 60.0;
        if (window) {
            double idle = 0;
            if (mayIdle) {
                vx::Session::Scope use(*game);
                // Transfers in flight move on only in frames.
                idle = vx::HttpClient::Instance().InFlight() > 0
                           ? 0
                           : std::min(idleCap, game->engine().IdleSeconds());
            }
            dt = window->PaceFrame(idle);
            window->PumpEvents();
            // Closing the window ends the game in every mode, scripts included.
            if (window->quitRequested()) vx::Application::Quit();
        }
        game->RunFrame(dt);
    };
    constexpr double UNCAPPED = 1e9;
    auto runFrame = [&runWindowFrame] { runWindowFrame(false, 0); };
    vx::AutomationSession session(runFrame);
    if (window) {
        // Protocol keys and the virtual controller take the window's own event path.
        session.keyFeed = [](vx::Key key, bool down) { vx::GameWindow::QueueKey(key, down); };
        session.pads = &window->pads();
        // In the window `wait` is real time: frames until that much time has passed, which the
        // window may spend idle when nothing moves (headless it stays 60 frames a second).
        session.waitRealSeconds = [&runWindowFrame, &game](double seconds) {
            double end = 0;
            {
                vx::Session::Scope use(*game);
                end = vx::Time::realtimeSinceStartup() + seconds;
            }
            for (;;) {
                double left = 0;
                {
                    vx::Session::Scope use(*game);
                    left = end - vx::Time::realtimeSinceStartup();
                    if (left <= 1e-9 || vx::Application::quitRequested()) return;
                }
                runWindowFrame(true, left);
            }
        };
    }

    int code = 0;
    if (!opt.scriptFile.empty()) {
        std::ifstream script(opt.scriptFile);
        if (!script) {
            std::cerr << "vantrix: cannot read script " << opt.scriptFile << '\n';
            return 2;
        }
        code = RunCommands(script, session);
    } else if (opt.control) {
        code = RunCommands(std::cin, session);
    } else {
        // Free running: Ctrl-C and SIGTERM end the loop cleanly. Scripts and --control keep the
        // default handling, so a long wait or a blocked read can always be interrupted.
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        while (!g_stop && !vx::Application::quitRequested() && !(window && window->quitRequested()))
            runWindowFrame(true, UNCAPPED);
    }
    return code;
}
