// Integers and strings by key, kept in an SQLite database (prefs.db in the data folder). Every
// write is committed at once, so killing the process never loses a value already set; reads come
// from an in-memory copy, so reading every frame costs a map lookup.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class PreferenceStore {
public:
    using Value = std::variant<int, std::string>;
    using EntryMap = std::map<std::string, Value, std::less<>>;

    /// A store with no file: values live in memory only.
    PreferenceStore();
    /// Opens (creating it if needed) the database file. A file that is not a readable database is
    /// logged, moved aside as <file>.corrupt-<UTC timestamp> and replaced by an empty store; a file
    /// that cannot be opened at all leaves the store working in memory only, with an error logged.
    explicit PreferenceStore(const std::string& file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The store of the process: prefs.db in the data folder, opened on first use and reopened
    /// when the data folder changes. The reference stays valid for the whole run.
    static PreferenceStore& Current();
    /// Points Current() at another database file (tests, tools) until Close().
    static PreferenceStore& Open(const std::string& file);
    /// Closes Current()'s database; the next use opens prefs.db in the data folder again.
    static void Close();

    /// A key holds one type: asking for an int where a string is stored gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Replaces whatever the key held, whatever its type.
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Groups writes so that they reach the file together or not at all: a kill before Commit()
    /// leaves the old values, after it the new ones. A scope opened inside another joins it and
    /// the outer Commit() decides. A write that fails, or a scope left without Commit() (an
    /// exception), rolls the whole group back, in the file and in memory, and logs why.
    class Transaction {
    public:
        explicit Transaction(PreferenceStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        /// True when the writes are kept (or joined an outer scope that has not failed yet).
        bool Commit();

    private:
        PreferenceStore& _store;
        bool _done = false;
    };

    /// Test hook: the nth write from now (1 = the next one) fails as a disk error would; 0 turns
    /// it off. With `kill` the write throws StoreKilled instead, as if the process died there.
    struct StoreKilled {};
    void FailWriteForTest(int nth, bool kill = false);

    /// Nothing to do: each write is already committed. Kept for callers written against the
    /// usual prefs API.
    void Save() {}

    /// Every key, sorted.
    std::vector<std::string> Keys() const;
    EntryMap Entries() const;
    /// The entries as one JSON object, key → number or string, keys sorted (for --dump-prefs).
    std::string DumpJson() const;

    /// The database file (empty for a memory-only store).
    std::string FilePath() const;
    /// False when values are not reaching a database file.
    bool IsPersistent() const;
    /// The file exists and was read but cannot be written (read-only folder or file): the values
    /// are there, changes stay in memory.
    bool IsReadOnly() const;
    /// Test hook: opening for writing fails as on a read-only folder (tests run as root, which
    /// file modes do not stop).
    static void FailReadWriteOpenForTest(bool fail);

private:
    struct Database;

    void OpenFile(const std::string& file);
    void CloseFile();
    void Write(std::string_view key, const Value& value);
    void Recover();
    /// Runs a write against the file, counting down the test hook. False when it failed.
    bool Apply(std::string_view what, int (*op)(Database&, std::string_view, const Value*),
               std::string_view key, const Value* value);
    void BeginScope();
    bool EndScope(bool commit);

    bool _readOnly = false;
    int _depth = 0;
    bool _failed = false;
    bool _corrupt = false;
    EntryMap _before;
    int _failAt = 0;
    bool _failKills = false;

    mutable std::mutex _mutex;
    EntryMap _cache;
    std::string _file;
    std::unique_ptr<Database> _db;
};

}  // namespace engine
