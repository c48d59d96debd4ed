#pragma once
#include <filesystem>
#include <optional>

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

    enum class ReadStatus { Ok, Missing, Corrupt };
    /// Reads and checks the file. A file that fails its checks is moved aside to
    /// `path` + ".corrupt" and logged; the caller treats it as missing.
    static ReadStatus Read(const std::filesystem::path& path, SaveData& out);

    static uint32_t Crc32(const void* data, size_t size);
};

}  // namespace vx
