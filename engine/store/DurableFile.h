#pragma once
#include <filesystem>
#include <string_view>

namespace vx {

/// A file that is only ever replaced whole, with the names its replacement goes through.
struct DurableFile {
    DurableFile() = default;
    explicit DurableFile(std::filesystem::path file);

    std::filesystem::path path;    // the file itself
    std::filesystem::path tmp;     // path + ".tmp": the next version while it is being written
    std::filesystem::path folder;  // the folder holding both
    /// False leaves the folder's flush to the caller: for a new file whose folder the very next
    /// durable write flushes anyway, so that the rename lasts exactly when that write does.
    bool flushFolder = true;

    /// Replaces the file with `bytes` so that a crash or power cut at any moment leaves either
    /// the old file or the new one, whole: the bytes go to the temporary file, are flushed to the
    /// disk, the temporary file is renamed over the file and the folder is flushed so that the
    /// rename lasts too (unless flushFolder is false). False on failure, with the errno of the failing step
    /// in `error`; the old file is then untouched unless only the folder flush failed. Does not allocate.
    bool Write(std::string_view bytes, int& error) const;
};

}  // namespace vx
