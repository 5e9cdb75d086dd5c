// Saving the game's record: encoding alone, and a whole crash-safe save to a directory on
// disk (temporary file, fsync, rename, directory fsync), as every menu entry does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "platform/services/log.h"
#include "platform/services/store.h"

namespace {

// The 64 keys of the save record: 44 Booleans, 20 integers.
ls::StoreKeys saveRecordKeys() {
    // Builds 28 named flags, 18 mission flags and 18 counters: 64 keys, all with fixed values, so
    // runs encode the same data.
    ls::StoreKeys keys;
    const char* flags[] = {"missionBottle", "practisePistol", "practiseM4", "challengePistol",
                           "challengeM4", "highlytrained", "firstkill", "extraaccurate",
                           "nochance", "loudsurprise", "dietired", "savior", "speedhunter",
                           "outoforder", "guardian", "m4mastery", "pistolmastery", "headhunter",
                           "bloodthirsty", "sharpshooter", "marksman", "veskar", "orlinveskar",
                           "gameBeat", "invertX", "invertY", "joystick", "setupCalled"};
    for (const char* f : flags) keys[f] = true;
    // Even slots are won and odd ones are not: mission0b is true, mission1b false.
    for (int k = 0; k < 18; ++k) keys["mission" + std::to_string(k) + "b"] = k % 2 == 0;
    const char* counts[] = {"achGot", "shots", "sniperShots", "sniperHits", "pistolShots",
                            "pistolHits", "arShots", "arHits", "hits", "kills", "score_kickUps2",
                            "score_towers", "score_timedMins", "score_timedSecs",
                            "score_timedMils", "wins", "fails", "perfectWin"};
    int64_t v = 1;
    // Gives 7, 49, 343, 2401, 16807, then 117649 % 100003 = 17646: values of differing lengths
    // that stay below 100003 and so fit an int32_t.
    for (const char* c : counts) keys[c] = v = v * 7 % 100003;
    return keys;
}

void BM_EncodeRecord(benchmark::State& state) {
    const ls::StoreKeys keys = saveRecordKeys();
    for (auto _ : state) benchmark::DoNotOptimize(ls::encodeRecord("MobileVeskar", keys));
}
BENCHMARK(BM_EncodeRecord);

void BM_SaveRecordToDisk(benchmark::State& state) {
    // A writable array, because mkdtemp replaces the X's in place.
    char tmpl[] = "/tmp/ls_bench_store_XXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    const ls::StoreKeys keys = saveRecordKeys();
    {
        // The inner block destroys the store before remove_all deletes its directory.
        ls::FileStore store(dir.string());
        ls::Record& r = store.open("MobileVeskar");
        int32_t shots = 0;
        for (auto _ : state) {
            for (const auto& [k, value] : keys) {
                // The variant's type picks the setter, so a Boolean is never stored as an integer.
                if (const bool* b = std::get_if<bool>(&value)) r.setBool(k, *b);
                else r.setInt(k, int32_t(std::get<int64_t>(value)));
            }
            // Must follow the loop above, which puts shots back to 49 on every pass.
            r.setInt("shots", ++shots);  // each save writes a new record
            if (!r.close()) state.SkipWithError("save failed");
        }
    }
    std::filesystem::remove_all(dir);
}
// Nine repetitions, with only their aggregates printed, since disk timings vary from run to run.
BENCHMARK(BM_SaveRecordToDisk)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
