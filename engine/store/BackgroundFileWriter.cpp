#include "engine/store/BackgroundFileWriter.h"

#include <algorithm>
#include <system_error>

namespace vx {

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    // The thread writes what is still queued before it ends, so nothing handed over is lost.
    if (thread_.joinable()) thread_.join();
}

void BackgroundFileWriter::Submit(const std::filesystem::path& path, std::string_view bytes) {
    std::unique_lock lock(mutex_);
    if (path != file_.path) {
        WaitUntilWritten(lock);
        file_ = DurableFile(path);
    }
    queued_.assign(bytes.data(), bytes.size());
    // With a version queued already the thread is busy or waiting for this burst to end: it
    // takes the newest when it gets to it, and needs no waking.
    const bool wasEmpty = !hasQueued_;
    if (wasEmpty) queuedAt_ = std::chrono::steady_clock::now();
    hasQueued_ = true;
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // No thread to be had (out of resources): write this version here and now instead.
            hasQueued_ = false;
            int error = 0;
            if (file_.Write(queued_, error)) {
                ++outcome_.written;
            } else {
                ++outcome_.failed;
                outcome_.lastError = error;
            }
            finished_.fetch_add(1, std::memory_order_release);
            return;
        }
    }
    lock.unlock();
    if (wasEmpty) wake_.notify_one();
}

void BackgroundFileWriter::Start() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) return;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // Submit tries again, and writes on the caller's thread if it cannot have one either.
    }
}

void BackgroundFileWriter::Flush() {
    std::unique_lock lock(mutex_);
    WaitUntilWritten(lock);
}

void BackgroundFileWriter::WaitUntilWritten(std::unique_lock<std::mutex>& lock) {
    if (!hasQueued_ && !busy_) return;
    // The queued version is wanted now: the thread stops waiting out the spacing.
    ++urgent_;
    wake_.notify_one();
    idle_.wait(lock, [this] { return !hasQueued_ && !busy_; });
    --urgent_;
}

bool BackgroundFileWriter::Pending(const std::filesystem::path& path) const {
    std::lock_guard lock(mutex_);
    return (hasQueued_ || busy_) && path == file_.path;
}

BackgroundFileWriter::Outcome BackgroundFileWriter::outcome() const {
    std::lock_guard lock(mutex_);
    return outcome_;
}

void BackgroundFileWriter::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return hasQueued_ || stop_; });
        if (!hasQueued_) return;  // stopping, and everything is written
        // Newer versions of the same burst replace this one while it waits.
        const auto due = std::max(queuedAt_ + gather_, lastStart_ + spacing_);
        wake_.wait_until(lock, due, [this] { return stop_ || urgent_ > 0; });
        // Take the newest version; anything handed over meanwhile replaces the queued one.
        writing_.swap(queued_);
        // The buffer handed back to the frame side grows here, on this thread, to the size of
        // the newest version: the next Submit then copies into room it already has and the
        // frame never allocates, however the two threads happened to take turns so far.
        if (queued_.capacity() < writing_.size()) queued_.reserve(writing_.capacity());
        hasQueued_ = false;
        busy_ = true;
        lastStart_ = std::chrono::steady_clock::now();
        lock.unlock();
        int error = 0;
        const bool ok = file_.Write(writing_, error);
        lock.lock();
        busy_ = false;
        if (ok) {
            ++outcome_.written;
        } else {
            ++outcome_.failed;
            outcome_.lastError = error;
        }
        finished_.fetch_add(1, std::memory_order_release);
        idle_.notify_all();
    }
}

}  // namespace vx
