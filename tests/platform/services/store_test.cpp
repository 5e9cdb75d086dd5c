/*
 * Checks that saved records survive crashes, full disks and damaged files. Keys go into a Record
 * opened from a FileStore, close() writes them out, and a second store on the same file system
 * shows what a later run would find. Most failure cases use a MemoryFileSystem, sometimes wrapped
 * in a FaultyFileSystem that counts the calls or breaks a chosen one; a few use a real temporary
 * directory. The file system must outlive the stores made on it, since it holds the data passed
 * from one run to the next.
 */
#include "platform/services/store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/services/log.h"
#include "platform/services/paths.h"

namespace ls {
namespace {

const std::string kDir = "/save";
const std::string kName = "MobileVeskar";
// Built from kDir, so it has to stay below it: constants at this level are initialised in the
// order they are written.
const std::string kPath = kDir + "/MobileVeskar.json";

// A record like the game's: Booleans and integers, 64 keys.
StoreKeys sampleKeys(int seed) {
    StoreKeys keys;
    // The seed shifts the pattern, so records from different seeds can be told apart. With seed 5,
    // flag1 is true because 1 + 5 divides by 3, which RoundTripOnDisk relies on.
    for (int i = 0; i < 32; ++i) keys["flag" + std::to_string(i)] = (i + seed) % 3 == 0;
    for (int i = 0; i < 32; ++i) keys["count" + std::to_string(i)] = int64_t(i * 1000 + seed);
    // These replace values the loop has already set, so the record still has 64 keys while
    // covering both ends of the 32-bit range and a negative number.
    keys["count0"] = int64_t(INT32_MIN);
    keys["count1"] = int64_t(INT32_MAX);
    keys["count2"] = int64_t(-seed);
    return keys;
}

// Sets keys but removes none. Saving one sample over another still gives exactly the new sample,
// because all of them use the same key names. The cast to 32 bits loses nothing for the values
// made by sampleKeys.
void fill(Record& r, const StoreKeys& keys) {
    for (const auto& [k, v] : keys) {
        if (const bool* b = std::get_if<bool>(&v)) r.setBool(k, *b);
        else r.setInt(k, int32_t(std::get<int64_t>(v)));
    }
}

// What a fresh run of the game finds in storage (nullopt: no record).
std::optional<StoreKeys> loadFresh(FileSystem& fs) {
    // A new store is needed here: an existing one returns the Record it already holds, which would
    // hide what is really in storage.
    FileStore store(kDir, fs);
    Record& r = store.open(kName);
    if (!r.stored()) return std::nullopt;
    return r.keys();
}

// Returns what close() reports, so false means the save did not fully succeed, even if the new
// record can be found afterwards.
bool saveWith(FileSystem& fs, const StoreKeys& keys) {
    FileStore store(kDir, fs);
    Record& r = store.open(kName);
    fill(r, keys);
    return r.close();
}

bool hasTempFile(const MemoryFileSystem& mem) {
    for (const auto& [path, bytes] : mem.files())
        if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".tmp") == 0) return true;
    return false;
}

// Owns a real directory for one test and removes it with its contents at the end of the scope,
// also when an ASSERT leaves the test early.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char tmpl[] = "/tmp/ls_store_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(FileStore, RoundTripOnDisk) {
    TempDir tmp;
    const std::string dir = (tmp.path / "deep" / "longshot").string();  // made on first write
    const StoreKeys keys = sampleKeys(5);
    {
        FileStore store(dir);
        Record& r = store.open(kName);
        EXPECT_FALSE(r.stored());
        fill(r, keys);
        EXPECT_TRUE(r.close());
        EXPECT_EQ(&store.open(kName), &r);  // every opening yields the same record
    }
    FileStore again(dir);
    Record& r = again.open(kName);
    EXPECT_TRUE(r.stored());
    EXPECT_EQ(r.keys(), keys);
    EXPECT_EQ(r.getInt("count0"), INT32_MIN);
    EXPECT_EQ(r.getInt("count1"), INT32_MAX);
    EXPECT_TRUE(r.getBool("flag1"));
    EXPECT_FALSE(r.getBool("missing"));
    EXPECT_EQ(r.getInt("missing"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "/MobileVeskar.json.tmp"));

    // A second save keeps the first as the backup.
    r.setInt("count5", 77);
    EXPECT_TRUE(r.close());
    EXPECT_TRUE(std::filesystem::exists(dir + "/MobileVeskar.json.bak"));
}

TEST(FileStore, ClearRemovesEveryKeyInStorage) {
    MemoryFileSystem mem;
    ASSERT_TRUE(saveWith(mem, sampleKeys(1)));
    {
        FileStore store(kDir, mem);
        EXPECT_TRUE(store.open(kName).clear());
        EXPECT_TRUE(store.open(kName).keys().empty());
    }
    // The record still exists but holds no keys: an empty StoreKeys is a different result from
    // nullopt, which would mean no record at all.
    EXPECT_EQ(loadFresh(mem), StoreKeys{});
}

// Every step of a save that changes the disk, cut short by a crash of the program or by a
// power cut, leaves the old record or the new one: never a mix, never nothing.
TEST(FileStore, CrashAtEveryStepLeavesOldOrNew) {
    // With an earlier record, older is saved first and then old, so a backup already exists when
    // fresh is written. Only old and fresh are acceptable later; falling back as far as older
    // would fail.
    const StoreKeys older = sampleKeys(1), old = sampleKeys(2), fresh = sampleKeys(3);
    for (bool hadRecord : {true, false}) {
        int steps = 0;  // the steps of a whole save
        {
            MemoryFileSystem mem;
            if (hadRecord) {
                saveWith(mem, older);
                saveWith(mem, old);
            }
            // No failing step is set, so this wrapper only counts. The count then drives the loop
            // below, which keeps the test covering every step if the number of steps changes.
            FaultyFileSystem counter(mem);
            ASSERT_TRUE(saveWith(counter, fresh));
            steps = counter.calls();
            // A save that returned true survives a power cut.
            mem.powerCut();
            EXPECT_EQ(loadFresh(mem), fresh);
        }
        // Without a lower bound, a count of zero would let the loops below pass without testing
        // anything.
        ASSERT_GE(steps, 6);
        for (bool powerCut : {false, true}) {
            for (int k = 0; k < steps; ++k) {
                SCOPED_TRACE(testing::Message() << "step " << k << (powerCut ? " power cut" : " crash")
                                                << (hadRecord ? "" : ", first save"));
                LogCapture quiet;
                MemoryFileSystem mem;
                if (hadRecord) {
                    saveWith(mem, older);
                    saveWith(mem, old);
                }
                FaultyFileSystem faulty(mem);
                faulty.failAt = k;
                faulty.crash = true;
                EXPECT_FALSE(saveWith(faulty, fresh));
                // Cuts the power on mem itself, below the wrapper, after the save has already been
                // stopped at step k.
                if (powerCut) mem.powerCut();

                // Reads through mem and not faulty, as a restarted program would: the fault
                // belongs to the run that died.
                const auto found = loadFresh(mem);
                if (hadRecord) {
                    ASSERT_TRUE(found.has_value());
                    EXPECT_TRUE(*found == old || *found == fresh);
                } else {
                    // With nothing saved before, finding no record is a fair result, but a partial
                    // one is not.
                    EXPECT_TRUE(!found || *found == fresh);
                }
                // The next run saves normally again.
                EXPECT_TRUE(saveWith(mem, fresh));
                EXPECT_EQ(loadFresh(mem), fresh);
                EXPECT_FALSE(hasTempFile(mem));
            }
        }
    }
}

// A step that fails (and the program goes on) leaves the old record, no temporary file,
// false, and one line. Only a failing sync of the directory comes after the new record
// is in place.
TEST(FileStore, FailedStepLeavesOldRecordAndNoTempFile) {
    const StoreKeys old = sampleKeys(2), fresh = sampleKeys(3);
    int steps = 0;
    {
        MemoryFileSystem mem;
        saveWith(mem, old);
        FaultyFileSystem counter(mem);
        saveWith(counter, fresh);
        steps = counter.calls();
    }
    for (int k = 0; k < steps; ++k) {
        SCOPED_TRACE(testing::Message() << "step " << k);
        MemoryFileSystem mem;
        saveWith(mem, old);
        LogCapture log;
        FaultyFileSystem faulty(mem);
        // crash is not set here, unlike in the test above: only call k fails and later ones work,
        // so the store can still tidy up its temporary file.
        faulty.failAt = k;
        EXPECT_FALSE(saveWith(faulty, fresh));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind("save: ", 0), 0u) << log.lines[0];
        EXPECT_FALSE(hasTempFile(mem));
        // The last step is the sync of the directory. By then the new record has replaced the old
        // one, so fresh is found although the save returned false.
        EXPECT_EQ(loadFresh(mem), k == steps - 1 ? fresh : old);
    }
}

TEST(FileStore, FailedWritesKeepTheOldRecord) {
    // breakIt is a plain function pointer, so the lambdas in the table must capture nothing. The
    // row with an empty directory breaks nothing in the file system; the fault there is the
    // directory passed to the store.
    struct Case {
        const char* what;
        void (*breakIt)(MemoryFileSystem&);
        std::string dir;
        const char* says;
    };
    const Case cases[] = {
        {"disk full", [](MemoryFileSystem& m) { m.diskFull = true; }, kDir, "No space left"},
        {"read-only directory", [](MemoryFileSystem& m) { m.readOnly = true; }, kDir, "Read-only"},
        {"no data directory", [](MemoryFileSystem&) {}, "", "no data directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem mem;
        saveWith(mem, sampleKeys(1));
        c.breakIt(mem);
        LogCapture log;
        {
            FileStore store(c.dir, mem);
            Record& r = store.open(kName);
            r.setInt("shots", 99);
            EXPECT_FALSE(r.close());
            EXPECT_EQ(r.getInt("shots"), 99);  // the game goes on with what it has
        }
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.says), std::string::npos) << log.lines[0];
        EXPECT_FALSE(hasTempFile(mem));
        // The faults are lifted before reading back, so the check sees what the failed save left
        // behind and not the fault itself.
        mem.diskFull = mem.readOnly = false;
        EXPECT_EQ(loadFresh(mem), sampleKeys(1));
    }
}

TEST(FileStore, UnwritableDirectoryOnDisk) {
    TempDir tmp;
    // A plain file in the path blocks the directory for every user, root included, which removing
    // write permission would not do.
    const std::string blocker = (tmp.path / "file").string();
    { FILE* f = std::fopen(blocker.c_str(), "w"); std::fclose(f); }
    LogCapture log;
    FileStore store(blocker + "/longshot");  // a directory under a plain file cannot exist
    Record& r = store.open(kName);
    r.setBool("missionBottle", true);
    EXPECT_FALSE(r.close());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Not a directory"), std::string::npos) << log.lines[0];
}

TEST(RecordFile, EveryTruncationAndEveryByteFlipIsDetected) {
    const std::string bytes = encodeRecord(kName, sampleKeys(4));
    ASSERT_TRUE(decodeRecord(bytes).ok);
    // Starts at zero, so an empty file counts as damaged too, and stops one byte short of the full
    // record.
    for (size_t n = 0; n < bytes.size(); ++n)
        ASSERT_FALSE(decodeRecord(std::string_view(bytes).substr(0, n)).ok) << "prefix " << n;
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string damaged = bytes;
        // Flipping the lowest bit always changes the byte, so no position can pass by being
        // replaced with its own value.
        damaged[i] ^= 0x01;
        ASSERT_FALSE(decodeRecord(damaged).ok) << "byte " << i;
    }
    EXPECT_FALSE(decodeRecord(bytes + "x").ok);
}

// Each prefix of a good file, as the main record: detected, kept aside byte for byte, and
// the backup loaded instead, with one line naming the file.
TEST(FileStore, TruncatedRecordIsKeptAsideAndBackupLoaded) {
    const StoreKeys backupKeys = sampleKeys(1);
    const std::string good = encodeRecord(kName, sampleKeys(2));
    for (size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "prefix " << n);
        MemoryFileSystem mem;
        mem.put(kPath + ".bak", encodeRecord(kName, backupKeys));
        // Both files are put in place directly, without a store. At prefix 0 the main file exists
        // but is empty, which must be reported as damaged and not as missing.
        mem.put(kPath, good.substr(0, n));
        LogCapture log;
        ASSERT_EQ(loadFresh(mem), backupKeys);
        ASSERT_EQ(log.lines.size(), 1u);
        ASSERT_EQ(log.lines[0].rfind("save: " + kPath + " is damaged (", 0), 0u) << log.lines[0];
        ASSERT_NE(log.lines[0].find("kept as " + kPath + ".damaged-1; loaded the backup"),
                  std::string::npos) << log.lines[0];
        const auto files = mem.files();
        ASSERT_EQ(files.count(kPath + ".damaged-1"), 1u);
        ASSERT_EQ(files.at(kPath + ".damaged-1"), good.substr(0, n));
    }
}

TEST(FileStore, DamagedFilesAreNeverOverwritten) {
    MemoryFileSystem mem;
    // The name with suffix 1 is taken, so the garbage must move on to damaged-2 and the later
    // damage to damaged-3. All three contents are compared at the end.
    mem.put(kPath + ".damaged-1", "an earlier damaged record");
    mem.put(kPath, "garbage");
    LogCapture log;
    {
        FileStore store(kDir, mem);
        Record& r = store.open(kName);  // no backup: starts empty
        EXPECT_FALSE(r.stored());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("kept as " + kPath + ".damaged-2; no backup"), std::string::npos)
            << log.lines[0];
        // Damaged again behind our back before the save: kept aside, not replaced.
        mem.put(kPath, "damaged while running");
        r.setBool("missionBottle", true);
        EXPECT_TRUE(r.close());
    }
    const auto files = mem.files();
    EXPECT_EQ(files.at(kPath + ".damaged-1"), "an earlier damaged record");
    EXPECT_EQ(files.at(kPath + ".damaged-2"), "garbage");
    EXPECT_EQ(files.at(kPath + ".damaged-3"), "damaged while running");
    EXPECT_EQ(loadFresh(mem), (StoreKeys{{"missionBottle", true}}));
}

TEST(FileStore, MissingRecordWithBackupLoadsTheBackup) {
    MemoryFileSystem mem;
    mem.put(kPath + ".bak", encodeRecord(kName, sampleKeys(7)));
    mem.put(kPath + ".tmp", "left by a crash");
    LogCapture log;
    EXPECT_EQ(loadFresh(mem), sampleKeys(7));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "save: " + kPath + " is missing; loaded the backup");
    // loadFresh only opens the record and never saves, so the leftover temporary file has to be
    // removed by opening alone.
    EXPECT_FALSE(hasTempFile(mem));
}

TEST(FileStore, BothDamagedStartsFreshAndKeepsBoth) {
    MemoryFileSystem mem;
    mem.put(kPath, "bad main");
    mem.put(kPath + ".bak", "bad backup");
    LogCapture log;
    EXPECT_EQ(loadFresh(mem), std::nullopt);
    // Two damaged files still give a single line, and each is kept under its own name with its own
    // numbering.
    ASSERT_EQ(log.lines.size(), 1u);
    const auto files = mem.files();
    EXPECT_EQ(files.at(kPath + ".damaged-1"), "bad main");
    EXPECT_EQ(files.at(kPath + ".bak.damaged-1"), "bad backup");
}

// A body with keys of every JSON type, under a correct header.
std::string recordWithBody(const std::string& body) {
    // The longest header fits: 18 characters of fixed text, up to 20 digits of size, a space, 16
    // hex digits and a newline make 56, plus the terminating null.
    char header[80];
    std::snprintf(header, sizeof header, "longshot-record 1 %zu %016llx\n", body.size(),
                  static_cast<unsigned long long>(fnv1a64(body)));
    return header + body;
}

TEST(FileStore, KeysOfTheWrongTypeOrRangeReadAsZero) {
    MemoryFileSystem mem;
    // The size and checksum are computed from this body, so the file passes as undamaged and the
    // values themselves are tested. 5000000000 is beyond 32 bits and 18446744073709551615, which
    // is 2^64 - 1, beyond signed 64 bits. Nothing is converted between types either: flag reads as
    // integer 0 and count as false.
    mem.put(kPath, recordWithBody(R"({"name": "MobileVeskar", "keys": {
        "text": "yes", "real": 1.5, "big": 5000000000, "negbig": -5000000000,
        "huge": 18446744073709551615, "list": [1], "none": null, "flag": true, "count": 7,
        "neg": -7}})"));
    FileStore store(kDir, mem);
    Record& r = store.open(kName);
    struct Case { const char* key; bool asBool; int32_t asInt; };
    const Case cases[] = {
        {"text", false, 0}, {"real", false, 0}, {"big", false, 0}, {"negbig", false, 0},
        {"huge", false, 0}, {"list", false, 0}, {"none", false, 0},
        {"flag", true, 0},  {"count", false, 7}, {"neg", false, -7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.getBool(c.key), c.asBool) << c.key;
        EXPECT_EQ(r.getInt(c.key), c.asInt) << c.key;
    }
}

TEST(FileStore, RecordNamesMustBePlainFileNames) {
    MemoryFileSystem mem;
    FileStore store(kDir, mem);
    // The name with a null inside needs its length given, or the string would end at nul. The
    // limit lies between 64 characters, accepted below, and 65, refused here.
    for (const std::string& bad : std::vector<std::string>{"../MobileVeskar", "a/b", "", ".hidden", "save.json", "a b",
                                  std::string("nul\0x", 5), std::string(65, 'a'), "caf\xc3\xa9"}) {
        LogCapture log;
        // A refused name still yields a Record that can be used, but its close() fails. Opening
        // and closing together log one line, and nothing reaches the file system.
        Record& r = store.open(bad);
        r.setBool("missionBottle", true);
        EXPECT_FALSE(r.close()) << bad;
        EXPECT_EQ(log.lines.size(), 1u) << bad;
    }
    EXPECT_TRUE(mem.files().empty());
    for (const std::string& good : std::vector<std::string>{"MobileVeskar", "slot_2", "a-b", std::string(64, 'z')}) {
        EXPECT_TRUE(KeyValueStore::validRecordName(good)) << good;
    }
}

TEST(FileStore, NamesAndKeysAreStoredAsGiven) {
    MemoryFileSystem mem;
    {
        FileStore store(kDir, mem);
        Record& r = store.open("Mixed_Case-1");
        r.setBool("score_kickUps2", true);
        // The quotes have to be escaped in the file and restored on reading, which the second
        // store checks by looking up the same key.
        r.setInt("key with spaces \"quoted\"", 3);
        ASSERT_TRUE(r.close());
    }
    const std::string file = mem.files().at(kDir + "/Mixed_Case-1.json");
    EXPECT_NE(file.find("\"name\": \"Mixed_Case-1\""), std::string::npos) << file;
    EXPECT_NE(file.find("\"score_kickUps2\": true"), std::string::npos) << file;
    FileStore store(kDir, mem);
    EXPECT_EQ(store.open("Mixed_Case-1").getInt("key with spaces \"quoted\""), 3);
}

TEST(MemoryStore, KeepsRecordsAndCanFail) {
    MemoryStore store;
    Record& r = store.open(kName);
    r.setInt("kills", 4);
    EXPECT_TRUE(r.close());
    EXPECT_EQ(std::get<int64_t>(store.stored[kName]["kills"]), 4);
    store.failSaves = true;
    r.setInt("kills", 5);
    EXPECT_FALSE(r.close());
    // A failed save leaves stored at the last value that was saved, 4, although 5 was set in the
    // open record.
    EXPECT_EQ(std::get<int64_t>(store.stored[kName]["kills"]), 4);
}

// The XDG variables count only when they hold an absolute path: a relative or empty one falls back
// to HOME. With no variables at all both results are empty, and an empty save directory makes
// FileStore refuse to save, as FailedWritesKeepTheOldRecord shows.
TEST(Paths, DefaultDirectories) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string saveDir, settings;
    };
    const Case cases[] = {
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/longshot", "/home/p/.config/longshot/settings.ini"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}},
         "/d/longshot", "/c/longshot/settings.ini"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "relative"}, {"XDG_CONFIG_HOME", ""}},
         "/home/p/.local/share/longshot", "/home/p/.config/longshot/settings.ini"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        EnvLookup env = [&](const char* name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(defaultSaveDir(env), c.saveDir);
        EXPECT_EQ(defaultSettingsPath(env), c.settings);
    }
}

}  // namespace
}  // namespace ls
