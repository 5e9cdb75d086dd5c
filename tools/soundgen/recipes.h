#pragma once
// Recipes: the synthesis routines that the sound table's recipe column names.
// Each renders spec.seconds of audio from spec.params and spec.seed(); levels are set later.

#include <string>
#include <vector>

#include "tools/soundgen/sound.h"

namespace ls::sound {

using RecipeFn = Audio (*)(const SoundSpec&);

struct Recipe {
    const char* name;
    RecipeFn render;
    const char* about;  // one line for the docs and --list
};

const std::vector<Recipe>& allRecipes();
const Recipe* findRecipe(const std::string& name);

// Effects (effects.cpp).
Audio renderGunshot(const SoundSpec&);
Audio renderMechanism(const SoundSpec&);
Audio renderWhoosh(const SoundSpec&);
Audio renderBreath(const SoundSpec&);
Audio renderBlip(const SoundSpec&);
Audio renderTones(const SoundSpec&);

// Ambiences (ambience.cpp).
Audio renderWind(const SoundSpec&);
Audio renderCreek(const SoundSpec&);
Audio renderTraffic(const SoundSpec&);
Audio renderRain(const SoundSpec&);
Audio renderRoomTone(const SoundSpec&);
Audio renderSirens(const SoundSpec&);
Audio renderRadio(const SoundSpec&);
Audio renderJungle(const SoundSpec&);
Audio renderHospital(const SoundSpec&);
Audio renderCrowd(const SoundSpec&);
Audio renderNightStreet(const SoundSpec&);
Audio renderCity(const SoundSpec&);
Audio renderRangeDrone(const SoundSpec&);
Audio renderHarbour(const SoundSpec&);

// Music (music.cpp).
Audio renderSong(const SoundSpec&);

// Note names such as "C4", "F#5", "Bb3" to MIDI numbers (C4 = 60); throws SoundError.
int parseNoteName(const std::string& name);

}  // namespace ls::sound
