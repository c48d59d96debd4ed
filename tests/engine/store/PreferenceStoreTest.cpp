/*
 * Exercises a key-value store of ints and texts that lives in memory or in a SQLite file. Many
 * tests open a second store or a raw SQLite connection on the same file, so that what reads answer
 * can be held against what reached the disk. Failures come from damaged files, a missing folder
 * and a file size limit; the store must then report false and keep its reads in step with the
 * file. Each test works in its own folder, and the log is cleared first because some tests look at
 * its messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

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
        // Test name and process id together keep tests and parallel runs from sharing a database.
        dir = fs::temp_directory_path() /
              ("vx-prefs-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        // Open does not make missing folders, as the failed-open test shows, so the folder has to
        // exist beforehand.
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path File(const char* name = PreferenceStore::FILE_NAME) const { return dir / name; }

    fs::path dir;
};

// Limits the size of files this process may write to `room` bytes past `file`'s size, the way a
// full disk refuses writes, until it goes out of scope; the signal such a write raises is ignored
// meanwhile.
class FileSizeLimit {
public:
    FileSizeLimit(const fs::path& file, rlim_t room) {
        armed = getrlimit(RLIMIT_FSIZE, &saved) == 0;
        // The default action of SIGXFSZ ends the process. Ignoring it before the limit takes hold
        // turns an oversized write into an ordinary error that SQLite can report.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so Lift may raise the
        // soft one again without privileges. The limit applies to whatever file this process
        // writes, including the write-ahead log SQLite keeps beside the database.
        tight.rlim_cur = static_cast<rlim_t>(fs::file_size(file)) + room;
        armed = armed && setrlimit(RLIMIT_FSIZE, &tight) == 0;
    }
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    /// Whether the limit holds; a test without it proves nothing.
    bool armed = false;
    /// Gives the old limit and signal handler back (once).
    void Lift() {
        // A test may lift the limit early; the destructor's later call must then leave alone any
        // limit or handler set since.
        if (lifted) return;
        lifted = true;
        // The limit goes first: with the old handler back while the limit still held, a large
        // write could kill the process.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = SIG_DFL;
    bool lifted = false;
};

TEST_F(PreferenceStoreTest, RoundTripsIntsAndTexts) {
    // No file is opened here, so this also shows that a fresh store works in memory.
    PreferenceStore store;
    store.SetInt("coins", 42);
    store.SetInt("lowest", INT_MIN);
    store.SetInt("highest", INT_MAX);
    store.SetString("name", "Ada");
    store.SetString("empty", "");
    // The length is given because the text holds a NUL as its second byte; built from the bare
    // literal it would end after "a". The 0xFF byte is not valid UTF-8, so texts must be kept as
    // plain bytes.
    const std::string binary("a\0b\xFF\xC3\xA9", 6);
    store.SetString("binary", binary);
    store.SetInt("coins", 43);  // overwrite

    EXPECT_EQ(store.GetInt("coins"), 43);
    EXPECT_EQ(store.GetInt("lowest"), INT_MIN);
    EXPECT_EQ(store.GetInt("highest"), INT_MAX);
    EXPECT_EQ(store.GetString("name"), "Ada");
    // An empty text is a stored value, not a missing one, so the fallback must not appear.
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
    // A read of the wrong kind gives the default instead of converting: 5 does not become "5", nor
    // "7" become 7.
    EXPECT_EQ(store.GetString("level", "none"), "none");
    EXPECT_EQ(store.GetInt("digits", -1), -1);

    // A key holds one value: writing the other kind replaces it.
    store.SetString("level", "five");
    EXPECT_EQ(store.GetInt("level", -1), -1);
    EXPECT_EQ(store.GetString("level"), "five");
    // Replacing the kind leaves a single entry for "level", and the keys come sorted although
    // "level" was set first.
    EXPECT_THAT(store.Keys(), ElementsAre("digits", "level"));
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
    PreferenceStore store;
    store.SetInt("a", 1);
    store.SetString("b", "2");
    store.SetInt("c", 3);

    store.DeleteKey("b");
    // Deleting a key that was never set must leave the others alone.
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetString("b", "gone"), "gone");
    EXPECT_THAT(store.Keys(), ElementsAre("a", "c"));

    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
    store.SetInt("a", 9);  // still usable afterwards
    EXPECT_EQ(store.GetInt("a"), 9);
}

// Frame code keeps an answer with the version it read it at; the answer must go stale exactly
// when a read could answer differently: after every kind of change, never after a read, and
// never mistaken for another store's.
TEST_F(PreferenceStoreTest, TheVersionMovesWithEveryChangeToWhatReadsReturn) {
    PreferenceStore store, other;
    // Two untouched stores already differ, so a count starting from the same number in each store
    // would not do.
    EXPECT_NE(store.version(), other.version());
    ASSERT_TRUE(other.Open(File("other.sqlite")));
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in this order on one store and build on each other: "a" is set to 1, rewritten
    // to 2 and then deleted, and Close follows the Open before it. Moving a case changes what the
    // later ones test.
    const std::vector<Case> cases{
        {"a new int", [&] { store.SetInt("a", 1); }},
        {"an int rewritten", [&] { store.SetInt("a", 2); }},
        {"a text", [&] { store.SetString("b", "x"); }},
        {"a key deleted", [&] { store.DeleteKey("a"); }},
        {"everything deleted", [&] { store.DeleteAll(); }},
        {"a file opened", [&] { ASSERT_TRUE(store.Open(File())); }},
        {"closed", [&] { store.Close(); }},
    };
    for (const Case& c : cases) {
        const uint64_t before = store.version();
        c.change();
        EXPECT_NE(store.version(), before) << c.what;
        EXPECT_NE(store.version(), other.version()) << c.what;
        const uint64_t after = store.version();
        (void)store.HasKey("a");
        (void)store.GetInt("a");
        (void)store.GetString("b");
        (void)store.Keys();
        EXPECT_EQ(store.version(), after) << "reads after " << c.what;
    }

    // A batch that cannot be committed takes its writes back out of the reads.
    ASSERT_TRUE(store.Open(File()));
    ASSERT_TRUE(store.SetInt("before", 1));
    FileSizeLimit limit(File(), 4096);
    ASSERT_TRUE(limit.armed);
    store.BeginBatch();
    // Together the texts take 60,000 bytes, far more than the 4096 of added room. The single
    // results are not checked, as EndBatch is what has to report the failure.
    for (int i = 0; i < 20; ++i) store.SetString("k" + std::to_string(i), std::string(3000, 'v'));
    // Taken while the batch's writes still show in reads. Undoing them changes the answers again,
    // so the version must move once more, or an answer cached during the batch would pass as
    // current.
    const uint64_t inBatch = store.version();
    ASSERT_TRUE(store.HasKey("k0"));
    EXPECT_FALSE(store.EndBatch());
    limit.Lift();
    ASSERT_FALSE(store.HasKey("k0"));
    EXPECT_NE(store.version(), inBatch);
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

    // A raw connection looks at the file itself. Write-ahead logging is recorded in the database,
    // so a connection that sets nothing still reports "wal".
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    // The statement has to go first, since sqlite3_close refuses to close a connection that still
    // has one.
    sqlite3_finalize(statement);
    sqlite3_close(raw);
}

TEST_F(PreferenceStoreTest, ABatchIsCommittedOnceAndOnlyWhenItEnds) {
    PreferenceStore writer;
    ASSERT_TRUE(writer.Open(File()));
    ASSERT_TRUE(writer.SetInt("kept", 1));
    // Setting "kept" was a commit of its own, so the batch is measured as a difference from here.
    const int before = writer.Commits();
    writer.BeginBatch();
    EXPECT_TRUE(writer.SetInt("sound", 0));
    EXPECT_TRUE(writer.SetString("army", "a:b"));
    // Deleting a key that is already committed shows that removals wait for the end of the batch
    // as well: the reader below still finds "kept".
    EXPECT_TRUE(writer.DeleteKey("kept"));
    EXPECT_EQ(writer.GetInt("sound", 1), 0) << "reads see the batch";
    EXPECT_THAT(writer.Keys(), ElementsAre("army", "sound"));
    {
        // Until the batch ends the file holds what it held: a crash now loses the batch only.
        PreferenceStore reader;
        ASSERT_TRUE(reader.Open(File()));
        EXPECT_EQ(reader.GetInt("kept"), 1);
        EXPECT_FALSE(reader.HasKey("sound"));
    }
    EXPECT_TRUE(writer.EndBatch());
    EXPECT_FALSE(writer.InBatch());
    // Two writes and one deletion make one commit.
    EXPECT_EQ(writer.Commits() - before, 1);
    PreferenceStore reader;
    ASSERT_TRUE(reader.Open(File()));
    EXPECT_EQ(reader.GetInt("sound", 1), 0);
    EXPECT_EQ(reader.GetString("army"), "a:b");
    EXPECT_FALSE(reader.HasKey("kept"));

    // Closing ends an open batch too, and after a batch every write commits on its own again.
    writer.BeginBatch();
    writer.SetInt("vibration", 0);
    writer.Close();
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(File()));
    EXPECT_EQ(reopened.GetInt("vibration", 1), 0);
    ASSERT_TRUE(reopened.SetInt("late", 3));
    PreferenceStore second;
    ASSERT_TRUE(second.Open(File()));
    EXPECT_EQ(second.GetInt("late"), 3);
}

TEST_F(PreferenceStoreTest, ABatchThatCannotBeCommittedIsUndoneInReadsToo) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(File()));
    ASSERT_TRUE(store.SetInt("before", 1));
    FileSizeLimit limit(File(), 4096);
    ASSERT_TRUE(limit.armed);
    store.BeginBatch();
    for (int i = 0; i < 20; ++i) store.SetString("k" + std::to_string(i), std::string(3000, 'v'));
    // The result is stored so that the limit can be lifted before the checks, because opening
    // another store under it could fail for reasons this test is not about.
    const bool committed = store.EndBatch();
    limit.Lift();

    EXPECT_FALSE(committed);
    EXPECT_FALSE(store.InBatch());
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(File()));
    // Both the live store and the file are back to the one key committed before the batch; a store
    // that undid only the file would still list k0 to k19.
    EXPECT_THAT(store.Keys(), ElementsAre("before"));
    EXPECT_THAT(reopened.Keys(), ElementsAre("before"));
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(store.HasKey("k" + std::to_string(i))) << i;
    // A failed commit must not leave a transaction or batch open that would hold up later writes.
    EXPECT_TRUE(store.SetInt("after", 2)) << "the store goes on writing";
}

TEST_F(PreferenceStoreTest, ANewStoreIsWrittenWholeAsALoggedDatabase) {
    // What an earlier creation cut short left behind is written over.
    std::ofstream(File().string() + ".tmp") << "half a store";
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(File()));
        EXPECT_TRUE(store.Keys().empty());
        EXPECT_TRUE(store.SetString("player", "Ada"));
    }
    // The leftover neither stopped the creation nor stayed behind.
    EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
    sqlite3* raw = nullptr;
    // Opened read-only so that the checks see the file as the store left it and cannot alter it.
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Each query answers with a text in the first column of its first row, so one loop can compare
    // all three: the journal mode, the soundness of the file and a value written through the
    // store.
    for (const auto& [sql, expected] :
         {std::pair{"PRAGMA journal_mode", "wal"}, std::pair{"PRAGMA integrity_check", "ok"},
          std::pair{"SELECT value FROM preferences WHERE key = 'player'", "Ada"}}) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW) << sql;
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), expected) << sql;
        sqlite3_finalize(statement);
    }
    sqlite3_close(raw);
}

TEST_F(PreferenceStoreTest, CreateIfMissingMakesOnlyAMissingStore) {
    // A damaged store stays as it is, for the recovery to set aside when the store opens.
    const fs::path damaged = File("damaged.sqlite");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the next call looks at it.
    std::ofstream(damaged) << "not a database";
    PreferenceStore::CreateIfMissing(damaged);
    std::ifstream in(damaged);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a database");

    PreferenceStore::CreateIfMissing(File());
    ASSERT_TRUE(fs::exists(File()));
    PreferenceStore store;
    ASSERT_TRUE(store.OpenOrRecover(File()));
    EXPECT_TRUE(store.SetInt("sound", 0));
    // Only the SetInt counts; creating the file and opening it add no commits.
    EXPECT_EQ(store.Commits(), 1);
}

TEST_F(PreferenceStoreTest, KeysWithSqlMetacharactersAreStoredVerbatim) {
    // These keys would break or widen a query pasted together from text: quotes end a literal, and
    // % and _ are wildcards in LIKE. The empty key is a key like the others. The last one is 10
    // bytes long with a NUL after the third, so it would shrink to "nul" if handled as a C string.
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
    // std::string compares bytes as unsigned values, and Keys must give the same order: the empty
    // key, then the one starting with a double quote (0x22), then "100%_match" (0x31), with the
    // letters after them.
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
    // The first path fails because its folder is missing, the second because 4096 times "x" is no
    // SQLite file. Unlike OpenOrRecover, Open sets nothing aside and starts nothing new; it
    // returns false and stays with the store it had.
    for (const fs::path& bad : {dir / "no-such-folder" / "prefs.sqlite", notADatabase}) {
        Log::ClearRecent();
        EXPECT_FALSE(store.Open(bad)) << bad;
        // Stops the test here on an empty log, as back() on an empty list is undefined.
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
    // The instance is shared by the whole process, so the test puts it in a known state before
    // using it.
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

    // Also lets go of the file before TearDown removes the folder, and leaves the shared instance
    // empty for whoever uses it next.
    prefs.Close();
    EXPECT_EQ(prefs.File(), PreferenceStore::IN_MEMORY);
    EXPECT_TRUE(prefs.Keys().empty());
}

TEST_F(PreferenceStoreTest, HandEditedValuesOutsideAnIntReadAsTheDefault) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(File()));
        store.SetInt("fits", 7);
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &raw), SQLITE_OK);
    // SQLite integers have 64 bits, so the file can hold what an int cannot. 5000000000 is above
    // INT_MAX and -2147483649 is one below INT_MIN, so both read as the default; -2147483648 is
    // INT_MIN itself and must still be accepted.
    ASSERT_EQ(sqlite3_exec(raw,
                           "INSERT INTO preferences VALUES ('huge', 0, 5000000000), ('tiny', 0, -2147483649),"
                           " ('edge', 0, -2147483648)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    PreferenceStore store;
    ASSERT_TRUE(store.Open(File()));
    EXPECT_EQ(store.GetInt("huge", -1), -1);
    EXPECT_EQ(store.GetInt("tiny", -1), -1);
    EXPECT_EQ(store.GetInt("edge", -1), INT_MIN);
    EXPECT_EQ(store.GetInt("fits", -1), 7);
}

TEST_F(PreferenceStoreTest, ADamagedStoreIsSetAsideEachTimeAndANewOneStarted) {
    for (int round = 0; round < 2; ++round) {
        // Truncating replaces the healthy store that the round before left under this name. The
        // round number in the text tells the two damaged files apart.
        std::ofstream(File(), std::ios::binary | std::ios::trunc)
            << "damaged " << round << std::string(4096, 'x');
        Log::ClearRecent();
        PreferenceStore store;
        ASSERT_TRUE(store.OpenOrRecover(File())) << round;
        EXPECT_EQ(store.File(), File());
        ASSERT_TRUE(store.SetInt("sound", 0));
        // The second round finds ".corrupt" taken and has to move on to ".corrupt.1" instead of
        // overwriting the first file.
        const std::string aside = File().string() + (round == 0 ? ".corrupt" : ".corrupt.1");
        ASSERT_TRUE(fs::exists(aside)) << round;
        std::ifstream kept(aside, std::ios::binary);
        // Nine bytes cover "damaged " and the round's digit.
        std::string head(9, '\0');
        kept.read(head.data(), 9);
        EXPECT_EQ(head, "damaged " + std::string(1, char('0' + round))) << "each damaged file is kept";
        EXPECT_TRUE(std::any_of(Log::Messages().begin(), Log::Messages().end(), [&](const std::string& m) {
            return m.find("kept as " + aside) != std::string::npos;
        }));
    }
    // The new store is a real file: what was written survives a reopening.
    PreferenceStore again;
    ASSERT_TRUE(again.OpenOrRecover(File()));
    EXPECT_EQ(again.GetInt("sound", 1), 0);
    // The last opening found a healthy store, so it set nothing aside.
    EXPECT_FALSE(fs::exists(File().string() + ".corrupt.2"));
}

TEST_F(PreferenceStoreTest, ARefusedWriteReportsFalseAndIsLoggedOnceUntilAWriteSucceeds) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(File()));
    ASSERT_TRUE(store.SetInt("before", 1));
    // A file size limit fails writes the way a full disk does.
    FileSizeLimit limit(File(), 4096);
    ASSERT_TRUE(limit.armed);
    Log::ClearRecent();
    int refused = 0;
    for (int i = 0; i < 20; ++i)
        refused += store.SetString("k" + std::to_string(i), std::string(3000, 'v')) ? 0 : 1;
    // Copied before the limit is lifted and another store opened, so that later messages cannot
    // change the count.
    const auto logged = Log::Messages();
    limit.Lift();

    // At most five of the 3000-byte texts may get through in the room left.
    EXPECT_GE(refused, 15);
    // Reads come from memory: they show exactly the writes that reached the file.
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(File()));
    int kept = 0;
    for (int i = 0; i < 20; ++i) {
        const std::string key = "k" + std::to_string(i);
        kept += store.HasKey(key) ? 1 : 0;
        // Compared key by key, because equal counts alone could hide a write that was reported
        // refused but stored, or the other way round.
        EXPECT_EQ(store.HasKey(key), reopened.HasKey(key)) << key;
    }
    // With 18 refused, for example, exactly 2 keys must be left.
    EXPECT_EQ(kept, 20 - refused);
    ASSERT_EQ(logged.size(), 1u) << "one line, not one per write";
    EXPECT_THAT(logged.front(), HasSubstr("Preference store"));
    EXPECT_TRUE(store.SetInt("after", 2));
    EXPECT_EQ(store.GetInt("after"), 2);
}

}  // namespace
}  // namespace vx
