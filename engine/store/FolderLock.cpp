#include "engine/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vx {

FolderLock::~FolderLock() {
    Unlock();
}

FolderLock::Outcome FolderLock::Lock(const std::filesystem::path& folder, std::string& problem) {
    Unlock();
    const std::filesystem::path file = folder / FILE_NAME;
    // Never blocking, never following a link, never handed to a child process: a FIFO or a
    // device put in the lock file's place must not hang the start.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | flags, 0644);
    // In a folder the game may not write to, an existing lock file can still be locked (flock
    // needs no write access); without one, no other copy can save there either.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(file.c_str(), O_RDONLY | flags);
    if (fd < 0) {
        problem = "cannot open " + file.string() + ": " + std::strerror(errno);
        return Outcome::Unlocked;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        problem = file.string() + " is not a plain file";
        return Outcome::Unlocked;
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Outcome::Taken;
        problem = "cannot lock " + file.string() + ": " + std::strerror(error);
        return Outcome::Unlocked;
    }
    fd_ = fd;
    return Outcome::Held;
}

void FolderLock::Unlock() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace vx
