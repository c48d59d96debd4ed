#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vx {

/// Small persistent key/value store for settings and flags, kept in SQLite. Each key holds either
/// an int or a text; every write is committed before the call returns, except inside a batch
/// (BeginBatch), whose writes are committed together. Main thread only.
class PreferenceStore {
public:
    static constexpr const char* FILE_NAME = "prefs.sqlite";
    static constexpr const char* IN_MEMORY = ":memory:";

    /// Starts as an empty in-memory store, usable before any file is opened.
    PreferenceStore();
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The current session's store; in memory until Instance().Open(file) is called, closed
    /// when the session ends.
    static PreferenceStore& Instance();

    /// Switches to `file` (created if missing; IN_MEMORY for a fresh in-memory store), closing the
    /// previous one. On failure logs an error, returns false and keeps the previous store open.
    bool Open(const std::filesystem::path& file);
    /// Opens the game's store at `file` as Open does, but a file that is damaged (not a database,
    /// corrupt) is set aside as `file` + ".corrupt" (numbered when taken), logged, and a new
    /// store is started in its place. A file that can be read but not written (a read-only
    /// folder or file) is copied into memory: its settings are used, and changes last this run
    /// only. Anything else (not a plain file, no access) leaves an empty store in memory. Either
    /// way KeepsWrites() turns false and the log says that settings are not kept this run. True
    /// when `file` is in use for writing.
    bool OpenOrRecover(const std::filesystem::path& file);
    /// False while the store is a stand-in for a file it could not open for writing: writes
    /// then last only this run, and every write reports false.
    bool KeepsWrites() const { return keepsWrites; }
    /// Writes a new, empty store at `file` when there is none, as Open would, without opening it
    /// and without logging, so it may run on another thread before the store is opened (the
    /// window build does it while its window opens). Nothing happens when `file` exists or
    /// cannot be written; Open then reports as usual.
    static void CreateIfMissing(const std::filesystem::path& file);
    /// Closes the file; the store carries on empty, in memory.
    void Close();
    /// The file in use, or IN_MEMORY.
    const std::filesystem::path& File() const { return file; }

    /// Reads come from an in-memory copy of the store, loaded when it is opened and kept up to
    /// date by every write that succeeds, so frame code may read as often as it likes.
    bool HasKey(const std::string& key) const;
    /// The key's int; `defaultValue` when the key is missing or holds text.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    /// The key's text; `defaultValue` when the key is missing or holds an int.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    /// Writes the key as an int, replacing whatever it held. False when the write is not kept:
    /// the store refused it (logged; a full disk), or the store does not keep writes (see
    /// KeepsWrites; the value is used for the rest of the run).
    bool SetInt(const std::string& key, int value);
    /// Writes the key as text, replacing whatever it held. Any bytes are kept verbatim. False when
    /// the write is not kept, as for SetInt.
    bool SetString(const std::string& key, const std::string& value);
    /// False when the delete is not kept, as for SetInt.
    bool DeleteKey(const std::string& key);
    bool DeleteAll();
    /// All keys, in byte order.
    std::vector<std::string> Keys() const;

    /// Changes whenever what the reads return may have changed (a write, a delete, a batch
    /// undone, another file opened). The values are unique in the process, across stores and
    /// sessions, so an answer kept with the version it was read at is still right while the
    /// version is the same: frame code that asks every frame keeps its answer that way.
    uint64_t version() const { return version_; }

    /// Holds the writes that follow in one transaction until EndBatch commits them all at once:
    /// each commit waits for the disk, and a new game writes a dozen defaults before its first
    /// frame. Inside a batch a write that succeeds returns true and reads see it, but it is kept
    /// only once EndBatch returns true, so whoever tells someone a write was kept (the automation
    /// protocol) ends the batch first. Open, Close and the destructor end an open batch. Nothing
    /// happens when a batch is open already.
    void BeginBatch();
    /// Commits the open batch. False when that failed (logged; a full disk): every write of the
    /// batch is then undone, in the file and in what reads return. True without a batch.
    bool EndBatch();
    bool InBatch() const { return batchOpen; }
    /// Commits made on the current file since it was opened, each one a wait for the disk (the
    /// start-up test counts them).
    int Commits() const { return commits; }

private:
    enum Statement { UPSERT, DELETE_KEY, DELETE_ALL, SELECT_KEYS, COUNT };
    using Statements = std::array<sqlite3_stmt*, COUNT>;

    /// Opens and prepares `file`; the SQLite result code (SQLITE_OK on success, logged otherwise).
    /// A file that exists but is not a plain file (a FIFO, a device, a socket, a folder) is
    /// never opened: SQLITE_CANTOPEN.
    static int Connect(const std::filesystem::path& file, sqlite3*& db, Statements& statements);
    /// Sets up an open connection (journal, schema, statements); the SQLite result code.
    static int Prepare(const std::string& name, sqlite3*& db, Statements& statements);
    /// A new in-memory store holding what `file` holds, read without writing to it or beside
    /// it; the SQLite result code.
    static int CopyIntoMemory(const std::filesystem::path& file, sqlite3*& db, Statements& statements);
    /// Serves `copied` (or, when null, an empty store) in memory in place of a file that cannot be
    /// written: writes last this run only.
    void StandIn(sqlite3* copied, const Statements& copiedStatements);
    static void Disconnect(sqlite3*& db, Statements& statements);
    /// Closes the current file and serves `newFile` through the connection opened on it.
    void Adopt(const std::filesystem::path& newFile, sqlite3* newDb, const Statements& newStatements);
    /// The cached statement, reset, with `key` (when given) bound to ?1; null without a database.
    sqlite3_stmt* Bind(Statement which, const std::string* key) const;
    /// Steps a bound write to completion and resets it; logs `what` on failure. False on failure.
    bool RunWrite(sqlite3_stmt* statement, const char* what);

    sqlite3* db = nullptr;
    Statements statements{};
    /// Reloads the in-memory copy from the database.
    void LoadCache();
    /// The open batch was rolled back (by SQLite after a failed write, or by EndBatch): reads
    /// go back to what the file holds.
    void DropBatch(const std::string& why);
    static int CountCommit(void* store);

    struct Cached {
        bool isInt = false;
        long long number = 0;
        std::string text;
    };
    std::map<std::string, Cached, std::less<>> cache;
    /// The reads may answer differently from now on: a new version.
    void Changed();
    uint64_t version_ = 0;
    std::filesystem::path file;
    bool failureReported = false;  // a failing write is logged once until a write succeeds again
    bool keepsWrites = true;
    bool batchOpen = false;
    int commits = 0;
};

}  // namespace vx
