#include "engine/storage/PreferenceStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace engine {
namespace {

bool IsCorruption(int rc)
{
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool PathExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string UtcStamp()
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm {};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// Keeps the damaged file for inspection and clears the way for a fresh database. Its WAL goes
// with it: SQLite would otherwise replay the old frames into the new file.
void MoveAside(const std::string& file)
{
    std::string base = file + ".corrupt-" + UtcStamp();
    std::string aside = base;
    for (int n = 2; PathExists(aside); ++n) aside = base + "-" + std::to_string(n);
    if (PathExists(file)) {
        if (::rename(file.c_str(), aside.c_str()) == 0)
            Log::Error(Log::Format("PreferenceStore: moved the damaged database to ", aside));
        else
            Log::Error(Log::Format("PreferenceStore: cannot move the damaged database ", file, " aside"));
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        std::string side = file + suffix;
        if (PathExists(side)) ::rename(side.c_str(), (aside + suffix).c_str());
    }
    ::unlink((file + "-shm").c_str());
}

std::uintmax_t SizeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

// SQLite quietly starts over in each of these cases; the log says why the player's progress is gone
// (or partly gone), and the files that explain it are kept.
void ExplainFreshStarts(const std::string& file)
{
    const std::string wal = file + "-wal";
    const bool hasFile = PathExists(file), hasWal = PathExists(wal);
    const std::uintmax_t walSize = hasWal ? SizeOf(wal) : 0;
    if (!hasFile && walSize > 0) {
        // A WAL holds changes to pages of its database; without the database it cannot be
        // replayed, and SQLite would overwrite it.
        std::string aside = wal + ".orphan-" + UtcStamp();
        bool moved = ::rename(wal.c_str(), aside.c_str()) == 0;
        ::unlink((file + "-shm").c_str());
        Log::Error(Log::Format("PreferenceStore: ", file, " is missing but its WAL (", walSize, " bytes) is there; ",
                               moved ? "the WAL is kept as " + aside : std::string("the WAL cannot be moved"),
                               "; starting empty"));
        return;
    }
    if (hasFile && SizeOf(file) == 0 && walSize == 0) {
        Log::Error(Log::Format("PreferenceStore: ", file, " is empty (0 bytes; cut off before its first write ",
                               "reached the disk); starting empty"));
        return;
    }
    if (hasFile && walSize > 0) {
        // Header of 32 bytes, then frames of a 24-byte header and one page; the page size is in
        // the header. A WAL that ends mid-frame lost its last changes.
        std::FILE* f = std::fopen(wal.c_str(), "rb");
        unsigned char header[32] {};
        bool whole = f && std::fread(header, 1, sizeof header, f) == sizeof header;
        if (f) std::fclose(f);
        std::uintmax_t page = whole ? (std::uintmax_t(header[8]) << 24 | std::uintmax_t(header[9]) << 16 |
                                       std::uintmax_t(header[10]) << 8 | std::uintmax_t(header[11]))
                                    : 0;
        if (page == 1) page = 65536;
        if (!whole || page < 512 || (walSize - 32) % (24 + page) != 0) {
            std::string aside = wal + ".truncated-" + UtcStamp();
            std::error_code ec;
            std::filesystem::copy_file(wal, aside, ec);
            Log::Error(Log::Format("PreferenceStore: the WAL of ", file, " ends part-way through a change (", walSize,
                                   " bytes); the changes after its last whole commit are lost",
                                   ec ? std::string() : "; a copy is kept as " + aside));
        }
    }
}

void AppendJsonString(std::string& out, std::string_view s)
{
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c == '\n') { out += "\\n"; ++i; }
        else if (c == '\r') { out += "\\r"; ++i; }
        else if (c == '\t') { out += "\\t"; ++i; }
        else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else {
            // Multi-byte UTF-8 passes through; a broken sequence becomes U+FFFD so the dump
            // stays valid JSON.
            // Lead bytes: C2-DF two, E0-EF three, F0-F4 four; C0, C1 and F5-FF never lead.
            size_t len = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 && c < 0xf0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
            bool valid = len > 0 && i + len <= s.size();
            for (size_t k = 1; valid && k < len; ++k) valid = (static_cast<unsigned char>(s[i + k]) & 0xc0) == 0x80;
            if (valid && len == 3) {
                auto c1 = static_cast<unsigned char>(s[i + 1]);
                valid = !(c == 0xe0 && c1 < 0xa0) && !(c == 0xed && c1 >= 0xa0);  // overlong, surrogates
            }
            if (valid && len == 4) {
                auto c1 = static_cast<unsigned char>(s[i + 1]);
                valid = !(c == 0xf0 && c1 < 0x90) && !(c == 0xf4 && c1 >= 0x90);  // overlong, > U+10FFFF
            }
            if (valid) {
                out.append(s.substr(i, len));
                i += len;
            } else {
                out += "\\ufffd";
                ++i;
            }
        }
    }
    out += '"';
}

bool g_failReadWriteOpen = false;

// Never hand SQLite a null pointer for an empty text: it would bind NULL instead of "".
const char* TextPointer(std::string_view s) { return s.empty() ? "" : s.data(); }

}  // namespace

// [SECTION] The SQLite side

struct PreferenceStore::Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    ~Database()
    {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        if (db) sqlite3_close(db);
    }

    enum class Outcome { Ok, Corrupt, Failed };
    struct Result {
        Outcome outcome;
        std::string message;
    };

    static Result Fail(sqlite3* db, int rc, bool opened)
    {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // Once the file is open, "not a database", "malformed" and a schema we do not recognise
        // all mean the file is not a usable store; anything else (locked, read-only, disk full)
        // is the environment's fault and the file must be left alone.
        bool corrupt = opened && (IsCorruption(rc) || (rc & 0xff) == SQLITE_ERROR);
        return {corrupt ? Outcome::Corrupt : Outcome::Failed, message};
    }

    /// Opens the file and reads every row into `rows`.
    Result Open(const std::string& file, EntryMap& rows)
    {
        if (g_failReadWriteOpen) return {Outcome::Failed, "attempt to write a readonly database (test hook)"};
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Fail(db, rc, false);
        // SQLite opens a file it may not write read-only without saying so.
        if (sqlite3_db_readonly(db, "main") == 1) return {Outcome::Failed, "the file is read-only"};
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);

        // WAL with synchronous=NORMAL: a commit is in the WAL file before the call returns, so a
        // killed process loses nothing (only a power cut could drop the last commits).
        std::string mode;
        rc = sqlite3_exec(
            db, "PRAGMA journal_mode=WAL",
            [](void* out, int, char** values, char**) {
                if (values[0]) *static_cast<std::string*>(out) = values[0];
                return 0;
            },
            &mode, nullptr);
        if (rc != SQLITE_OK) return Fail(db, rc, true);
        const char* sync = "PRAGMA synchronous=NORMAL";
        if (mode != "wal") {
            Log::Warning(Log::Format("PreferenceStore: WAL unavailable for ", file, " (", mode, "); using full sync"));
            sync = "PRAGMA synchronous=FULL";
        }
        if ((rc = sqlite3_exec(db, sync, nullptr, nullptr, nullptr)) != SQLITE_OK) return Fail(db, rc, true);
        // A file that holds tables but not ours (renamed, or another program's database) is not
        // our store: starting empty in it would hide the player's progress.
        std::string others;
        bool hasPrefs = false;
        std::pair<bool*, std::string*> found {&hasPrefs, &others};
        rc = sqlite3_exec(
            db, "SELECT name FROM sqlite_master WHERE type = 'table'",
            [](void* out, int, char** values, char**) {
                auto& found = *static_cast<std::pair<bool*, std::string*>*>(out);
                std::string name = values[0] ? values[0] : "";
                if (name == "prefs") *found.first = true;
                else *found.second += (found.second->empty() ? "" : ", ") + name;
                return 0;
            },
            &found, nullptr);
        if (rc != SQLITE_OK) return Fail(db, rc, true);
        if (!hasPrefs && !others.empty()) return {Outcome::Corrupt, "no prefs table; found " + others};
        // No declared type on value: SQLite keeps each value's own type, integer or text.
        rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(db, rc, true);

        // A truncated file can open and still be missing pages; the check walks them all (the
        // store is small, so this is cheap).
        std::string check;
        rc = sqlite3_exec(
            db, "PRAGMA quick_check",
            [](void* out, int, char** values, char**) {
                auto& s = *static_cast<std::string*>(out);
                if (s.empty() && values[0]) s = values[0];
                else if (!values[0] || std::string_view(values[0]) != "ok") s = values[0] ? values[0] : "?";
                return 0;
            },
            &check, nullptr);
        if (rc != SQLITE_OK) return Fail(db, rc, true);
        if (check != "ok") return {Outcome::Corrupt, "integrity check: " + check};

        if ((rc = LoadRows(rows)) != SQLITE_OK) return Fail(db, rc, true);

        if ((rc = Prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                          &upsert)) != SQLITE_OK ||
            (rc = Prepare("DELETE FROM prefs WHERE key = ?1", &remove)) != SQLITE_OK ||
            (rc = Prepare("DELETE FROM prefs", &removeAll)) != SQLITE_OK)
            return Fail(db, rc, true);
        return {Outcome::Ok, {}};
    }

    /// Reads the rows of a file that cannot be written. A WAL that cannot be opened (its folder is
    /// read-only) is skipped: the file as last checkpointed is what there is.
    Result OpenReadOnly(const std::string& file, EntryMap& rows)
    {
        for (const char* uri : {"file:%s?mode=ro", "file:%s?immutable=1"}) {
            if (db) sqlite3_close(db);
            db = nullptr;
            std::string path;
            for (char c : file) {
                if (c == '?' || c == '#' || c == '%') {
                    char hex[4];
                    std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                    path += hex;
                } else {
                    path += c;
                }
            }
            std::string name(uri);
            name.replace(name.find("%s"), 2, path);
            int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            if (rc != SQLITE_OK) continue;
            rows.clear();
            if (LoadRows(rows) == SQLITE_OK) return {Outcome::Ok, {}};
        }
        return Fail(db, SQLITE_CANTOPEN, false);
    }

    int Prepare(const char* sql, sqlite3_stmt** stmt)
    {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    }

    int LoadRows(EntryMap& rows)
    {
        sqlite3_stmt* select = nullptr;
        int rc = Prepare("SELECT key, value FROM prefs", &select);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
            switch (sqlite3_column_type(select, 1)) {
                case SQLITE_INTEGER: {
                    sqlite3_int64 v = sqlite3_column_int64(select, 1);
                    if (v < INT_MIN || v > INT_MAX) {
                        Log::Warning(Log::Format("PreferenceStore: ", key, " = ", v, " is out of range; clamped"));
                        v = v < INT_MIN ? INT_MIN : INT_MAX;
                    }
                    rows[key] = static_cast<int>(v);
                    break;
                }
                case SQLITE_FLOAT: {
                    // Written by another tool as a real: rounded to the integer it stands for.
                    double real = sqlite3_column_double(select, 1);
                    double rounded = std::isfinite(real) ? std::round(real) : 0.0;
                    rounded = std::clamp(rounded, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
                    Log::Warning(Log::Format("PreferenceStore: ", key, " = ", real, " is not a whole number; read as ",
                                             static_cast<int>(rounded)));
                    rows[key] = static_cast<int>(rounded);
                    break;
                }
                case SQLITE_TEXT: {
                    auto text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                    rows[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 1)));
                    break;
                }
                default:
                    Log::Warning(Log::Format("PreferenceStore: ", key, " holds neither an integer nor a text; ignored"));
            }
        }
        sqlite3_finalize(select);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    /// Runs a prepared write and leaves the statement ready for the next one.
    int Step(sqlite3_stmt* stmt)
    {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int Upsert(std::string_view key, const Value& value)
    {
        sqlite3_bind_text(upsert, 1, TextPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int64(upsert, 2, *i);
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert, 2, TextPointer(s), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        return Step(upsert);
    }

    int Remove(std::string_view key)
    {
        sqlite3_bind_text(remove, 1, TextPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
        return Step(remove);
    }

    int RemoveAll() { return Step(removeAll); }

    std::string Error() const { return sqlite3_errmsg(db); }
};

// [SECTION] Opening and closing

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(const std::string& file) { OpenFile(file); }

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::OpenFile(const std::string& file)
{
    std::lock_guard lock(_mutex);
    _db.reset();
    _cache.clear();
    _file = file;
    _readOnly = false;
    _depth = 0;
    _before.clear();

    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    ExplainFreshStarts(file);

    for (int attempt = 0; attempt < 2; ++attempt) {
        auto db = std::make_unique<Database>();
        EntryMap rows;
        Database::Result r = db->Open(file, rows);
        if (r.outcome == Database::Outcome::Ok) {
            _db = std::move(db);
            _cache = std::move(rows);
            return;
        }
        db.reset();  // close before moving the files
        if (r.outcome == Database::Outcome::Corrupt && attempt == 0) {
            Log::Error(Log::Format("PreferenceStore: ", file, " is damaged (", r.message, "); starting empty"));
            MoveAside(file);
            continue;
        }
        // Not writable (a read-only folder or file): what is there is still the player's
        // progress, so read it and play on without saving.
        auto reader = std::make_unique<Database>();
        EntryMap readable;
        if (PathExists(file) && reader->OpenReadOnly(file, readable).outcome == Database::Outcome::Ok) {
            _cache = std::move(readable);
            _readOnly = true;
            Log::Error(Log::Format("PreferenceStore: ", file, " cannot be written (", r.message, "); read ",
                                   _cache.size(), " values, progress will not be saved"));
            return;
        }
        Log::Error(Log::Format("PreferenceStore: cannot open ", file, " (", r.message,
                               "); preferences will not be saved"));
        return;
    }
}

void PreferenceStore::FailReadWriteOpenForTest(bool fail) { g_failReadWriteOpen = fail; }

bool PreferenceStore::IsReadOnly() const
{
    std::lock_guard lock(_mutex);
    return _readOnly;
}

void PreferenceStore::CloseFile()
{
    std::lock_guard lock(_mutex);
    _db.reset();
    _cache.clear();
    _file.clear();
    _readOnly = false;
    _depth = 0;
    _before.clear();
}

// The database went bad under us: keep what we hold in memory and write it to a fresh file.
void PreferenceStore::Recover()
{
    Log::Error(Log::Format("PreferenceStore: ", _file, " became damaged (", _db->Error(), "); rewriting it"));
    _db.reset();
    MoveAside(_file);
    auto db = std::make_unique<Database>();
    EntryMap ignored;
    Database::Result r = db->Open(_file, ignored);
    if (r.outcome != Database::Outcome::Ok) {
        Log::Error(Log::Format("PreferenceStore: cannot recreate ", _file, " (", r.message,
                               "); preferences will not be saved"));
        return;
    }
    sqlite3_exec(db->db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& [key, value] : _cache) db->Upsert(key, value);
    if (sqlite3_exec(db->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error(Log::Format("PreferenceStore: cannot rewrite ", _file, ": ", db->Error()));
        return;
    }
    _db = std::move(db);
}

namespace {
enum class Source { None, DataFolder, Explicit };
std::mutex g_currentMutex;
Source g_source = Source::None;
std::uint64_t g_generation = 0;

PreferenceStore& Shared()
{
    static PreferenceStore store;
    return store;
}
}  // namespace

PreferenceStore& PreferenceStore::Current()
{
    std::lock_guard lock(g_currentMutex);
    PreferenceStore& store = Shared();
    if (g_source == Source::None || (g_source == Source::DataFolder && DataFolder::Generation() != g_generation)) {
        g_generation = DataFolder::Generation();
        store.OpenFile(DataFolder::File("prefs.db"));
        g_source = Source::DataFolder;
    }
    return store;
}

PreferenceStore& PreferenceStore::Open(const std::string& file)
{
    std::lock_guard lock(g_currentMutex);
    PreferenceStore& store = Shared();
    store.OpenFile(file);
    g_source = Source::Explicit;
    return store;
}

void PreferenceStore::Close()
{
    std::lock_guard lock(g_currentMutex);
    Shared().CloseFile();
    g_source = Source::None;
}

// [SECTION] Reads and writes

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const
{
    std::lock_guard lock(_mutex);
    auto it = _cache.find(key);
    if (it == _cache.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    std::lock_guard lock(_mutex);
    auto it = _cache.find(key);
    if (it == _cache.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value)
{
    std::lock_guard lock(_mutex);
    auto it = _cache.find(key);
    if (it != _cache.end()) {
        if (const int* old = std::get_if<int>(&it->second); old && *old == value) return;  // unchanged
        it->second = value;
    } else {
        it = _cache.emplace(std::string(key), value).first;
    }
    Write(it->first, it->second);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value)
{
    std::lock_guard lock(_mutex);
    auto it = _cache.find(key);
    if (it != _cache.end()) {
        if (const std::string* old = std::get_if<std::string>(&it->second); old && *old == value) return;
        it->second = std::string(value);
    } else {
        it = _cache.emplace(std::string(key), std::string(value)).first;
    }
    Write(it->first, it->second);
}

void PreferenceStore::Write(std::string_view key, const Value& value)
{
    Apply("save", [](Database& db, std::string_view k, const Value* v) { return db.Upsert(k, *v); }, key, &value);
}

bool PreferenceStore::Apply(std::string_view what, int (*op)(Database&, std::string_view, const Value*),
                            std::string_view key, const Value* value)
{
    if (!_db) return true;
    int rc = SQLITE_OK;
    std::string message;
    if (_failAt > 0 && --_failAt == 0) {
        if (_failKills) throw StoreKilled {};
        rc = SQLITE_IOERR_WRITE;
        message = "disk I/O error (test hook)";
    }
    if (rc == SQLITE_OK) rc = op(*_db, key, value);
    if (rc == SQLITE_OK) return true;
    if (message.empty()) message = _db->Error();
    if (_depth > 0) {
        // The group is undone as a whole when its scope ends; a half-written group is what the
        // scope exists to prevent.
        Log::Error(Log::Format("PreferenceStore: cannot ", what, " ", key, ": ", message,
                               "; the changes made with it are rolled back"));
        _failed = true;
        _corrupt = _corrupt || IsCorruption(rc);
        return false;
    }
    if (IsCorruption(rc)) Recover();
    else Log::Error(Log::Format("PreferenceStore: cannot ", what, " ", key, ": ", message));
    return false;
}

void PreferenceStore::BeginScope()
{
    std::lock_guard lock(_mutex);
    if (_depth++ > 0) return;
    _failed = false;
    _corrupt = false;
    _before = _cache;
    if (!_db) return;
    // IMMEDIATE takes the write lock now, so the commit cannot meet a busy database.
    if (sqlite3_exec(_db->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error(Log::Format("PreferenceStore: cannot begin a transaction: ", _db->Error()));
        _failed = true;
    }
}

bool PreferenceStore::EndScope(bool commit)
{
    std::lock_guard lock(_mutex);
    if (_depth == 0) return false;
    if (!commit && !_failed) Log::Error("PreferenceStore: a group of changes ended before it was committed; rolled back");
    if (!commit) _failed = true;
    if (--_depth > 0) return !_failed;
    if (!_failed) {
        if (!_db || sqlite3_exec(_db->db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
            _before.clear();
            return true;
        }
        Log::Error(Log::Format("PreferenceStore: cannot commit: ", _db->Error(), "; the changes are rolled back"));
    }
    if (_db && !sqlite3_get_autocommit(_db->db)) sqlite3_exec(_db->db, "ROLLBACK", nullptr, nullptr, nullptr);
    _cache = std::move(_before);
    _before.clear();
    if (_corrupt && _db) Recover();
    _corrupt = false;
    return false;
}

PreferenceStore::Transaction::Transaction(PreferenceStore& store) : _store(store) { _store.BeginScope(); }

PreferenceStore::Transaction::~Transaction()
{
    if (!_done) _store.EndScope(false);
}

bool PreferenceStore::Transaction::Commit()
{
    if (_done) return false;
    _done = true;
    return _store.EndScope(true);
}

void PreferenceStore::FailWriteForTest(int nth, bool kill)
{
    std::lock_guard lock(_mutex);
    _failAt = nth > 0 ? nth : 0;
    _failKills = kill;
}

bool PreferenceStore::HasKey(std::string_view key) const
{
    std::lock_guard lock(_mutex);
    return _cache.find(key) != _cache.end();
}

void PreferenceStore::DeleteKey(std::string_view key)
{
    std::lock_guard lock(_mutex);
    auto it = _cache.find(key);
    if (it == _cache.end()) return;
    _cache.erase(it);
    Apply("delete", [](Database& db, std::string_view k, const Value*) { return db.Remove(k); }, key, nullptr);
}

void PreferenceStore::DeleteAll()
{
    std::lock_guard lock(_mutex);
    _cache.clear();
    Apply("delete", [](Database& db, std::string_view, const Value*) { return db.RemoveAll(); }, "all keys", nullptr);
}

std::vector<std::string> PreferenceStore::Keys() const
{
    std::lock_guard lock(_mutex);
    std::vector<std::string> keys;
    keys.reserve(_cache.size());
    for (const auto& entry : _cache) keys.push_back(entry.first);
    return keys;
}

PreferenceStore::EntryMap PreferenceStore::Entries() const
{
    std::lock_guard lock(_mutex);
    return _cache;
}

std::string PreferenceStore::DumpJson() const
{
    std::lock_guard lock(_mutex);
    if (_cache.empty()) return "{}";
    std::string out = "{\n";
    bool first = true;
    for (const auto& [key, value] : _cache) {
        if (!first) out += ",\n";
        first = false;
        out += "  ";
        AppendJsonString(out, key);
        out += ": ";
        if (const int* i = std::get_if<int>(&value)) out += std::to_string(*i);
        else AppendJsonString(out, std::get<std::string>(value));
    }
    out += "\n}";
    return out;
}

std::string PreferenceStore::FilePath() const
{
    std::lock_guard lock(_mutex);
    return _file;
}

bool PreferenceStore::IsPersistent() const
{
    std::lock_guard lock(_mutex);
    return _db != nullptr;
}

}  // namespace engine
