#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/BackgroundFileWriter.h"
#include "game/core/SaveData.h"

namespace vx {

/// The save file on disk: a header (magic "VXSV", format version, payload length, CRC-32 of the
/// payload) followed by the record in cereal's portable binary form.
class SaveFile {
public:
    static constexpr uint32_t FORMAT_VERSION = 1;

    /// Writes the whole record to a temporary file, flushes it to disk and renames it over
    /// `path`, so an interrupted write leaves the previous save intact. False on failure (logged).
    static bool Write(const std::filesystem::path& path, const SaveData& data);
    /// Encodes the record and hands it to the current session's save writer, whose thread writes
    /// it as Write does; returns at once. Of several records handed over during one write only the newest is
    /// written next. Allocates nothing once the buffers have grown to the record's size.
    static void WriteInBackground(const std::filesystem::path& path, const SaveData& data);
    /// Waits until every record handed to the current session's writer is on disk (or has
    /// failed). The end of a session waits for its writer too.
    static void Flush();
    /// Starts the current session's writing thread ahead of its first background write.
    static void StartWriter();
    /// Counts of the writer's finished writes (and the errno of its last failure).
    static BackgroundFileWriter::Outcome BackgroundOutcome();
    /// The writer's count of versions written or failed (BackgroundFileWriter::finished).
    static uint64_t BackgroundFinished();

    /// The whole file for `data` (header, then the record in cereal's portable binary form),
    /// into `out`, reusing its capacity.
    static void Encode(const SaveData& data, std::string& out);

    /// Unreadable: the file is there but cannot be read (no permission, not a plain file, an I/O
    /// error); it is left as it is, and must not be overwritten.
    enum class ReadStatus { Ok, Missing, Corrupt, Unreadable };
    /// Reads and checks the file, once a background write of it has finished. A file that fails
    /// its checks is moved aside to `path` + ".corrupt" (".corrupt.1", ".corrupt.2", ... when
    /// taken, so no damaged save is lost) and logged; the caller treats it as missing. `problem`
    /// says what was wrong for Corrupt and Unreadable.
    static ReadStatus Read(const std::filesystem::path& path, SaveData& out, std::string* problem = nullptr);
    /// Decodes and checks a whole file's bytes (header and record) into `out`, without touching
    /// the disk. False with `problem` set when they are not a save of this build. Every count is
    /// bounded by the bytes that remain, so a crafted file cannot make it allocate more than its
    /// own size.
    static bool Decode(std::string_view bytes, SaveData& out, std::string& problem);

    static uint32_t Crc32(const void* data, size_t size);
};

}  // namespace vx
