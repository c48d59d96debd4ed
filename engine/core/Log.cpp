#include "engine/core/Log.h"

#include <fmt/format.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace vx {
namespace {

constexpr size_t kKeptLines = 200;

// Room kept in each remembered line, so that a usual line is stored without an allocation.
constexpr size_t kLineCapacity = 160;

// The last kKeptLines lines in a ring whose strings keep their storage from line to line.
struct Line {
    LogLevel level = LogLevel::Info;
    std::string message;
};

struct LogState {
    LogState() {
        for (Line& l : lines) l.message.reserve(kLineCapacity);
    }
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    bool consoleEnabled = true;
    std::array<Line, kKeptLines> lines;
    size_t next = 0;       // slot of the next line
    size_t count = 0;      // lines kept, at most kKeptLines
    uint64_t version = 0;  // changes with every line written and every clear

    // The i-th kept line, oldest first.
    const Line& Kept(size_t i) const { return lines[(next + kKeptLines - count + i) % kKeptLines]; }
};

LogState& State() {
    static LogState state;
    if (!state.console) {
        state.console = std::make_shared<spdlog::logger>(
            "vantrix", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        state.console->set_pattern("[%l] %v");
        state.console->set_level(spdlog::level::info);
    }
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

// Length of the valid UTF-8 sequence starting at text[i], or 0 when the bytes there are not
// one (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, cut short).
size_t Utf8SequenceLength(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

namespace {

// Appends `text` to `out` as Escape describes, without a temporary.
void AppendEscaped(std::string_view text, std::string& out) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (size_t length = c >= 0x80 ? Utf8SequenceLength(text, i) : 0; length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            const char escaped[4] = {'\\', 'x', HEX[c >> 4], HEX[c & 0xF]};
            out.append(escaped, 4);
            ++i;
        }
    }
}

}  // namespace

std::string Log::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendEscaped(text, out);
    return out;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view rawMessage) {
    LogState& s = State();
    // Escaped straight into the oldest kept line, whose storage is reused.
    Line& line = s.lines[s.next];
    line.level = level;
    line.message.clear();
    AppendEscaped(rawMessage, line.message);
    const std::string& message = line.message;
    if (s.consoleEnabled) s.console->log(ToSpd(level), "{}", message);
    if (s.file) {
        s.file->log(ToSpd(level), "{}", message);
        s.file->flush();
    }
    s.next = (s.next + 1) % kKeptLines;
    s.count = std::min(s.count + 1, kKeptLines);
    ++s.version;
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

bool Log::OpenFile(const std::filesystem::path& path) {
    LogState& s = State();
    try {
        // Every kill logs a save: keep the file bounded (three files of 5 MB at most).
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path.string(), 5 * 1024 * 1024, 2);
        s.file = std::make_shared<spdlog::logger>("vantrix_file", sink);
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        s.file->set_level(spdlog::level::info);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        s.file.reset();
        Warning(std::string("Log file unavailable: ") + e.what());
        return false;
    }
}

void Log::SetConsole(bool enabled) {
    State().consoleEnabled = enabled;
}

std::vector<std::string> Log::Recent(size_t count) {
    const LogState& s = State();
    std::vector<std::string> out;
    for (size_t i = s.count > count ? s.count - count : 0; i < s.count; ++i) {
        const Line& l = s.Kept(i);
        out.push_back(std::string("[") + LevelName(l.level) + "] " + l.message);
    }
    return out;
}

const std::vector<std::string>& Log::Messages() {
    // A copy for the tests, made again only once the log has changed.
    static std::vector<std::string> copy;
    static uint64_t copied = UINT64_MAX;
    const LogState& s = State();
    if (copied != s.version) {
        copy.clear();
        for (size_t i = 0; i < s.count; ++i) copy.push_back(s.Kept(i).message);
        copied = s.version;
    }
    return copy;
}

void Log::ClearRecent() {
    State().count = 0;
    ++State().version;
}

}  // namespace vx
