#include "engine/store/BackgroundFileWriter.h"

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
        idle_.wait(lock, [this] { return !hasQueued_ && !busy_; });
        file_ = DurableFile(path);
    }
    queued_.assign(bytes.data(), bytes.size());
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
            return;
        }
    }
    lock.unlock();
    wake_.notify_one();
}

void BackgroundFileWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !hasQueued_ && !busy_; });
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
        // Take the newest version; anything handed over meanwhile replaces the queued one.
        writing_.swap(queued_);
        // The buffer handed back to the frame side grows here, on this thread, to the size of
        // the newest version: the next Submit then copies into room it already has and the
        // frame never allocates, however the two threads happened to take turns so far.
        if (queued_.capacity() < writing_.size()) queued_.reserve(writing_.capacity());
        hasQueued_ = false;
        busy_ = true;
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
        idle_.notify_all();
    }
}

}  // namespace vx
