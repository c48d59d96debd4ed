#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearRecent();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("vx-prefs-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path File(const char* name = PreferenceStore::FILE_NAME) const { return dir / name; }

    fs::path dir;
};

TEST_F(PreferenceStoreTest, RoundTripsIntsAndTexts) {
    PreferenceStore store;
    store.SetInt("coins", 42);
    store.SetInt("lowest", INT_MIN);
    store.SetInt("highest", INT_MAX);
    store.SetString("name", "Ada");
    store.SetString("empty", "");
    const std::string binary("a\0b\xFF\xC3\xA9", 6);
    store.SetString("binary", binary);
    store.SetInt("coins", 43);  // overwrite

    EXPECT_EQ(store.GetInt("coins"), 43);
    EXPECT_EQ(store.GetInt("lowest"), INT_MIN);
    EXPECT_EQ(store.GetInt("highest"), INT_MAX);
    EXPECT_EQ(store.GetString("name"), "Ada");
    EXPECT_EQ(store.GetString("empty", "fallback"), "");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("binary"), binary);

    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing", -5), -5);
    EXPECT_EQ(store.GetString("missing", "none"), "none");
}

TEST_F(PreferenceStoreTest, IntAndTextKindsAreKeptApart) {
    PreferenceStore store;
    store.SetInt("level", 5);
    store.SetString("digits", "7");
    EXPECT_EQ(store.GetString("level", "none"), "none");
    EXPECT_EQ(store.GetInt("digits", -1), -1);

    // A key holds one value: writing the other kind replaces it.
    store.SetString("level", "five");
    EXPECT_EQ(store.GetInt("level", -1), -1);
    EXPECT_EQ(store.GetString("level"), "five");
    EXPECT_THAT(store.Keys(), ElementsAre("digits", "level"));
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
    PreferenceStore store;
    store.SetInt("a", 1);
    store.SetString("b", "2");
    store.SetInt("c", 3);

    store.DeleteKey("b");
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetString("b", "gone"), "gone");
    EXPECT_THAT(store.Keys(), ElementsAre("a", "c"));

    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
    store.SetInt("a", 9);  // still usable afterwards
    EXPECT_EQ(store.GetInt("a"), 9);
}

TEST_F(PreferenceStoreTest, WritesAreCommittedAtOnceAndSurviveReopening) {
    {
        PreferenceStore writer;
        ASSERT_TRUE(writer.Open(File()));
        writer.SetInt("sound", 0);
        writer.SetString("player", "Ada");

        // A second connection sees the writes while the first is still open: nothing waits in an
        // open transaction.
        PreferenceStore reader;
        ASSERT_TRUE(reader.Open(File()));
        EXPECT_EQ(reader.GetInt("sound", 1), 0);
        EXPECT_EQ(reader.GetString("player"), "Ada");
    }
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(File()));
    EXPECT_EQ(reopened.GetInt("sound", 1), 0);
    EXPECT_EQ(reopened.GetString("player"), "Ada");

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(raw);
}

TEST_F(PreferenceStoreTest, KeysWithSqlMetacharactersAreStoredVerbatim) {
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "a;b",
        "x'); DROP TABLE preferences; --",
        "100%_match",
        "",
        "clé \xE2\x9C\x93",
        std::string("nul\0inside", 10),
    };
    PreferenceStore store;
    ASSERT_TRUE(store.Open(File()));
    for (const std::string& key : keys) store.SetString(key, "value of " + key);

    for (const std::string& key : keys) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetString(key), "value of " + key) << key;
    }
    std::vector<std::string> expected = keys;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(store.Keys(), expected);
    // Keys match exactly, never as patterns or prefixes.
    EXPECT_FALSE(store.HasKey("%"));
    EXPECT_FALSE(store.HasKey("nul"));
}

TEST_F(PreferenceStoreTest, FailedOpenLogsAndKeepsThePreviousStore) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(File()));
    store.SetInt("kept", 1);

    const fs::path notADatabase = File("garbage.sqlite");
    std::ofstream(notADatabase) << std::string(4096, 'x');
    for (const fs::path& bad : {dir / "no-such-folder" / "prefs.sqlite", notADatabase}) {
        Log::ClearRecent();
        EXPECT_FALSE(store.Open(bad)) << bad;
        ASSERT_FALSE(Log::Messages().empty()) << bad;
        EXPECT_THAT(Log::Messages().back(), HasSubstr(bad.string()));
        EXPECT_EQ(store.File(), File());
        EXPECT_EQ(store.GetInt("kept"), 1);
    }
    store.SetInt("after", 2);  // writes still reach the original file
    PreferenceStore other;
    ASSERT_TRUE(other.Open(File()));
    EXPECT_EQ(other.GetInt("after"), 2);
}

TEST_F(PreferenceStoreTest, InstanceStartsInMemoryAndSwitchesFiles) {
    PreferenceStore& prefs = PreferenceStore::Instance();
    ASSERT_TRUE(prefs.Open(PreferenceStore::IN_MEMORY));
    prefs.SetInt("k", 1);
    EXPECT_EQ(&PreferenceStore::Instance(), &prefs);

    ASSERT_TRUE(prefs.Open(File("a.sqlite")));
    EXPECT_FALSE(prefs.HasKey("k"));  // memory contents are not carried into the file
    prefs.SetInt("k", 2);
    ASSERT_TRUE(prefs.Open(File("b.sqlite")));
    EXPECT_FALSE(prefs.HasKey("k"));
    ASSERT_TRUE(prefs.Open(File("a.sqlite")));
    EXPECT_EQ(prefs.GetInt("k"), 2);

    prefs.Close();
    EXPECT_EQ(prefs.File(), PreferenceStore::IN_MEMORY);
    EXPECT_TRUE(prefs.Keys().empty());
}

}  // namespace
}  // namespace vx
