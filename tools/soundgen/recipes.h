#pragma once
// Recipes: the synthesis routines that the sound table's recipe column names.
// Each renders row.seconds of audio from row.params and row.seed(); levels are set later.

#include <string>
#include <vector>

#include "tools/soundgen/sound.h"

namespace ls::sound {

using RecipeFn = Audio (*)(const SoundRow&);

struct Recipe {
    const char* name;
    RecipeFn render;
    const char* about;  // one line for the docs and --list
};

const std::vector<Recipe>& allRecipes();
const Recipe* findRecipe(const std::string& name);

// Effects (effects.cpp).
Audio renderGunshot(const SoundRow&);
Audio renderMechanism(const SoundRow&);
Audio renderWhoosh(const SoundRow&);
Audio renderBreath(const SoundRow&);
Audio renderBlip(const SoundRow&);
Audio renderTones(const SoundRow&);

// Ambiences (ambience.cpp).
Audio renderWind(const SoundRow&);
Audio renderCreek(const SoundRow&);
Audio renderTraffic(const SoundRow&);
Audio renderRain(const SoundRow&);
Audio renderRoomTone(const SoundRow&);
Audio renderSirens(const SoundRow&);
Audio renderRadio(const SoundRow&);
Audio renderJungle(const SoundRow&);
Audio renderHospital(const SoundRow&);
Audio renderCrowd(const SoundRow&);
Audio renderNightStreet(const SoundRow&);
Audio renderCity(const SoundRow&);
Audio renderRangeDrone(const SoundRow&);
Audio renderHarbour(const SoundRow&);

// Music (music.cpp).
Audio renderSong(const SoundRow&);

// Note names such as "C4", "F#5", "Bb3" to MIDI numbers (C4 = 60); throws SoundError.
int parseNoteName(const std::string& name);

}  // namespace ls::sound
