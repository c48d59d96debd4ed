#include "game/core/SaveFile.h"

#include <array>
#include <cereal/archives/portable_binary.hpp>
#include <cereal/types/vector.hpp>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/store/DurableFile.h"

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

void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutI32(std::string& out, int32_t v) {
    PutU32(out, static_cast<uint32_t>(v));
}

template <class E>
void PutEnum(std::string& out, E v) {
    static_assert(sizeof(std::underlying_type_t<E>) == 4, "saved enums are 32-bit");
    PutI32(out, static_cast<int32_t>(v));
}

// cereal's portable binary form, written by hand so that a save costs no stream and no
// allocation: a leading byte 1 (little-endian data), every number little-endian in its own
// width, enums as their 32-bit value, a vector as its 64-bit length and then its elements. The
// reader still uses cereal; a test holds the two to the same bytes.
void EncodeRecord(const SaveData& d, std::string& out) {
    out.push_back(1);
    for (int32_t v : {d.moneyCount, d.currentLevel, d.levelLoop, d.currentChapter, d.currentGlobalLevel,
                      d.currentPlayerLevel, d.currentPlayerExperience})
        PutI32(out, v);
    PutU64(out, d.allEntity.size());
    for (const EntityData& e : d.allEntity) {
        PutEnum(out, e.entityType);
        PutI32(out, e.entityLevel);
        PutI32(out, e.indexInMergeGrid);
    }
    for (const std::vector<SkillData>* skills : {&d.activeSkills, &d.passiveSkills}) {
        PutU64(out, skills->size());
        for (const SkillData& k : *skills) {
            PutEnum(out, k.skillType);
            PutEnum(out, k.activeType);
            PutI32(out, k.level);
        }
    }
}

BackgroundFileWriter& Writer() {
    static BackgroundFileWriter writer;
    return writer;
}

}  // namespace

uint32_t SaveFile::Crc32(const void* data, size_t size) {
    static constexpr std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void SaveFile::Encode(const SaveData& data, std::string& out) {
    out.clear();
    out.append(MAGIC, 4);
    PutU32(out, FORMAT_VERSION);
    PutU32(out, 0);  // payload length and checksum, filled in below
    PutU32(out, 0);
    EncodeRecord(data, out);
    const size_t payload = out.size() - HEADER_SIZE;
    const uint32_t crc = Crc32(out.data() + HEADER_SIZE, payload);
    for (int i = 0; i < 4; ++i) {
        out[8 + i] = static_cast<char>((payload >> (8 * i)) & 0xFF);
        out[12 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    }
}

bool SaveFile::Write(const std::filesystem::path& path, const SaveData& data) {
    std::string bytes;
    Encode(data, bytes);
    int error = 0;
    if (!DurableFile(path).Write(bytes, error)) {
        Log::Error("Game data not saved: cannot write " + path.string() + ": " + std::strerror(error));
        return false;
    }
    return true;
}

void SaveFile::WriteInBackground(const std::filesystem::path& path, const SaveData& data) {
    // One encoding buffer on the main thread; the writer copies out of it.
    static std::string bytes = [] {
        std::string s;
        s.reserve(1024);
        return s;
    }();
    Encode(data, bytes);
    Writer().Submit(path, bytes);
}

void SaveFile::Flush() {
    Writer().Flush();
}

BackgroundFileWriter::Outcome SaveFile::BackgroundOutcome() {
    return Writer().outcome();
}

SaveFile::ReadStatus SaveFile::Read(const std::filesystem::path& path, SaveData& out) {
    // What was handed to the writer counts as saved: read it, not the version before it.
    if (Writer().Pending(path)) Writer().Flush();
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
