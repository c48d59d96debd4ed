#include "engine/core/Log.h"

#include <fmt/format.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>

namespace vx {
namespace {

constexpr size_t kKeptLines = 200;

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    bool consoleEnabled = true;
    std::deque<std::string> recent;    // "[level] message"
    std::deque<std::string> messages;  // message only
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

std::string Log::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (size_t length = c >= 0x80 ? Utf8SequenceLength(text, i) : 0; length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += fmt::format("\\x{:02X}", c);
            ++i;
        }
    }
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
    const std::string message = Escape(rawMessage);
    if (s.consoleEnabled) s.console->log(ToSpd(level), "{}", message);
    if (s.file) {
        s.file->log(ToSpd(level), "{}", message);
        s.file->flush();
    }
    s.recent.push_back(std::string("[") + LevelName(level) + "] " + std::string(message));
    s.messages.push_back(message);
    while (s.recent.size() > kKeptLines) s.recent.pop_front();
    while (s.messages.size() > kKeptLines) s.messages.pop_front();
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

void Log::OpenFile(const std::filesystem::path& path) {
    LogState& s = State();
    try {
        // Every kill logs a save: keep the file bounded (three files of 5 MB at most).
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path.string(), 5 * 1024 * 1024, 2);
        s.file = std::make_shared<spdlog::logger>("vantrix_file", sink);
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        s.file->set_level(spdlog::level::info);
    } catch (const spdlog::spdlog_ex& e) {
        s.file.reset();
        Warning(std::string("Log file unavailable: ") + e.what());
    }
}

void Log::SetConsole(bool enabled) {
    State().consoleEnabled = enabled;
}

std::vector<std::string> Log::Recent(size_t count) {
    const auto& r = State().recent;
    size_t start = r.size() > count ? r.size() - count : 0;
    return {r.begin() + static_cast<std::ptrdiff_t>(start), r.end()};
}

const std::deque<std::string>& Log::Messages() {
    return State().messages;
}

void Log::ClearRecent() {
    State().recent.clear();
    State().messages.clear();
}

}  // namespace vx
