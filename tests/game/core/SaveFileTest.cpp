/*
 * Tests how the game's progress is stored: the byte format, the replacement of the old file,
 * background writing and the handling of damaged files. A save is a 16-byte header, made of
 * "VXSV", the format version, the payload length and a CRC-32 of the payload, followed by the
 * record in cereal's portable binary form. Write goes through a temporary file that is renamed
 * over the save, and Read tells a missing, a corrupt and an unreadable file apart, because only a
 * corrupt one may be moved away. The fixture gives each test an empty folder and a filled record.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cereal/archives/portable_binary.hpp>
#include <cereal/types/vector.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Log.h"
#include "fixtures/TestDataDir.h"
#include "game/core/SaveFile.h"

namespace vx {
namespace {

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        dir = MakeTestDataDir("vantrix-save");
        path = dir / "SaveData.dat";
        // The scalar fields all have different values, so an encoder or decoder that swaps two of
        // them fails the round trip.
        data.moneyCount = 1234;
        data.currentLevel = 3;
        data.levelLoop = 1;
        data.currentChapter = 2;
        data.currentGlobalLevel = 33;
        data.currentPlayerLevel = 4;
        data.currentPlayerExperience = 512;
        data.allEntity = {{EntityType::Archer, 7, 2}, {EntityType::Fighter, 10, 14}};
        data.activeSkills = {{SkillType::Active_RPG, SkillActiveType::Active, 2}};
        data.passiveSkills = {{SkillType::Passive_Armor, SkillActiveType::Passive, 5}};
    }
    void TearDown() override { RemoveTestDataDir(dir); }
    std::string Bytes() {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Overwrite(const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // the next read.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    std::filesystem::path dir, path;
    SaveData data;
};

TEST_F(SaveFileTest, RoundTripKeepsEveryField) {
    ASSERT_TRUE(SaveFile::Write(path, data));
    SaveData back;
    ASSERT_EQ(SaveFile::Read(path, back), SaveFile::ReadStatus::Ok);
    EXPECT_EQ(back, data);
    // The temporary file is gone because the rename turned it into the save.
    EXPECT_FALSE(std::filesystem::exists(dir / "SaveData.dat.tmp"));
}

TEST_F(SaveFileTest, MissingFileIsMissing) {
    SaveData back;
    EXPECT_EQ(SaveFile::Read(path, back), SaveFile::ReadStatus::Missing);
}

TEST_F(SaveFileTest, DamagedFilesAreKeptAsideAndTreatedAsMissing) {
    ASSERT_TRUE(SaveFile::Write(path, data));
    const std::string good = Bytes();
    std::string flipped = good;
    // This byte lies in the payload and leaves the length right, so only the checksum can reveal
    // the change.
    flipped[good.size() - 3] ^= 0x5A;
    std::string badVersion = good;
    // Bytes 0 to 3 hold "VXSV"; byte 4 is the low byte of the version.
    badVersion[4] = 9;
    // The cuts fall in the payload and, at 10 bytes, inside the header. An empty file counts as
    // corrupt, not as missing.
    const std::string cases[] = {good.substr(0, good.size() - 5),
                                 good.substr(0, 10),
                                 flipped,
                                 badVersion,
                                 "not a save file at all",
                                 ""};
    for (const std::string& bytes : cases) {
        Overwrite(bytes);
        SaveData back;
        // A marker value: it shows that Read fills the caller's record only after the whole file
        // has passed its checks.
        back.moneyCount = -7;
        EXPECT_EQ(SaveFile::Read(path, back), SaveFile::ReadStatus::Corrupt) << bytes.size();
        EXPECT_EQ(back.moneyCount, -7) << "a damaged file changes nothing";
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_TRUE(std::filesystem::exists(dir / "SaveData.dat.corrupt"));
    }
}

TEST_F(SaveFileTest, LeftoverTemporaryFileDoesNotHarmTheSave) {
    ASSERT_TRUE(SaveFile::Write(path, data));
    // A crash between writing the temporary copy and renaming it leaves the old save intact.
    std::ofstream(dir / "SaveData.dat.tmp") << "half written";
    SaveData back;
    ASSERT_EQ(SaveFile::Read(path, back), SaveFile::ReadStatus::Ok);
    EXPECT_EQ(back.moneyCount, 1234);
    data.moneyCount = 99;
    // Writing must also succeed with a stale temporary file in the way, so that one crash does not
    // block every later save.
    ASSERT_TRUE(SaveFile::Write(path, data));
    ASSERT_EQ(SaveFile::Read(path, back), SaveFile::ReadStatus::Ok);
    EXPECT_EQ(back.moneyCount, 99);
}

// The hand-written encoder must produce exactly what cereal writes, which is what the reader reads.
TEST_F(SaveFileTest, EncodedRecordIsCerealsPortableBinaryForm) {
    // The default record is encoded as well as the filled one, so the form is checked for both.
    for (const SaveData& record : {data, SaveData{}}) {
        std::ostringstream stream;
        {
            cereal::PortableBinaryOutputArchive archive(stream);
            archive(record);
        }
        std::string file;
        SaveFile::Encode(record, file);
        ASSERT_GT(file.size(), 16u);
        // The first 16 bytes are the header, which cereal knows nothing about.
        EXPECT_EQ(file.substr(16), stream.str());
    }
}

TEST_F(SaveFileTest, BackgroundWritesEndWithTheNewestRecordAndReadWaitsForThem) {
    // The counters run on for the whole process, so the tests compare differences and not totals.
    const auto before = SaveFile::BackgroundOutcome();
    for (int money = 0; money <= 200; ++money) {
        data.moneyCount = money;
        SaveFile::WriteInBackground(path, data);
    }
    // No flush first: reading the file waits for what was handed over.
    SaveData back;
    ASSERT_EQ(SaveFile::Read(path, back), SaveFile::ReadStatus::Ok);
    EXPECT_EQ(back, data);
    const auto after = SaveFile::BackgroundOutcome();
    // How many of the 201 records reach the disk depends on timing, as a newer one may replace one
    // still waiting. Only the last, with money 200, is certain to be written.
    EXPECT_GE(after.written - before.written, 1u);
    EXPECT_LE(after.written - before.written, 201u);
    EXPECT_EQ(after.failed, before.failed);
    EXPECT_FALSE(std::filesystem::exists(dir / "SaveData.dat.tmp"));
}

TEST_F(SaveFileTest, AFailedBackgroundWriteIsCountedAndLeavesTheOldFile) {
    ASSERT_TRUE(SaveFile::Write(path, data));
    const auto before = SaveFile::BackgroundOutcome();
    // The temporary file cannot be made where a folder of its name stands.
    std::filesystem::create_directory(dir / "SaveData.dat.tmp");
    SaveData newer = data;
    newer.moneyCount = 1;
    SaveFile::WriteInBackground(path, newer);
    // The outcome is counted by the background writer, so the test has to wait for it before
    // reading the counters.
    SaveFile::Flush();
    const auto after = SaveFile::BackgroundOutcome();
    EXPECT_EQ(after.failed, before.failed + 1);
    EXPECT_NE(after.lastError, 0);
    std::filesystem::remove(dir / "SaveData.dat.tmp");
    SaveData back;
    ASSERT_EQ(SaveFile::Read(path, back), SaveFile::ReadStatus::Ok);
    // The failure came before the rename, so the save still holds the earlier record.
    EXPECT_EQ(back, data);
}

TEST_F(SaveFileTest, ASaveReplacesTheFileWholeInsteadOfWritingIntoIt) {
    ASSERT_TRUE(SaveFile::Write(path, data));
    // A second name for the old file: writing into it would change both, a rename only one.
    const std::filesystem::path oldCopy = dir / "old.dat";
    // A hard link names the same file contents. After a rename, path points to a new file while
    // old.dat still leads to the old bytes.
    std::filesystem::create_hard_link(path, oldCopy);
    const std::string before = Bytes();
    data.moneyCount = 4321;
    ASSERT_TRUE(SaveFile::Write(path, data));
    std::ifstream in(oldCopy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    EXPECT_NE(Bytes(), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "SaveData.dat.tmp"));
}

TEST(SaveFileFormatTest, TheChecksumIsTheStandardCrc32AndAKeptSaveStillDecodes) {
    // The standard check value: other tools can check a save.
    EXPECT_EQ(SaveFile::Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(SaveFile::Crc32("", 0), 0u);

    // Written by the game of December 2026 after one won fight and one purchase; every later
    // build must read it as it was.
    std::ifstream in(std::string(VANTRIX_TESTS_DIR) + "/game/core/kept/SaveData-format1.dat",
                     std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // The size follows from the format: 16 for the header, 1 for cereal's byte order mark, 28 for
    // seven 4-byte numbers, 8 for the unit count, 36 for three units of 12 bytes, and 8 for each
    // of the two empty skill lists, 105 in all.
    ASSERT_EQ(bytes.size(), 105u);
    SaveData kept;
    std::string problem;
    ASSERT_TRUE(SaveFile::Decode(bytes, kept, problem)) << problem;
    SaveData expected;
    expected.moneyCount = 880;
    expected.currentLevel = 1;
    expected.levelLoop = 0;
    expected.currentChapter = 0;
    expected.currentGlobalLevel = 1;
    expected.currentPlayerLevel = 1;
    expected.currentPlayerExperience = 162;
    expected.allEntity = {
        {EntityType::Fighter, 1, 0}, {EntityType::Archer, 1, 1}, {EntityType::Fighter, 1, 2}};
    EXPECT_EQ(kept, expected);
    // And this build writes the very same bytes for it.
    std::string again;
    SaveFile::Encode(kept, again);
    // Any change to the layout breaks this comparison. Such a change needs a new format version
    // and a reader that still accepts this file.
    EXPECT_EQ(again, bytes);
}

TEST_F(SaveFileTest, TheChecksumCoversEveryPayloadByteUpToTheLast) {
    ASSERT_TRUE(SaveFile::Write(path, data));
    const std::string good = Bytes();
    // Byte 16 is the first of the payload, size - 1 the last. A checksum that starts late or stops
    // early would miss the change of a single bit there.
    for (size_t at : {size_t{16}, good.size() / 2, good.size() - 1}) {
        std::string damaged = good;
        damaged[at] ^= 0x01;
        Overwrite(damaged);
        SaveData back;
        EXPECT_EQ(SaveFile::Read(path, back), SaveFile::ReadStatus::Corrupt) << "byte " << at;
    }
}

// Read picks a free name, first ".corrupt", then ".corrupt.1" and ".corrupt.2", so a second
// damaged save does not overwrite the first one kept.
TEST_F(SaveFileTest, EachDamagedSaveIsKeptUnderItsOwnName) {
    for (int round = 0; round < 3; ++round) {
        Overwrite("damaged save number " + std::to_string(round));
        SaveData back;
        ASSERT_EQ(SaveFile::Read(path, back), SaveFile::ReadStatus::Corrupt);
    }
    const std::string base = (dir / "SaveData.dat.corrupt").string();
    int round = 0;
    for (const std::string& kept : {base, base + ".1", base + ".2"}) {
        std::ifstream in(kept, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                  "damaged save number " + std::to_string(round++))
            << kept;
    }
}

// Unreadable differs from Corrupt in that the contents were not seen and may be good. Read then
// reports the problem and moves nothing, and a later attempt can still succeed.
TEST_F(SaveFileTest, AFileThatCannotBeReadIsUnreadableAndLeftAlone) {
    // A folder where the save should be: it exists, and no read of it succeeds.
    std::filesystem::create_directory(path);
    std::ofstream(path / "inside") << "x";
    SaveData back;
    std::string problem;
    EXPECT_EQ(SaveFile::Read(path, back, &problem), SaveFile::ReadStatus::Unreadable);
    EXPECT_FALSE(problem.empty());
    EXPECT_TRUE(std::filesystem::is_directory(path)) << "nothing was moved";
    EXPECT_FALSE(std::filesystem::exists(dir / "SaveData.dat.corrupt"));
    std::filesystem::remove_all(path);

    // Root can read the file whatever its permission bits say, so the check would fail there.
    if (::geteuid() != 0) {  // permissions bind everyone but root
        ASSERT_TRUE(SaveFile::Write(path, data));
        std::filesystem::permissions(path, std::filesystem::perms::none);
        EXPECT_EQ(SaveFile::Read(path, back, &problem), SaveFile::ReadStatus::Unreadable);
        std::filesystem::permissions(
            path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        // With the permissions back, the same file reads well, which shows that the failed attempt
        // left it untouched.
        EXPECT_EQ(SaveFile::Read(path, back), SaveFile::ReadStatus::Ok);
    }
}

TEST_F(SaveFileTest, ACraftedListLengthIsRefusedBeforeAnythingIsAllocated) {
    // A well-formed header and checksum around a record that claims 400 million units (4.8 GB).
    for (uint64_t claimed : {uint64_t{400'000'000}, ~uint64_t{0}, uint64_t{3}}) {
        // The record is built by hand as cereal lays it out: a byte of 1 for little-endian data,
        // seven zero numbers, then the 8-byte unit count, lowest byte first.
        std::string record(1, '\1');
        record.append(7 * 4, '\0');
        for (int k = 0; k < 8; ++k) record.push_back(static_cast<char>((claimed >> (8 * k)) & 0xFF));
        record.append(24, '\0');  // two units' worth, then nothing
        std::string file = "VXSV";
        auto put = [&file](uint32_t v) {
            for (int k = 0; k < 4; ++k) file.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
        };
        // Version, length and checksum must follow "VXSV" in this order and be correct, or Decode
        // would refuse the file for another reason and the list length would go untested.
        put(SaveFile::FORMAT_VERSION);
        put(static_cast<uint32_t>(record.size()));
        put(SaveFile::Crc32(record.data(), record.size()));
        file += record;
        SaveData back;
        std::string problem;
        EXPECT_FALSE(SaveFile::Decode(file, back, problem)) << claimed;
        EXPECT_NE(problem.find("longer than the file"), std::string::npos) << problem;
        EXPECT_TRUE(back.allEntity.empty());
    }
}

}  // namespace
}  // namespace vx
