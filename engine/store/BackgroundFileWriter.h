#pragma once
#include <atomic>
#include <chrono>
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
/// only pays for a copy of the bytes. Versions handed over before a write starts are coalesced:
/// only the newest one is written, so the file on disk is always a whole version.
///
/// Each write syncs the disk, which costs CPU time (the kernel's and the disk's completion work)
/// whatever thread waits for it, and a game that saves on every kill can hand over many
/// versions in a moment. So a version is held for `gather` after the queue was empty, taking
/// the newer versions of the same burst with it, and at most one write starts per `spacing`.
/// The file on disk lags the newest version by at most the longer of the two plus the write in
/// flight; what is written is as durable as ever. Flush, a new path and the destructor write at
/// once. The owner calls Flush before it relies on the file (reading it back, quitting).
class BackgroundFileWriter {
public:
    /// How long a version handed over after a quiet spell waits for newer ones.
    static constexpr std::chrono::milliseconds DEFAULT_GATHER{50};
    /// The least time from the start of one write to the start of the next.
    static constexpr std::chrono::milliseconds DEFAULT_SPACING{200};

    explicit BackgroundFileWriter(std::chrono::milliseconds gather = DEFAULT_GATHER,
                                  std::chrono::milliseconds spacing = DEFAULT_SPACING)
        : gather_(gather), spacing_(spacing) {}
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    /// Hands over `bytes` as the next version of `path` and returns at once. Allocates nothing
    /// once its buffers have grown to the file's size and while `path` stays the same (a new
    /// path first flushes the versions of the old one).
    void Submit(const std::filesystem::path& path, std::string_view bytes);
    /// Starts the writing thread now, if it is not running, instead of with the first version:
    /// for an owner that will write, so that the thread's start is paid before play, not in the
    /// frame of the first save. A thread that cannot be had is tried again by Submit.
    void Start();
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
    /// Versions written or failed so far (outcome's written + failed), read without the lock:
    /// a frame that finds the same count as at its last look knows the outcome is unchanged.
    uint64_t finished() const { return finished_.load(std::memory_order_acquire); }

private:
    void Run();
    /// Waits, with the lock held, until nothing is queued or in flight, the spacing waived.
    void WaitUntilWritten(std::unique_lock<std::mutex>& lock);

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
    int urgent_ = 0;  // callers waiting for the queued version (Flush, a new path): no spacing
    const std::chrono::milliseconds gather_;
    const std::chrono::milliseconds spacing_;
    std::chrono::steady_clock::time_point queuedAt_{};   // when the queue last stopped being empty
    std::chrono::steady_clock::time_point lastStart_{};  // start of the last write
    Outcome outcome_;
    std::atomic<uint64_t> finished_{0};
};

}  // namespace vx
