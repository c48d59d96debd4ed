#include "engine/store/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vx {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

DurableFile::DurableFile(std::filesystem::path file)
    : path(std::move(file)),
      tmp(path.string() + ".tmp"),
      folder(path.has_parent_path() ? path.parent_path() : std::filesystem::path(".")) {}

bool DurableFile::Write(std::string_view bytes, int& error) const {
    error = 0;
    // A FIFO or a device left under the temporary name must neither block the writer nor be
    // renamed over the save.
    const int fd =
        ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = EINVAL;
        ::close(fd);
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        std::remove(tmp.c_str());
        return false;
    }
    // The rename is only on the disk once the folder holding the entry is flushed too.
    if (!flushFolder) return true;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
        // The new file is in place and whole; only its survival of a power cut is in doubt.
        error = errno;
        if (dir >= 0) ::close(dir);
        return false;
    }
    ::close(dir);
    return true;
}

}  // namespace vx
