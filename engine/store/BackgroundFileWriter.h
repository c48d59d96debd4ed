#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/store/DurableFile.h"

namespace vx {

/// Writes one file durably (DurableFile) on a thread of its own, so that the frame that saves
/// only pays for a copy of the bytes. Versions handed over while a write runs are coalesced:
/// only the newest one is written next, so the file on disk is always a whole version and lags
/// the newest one by at most the write in flight. The owner calls Flush before it relies on the
/// file (reading it back, quitting); the destructor flushes too.
class BackgroundFileWriter {
public:
    BackgroundFileWriter() = default;
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    /// Hands over `bytes` as the next version of `path` and returns at once. Allocates nothing
    /// once its buffers have grown to the file's size and while `path` stays the same (a new
    /// path first flushes the versions of the old one).
    void Submit(const std::filesystem::path& path, std::string_view bytes);
    /// Waits until every version handed over has been written or has failed.
    void Flush();
    /// Whether a version of `path` has been handed over and not written yet.
    bool Pending(const std::filesystem::path& path) const;

    struct Outcome {
        uint64_t written = 0;  // versions written, in all
        uint64_t failed = 0;   // versions that failed, in all
        int lastError = 0;     // errno of the last failure
    };
    Outcome outcome() const;

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a version is queued, or the thread is to stop
    std::condition_variable idle_;  // a write has finished
    std::thread thread_;
    DurableFile file_;     // the target; changed only while nothing is queued or in flight
    std::string queued_;   // the newest version not yet taken by the thread
    std::string writing_;  // the version being written (the thread's own while busy_)
    bool hasQueued_ = false;
    bool busy_ = false;
    bool stop_ = false;
    Outcome outcome_;
};

}  // namespace vx
