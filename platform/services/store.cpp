/*
 * Keeps named records in memory and writes each one out whole. open loads a record once through
 * the virtual load and then returns the same object; Record::close hands its keys to the virtual
 * save. FileStore puts a header with length and checksum before the JSON, so that load can tell a
 * damaged file and turn to the backup. Its save writes a temporary file first, then moves the
 * current file to the backup and the new one into place, in that order. The store owns its
 * records, so a reference from open must not outlive it.
 */
#include "platform/services/store.h"

#include <cinttypes>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/services/log.h"

namespace ls {

using nlohmann::json;

// ---- Record ----

bool Record::getBool(const std::string& key) const {
    auto it = keys_.find(key);
    if (it == keys_.end()) return false;
    // get_if gives null when the key holds an integer, so a key of the wrong type reads as false
    // and nothing is thrown.
    const bool* b = std::get_if<bool>(&it->second);
    return b && *b;
}

int32_t Record::getInt(const std::string& key) const {
    auto it = keys_.find(key);
    if (it == keys_.end()) return 0;
    const int64_t* v = std::get_if<int64_t>(&it->second);
    // A stored 2147483648 reads as 0 here; the cast below would otherwise change its value.
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return 0;
    return int32_t(*v);
}

bool Record::clear() {
    keys_.clear();
    return close();
}

bool Record::close() {
    if (!store_) return false;
    // A failed save leaves stored_ as it was, so a record written earlier still counts as stored.
    if (!store_->save(name_, keys_)) return false;
    stored_ = true;
    return true;
}

// ---- KeyValueStore ----

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::validRecordName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        // With '/' and '.' left out, a name stays a single file inside the save directory and
        // cannot run into the .json, .bak and .tmp endings added to it.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

Record& KeyValueStore::open(const std::string& name) {
    // A new name gets an empty slot here, and a refused name fills its slot too, so its message is
    // logged on the first opening only.
    auto& slot = records_[name];
    if (slot) return *slot;
    if (!validRecordName(name)) {
        logLine("save: record name \"" + name +
                "\" refused (letters, digits, _ and - only); it will not be saved");
        slot.reset(new Record(nullptr, name));
        return *slot;
    }
    slot.reset(new Record(this, name));
    // With nothing stored the record starts empty and stored_ stays false, which tells it from a
    // record that was saved without keys.
    if (auto keys = load(name)) {
        slot->keys_ = std::move(*keys);
        slot->stored_ = true;
    }
    return *slot;
}

// ---- MemoryStore ----

std::optional<StoreKeys> MemoryStore::load(const std::string& name) {
    auto it = stored.find(name);
    if (it == stored.end()) return std::nullopt;
    return it->second;
}

bool MemoryStore::save(const std::string& name, const StoreKeys& keys) {
    if (failSaves) return false;
    stored[name] = keys;
    saves++;
    return true;
}

// ---- the record file ----

uint64_t fnv1a64(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    // Bytes are taken as unsigned: a negative char would be sign-extended and flip the upper bits
    // of the hash. The xor must come before the multiply, or files already written would fail
    // their checksum.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

namespace {

constexpr std::string_view kMagic = "longshot-record ";

std::string hex16(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

// Reads decimal digits at `pos` up to `stop`; false if none or too many.
bool readNumber(std::string_view s, size_t& pos, char stop, uint64_t& out) {
    const size_t start = pos;
    out = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        // A thirteenth digit fails, which keeps the value far below the 64-bit limit, so the
        // multiplication cannot overflow.
        if (pos - start >= 12) return false;
        out = out * 10 + uint64_t(s[pos] - '0');
        pos++;
    }
    // The number must end in `stop`; pos then moves past it to the start of the next field.
    if (pos == start || pos >= s.size() || s[pos] != stop) return false;
    pos++;
    return true;
}

bool readHex16(std::string_view s, size_t& pos, char stop, uint64_t& out) {
    // Sixteen digits and the stop character make 17 bytes. The size is tested first, so the
    // indexing stays inside the text.
    if (pos + 17 > s.size() || s[pos + 16] != stop) return false;
    out = 0;
    for (size_t i = 0; i < 16; ++i) {
        const char c = s[pos + i];
        int d;
        // Only lower-case digits are accepted, the form hex16 writes.
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return false;
        out = out << 4 | uint64_t(d);
    }
    pos += 17;
    return true;
}

DecodedRecord damaged(std::string why) {
    DecodedRecord r;
    r.error = std::move(why);
    return r;
}

}  // namespace

std::string encodeRecord(const std::string& name, const StoreKeys& keys) {
    // Made an object from the start: a default json value is null, and a record without keys would
    // then be rejected by decodeRecord.
    json jkeys = json::object();
    for (const auto& [key, value] : keys)
        std::visit([&](auto v) { jkeys[key] = v; }, value);
    const json doc = {{"name", name}, {"keys", jkeys}};
    // Invalid UTF-8 in a name cannot be stored as JSON text; it is replaced rather than lost.
    std::string body = doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
    // Length and checksum are both taken over the body with its final newline, so the newline is
    // part of what decodeRecord verifies.
    return std::string(kMagic) + std::to_string(kRecordFormatVersion) + " " +
           std::to_string(body.size()) + " " + hex16(fnv1a64(body)) + "\n" + body;
}

DecodedRecord decodeRecord(std::string_view bytes) {
    if (bytes.empty()) return damaged("empty file");
    if (bytes.substr(0, kMagic.size()) != kMagic) return damaged("not a save record");
    size_t pos = kMagic.size();
    uint64_t version = 0, length = 0, checksum = 0;
    if (!readNumber(bytes, pos, ' ', version)) return damaged("header cut short or malformed");
    if (version != kRecordFormatVersion)
        return damaged("unknown format version " + std::to_string(version));
    if (!readNumber(bytes, pos, ' ', length) || !readHex16(bytes, pos, '\n', checksum))
        return damaged("header cut short or malformed");
    const std::string_view body = bytes.substr(pos);
    // Extra bytes after the body are refused as well as missing ones, since the body is all that
    // follows the header.
    if (body.size() != length)
        return damaged("body is " + std::to_string(body.size()) + " bytes, header says " +
                       std::to_string(length));
    if (fnv1a64(body) != checksum) return damaged("checksum mismatch");

    // With exceptions off, a parse error comes back as a discarded value, which the next line
    // tests.
    const json doc = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return damaged("body is not valid JSON");
    if (!doc.is_object() || !doc.contains("name") || !doc["name"].is_string() ||
        !doc.contains("keys") || !doc["keys"].is_object())
        return damaged("body is not a record");

    DecodedRecord r;
    r.ok = true;
    r.name = doc["name"].get<std::string>();
    // The parser holds non-negative integers as unsigned, so these are checked against the int64_t
    // maximum before the cast: 9223372036854775807 is kept, 9223372036854775808 is left out.
    for (const auto& [key, value] : doc["keys"].items()) {
        if (value.is_boolean())
            r.keys[key] = value.get<bool>();
        else if (value.is_number_integer() &&
                 (value.is_number_unsigned() ? value.get<uint64_t>() <= uint64_t(INT64_MAX) : true))
            r.keys[key] = value.is_number_unsigned() ? int64_t(value.get<uint64_t>())
                                                     : value.get<int64_t>();
        // Anything else (a real, a string, a list) is not a key of ours: it reads as 0.
    }
    return r;
}

// ---- FileStore ----

FileStore::FileStore(std::string dir)
    : owned_(std::make_unique<PosixFileSystem>()), fs_(owned_.get()), dir_(std::move(dir)) {}

// owned_ stays null here, so the caller's file system must outlive the store.
FileStore::FileStore(std::string dir, FileSystem& fs) : fs_(&fs), dir_(std::move(dir)) {}

std::string FileStore::recordPath(const std::string& name) const {
    return joinPath(dir_, name + ".json");
}

std::string FileStore::keepAside(const std::string& path) {
    // Takes the first free number, so earlier damaged files are not overwritten; with 1 to 999 all
    // in use it gives up and returns "".
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path + ".damaged-" + std::to_string(n);
        if (fs_->exists(aside)) continue;
        if (!fs_->rename(path, aside)) return "";
        fs_->syncDir(parentDir(path));
        return aside;
    }
    return "";
}

std::optional<StoreKeys> FileStore::load(const std::string& name) {
    if (dir_.empty()) return std::nullopt;
    const std::string path = recordPath(name), backup = path + ".bak", temp = path + ".tmp";
    // A save cut off by a crash may have left its temporary file.
    if (fs_->exists(temp)) fs_->remove(temp);

    const FileSystem::ReadResult main = fs_->read(path);
    std::string trouble;  // why the main file is not used
    if (main.status == FileSystem::ReadStatus::Ok) {
        DecodedRecord rec = decodeRecord(main.bytes);
        // The name inside the file must match too, so a file copied over from another record is
        // not loaded as this one.
        if (rec.ok && rec.name == name) return std::move(rec.keys);
        const std::string why = rec.ok ? "it holds record \"" + rec.name + "\"" : rec.error;
        const std::string aside = keepAside(path);
        trouble = path + " is damaged (" + why + "); " +
                  (aside.empty() ? "could not move it aside (" + fs_->lastError() + ")"
                                 : "kept as " + aside);
    } else if (main.status == FileSystem::ReadStatus::Error) {
        // A file that cannot be read is left where it is, as its contents may still be good; only
        // the backup is tried.
        trouble = "could not read " + path + " (" + fs_->lastError() + ")";
    } else if (!fs_->exists(backup)) {
        return std::nullopt;  // nothing saved yet
    } else {
        // A save cut off between its two renames leaves this state: the old record is already the
        // backup and the new one is not yet in place.
        trouble = path + " is missing";
    }

    const FileSystem::ReadResult bak = fs_->read(backup);
    if (bak.status == FileSystem::ReadStatus::Ok) {
        DecodedRecord rec = decodeRecord(bak.bytes);
        if (rec.ok && rec.name == name) {
            logLine("save: " + trouble + "; loaded the backup");
            return std::move(rec.keys);
        }
        const std::string aside = keepAside(backup);
        logLine("save: " + trouble + "; the backup is damaged too (" + rec.error + ")" +
                (aside.empty() ? "" : ", kept as " + aside) + "; starting with no saved progress");
        return std::nullopt;
    }
    logLine("save: " + trouble + "; no backup; starting with no saved progress");
    return std::nullopt;
}

bool FileStore::saveFailed(const std::string& name, const std::string& what) {
    logLine("save: could not write record " + name + ": " + what +
            "; the previous save is kept");
    return false;
}

bool FileStore::save(const std::string& name, const StoreKeys& keys) {
    if (dir_.empty()) return saveFailed(name, "no data directory");
    const std::string path = recordPath(name), backup = path + ".bak", temp = path + ".tmp";
    const std::string bytes = encodeRecord(name, keys);

    if (!fs_->makeDirs(dir_)) return saveFailed(name, dir_ + ": " + fs_->lastError());

    // 1. The new record goes to a temporary file in the same directory, synced to disk.
    const int h = fs_->openForWrite(temp);
    if (h < 0) return saveFailed(name, temp + ": " + fs_->lastError());
    // The error is fetched before close, so that a later failure there cannot replace the first
    // one. close runs in either case, and its failure alone also fails the save.
    bool ok = fs_->write(h, bytes) && fs_->sync(h);
    std::string error = ok ? "" : fs_->lastError();
    if (!fs_->close(h) && ok) {
        ok = false;
        error = fs_->lastError();
    }
    if (!ok) {
        fs_->remove(temp);
        return saveFailed(name, temp + ": " + error);
    }

    // 2. The current record, if good, becomes the backup; one that is damaged or cannot be
    //    read is kept aside, never overwritten.
    bool movedToBackup = false;
    // Only a file that decodes may replace the backup; otherwise a damaged one would push out the
    // last good copy. On a first save the file is missing and this step is skipped.
    const FileSystem::ReadResult current = fs_->read(path);
    if (current.status != FileSystem::ReadStatus::Missing) {
        const DecodedRecord rec = current.status == FileSystem::ReadStatus::Ok
                                      ? decodeRecord(current.bytes)
                                      : damaged("unreadable: " + fs_->lastError());
        if (rec.ok) {
            // From here until the temporary file is renamed there is no main file, and load would
            // use the backup.
            movedToBackup = fs_->rename(path, backup);
            if (!movedToBackup) {
                error = fs_->lastError();
                fs_->remove(temp);
                return saveFailed(name, backup + ": " + error);
            }
        } else {
            const std::string aside = keepAside(path);
            if (aside.empty()) {
                error = fs_->lastError();
                fs_->remove(temp);
                return saveFailed(name, path + " is damaged and could not be moved aside (" +
                                            error + ")");
            }
            logLine("save: " + path + " was damaged (" + rec.error + "); kept as " + aside);
        }
    }

    // 3. The new record takes its place in one step.
    if (!fs_->rename(temp, path)) {
        error = fs_->lastError();
        // Without a move in step 2 the backup comes from an earlier save, so it stays where it is.
        if (movedToBackup) fs_->rename(backup, path);  // put the old record back
        fs_->remove(temp);
        return saveFailed(name, path + ": " + error);
    }
    // 4. The renames themselves reach the disk.
    if (!fs_->syncDir(parentDir(path))) {
        logLine("save: record " + name + " written, but " + parentDir(path) +
                " could not be synced (" + fs_->lastError() + "); it may not survive a power cut");
        return false;
    }
    return true;
}

}  // namespace ls
