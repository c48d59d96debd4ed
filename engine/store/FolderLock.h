#pragma once
#include <filesystem>
#include <string>

namespace vx {

/// Keeps one copy of the game per data folder: an exclusive `flock` on a file in the folder,
/// held for as long as this object lives. The kernel lets go of it when the process ends, however
/// it ends, so a copy that was killed leaves nothing that blocks the next start.
class FolderLock {
public:
    static constexpr const char* FILE_NAME = "vantrix.lock";

    enum class Outcome {
        Held,     // this copy holds the folder
        Taken,    // another running copy holds it
        Unlocked  // no lock could be made (a read-only folder, a strange lock file); said in `problem`
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// Tries once, without waiting, to lock `folder`. Taken when another open of the lock file
    /// holds it (another process, or another FolderLock in this one).
    Outcome Lock(const std::filesystem::path& folder, std::string& problem);
    /// Lets go of the folder (also done by the destructor).
    void Unlock();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace vx
