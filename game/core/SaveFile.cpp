#include "game/core/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/SessionLocals.h"
#include "engine/store/DurableFile.h"
#include "engine/store/FileAside.h"

namespace vx {
namespace {

constexpr char MAGIC[4] = {'V', 'X', 'S', 'V'};
constexpr size_t HEADER_SIZE = 16;
constexpr uint32_t MAX_PAYLOAD = 16 * 1024 * 1024;

// Writes little-endian numbers into room made beforehand (the record's size is known from its
// lists' lengths, so an encoding grows the buffer at most once and checks no room per byte).
class LittleEndian {
public:
    explicit LittleEndian(char* at) : at_(at) {}
    void U8(uint8_t v) { *at_++ = static_cast<char>(v); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) at_[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        at_ += 4;
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) at_[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        at_ += 8;
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    template <class E>
    void Enum(E v) {
        static_assert(sizeof(std::underlying_type_t<E>) == 4, "saved enums are 32-bit");
        I32(static_cast<int32_t>(v));
    }
    char* at() const { return at_; }

private:
    char* at_;
};

constexpr size_t NUMBERS_IN_RECORD = 7;   // the int32 fields before the lists
constexpr size_t BYTES_PER_ELEMENT = 12;  // an entity or a skill: three 32-bit values

size_t RecordSize(const SaveData& d) {
    return 1 + NUMBERS_IN_RECORD * 4 + 3 * 8 +
           (d.allEntity.size() + d.activeSkills.size() + d.passiveSkills.size()) * BYTES_PER_ELEMENT;
}

// cereal's portable binary form, written by hand so that a save costs no stream and no
// allocation: a leading byte 1 (little-endian data), every number little-endian in its own
// width, enums as their 32-bit value, a vector as its 64-bit length and then its elements. A test
// holds the encoder to cereal's own output; the reader below is its mirror. Writes exactly
// RecordSize(d) bytes.
void EncodeRecord(const SaveData& d, LittleEndian& out) {
    out.U8(1);
    for (int32_t v : {d.moneyCount, d.currentLevel, d.levelLoop, d.currentChapter, d.currentGlobalLevel,
                      d.currentPlayerLevel, d.currentPlayerExperience})
        out.I32(v);
    out.U64(d.allEntity.size());
    for (const EntityData& e : d.allEntity) {
        out.Enum(e.entityType);
        out.I32(e.entityLevel);
        out.I32(e.indexInMergeGrid);
    }
    for (const std::vector<SkillData>* skills : {&d.activeSkills, &d.passiveSkills}) {
        out.U64(skills->size());
        for (const SkillData& k : *skills) {
            out.Enum(k.skillType);
            out.Enum(k.activeType);
            out.I32(k.level);
        }
    }
}

// The standard CRC-32 (reflected, polynomial 0xEDB88320) eight bytes at a time: table k gives
// the remainder of a byte followed by k zero bytes, so eight lookups replace eight rounds.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;
constexpr CrcTables MakeCrcTables() {
    CrcTables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (size_t k = 1; k < 8; ++k) {
        for (size_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
    return t;
}
constexpr CrcTables CRC_TABLES = MakeCrcTables();

uint32_t LoadLittle32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The current session's writer: each session writes its own save on a thread of its own, and
// its last save is on disk when the session ends.
BackgroundFileWriter& Writer() {
    return SessionLocals::Current().Get<BackgroundFileWriter>();
}

}  // namespace

uint32_t SaveFile::Crc32(const void* data, size_t size) {
    const CrcTables& t = CRC_TABLES;
    uint32_t crc = 0xFFFFFFFFu;
    auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; size -= 8, p += 8) {
        const uint32_t one = LoadLittle32(p) ^ crc, two = LoadLittle32(p + 4);
        crc = t[7][one & 0xFF] ^ t[6][(one >> 8) & 0xFF] ^ t[5][(one >> 16) & 0xFF] ^ t[4][one >> 24] ^
              t[3][two & 0xFF] ^ t[2][(two >> 8) & 0xFF] ^ t[1][(two >> 16) & 0xFF] ^ t[0][two >> 24];
    }
    for (; size > 0; --size, ++p) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void SaveFile::Encode(const SaveData& data, std::string& out) {
    const size_t payload = RecordSize(data);
    out.resize(HEADER_SIZE + payload);
    std::memcpy(out.data(), MAGIC, 4);
    LittleEndian header(out.data() + 4);
    header.U32(FORMAT_VERSION);
    LittleEndian record(out.data() + HEADER_SIZE);
    EncodeRecord(data, record);
    assert(record.at() == out.data() + out.size());
    const uint32_t crc = Crc32(out.data() + HEADER_SIZE, payload);
    header.U32(static_cast<uint32_t>(payload));
    header.U32(crc);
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
    // One encoding buffer on the main thread, for every session; the writer copies out of it
    // before this returns, so it holds nothing between two saves.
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

void SaveFile::StartWriter() {
    Writer().Start();
}

BackgroundFileWriter::Outcome SaveFile::BackgroundOutcome() {
    return Writer().outcome();
}

uint64_t SaveFile::BackgroundFinished() {
    return Writer().finished();
}

namespace {

// Reads what EncodeRecord writes, field by field.
class RecordReader {
public:
    explicit RecordReader(std::string_view input) : bytes(input) {}

    bool Byte(uint8_t& v) {
        if (left() < 1) return false;
        v = static_cast<uint8_t>(bytes[at++]);
        return true;
    }
    bool I32(int32_t& v) {
        if (left() < 4) return false;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        at += 4;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool U64(uint64_t& v) {
        if (left() < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        at += 8;
        return true;
    }
    template <class E>
    bool Enum(E& v) {
        int32_t raw = 0;
        if (!I32(raw)) return false;
        v = static_cast<E>(raw);
        return true;
    }
    /// A list's length, refused when its elements could not fit in the bytes that are left.
    bool Count(size_t elementSize, size_t& count) {
        uint64_t n = 0;
        if (!U64(n) || n > left() / elementSize) return false;
        count = static_cast<size_t>(n);
        return true;
    }
    size_t left() const { return bytes.size() - at; }

private:
    std::string_view bytes;
    size_t at = 0;
};

constexpr size_t ENTITY_BYTES = 12;  // type, level, cell
constexpr size_t SKILL_BYTES = 12;   // type, kind, level

bool DecodeRecord(std::string_view payload, SaveData& d, std::string& problem) {
    RecordReader in(payload);
    uint8_t littleEndian = 0;
    if (!in.Byte(littleEndian) || littleEndian != 1) {
        problem = "unreadable record: not little-endian";
        return false;
    }
    bool ok = true;
    for (int32_t* field : {&d.moneyCount, &d.currentLevel, &d.levelLoop, &d.currentChapter,
                           &d.currentGlobalLevel, &d.currentPlayerLevel, &d.currentPlayerExperience})
        ok = ok && in.I32(*field);
    size_t count = 0;
    ok = ok && in.Count(ENTITY_BYTES, count);
    if (ok) {
        d.allEntity.resize(count);
        for (EntityData& e : d.allEntity)
            ok = ok && in.Enum(e.entityType) && in.I32(e.entityLevel) && in.I32(e.indexInMergeGrid);
    }
    for (std::vector<SkillData>* skills : {&d.activeSkills, &d.passiveSkills}) {
        ok = ok && in.Count(SKILL_BYTES, count);
        if (!ok) break;
        skills->resize(count);
        for (SkillData& k : *skills)
            ok = ok && in.Enum(k.skillType) && in.Enum(k.activeType) && in.I32(k.level);
    }
    if (!ok) {
        problem = "unreadable record: a list is longer than the file or the record is cut short";
        return false;
    }
    if (in.left() != 0) {
        problem = "unreadable record: " + std::to_string(in.left()) + " bytes after its end";
        return false;
    }
    return true;
}

uint32_t ReadU32(std::string_view in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

}  // namespace

bool SaveFile::Decode(std::string_view bytes, SaveData& out, std::string& problem) {
    if (bytes.size() < HEADER_SIZE || std::memcmp(bytes.data(), MAGIC, 4) != 0) {
        problem = "not a save file";
    } else if (ReadU32(bytes, 4) != FORMAT_VERSION) {
        problem = "unknown format version " + std::to_string(ReadU32(bytes, 4));
    } else if (ReadU32(bytes, 8) > MAX_PAYLOAD || ReadU32(bytes, 8) != bytes.size() - HEADER_SIZE) {
        problem = "truncated or oversized";
    } else if (ReadU32(bytes, 12) != Crc32(bytes.data() + HEADER_SIZE, bytes.size() - HEADER_SIZE)) {
        problem = "checksum mismatch";
    } else {
        SaveData data;
        if (!DecodeRecord(bytes.substr(HEADER_SIZE), data, problem)) return false;
        out = std::move(data);
        return true;
    }
    return false;
}

SaveFile::ReadStatus SaveFile::Read(const std::filesystem::path& path, SaveData& out,
                                    std::string* problemOut) {
    // What was handed to the writer counts as saved: read it, not the version before it.
    if (Writer().Pending(path)) Writer().Flush();
    std::string problem;
    auto unreadable = [&](const std::string& why) {
        // Never treated as missing: a new game would be written over the player's progress.
        if (problemOut) *problemOut = why;
        return ReadStatus::Unreadable;
    };
    // Never waiting at the open: a FIFO put in the save's place would otherwise hang the start
    // before the check below could refuse it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        return unreadable(std::strerror(errno));
    }
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return unreadable("not a plain file");
    }
    if (static_cast<uint64_t>(info.st_size) > MAX_PAYLOAD + HEADER_SIZE) {
        problem = "truncated or oversized";  // no need to read a file this large to refuse it
    } else {
        char buffer[4096];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const int error = errno;
                ::close(fd);
                return unreadable(std::strerror(error));
            }
            if (n == 0) break;
            bytes.append(buffer, static_cast<size_t>(n));
            if (bytes.size() > MAX_PAYLOAD + HEADER_SIZE) break;
        }
    }
    ::close(fd);
    if (problem.empty() && Decode(bytes, out, problem)) return ReadStatus::Ok;

    if (problemOut) *problemOut = problem;
    std::optional<std::filesystem::path> aside = SetFileAside(path, ".corrupt");
    if (!aside) {
        // It stays where it is, so the next save must not replace it either.
        Log::Error("Save file " + path.string() + " is damaged (" + problem + ") and cannot be moved aside");
        if (problemOut) *problemOut = problem + "; it cannot be moved aside";
        return ReadStatus::Unreadable;
    }
    Log::Warning("Save file " + path.string() + " is damaged (" + problem + "); kept as " + aside->string() +
                 " and a new game is started");
    return ReadStatus::Corrupt;
}

}  // namespace vx
