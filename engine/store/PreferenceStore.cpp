#include "engine/store/PreferenceStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <iterator>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/SessionLocals.h"
#include "engine/store/DurableFile.h"
#include "engine/store/FileAside.h"

namespace vx {
namespace {

// The kind column tells an int from a text even if someone edits the file by hand and SQLite's
// type affinity would otherwise blur them.
constexpr int KIND_INT = 0;
constexpr int KIND_TEXT = 1;

constexpr int BUSY_TIMEOUT_MS = 250;

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    " value NOT NULL"
    ") WITHOUT ROWID";

// Indexed by PreferenceStore::Statement. Every value reaches SQLite as a bound parameter: keys come
// from game data and the automation protocol and must never become SQL.
constexpr const char* STATEMENT_SQL[] = {
    "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
    "DELETE FROM preferences WHERE key = ?1",
    "DELETE FROM preferences",
    "SELECT key FROM preferences ORDER BY key",
};

// Leaves a cached statement ready for its next use, whatever path the caller leaves by.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* cached) : statement(cached) {}
    ~ResetOnExit() {
        if (statement) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement;
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

bool Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    sqlite3_free(message);
    return false;
}

// Why `file` must not be opened at all, or empty: it exists and is not a plain file. Opening a
// FIFO or a device for reading would wait for a writer that never comes.
std::string SpecialFileProblem(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (S_ISFIFO(info.st_mode)) return "it is a FIFO, not a plain file";
    if (S_ISSOCK(info.st_mode)) return "it is a socket, not a plain file";
    return "it is a device, not a plain file";
}

// An SQLite file address for `file`: the characters that mean something in one are escaped.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char HEX[] = "0123456789ABCDEF";
            uri += '%';
            uri += HEX[static_cast<unsigned char>(c) >> 4];
            uri += HEX[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri + query;
}

// Bytes 18 and 19 of an SQLite file: the versions needed to write and to read it, 2 for a
// database kept with a write-ahead log.
constexpr size_t FORMAT_VERSION_OFFSET = 18;
constexpr unsigned char WAL_FORMAT = 2;

// Writes a new store's first version whole: the empty table, already marked as kept with a
// write-ahead log. Left to SQLite, a new file would be switched to the log and given its table
// in two commits of their own, seven waits for the disk before the first setting is written;
// this is one (the file). False when it cannot be written (the caller then opens the file as
// usual, which reports why).
bool WriteNewStore(const std::filesystem::path& file) {
    sqlite3* memory = nullptr;
    bool ok = sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              Exec(memory, SCHEMA);
    sqlite3_int64 size = 0;
    unsigned char* bytes = ok ? sqlite3_serialize(memory, "main", &size, 0) : nullptr;
    ok = bytes && size > static_cast<sqlite3_int64>(FORMAT_VERSION_OFFSET + 1);
    if (ok) {
        bytes[FORMAT_VERSION_OFFSET] = WAL_FORMAT;
        bytes[FORMAT_VERSION_OFFSET + 1] = WAL_FORMAT;
        // The folder is not flushed here: SQLite flushes it when it makes the log beside the
        // file, before the first commit returns, and that flush keeps this rename too. Until
        // then nothing is committed that a lost file could take with it.
        DurableFile durable(file);
        durable.flushFolder = false;
        int error = 0;
        ok = durable.Write({reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)}, error);
    }
    sqlite3_free(bytes);
    sqlite3_close(memory);
    return ok;
}

}  // namespace

void PreferenceStore::Changed() {
    // One counter for the whole process: sessions on other threads have stores of their own.
    static std::atomic<uint64_t> last{0};
    version_ = last.fetch_add(1, std::memory_order_relaxed) + 1;
}

PreferenceStore::PreferenceStore() {
    if (Connect(IN_MEMORY, db, statements) == SQLITE_OK) file = IN_MEMORY;
    LoadCache();
}

PreferenceStore::~PreferenceStore() {
    EndBatch();
    Disconnect(db, statements);
}

PreferenceStore& PreferenceStore::Instance() {
    return SessionLocals::Current().Get<PreferenceStore>();
}

void PreferenceStore::Adopt(const std::filesystem::path& newFile, sqlite3* newDb,
                            const Statements& newStatements) {
    EndBatch();
    Disconnect(db, statements);
    db = newDb;
    statements = newStatements;
    file = newFile;
    failureReported = false;
    keepsWrites = true;
    commits = 0;
    if (db) sqlite3_commit_hook(db, &PreferenceStore::CountCommit, this);
    LoadCache();
}

int PreferenceStore::CountCommit(void* store) {
    ++static_cast<PreferenceStore*>(store)->commits;
    return 0;  // let the commit go ahead
}

void PreferenceStore::BeginBatch() {
    if (batchOpen || !db) return;
    // A deferred transaction: the file is locked for writing by the first write, not before.
    batchOpen = Exec(db, "BEGIN");
}

bool PreferenceStore::EndBatch() {
    if (!batchOpen) return true;
    if (sqlite3_get_autocommit(db)) {
        // SQLite rolled the transaction back already, after a write failed (logged then).
        DropBatch("a write failed");
        return false;
    }
    if (Exec(db, "COMMIT")) {
        batchOpen = false;
        return true;
    }
    const std::string why = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    DropBatch(why);
    return false;
}

void PreferenceStore::DropBatch(const std::string& why) {
    batchOpen = false;
    Log::Error("Preference store " + file.string() + ": a batch of settings is not kept (" + why + ")");
    LoadCache();
}

void PreferenceStore::StandIn(sqlite3* copied, const Statements& copiedStatements) {
    sqlite3* memory = copied;
    Statements memoryStatements = copiedStatements;
    if (!memory && Connect(IN_MEMORY, memory, memoryStatements) != SQLITE_OK) return;
    Adopt(IN_MEMORY, memory, memoryStatements);
    keepsWrites = false;
}

bool PreferenceStore::Open(const std::filesystem::path& newFile) {
    // Connect to the new file first so a failure leaves the current store untouched.
    sqlite3* newDb = nullptr;
    Statements newStatements{};
    if (Connect(newFile, newDb, newStatements) != SQLITE_OK) return false;
    Adopt(newFile, newDb, newStatements);
    return true;
}

bool PreferenceStore::OpenOrRecover(const std::filesystem::path& newFile) {
    sqlite3* newDb = nullptr;
    Statements newStatements{};
    int code = Connect(newFile, newDb, newStatements);
    if (code != SQLITE_OK && (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)) {
        // A damaged store would otherwise leave settings in memory for every run to come. Keep
        // the file (someone may want to look at it) and start afresh.
        const std::string name = newFile.string();
        std::optional<std::filesystem::path> aside = SetFileAside(newFile, ".corrupt");
        if (aside) {
            // Its journal files belong to the damaged store, not to the new one.
            std::error_code ec;
            for (const char* extra : {"-wal", "-shm"}) {
                std::filesystem::path journal = name + extra;
                if (std::filesystem::exists(journal, ec))
                    std::filesystem::rename(journal, aside->string() + extra, ec);
            }
            Log::Warning("Preference store " + name + " is damaged; kept as " + aside->string() +
                         " and a new store is started");
            code = Connect(newFile, newDb, newStatements);
        } else {
            Log::Error("Preference store " + name + " is damaged and cannot be moved aside");
        }
    }
    if (code == SQLITE_OK && sqlite3_db_readonly(newDb, "main") == 1) {
        // SQLite opened a file it may not write read-only: its writes would all fail.
        Disconnect(newDb, newStatements);
        code = SQLITE_READONLY;
    }
    if (code == SQLITE_OK) {
        Adopt(newFile, newDb, newStatements);
        return true;
    }
    const std::string name = newFile.string();
    if (const std::string special = SpecialFileProblem(newFile); !special.empty()) {
        // Never opened, never replaced: it may be someone's on purpose.
        Log::Error("Preference store " + name + " cannot be read (" + special +
                   "); it is left as it is and settings are not kept this run");
        StandIn(nullptr, {});
        return false;
    }
    std::error_code ec;
    if (std::filesystem::exists(newFile, ec) && CopyIntoMemory(newFile, newDb, newStatements) == SQLITE_OK) {
        // A read-only folder (or file): the player's settings still apply, only changes are lost.
        Log::Error("Preference store " + name +
                   " cannot be written; its settings are used but changes are not kept this run");
        StandIn(newDb, newStatements);
        return false;
    }
    Log::Error("Preference store " + name + " unavailable: settings are not kept this run");
    StandIn(nullptr, {});
    return false;
}

int PreferenceStore::CopyIntoMemory(const std::filesystem::path& file, sqlite3*& db, Statements& statements) {
    // A plain read-only open reads the write-ahead log too, but needs its index file beside the
    // database; in a folder that cannot be written, only an immutable open reads at all (without
    // the changes still in the log, which a clean exit leaves empty).
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* source = nullptr;
        const std::string uri = FileUri(file, query);
        int code = sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        sqlite3* memory = nullptr;
        Statements none{};
        if (code == SQLITE_OK) code = sqlite3_open_v2(IN_MEMORY, &memory, SQLITE_OPEN_READWRITE, nullptr);
        if (code == SQLITE_OK) {
            sqlite3_backup* backup = sqlite3_backup_init(memory, "main", source, "main");
            code = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(memory);
            if (backup) sqlite3_backup_finish(backup);
            if (code == SQLITE_DONE) code = Prepare(file.string() + " (copy in memory)", memory, statements);
        }
        sqlite3_close(source);
        if (code == SQLITE_OK) {
            db = memory;
            return SQLITE_OK;
        }
        Disconnect(memory, none);
    }
    return SQLITE_CANTOPEN;
}

void PreferenceStore::Close() {
    EndBatch();
    Disconnect(db, statements);
    file.clear();
    if (Connect(IN_MEMORY, db, statements) == SQLITE_OK) file = IN_MEMORY;
    LoadCache();
}

void PreferenceStore::LoadCache() {
    Changed();
    cache.clear();
    if (!db) return;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM preferences", -1, &statement, nullptr) !=
        SQLITE_OK)
        return;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        Cached& c = cache[ColumnText(statement, 0)];
        c.isInt = sqlite3_column_int(statement, 1) == KIND_INT;
        if (c.isInt) {
            c.number = sqlite3_column_int64(statement, 2);
        } else {
            c.text = ColumnText(statement, 2);
        }
    }
    sqlite3_finalize(statement);
}

void PreferenceStore::CreateIfMissing(const std::filesystem::path& file) {
    if (std::error_code ec; !std::filesystem::exists(file, ec) && !ec) WriteNewStore(file);
}

int PreferenceStore::Connect(const std::filesystem::path& file, sqlite3*& db, Statements& statements) {
    const std::string name = file.string();
    if (const std::string special = file == IN_MEMORY ? "" : SpecialFileProblem(file); !special.empty()) {
        Log::Error("Preference store " + name + " cannot be opened: " + special);
        return SQLITE_CANTOPEN;
    }
    if (file != IN_MEMORY) CreateIfMissing(file);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (int code = sqlite3_open_v2(name.c_str(), &db, flags, nullptr); code != SQLITE_OK) {
        Log::Error("Preference store " + name +
                   " cannot be opened: " + (db ? sqlite3_errmsg(db) : "out of memory"));
        Disconnect(db, statements);
        return code;
    }
    return Prepare(name, db, statements);
}

int PreferenceStore::Prepare(const std::string& name, sqlite3*& db, Statements& statements) {
    static_assert(std::size(STATEMENT_SQL) == COUNT);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);

    // WAL keeps each commit cheap; synchronous FULL makes a committed write survive power loss too.
    // A file that is not a database fails here, at its first read.
    bool ok =
        Exec(db, "PRAGMA journal_mode = WAL") && Exec(db, "PRAGMA synchronous = FULL") && Exec(db, SCHEMA);
    for (size_t i = 0; ok && i < statements.size(); ++i) {
        ok = sqlite3_prepare_v3(db, STATEMENT_SQL[i], -1, SQLITE_PREPARE_PERSISTENT, &statements[i],
                                nullptr) == SQLITE_OK;
    }
    if (!ok) {
        const int code = sqlite3_errcode(db) & 0xFF;
        Log::Error("Preference store " + name + " is unusable: " + sqlite3_errmsg(db));
        Disconnect(db, statements);
        return code == SQLITE_OK ? SQLITE_ERROR : code;
    }
    return SQLITE_OK;
}

void PreferenceStore::Disconnect(sqlite3*& db, Statements& statements) {
    for (sqlite3_stmt*& statement : statements) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
}

sqlite3_stmt* PreferenceStore::Bind(Statement which, const std::string* key) const {
    sqlite3_stmt* statement = statements[which];
    if (!statement) return nullptr;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (key) sqlite3_bind_text(statement, 1, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
    return statement;
}

bool PreferenceStore::RunWrite(sqlite3_stmt* statement, const char* what) {
    if (!statement) return false;
    ResetOnExit reset(statement);
    const int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) {
        failureReported = false;
        return true;
    }
    // Some failures (a full disk) make SQLite roll back the whole open transaction: the batch's
    // earlier writes are gone with it, and reads must say so.
    if (batchOpen && sqlite3_get_autocommit(db)) DropBatch(sqlite3_errmsg(db));
    // A full disk (or a file size limit) fails every write until it is resolved, and the game
    // writes on every kill: say so once, plainly, until a write gets through again.
    if (!failureReported) {
        if ((code & 0xFF) == SQLITE_FULL) {
            Log::Error("Preference store " + file.string() +
                       ": the disk is full; settings are not kept until space is freed");
        } else {
            Log::Error(std::string("Preference store: ") + what + " failed: " + sqlite3_errmsg(db) +
                       " (further failures are not logged until a write succeeds)");
        }
        failureReported = true;
    }
    return false;
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return cache.find(key) != cache.end();
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = cache.find(key);
    if (it == cache.end() || !it->second.isInt) return defaultValue;
    const long long value = it->second.number;
    // Only a hand-edited file can hold a wider number; it is not a valid int preference.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(value);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = cache.find(key);
    if (it == cache.end() || it->second.isInt) return defaultValue;
    return it->second.text;
}

bool PreferenceStore::SetInt(const std::string& key, int value) {
    sqlite3_stmt* statement = Bind(UPSERT, &key);
    if (!statement) return false;
    sqlite3_bind_int(statement, 2, KIND_INT);
    sqlite3_bind_int(statement, 3, value);
    if (!RunWrite(statement, "writing an int")) return false;
    Changed();
    Cached& c = cache[key];
    c.isInt = true;
    c.number = value;
    c.text.clear();
    return keepsWrites;
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
    sqlite3_stmt* statement = Bind(UPSERT, &key);
    if (!statement) return false;
    sqlite3_bind_int(statement, 2, KIND_TEXT);
    sqlite3_bind_text(statement, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (!RunWrite(statement, "writing a text")) return false;
    Changed();
    Cached& c = cache[key];
    c.isInt = false;
    c.number = 0;
    c.text = value;
    return keepsWrites;
}

bool PreferenceStore::DeleteKey(const std::string& key) {
    if (!RunWrite(Bind(DELETE_KEY, &key), "deleting a key")) return false;
    Changed();
    cache.erase(key);
    return keepsWrites;
}

bool PreferenceStore::DeleteAll() {
    if (!RunWrite(Bind(DELETE_ALL, nullptr), "deleting all keys")) return false;
    Changed();
    cache.clear();
    return keepsWrites;
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    sqlite3_stmt* statement = Bind(SELECT_KEYS, nullptr);
    if (!statement) return keys;
    ResetOnExit reset(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) keys.push_back(ColumnText(statement, 0));
    return keys;
}

}  // namespace vx
