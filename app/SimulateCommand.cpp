#include "app/SimulateCommand.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "game/automation/Simulation.h"
#include "game/automation/SimulationChart.h"
#include "game/automation/SimulationTable.h"
#include "game/core/BalanceChecks.h"
#include "game/core/BalanceSheet.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Writes all of `text` to a pipe (a write may take only part of it).
void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Where the games' scratch data folders go: memory when the machine has a shared-memory folder,
// since every fight saves and a save waits for the disk; the folders are thrown away anyway.
fs::path ScratchBase() {
    std::error_code ec;
    if (!std::getenv("TMPDIR") && fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return fs::temp_directory_path();
}

// The sheets under test, before any game is played: a designer's folder, a published document,
// or the bundled copy, each checked as the game checks them. For a download, `childSettings`
// points the games at a scratch copy of what was fetched, so every game plays the same sheets
// and the server is asked once.
BalanceSource LoadSheetsUnderTest(const GameSettings& settings, const fs::path& scratch,
                                  GameSettings& childSettings) {
    const BalanceTable bundled = LoadBundledBalance(settings.bundledDataDir + "/balance");
    BalanceSource source;
    if (!settings.balanceSheetsDir.empty()) {
        source = LoadBalanceFolder(settings.balanceSheetsDir, settings.balanceSheetIds);
    } else if (!settings.balanceBaseUrl.empty()) {
        source.name = settings.balanceBaseUrl;
        HttpClient client({settings.httpConnectTimeoutMs, settings.httpTotalTimeoutMs,
                           static_cast<size_t>(settings.httpMaxBytes)});
        std::array<std::shared_ptr<HttpRequest>, 9> requests;
        for (size_t i = 0; i < requests.size(); ++i) requests[i] = client.Get(settings.SheetUrl(i));
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.balanceDownloadTimeoutMs);
        while (client.InFlight() > 0 && std::chrono::steady_clock::now() < deadline) client.Poll(50);
        fs::create_directories(scratch);
        for (size_t i = 0; i < requests.size(); ++i) {
            const HttpRequest& r = *requests[i];
            const char* sheetName = BALANCE_SHEETS[i].constantName;
            if (!r.isDone()) {
                source.Problem(fmt::format("Balance sheet {} not downloaded from {}: no answer within {} ms",
                                           sheetName, r.url(), settings.balanceDownloadTimeoutMs));
            } else if (r.result() != HttpResult::Success) {
                source.Problem(fmt::format("Balance sheet {} not downloaded from {}: {}", sheetName, r.url(),
                                           r.error()));
            } else {
                AddBalanceSheet(source, i, r.text());
                std::ofstream(scratch / BALANCE_SHEETS[i].fileName, std::ios::binary) << r.text();
            }
        }
        childSettings.balanceBaseUrl.clear();
        childSettings.balanceSheetsDir = scratch.string();
        childSettings.balanceSheetIds = {};
    } else {
        source = LoadBalanceFolder(settings.bundledDataDir + "/balance", settings.balanceSheetIds);
        source.name = "bundled";
    }
    CheckBalanceSource(source, bundled);
    return source;
}

// One game, in a child process: a new game in a scratch data folder. Each fight goes to the
// parent as a line "R <row>" as it ends; a problem as "P <what>". Returns the exit status.
int PlayGame(const SimulationPlan& plan, int game, const GameSettings& settings, int out) {
    std::string scratch = (ScratchBase() / "vantrix-simulate-XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        WriteAll(out, fmt::format("P game {}: cannot make a scratch data folder\n", game));
        return 1;
    }
    SimulationRun run;
    run.fights = plan.fights;
    run.seed = plan.SeedOfGame(game);
    run.dataDir = scratch;
    run.settings = settings;
    run.policy = plan.policy;
    run.onFight = [&](int index, const FightRecord& r) {
        WriteAll(out, "R " + SimulationCsvLine({game, index + 1, plan.policy, r}) + "\n");
    };
    const SimulationResult result = RunSimulation(run);
    std::error_code ec;
    fs::remove_all(scratch, ec);
    if (!result.problem.empty()) {
        WriteAll(out, fmt::format("P game {} (seed {}): {}\n", game, run.seed, result.problem));
        return 1;
    }
    return 0;
}

// A game being played: its process and what it has sent so far.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    int game = 0;
    std::string pending;  // an incomplete line
    std::vector<SimulationRow> rows;
    std::vector<std::string> problems;
};

// Plays games [first, last] with at most `jobs` processes at a time. The parent waits in poll()
// on the games' pipes; a pipe's end means its game is over, and only then is the process reaped.
// Fills `rows` in game order; returns false when a game failed (its problems in `problems`).
bool PlayGames(const SimulationPlan& plan, int first, int last, int jobs, const GameSettings& settings,
               std::vector<SimulationRow>& rows, std::vector<std::string>& problems) {
    std::map<int, Child> done;  // by game
    std::vector<Child> running;
    int next = first;
    int fightsPlayed = 0;
    const int fightsWanted = (last - first + 1) * plan.fights;
    const bool showProgress = isatty(STDERR_FILENO) != 0;
    bool ok = true;
    std::cout.flush();
    std::cerr.flush();
    while (next <= last || !running.empty()) {
        while (next <= last && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            if (pipe2(fds, O_CLOEXEC) != 0) {
                problems.push_back(fmt::format("cannot start game {}: no pipe", next));
                return false;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                _exit(PlayGame(plan, next, settings, fds[1]));
            }
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                problems.push_back(fmt::format("cannot start game {}: no process", next));
                ok = false;
                next = last + 1;
                break;
            }
            Child child;
            child.pid = pid;
            child.fd = fds[0];
            child.game = next++;
            running.push_back(std::move(child));
        }
        if (running.empty()) break;
        std::vector<pollfd> polls;
        for (const Child& c : running) polls.push_back({c.fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            problems.push_back("cannot wait for the games");
            return false;
        }
        for (size_t i = running.size(); i-- > 0;) {
            if (polls[i].revents == 0) continue;
            Child& c = running[i];
            char buffer[8192];
            const ssize_t n = read(c.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                c.pending.append(buffer, static_cast<size_t>(n));
                size_t start = 0;
                for (size_t end; (end = c.pending.find('\n', start)) != std::string::npos; start = end + 1) {
                    const std::string_view line(c.pending.data() + start, end - start);
                    if (line.starts_with("R ")) {
                        if (auto row = ParseSimulationCsvLine(line.substr(2))) {
                            c.rows.push_back(*row);
                            ++fightsPlayed;
                        }
                    } else if (line.starts_with("P ")) {
                        c.problems.emplace_back(line.substr(2));
                    }
                }
                c.pending.erase(0, start);
                continue;
            }
            // The game's end (or its crash): reap it and keep what it sent.
            close(c.fd);
            int status = 0;
            while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ok = false;
                if (c.problems.empty())
                    c.problems.push_back(fmt::format("game {} (seed {}) ended abnormally (status {})", c.game,
                                                     plan.SeedOfGame(c.game), status));
            }
            done[c.game] = std::move(c);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (showProgress)
            std::cerr << fmt::format("\rsimulating: {}/{} fights ({} jobs)", fightsPlayed, fightsWanted, jobs)
                      << std::flush;
    }
    if (showProgress) std::cerr << '\n';
    for (auto& [game, c] : done) {
        rows.insert(rows.end(), c.rows.begin(), c.rows.end());
        problems.insert(problems.end(), c.problems.begin(), c.problems.end());
    }
    return ok;
}

// The table and the pictures of a whole run; a single run and a join of its shards write them
// with this one function, so they are the same files.
bool WriteRun(const fs::path& out, const SimulationPlan& plan, const std::vector<SimulationRow>& rows) {
    std::ofstream csv(out / "simulation.csv", std::ios::trunc | std::ios::binary);
    csv << SimulationCsv(plan, rows);
    std::ofstream svg(out / "simulation.svg", std::ios::trunc | std::ios::binary);
    const ChartDrawing chart = DrawSimulationChart(plan, rows);
    svg << ChartToSvg(chart);
    bool ok = static_cast<bool>(csv.flush()) && static_cast<bool>(svg.flush());
    ok = ChartToPng(chart, (out / "simulation.png").string()) && ok;
    if (!ok) std::cerr << "vantrix: cannot write the simulation's files into " << out.string() << '\n';
    return ok;
}

}  // namespace

int RunSimulateCommand(const SimulateOptions& options, const GameSettings& settings) {
    const auto began = std::chrono::steady_clock::now();
    SimulationPlan plan;
    plan.games = std::max(1, options.games);
    plan.fights = std::max(0, options.fights);
    plan.seed = options.seed;
    plan.policy = options.policy;

    // The sheets are checked before anything is played: a run on sheets the game would only
    // partly take says nothing about them.
    Log::SetConsole(false);
    std::string work = (ScratchBase() / "vantrix-simulation-XXXXXX").string();
    if (!mkdtemp(work.data())) {
        std::cerr << "vantrix: cannot make a scratch folder\n";
        return 2;
    }
    struct RemoveWork {
        std::string dir;
        ~RemoveWork() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } removeWork{work};
    GameSettings gameSettings = settings;
    const BalanceSource source = LoadSheetsUnderTest(settings, fs::path(work) / "sheets", gameSettings);
    if (!source.problems.empty()) {
        for (const std::string& problem : source.problems) std::cerr << "vantrix: " << problem << '\n';
        std::cerr << fmt::format("vantrix: the sheets from {} have {} problem(s); nothing was simulated\n",
                                 source.name, source.problems.size());
        return 2;
    }
    plan.sheetSource = source.name;
    plan.sheetKeys = source.Keys();
    int jobs =
        options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    jobs = std::clamp(jobs, 1, plan.games);

    const fs::path out = options.outDir.empty() ? fs::current_path() : fs::path(options.outDir);
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::cerr << "vantrix: cannot make the output folder " << out << ": " << ec.message() << '\n';
        return 2;
    }

    // A shard plays its equal part of the games: K of M takes games (K-1)G/M + 1 to KG/M.
    const bool sharded = options.shards > 0;
    const int first = sharded ? (options.shard - 1) * plan.games / options.shards + 1 : 1;
    const int last = sharded ? options.shard * plan.games / options.shards : plan.games;
    jobs = std::clamp(jobs, 1, std::max(1, last - first + 1));
    std::vector<SimulationRow> rows;
    std::vector<std::string> problems;
    const bool ok = first > last || PlayGames(plan, first, last, jobs, gameSettings, rows, problems);
    for (const std::string& problem : problems) std::cerr << "vantrix: simulation: " << problem << '\n';

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (sharded) {
        const std::string shardLine =
            fmt::format("# shard {}/{}: games {} to {}", options.shard, options.shards, first, last);
        std::ofstream csv(out / "simulation.csv", std::ios::trunc | std::ios::binary);
        csv << SimulationCsv(plan, rows, shardLine);
        if (!csv.flush()) {
            std::cerr << "vantrix: cannot write " << (out / "simulation.csv").string() << '\n';
            return 2;
        }
        std::cout << fmt::format(
                         "shard {}/{} of {} games x {} fights (seed {}): games {} to {}, {} fights; {} jobs, "
                         "{:.1f} s; wrote {}\n",
                         options.shard, options.shards, plan.games, plan.fights, plan.seed, first, last,
                         rows.size(), jobs, seconds, (out / "simulation.csv").string())
                  << std::flush;
    } else {
        if (!WriteRun(out, plan, rows)) return 2;
        std::cout << SimulationSummary(plan, rows)
                  << fmt::format("; {} jobs, {:.1f} s; wrote {}, simulation.svg and simulation.png\n", jobs,
                                 seconds, (out / "simulation.csv").string())
                  << StalledLevelsText(FindStalledLevels(rows)) << std::flush;
    }
    const bool complete = static_cast<int>(rows.size()) == (last - first + 1) * plan.fights;
    return ok && complete ? 0 : 1;
}

int RunMergeSimulation(const std::string& outDir, const std::vector<std::string>& shardDirs) {
    std::vector<SimulationTable> shards;
    for (const std::string& dir : shardDirs) {
        const fs::path file = fs::path(dir) / "simulation.csv";
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "vantrix: cannot read " << file.string() << '\n';
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto table = ParseSimulationCsv(text.str(), error);
        if (!table) {
            std::cerr << "vantrix: " << file.string() << ": " << error << '\n';
            return 1;
        }
        shards.push_back(std::move(*table));
    }
    std::string error;
    const auto joined = JoinSimulationShards(shards, shardDirs, error);
    if (!joined) {
        std::cerr << "vantrix: the shards do not make one run: " << error << '\n';
        return 1;
    }
    const fs::path out(outDir);
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec || !WriteRun(out, joined->plan, joined->rows)) return 2;
    std::cout << SimulationSummary(joined->plan, joined->rows)
              << fmt::format("; joined {} shards; wrote {}, simulation.svg and simulation.png\n",
                             shards.size(), (out / "simulation.csv").string())
              << StalledLevelsText(FindStalledLevels(joined->rows)) << std::flush;
    return 0;
}

}  // namespace vx
