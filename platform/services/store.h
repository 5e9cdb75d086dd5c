// The key/value store: named records of Boolean and integer keys that outlive the program.
//
//   Record& r = store.open("MobileVeskar");   // every opening of a name: the same record
//   r.getBool("missionBottle");               // a missing key reads false / 0
//   r.setInt("shots", 12);
//   r.close();                                // writes it out
//
// FileStore keeps one crash-safe file per record in a save directory; docs/save-format.md
// describes the file and how it is written. MemoryStore keeps records in memory.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/services/file_system.h"

namespace ls {

using StoreValue = std::variant<bool, int64_t>;
using StoreKeys = std::map<std::string, StoreValue>;

class KeyValueStore;

class Record {
public:
    const std::string& name() const { return name_; }

    // False if missing or not a Boolean.
    bool getBool(const std::string& key) const;
    // 0 if missing, not an integer, or outside the 32-bit range.
    int32_t getInt(const std::string& key) const;
    bool has(const std::string& key) const { return keys_.count(key) != 0; }

    void setBool(const std::string& key, bool value) { keys_[key] = value; }
    void setInt(const std::string& key, int32_t value) { keys_[key] = int64_t(value); }

    // Removes every key, in storage too (written at once). Returns false if the write failed.
    bool clear();
    // Writes the record out. Returns false (with one logged line) if it could not be
    // written; the stored copy is then the previous one, and the keys here stay as they are.
    bool close();
    bool flush() { return close(); }

    // The keys as stored (after loading or setting).
    const StoreKeys& keys() const { return keys_; }
    // True if storage held this record when it was opened, or it has been written since.
    bool stored() const { return stored_; }

private:
    friend class KeyValueStore;
    Record(KeyValueStore* store, std::string name) : store_(store), name_(std::move(name)) {}

    KeyValueStore* store_;  // null: a rejected name, never written
    std::string name_;
    StoreKeys keys_;
    bool stored_ = false;
};

class KeyValueStore {
public:
    virtual ~KeyValueStore();

    // The record of that name, loaded on its first opening. A name that is not a plain
    // file name (letters, digits, '_' and '-', at most 64) is refused with one logged line:
    // the record then lives in memory only and close() returns false.
    Record& open(const std::string& name);

    static bool validRecordName(std::string_view name);

protected:
    // The stored keys of a record, or nullopt if none is stored.
    virtual std::optional<StoreKeys> load(const std::string& name) = 0;
    // Replaces the stored record. Returns false if it could not.
    virtual bool save(const std::string& name, const StoreKeys& keys) = 0;

private:
    friend class Record;
    std::map<std::string, std::unique_ptr<Record>> records_;
};

// Records in memory, for tests of the game.
class MemoryStore : public KeyValueStore {
public:
    // What storage holds now.
    std::map<std::string, StoreKeys> stored;
    int saves = 0;
    // Every save fails while set.
    bool failSaves = false;

protected:
    std::optional<StoreKeys> load(const std::string& name) override;
    bool save(const std::string& name, const StoreKeys& keys) override;
};

// One file per record, DIR/NAME.json, with a backup DIR/NAME.json.bak. The directory is
// made on the first write; an empty directory name means there is nowhere to save (every
// write fails with one line, the game goes on).
class FileStore : public KeyValueStore {
public:
    explicit FileStore(std::string dir);  // the operating system's files
    FileStore(std::string dir, FileSystem& fs);

    const std::string& dir() const { return dir_; }
    std::string recordPath(const std::string& name) const;

protected:
    std::optional<StoreKeys> load(const std::string& name) override;
    bool save(const std::string& name, const StoreKeys& keys) override;

private:
    bool saveFailed(const std::string& name, const std::string& what);
    // Moves a damaged file aside to PATH.damaged-N; returns the new path or "" on failure.
    std::string keepAside(const std::string& path);

    std::unique_ptr<FileSystem> owned_;
    FileSystem* fs_;
    std::string dir_;
};

// ---- the record file ----

// "longshot-record 1 LENGTH CHECKSUM\n" then LENGTH bytes of JSON body
// {"name": NAME, "keys": {...}}; CHECKSUM is the FNV-1a 64 of the body in 16 hex digits.
constexpr int kRecordFormatVersion = 1;

std::string encodeRecord(const std::string& name, const StoreKeys& keys);

struct DecodedRecord {
    bool ok = false;
    std::string error;  // what is wrong ("checksum mismatch")
    std::string name;
    StoreKeys keys;     // keys of a type other than Boolean or integer are left out
};
DecodedRecord decodeRecord(std::string_view bytes);

uint64_t fnv1a64(std::string_view bytes);

}  // namespace ls
