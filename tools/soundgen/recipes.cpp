/*
 * Maps the recipe names used in the sound table to the functions that render them. Both the --list
 * output and findRecipe read the same table, so one new entry makes a recipe both listed and
 * usable. Speech is not in it, since voice rows are handled before any lookup.
 */
#include "tools/soundgen/recipes.h"

namespace ls::sound {

const std::vector<Recipe>& allRecipes() {
    // A function-local static is built once, on first use, and C++ makes that safe when several
    // renderAll threads arrive together. It is never changed afterwards, so reading needs no lock.
    static const std::vector<Recipe> table = {
        {"gunshot", renderGunshot, "crack, muzzle blast, low boom and a rolling outdoor tail"},
        {"mechanism", renderMechanism, "clicks, clacks, slides and racks on a time line (events=kind@time[/dur],...)"},
        {"whoosh", renderWhoosh, "noise band swept from f0 to f1 with a lens click at the start or end"},
        {"breath", renderBreath, "breath noise through two formants, phase=in or out"},
        {"blip", renderBlip, "short sine with a pitch glide and a noise edge"},
        {"tones", renderTones, "notes and chords in a timbre (notes=E6@0,C4+G4@0.4/1.2)"},
        {"wind", renderWind, "gusting wind: band noise, whistle, hiss and rumble"},
        {"creek", renderCreek, "babbling water, bubbles, birds and a breeze"},
        {"traffic", renderTraffic, "street rumble, passing cars with Doppler, horns"},
        {"rain", renderRain, "rain on roof and ground, drips; thunder=N adds thunder claps"},
        {"roomtone", renderRoomTone, "mains hum, air handling, optional wall clock"},
        {"sirens", renderSirens, "police sirens far off over the city"},
        {"radio", renderRadio, "a pop song on a small radio heard through a wall"},
        {"jungle", renderJungle, "cicadas, crickets, birds and frogs"},
        {"hospital", renderHospital, "heart monitor, ventilator, corridor chime"},
        {"crowd", renderCrowd, "murmur of many talkers"},
        {"nightstreet", renderNightStreet, "night street: far traffic, crickets, lamp buzz, distant siren"},
        {"city", renderCity, "daytime city: traffic, horns, talkers, sparrows"},
        {"rangedrone", renderRangeDrone, "low uneasy drone and slow thuds over a breeze"},
        {"harbour", renderHarbour, "lapping water, gulls, creaks, bell buoy, ship horn"},
        {"song", renderSong, "sequenced music: style=menu, credits or radio"},
    };
    return table;
}

// Compares by exact content, case included, and returns null for an unknown name. The pointer
// refers into the static table, so it stays valid and must not be freed.
const Recipe* findRecipe(const std::string& name) {
    for (const Recipe& r : allRecipes())
        if (name == r.name) return &r;
    return nullptr;
}

}  // namespace ls::sound
