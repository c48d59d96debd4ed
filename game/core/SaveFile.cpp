#include "game/core/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cereal/archives/portable_binary.hpp>
#include <cereal/types/vector.hpp>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace vx {
namespace {

constexpr char MAGIC[4] = {'V', 'X', 'S', 'V'};
constexpr size_t HEADER_SIZE = 16;
constexpr uint32_t MAX_PAYLOAD = 16 * 1024 * 1024;

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t GetU32(const std::string& in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

uint32_t SaveFile::Crc32(const void* data, size_t size) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    uint32_t crc = 0xFFFFFFFFu;
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

bool SaveFile::Write(const std::filesystem::path& path, const SaveData& data) {
    std::ostringstream payloadStream;
    {
        cereal::PortableBinaryOutputArchive archive(payloadStream);
        archive(data);
    }
    const std::string payload = payloadStream.str();
    std::string bytes;
    bytes.reserve(HEADER_SIZE + payload.size());
    bytes.append(MAGIC, 4);
    PutU32(bytes, FORMAT_VERSION);
    PutU32(bytes, static_cast<uint32_t>(payload.size()));
    PutU32(bytes, Crc32(payload.data(), payload.size()));
    bytes += payload;

    const std::string tmp = path.string() + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Game data not saved: cannot open " + tmp + ": " + std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("Game data not saved: cannot write " + path.string() + ": " + std::strerror(errno));
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

SaveFile::ReadStatus SaveFile::Read(const std::filesystem::path& path, SaveData& out) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return ReadStatus::Missing;
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return ReadStatus::Missing;
        std::ostringstream ss;
        ss << in.rdbuf();
        bytes = ss.str();
    }
    std::string problem;
    if (bytes.size() < HEADER_SIZE || std::memcmp(bytes.data(), MAGIC, 4) != 0) {
        problem = "not a save file";
    } else if (GetU32(bytes, 4) != FORMAT_VERSION) {
        problem = "unknown format version " + std::to_string(GetU32(bytes, 4));
    } else if (GetU32(bytes, 8) > MAX_PAYLOAD || GetU32(bytes, 8) != bytes.size() - HEADER_SIZE) {
        problem = "truncated or oversized";
    } else if (GetU32(bytes, 12) != Crc32(bytes.data() + HEADER_SIZE, bytes.size() - HEADER_SIZE)) {
        problem = "checksum mismatch";
    } else {
        try {
            std::istringstream payload(bytes.substr(HEADER_SIZE));
            cereal::PortableBinaryInputArchive archive(payload);
            SaveData data;
            archive(data);
            out = std::move(data);
            return ReadStatus::Ok;
        } catch (const std::exception& e) {
            problem = std::string("unreadable record: ") + e.what();
        }
    }
    std::filesystem::path aside = path.string() + ".corrupt";
    std::filesystem::rename(path, aside, ec);
    Log::Warning("Save file " + path.string() + " is damaged (" + problem + "); kept as " + aside.string() +
                 " and a new game is started");
    return ReadStatus::Corrupt;
}

}  // namespace vx
