#include "app/SimulateCommand.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "game/automation/Simulation.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

constexpr const char* CSV_HEADER =
    "job,fight,chapter,level,loop,global_level,win,gold_before,gold_after,army_power,enemy_power,fight_"
    "seconds";

struct Row {
    int job = 0;
    int fight = 0;
    FightRecord r;
};

std::string CsvLine(int job, int fight, const FightRecord& r) {
    return fmt::format("{},{},{},{},{},{},{},{},{},{},{},{:.2f}", job, fight, r.chapter + 1, r.level + 1,
                       r.loop, r.globalLevel, r.win ? 1 : 0, r.goldBefore, r.goldAfter, r.armyPower,
                       r.enemyPower, r.fightSeconds);
}

bool ParseCsvLine(const std::string& line, Row& row) {
    std::istringstream in(line);
    std::string cell;
    std::vector<std::string> cells;
    while (std::getline(in, cell, ',')) cells.push_back(cell);
    if (cells.size() != 12) return false;
    try {
        row.job = std::stoi(cells[0]);
        row.fight = std::stoi(cells[1]);
        row.r.chapter = std::stoi(cells[2]) - 1;
        row.r.level = std::stoi(cells[3]) - 1;
        row.r.loop = std::stoi(cells[4]);
        row.r.globalLevel = std::stoi(cells[5]);
        row.r.win = cells[6] == "1";
        row.r.goldBefore = std::stoi(cells[7]);
        row.r.goldAfter = std::stoi(cells[8]);
        row.r.armyPower = std::stoll(cells[9]);
        row.r.enemyPower = std::stoll(cells[10]);
        row.r.fightSeconds = std::stod(cells[11]);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

int CountLines(const fs::path& file) {
    std::ifstream in(file);
    return static_cast<int>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
}

// One job, in the child process: its share of the fights, one CSV line per fight as it ends.
int RunJob(int job, int fights, uint32_t seed, const GameSettings& settings, const fs::path& part,
           const fs::path& problemFile) {
    std::string scratch = (fs::temp_directory_path() / "vantrix-simulate-XXXXXX").string();
    if (!mkdtemp(scratch.data())) return 1;
    std::ofstream out(part, std::ios::trunc);
    SimulationRun run;
    run.fights = fights;
    run.seed = seed;
    run.dataDir = scratch;
    run.settings = settings;
    run.onFight = [&](int index, const FightRecord& r) {
        out << CsvLine(job, index + 1, r) << '\n' << std::flush;
    };
    const SimulationResult result = RunSimulation(run);
    std::error_code ec;
    fs::remove_all(scratch, ec);
    if (!result.problem.empty()) {
        std::ofstream(problemFile) << "job " << job << " (seed " << seed << "): " << result.problem << '\n';
        return 1;
    }
    return 0;
}

// The difficulty curve: win rate and mean gold in the lobby after the fights of each level.
void WriteSvg(const fs::path& file, const std::vector<Row>& rows, int fights, uint32_t seed) {
    struct Level {
        int fights = 0, wins = 0;
        double gold = 0;
    };
    std::map<int, Level> levels;
    for (const Row& row : rows) {
        Level& l = levels[row.r.globalLevel];
        ++l.fights;
        l.wins += row.r.win ? 1 : 0;
        l.gold += row.r.goldAfter;
    }
    const double W = 900, H = 460, left = 70, right = 80, top = 50, bottom = 60;
    const double plotW = W - left - right, plotH = H - top - bottom;
    const int maxLevel = levels.empty() ? 1 : std::max(1, levels.rbegin()->first);
    double maxGold = 1;
    for (auto& [k, l] : levels) maxGold = std::max(maxGold, l.gold / l.fights);
    // A round gold scale: 1, 2 or 5 times a power of ten.
    double step = 1;
    while (step * 5 < maxGold) step *= 10;
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        if (step * f >= maxGold) {
            maxGold = step * f;
            break;
        }
    }
    auto x = [&](int level) { return left + plotW * level / maxLevel; };
    auto yRate = [&](double rate) { return top + plotH * (1 - rate); };
    auto yGold = [&](double gold) { return top + plotH * (1 - gold / maxGold); };

    std::ofstream svg(file, std::ios::trunc);
    svg << fmt::format(
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" viewBox="0 0 {} {}" )"
               R"(font-family="DejaVu Sans, sans-serif" font-size="13">)",
               W, H, W, H)
        << '\n';
    svg << fmt::format(R"(<rect width="{}" height="{}" fill="#fbfbf8"/>)", W, H) << '\n';
    svg << fmt::format(
               R"(<text x="{}" y="28" font-size="17" font-weight="bold">Difficulty curve: {} fights, seed {})"
               R"(</text>)",
               left, fights, seed)
        << '\n';
    for (int i = 0; i <= 4; ++i) {
        const double rate = i / 4.0;
        svg << fmt::format(R"(<line x1="{}" y1="{:.1f}" x2="{}" y2="{:.1f}" stroke="#ddd"/>)", left,
                           yRate(rate), left + plotW, yRate(rate))
            << '\n';
        svg << fmt::format(R"(<text x="{}" y="{:.1f}" text-anchor="end" fill="#1b7a3a">{}%</text>)", left - 8,
                           yRate(rate) + 4, i * 25)
            << '\n';
        svg << fmt::format(R"(<text x="{}" y="{:.1f}" fill="#a06a00">{:.0f}</text>)", left + plotW + 8,
                           yRate(rate) + 4, maxGold * rate)
            << '\n';
    }
    const int tick = std::max(1, maxLevel / 10);
    for (int level = 0; level <= maxLevel; level += tick)
        svg << fmt::format(R"(<text x="{:.1f}" y="{}" text-anchor="middle">{}</text>)", x(level),
                           top + plotH + 20, level)
            << '\n';
    svg << fmt::format(R"(<text x="{:.1f}" y="{}" text-anchor="middle">level (levels completed)</text>)",
                       left + plotW / 2, H - 14)
        << '\n';
    svg << fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}" fill="none" stroke="#888"/>)", left, top,
                       plotW, plotH)
        << '\n';
    std::string rate, gold;
    for (auto& [level, l] : levels) {
        rate += fmt::format("{:.1f},{:.1f} ", x(level), yRate(static_cast<double>(l.wins) / l.fights));
        gold += fmt::format("{:.1f},{:.1f} ", x(level), yGold(l.gold / l.fights));
    }
    svg << R"(<polyline fill="none" stroke="#a06a00" stroke-width="2" points=")" << gold << "\"/>\n";
    svg << R"(<polyline fill="none" stroke="#1b7a3a" stroke-width="2.5" points=")" << rate << "\"/>\n";
    for (auto& [level, l] : levels)
        svg << fmt::format(R"(<circle cx="{:.1f}" cy="{:.1f}" r="3" fill="#1b7a3a"/>)", x(level),
                           yRate(static_cast<double>(l.wins) / l.fights))
            << '\n';
    svg << fmt::format(R"(<text x="{}" y="{}" fill="#1b7a3a">— win rate (left)</text>)", left + 10, top + 18)
        << '\n';
    svg << fmt::format(R"(<text x="{}" y="{}" fill="#a06a00">— gold after the fight (right)</text>)",
                       left + 150, top + 18)
        << '\n';
    svg << "</svg>\n";
}

}  // namespace

int RunSimulateCommand(const SimulateOptions& options, const GameSettings& settings) {
    const auto began = std::chrono::steady_clock::now();
    const int fights = std::max(0, options.fights);
    int jobs =
        options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    jobs = std::max(1, std::min(jobs, std::max(fights, 1)));
    const fs::path out = options.outDir.empty() ? fs::current_path() : fs::path(options.outDir);
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::cerr << "vantrix: cannot make the output folder " << out << ": " << ec.message() << '\n';
        return 2;
    }
    std::string work = (fs::temp_directory_path() / "vantrix-simulation-XXXXXX").string();
    if (!mkdtemp(work.data())) {
        std::cerr << "vantrix: cannot make a scratch folder\n";
        return 2;
    }

    std::vector<pid_t> children;
    std::cout.flush();
    std::cerr.flush();
    for (int job = 0; job < jobs; ++job) {
        const int share = fights / jobs + (job < fights % jobs ? 1 : 0);
        const uint32_t seed = options.seed + static_cast<uint32_t>(job);
        const fs::path part = fs::path(work) / fmt::format("part-{}.csv", job);
        const fs::path problem = fs::path(work) / fmt::format("problem-{}.txt", job);
        pid_t pid = fork();
        if (pid == 0) _exit(RunJob(job, share, seed, settings, part, problem));
        if (pid < 0) {
            std::cerr << "vantrix: cannot start simulation job " << job << '\n';
            break;
        }
        children.push_back(pid);
    }

    // Progress: the jobs write one line per fight as it ends.
    int failed = 0;
    std::vector<bool> done(children.size(), false);
    for (size_t finished = 0; finished < children.size();) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (size_t i = 0; i < children.size(); ++i) {
            if (done[i]) continue;
            int status = 0;
            if (waitpid(children[i], &status, WNOHANG) == children[i]) {
                done[i] = true;
                ++finished;
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
            }
        }
        int played = 0;
        for (int job = 0; job < jobs; ++job)
            played += CountLines(fs::path(work) / fmt::format("part-{}.csv", job));
        std::cerr << fmt::format("\rsimulating: {}/{} fights ({} jobs)", played, fights, jobs) << std::flush;
    }
    std::cerr << '\n';

    std::vector<Row> rows;
    for (int job = 0; job < jobs; ++job) {
        std::ifstream in(fs::path(work) / fmt::format("part-{}.csv", job));
        for (std::string line; std::getline(in, line);) {
            Row row;
            if (ParseCsvLine(line, row)) rows.push_back(row);
        }
        std::ifstream problem(fs::path(work) / fmt::format("problem-{}.txt", job));
        for (std::string line; std::getline(problem, line);)
            std::cerr << "vantrix: simulation " << line << '\n';
    }
    fs::remove_all(work, ec);

    {
        std::ofstream csv(out / "simulation.csv", std::ios::trunc);
        csv << CSV_HEADER << '\n';
        for (const Row& row : rows) csv << CsvLine(row.job, row.fight, row.r) << '\n';
    }
    WriteSvg(out / "simulation.svg", rows, static_cast<int>(rows.size()), options.seed);

    int wins = 0;
    const Row* furthest = nullptr;
    long long goldSum = 0;
    std::vector<const Row*> lastOfJob(static_cast<size_t>(jobs), nullptr);
    for (const Row& row : rows) {
        wins += row.r.win ? 1 : 0;
        if (!furthest || row.r.globalLevel > furthest->r.globalLevel) furthest = &row;
        lastOfJob[static_cast<size_t>(row.job)] = &row;
    }
    int endings = 0;
    for (const Row* last : lastOfJob) {
        if (!last) continue;
        goldSum += last->r.goldAfter;
        ++endings;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const int played = static_cast<int>(rows.size());
    std::cout
        << fmt::format(
               "simulated {} fights in {} jobs (seed {}) in {:.1f} s: {} won ({:.0f}%); furthest chapter {} "
               "level {} (level {} of the game, loop {}); gold at the end {} on average; wrote {}",
               played, jobs, options.seed, seconds, wins, played ? 100.0 * wins / played : 0.0,
               furthest ? furthest->r.chapter + 1 : 0, furthest ? furthest->r.level + 1 : 0,
               furthest ? furthest->r.globalLevel : 0, furthest ? furthest->r.loop : 0,
               endings ? goldSum / endings : 0, (out / "simulation.csv").string() + " and simulation.svg")
        << std::endl;
    if (failed > 0 || played < fights) return 1;
    return 0;
}

}  // namespace vx
