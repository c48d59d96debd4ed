/*
 * Binds command-line options to the fields of a ProgramOptions, so a field's initial value stands
 * when its option is not given. Rules that span several options are checked by hand after the
 * parse and throw the parser's own exception type, so one set of handlers turns every parse or
 * rule failure into the same one-line message. Fields may already be written when a status is
 * returned, so the caller has to stop on one and not use the options.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <string>

#include "engine/store/DataFolder.h"

namespace vx {
namespace {

// Where things are kept and what the environment changes, for the end of --help.
std::string HelpFooter() {
    const std::string settings = DefaultSettingsFile();
    return "\nFiles (defaults; --data-dir DIR keeps the save, preferences and log all in DIR):\n"
           "  save and preferences  " +
           DataFolder::DefaultUserData().string() +
           "\n"
           "  log                   " +
           (DataFolder::DefaultState() / "vantrix.log").string() +
           "\n"
           "  settings              " +
           (settings.empty() ? std::string("(none: HOME is not set)") : settings) +
           "\n"
           "  bundled data          " +
           DataFolder::BundledData().string() +
           "\n\n"
           "Environment:\n"
           "  XDG_DATA_HOME, XDG_STATE_HOME, XDG_CONFIG_HOME, HOME  the folders above\n"
           "  VANTRIX_DATA         folder of the bundled data, instead of the installed one\n"
           "  SDL_AUDIODRIVER      the sound driver (dummy: a device that plays into nothing)\n"
           "  SDL_VIDEODRIVER      the video driver (the window build)\n";
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, ProgramOptions& opt) {
    CLI::App app{"Vantrix: a merge-and-battle game"};
    app.set_version_flag("--version", std::string("vantrix ") + VANTRIX_VERSION);
    app.add_flag("--headless", opt.headless, "Run without a window or sound device (tests, automation)");
    app.add_option("--seed", opt.seed, "Seed of the random generator, for reproducible runs");
    app.add_option("--data-dir", opt.dataDir, "Folder for the save, preferences and log");
    app.add_option("--config", opt.configFile, "Settings file (JSON)");
    app.add_option("--balance-url", opt.balanceUrl, "Base address of the published balance document");
    app.add_option(
        "--sheets", opt.sheetsDir,
        "Read the nine balance sheets from this folder (bundled file names or sheet ids) instead of "
        "downloading them");
    app.add_option("--script", opt.scriptFile, "Run automation commands from this file, then quit");
    app.add_flag("--control", opt.control, "Read automation commands from standard input");
    // The option's handle is kept because count() later tells whether it was given. The range
    // starts at 1, which leaves 0 in opt.simulate to mean that no simulation was asked for.
    CLI::Option* simulate =
        app.add_option("--simulate", opt.simulate,
                       "Play N fights in each of the --games games headless with the balance "
                       "bot; write simulation.csv and simulation.svg")
            ->check(CLI::Range(1, 1000000));
    app.add_option("--gallery", opt.galleryDir,
                   "Write the art sheet (every unit tier and card picture as a PNG) into DIR and quit");
    // Every option of this group belongs to the simulator; each is refused without --simulate.
    CLI::Option_group* simulation = app.add_option_group("Simulation", "With --simulate");
    simulation
        ->add_option("--games", opt.games,
                     "With --simulate: new games to play, game g with seed + g - 1 (default 8)")
        ->check(CLI::Range(1, 100000));
    simulation
        ->add_option(
            "--policy", opt.policy,
            "With --simulate: no-videos (never watches a video) or videos (watches every one offered)")
        ->check(CLI::IsMember({"no-videos", "videos"}));
    simulation->add_option("--out", opt.outDir, "With --simulate: the folder for the table and the picture");
    // The default of 0 (one per core) cannot be typed, since the check accepts only 1 to 1024.
    simulation
        ->add_option(
            "--jobs", opt.jobs,
            "With --simulate: processes sharing the games (default: one per core); the result is the "
            "same for any number")
        ->check(CLI::Range(1, 1024));
    simulation->add_option(
        "--shard", opt.shard,
        "With --simulate: play only the K-th of M equal parts of the games (K/M, K from 1); "
        "join the parts with --merge-simulation");
    // The option writes into this vector during the parse, so it has to live until then; the
    // values are split into opt afterwards.
    std::vector<std::string> merge;
    CLI::Option* mergeOption =
        app.add_option("--merge-simulation", merge,
                       "OUT DIR...: join the shard folders of one simulation into OUT (table and pictures)")
            ->expected(2, -1);
    app.footer(HelpFooter());

    try {
        app.parse(argc, argv);
        // At least two values are required and -1 lifts the upper limit, so front() exists and a
        // shard folder is left: "OUT A B" gives mergeOut OUT and mergeDirs A, B.
        if (mergeOption->count() > 0) {
            if (simulate->count() > 0)
                throw CLI::ValidationError("--merge-simulation does not go with --simulate");
            opt.mergeOut = merge.front();
            opt.mergeDirs.assign(merge.begin() + 1, merge.end());
        }
        // Without --shard both numbers stay 0, which the simulator takes as all the games.
        if (!opt.shard.empty()) {
            int k = 0, m = 0;
            char slash = 0, extra = 0;
            // The last %c catches trailing text, so exactly three conversions means nothing
            // followed M: "2/4" gives 3 and passes, "2/4x" gives 4 and "2/" gives 2, and both are
            // refused.
            if (std::sscanf(opt.shard.c_str(), "%d%c%d%c", &k, &slash, &m, &extra) != 3 || slash != '/' ||
                m < 1 || k < 1 || k > m)
                throw CLI::ValidationError("--shard: expected K/M with 1 <= K <= M, not " + opt.shard);
            opt.shardIndex = k;
            opt.shardCount = m;
        }
        // count() looks at what was typed and not at values, so the defaults of --games and
        // --policy do not trip this, while an explicit --games 8 does. It also refuses --jobs
        // beside --merge-simulation. An option added to the group is covered without a change
        // here.
        if (simulate->count() == 0) {
            for (const CLI::Option* option : simulation->get_options()) {
                if (option->count() > 0)
                    throw CLI::ValidationError(option->get_name() + " only works with --simulate");
            }
        }
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests are thrown as kinds of ParseError, so their handlers must
        // stand before the general one, or --help would end as a usage error. exit() prints the
        // text and gives status 0.
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // One line, whatever the parser's own wording spreads over.
        std::string what = e.what();
        for (char& c : what) {
            if (c == '\n') c = ' ';
        }
        std::cerr << "vantrix: " << what << " (see vantrix --help)\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace vx
