/*
 * Checks the sound table and its voice texts, first as they stand in the source tree and then as
 * short inline strings. The real files are compared with a list of names, kinds and loop flags in
 * both directions, so a sound added or dropped on one side alone fails. The malformed strings go
 * through the parsers and must raise a SoundError that names the file and, for a bad line, its
 * number. Values inside a recipe's parameters are checked later, when the row is rendered.
 */
#include <gtest/gtest.h>

#include <set>

#include "tools/soundgen/generate.h"
#include "tools/soundgen/recipes.h"

namespace ls::sound {
namespace {

// LS_SOURCE_DIR has to be a string literal, since it is joined to the path by literal
// concatenation at compile time.
const std::string kTable = LS_SOURCE_DIR "/assets/sounds/sounds.tsv";
const std::string kVoices = LS_SOURCE_DIR "/assets/sounds/voice.txt";

// Every sound the game plays by name; the table must hold each of them as a sound class.
TEST(SoundTable, HoldsEverySoundTheGamePlays) {
    struct Want { const char* name; Kind kind; bool loop; };
    const Want wants[] = {
        {"r700", Kind::Effect, false}, {"usp", Kind::Effect, false}, {"arShotSound", Kind::Effect, false},
        {"pistolReload", Kind::Effect, false}, {"arReloadSound", Kind::Effect, false},
        {"gunDrawSound", Kind::Effect, false}, {"scopeInSound", Kind::Effect, false},
        {"scopeOutSound", Kind::Effect, false}, {"breatheInSound", Kind::Effect, false},
        {"breatheOutSound", Kind::Effect, false}, {"hitGoodSound", Kind::Effect, false},
        {"hitBadSound", Kind::Effect, false}, {"chalUpgrade", Kind::Effect, false},
        {"ui_tap", Kind::Effect, false}, {"ui_click", Kind::Effect, false}, {"ui_back", Kind::Effect, false},
        {"ui_start", Kind::Effect, false}, {"ui_briefing", Kind::Effect, false},
        {"ui_levelselect", Kind::Effect, false}, {"ui_message", Kind::Effect, false},
        {"ui_good", Kind::Effect, false}, {"ui_win", Kind::Effect, false}, {"ui_fail", Kind::Effect, false},
        {"ambience_desert1", Kind::Ambience, true}, {"ambience_winter1", Kind::Ambience, true},
        {"ambience_blizzard1", Kind::Ambience, true}, {"ambience_creek1", Kind::Ambience, true},
        {"ambience_traffic1", Kind::Ambience, true}, {"ambience_rain1", Kind::Ambience, true},
        {"ambience_thunder1", Kind::Ambience, true}, {"ambience_room1", Kind::Ambience, true},
        {"ambience_police1", Kind::Ambience, true}, {"ambience_music1", Kind::Ambience, true},
        {"ambience_jungle1", Kind::Ambience, true}, {"ambience_hospital1", Kind::Ambience, true},
        {"ambience_crowd1", Kind::Ambience, true}, {"ambience_crime1", Kind::Ambience, true},
        {"ambience_city1", Kind::Ambience, true}, {"ambience_challenge", Kind::Ambience, true},
        {"ambience_boat1", Kind::Ambience, true}, {"menuMusic", Kind::Music, true},
        {"credits", Kind::Music, true}, {"vo1", Kind::Voice, false}, {"vo2", Kind::Voice, false},
        {"vo3", Kind::Voice, false}, {"vo4", Kind::Voice, false}, {"vo5", Kind::Voice, false},
    };
    SoundSet set = loadSoundSet(kTable, kVoices);
    // Starts with the names of all rows and loses one for each wanted sound found below. What is
    // left at the end is in the table but not in the list.
    std::set<std::string> listed;
    for (const SoundRow& s : set.rows) listed.insert(s.name);
    for (const Want& w : wants) {
        auto it = std::find_if(set.rows.begin(), set.rows.end(), [&](const SoundRow& s) { return s.name == w.name; });
        // This has to be an ASSERT: it leaves the test when the name is missing, before the lines
        // below would dereference the end iterator.
        ASSERT_NE(it, set.rows.end()) << w.name;
        EXPECT_EQ(it->kind, w.kind) << w.name;
        EXPECT_EQ(it->loop, w.loop) << w.name;
        EXPECT_TRUE(it->soundClass) << w.name;
        listed.erase(w.name);
    }
    // The message is evaluated only when the check fails, so begin() is never dereferenced on an
    // empty set.
    EXPECT_TRUE(listed.empty()) << "table lists a sound the game never plays: " << *listed.begin();
}

TEST(SoundTable, MalformedLinesNameFileLineAndFault) {
    const std::string voices = "vo1: Hello.\n";
    struct Case { const char* table; const char* expect; };
    const Case cases[] = {
        {"a effect no 1\n", "t.tsv:1: expected: name kind loop"},
        {"# c\n\na effect no 1 yes tones\na effect no 1 yes tones\n", "t.tsv:4: sound 'a' is listed twice"},
        {"a sfx no 1 yes tones\n", "t.tsv:1: kind 'sfx'"},
        {"a effect maybe 1 yes tones\n", "t.tsv:1: loop 'maybe'"},
        {"a effect no -2 yes tones\n", "t.tsv:1: seconds '-2'"},
        {"a effect no 1s yes tones\n", "t.tsv:1: seconds '1s'"},
        {"a effect no 1 sure tones\n", "t.tsv:1: class 'sure'"},
        {"a effect no 1 yes tones decay\n", "t.tsv:1: parameter 'decay' is not key=value"},
        {"a-b effect no 1 yes tones\n", "t.tsv:1: bad sound name 'a-b'"},
        {"vo1 voice no 3 yes espeak\n", "t.tsv:1: a voice line's length"},
        {"a effect no 1 yes nosuch\n", "t.tsv:1: unknown recipe 'nosuch'"},
        {"a effect no 1 yes espeak\n", "t.tsv:1: voice lines, and only they"},
        {"vo1 voice no - yes espeak\nvo2 voice no - yes espeak\n", "v.txt: no text for voice line 'vo2'"},
        {"a effect no 1 yes tones\n", "v.txt: 'vo1' is not a voice line"},
        {"# only comments\n", "t.tsv: no sounds listed"},
    };
    for (const Case& c : cases) {
        try {
            parseSoundSet(c.table, "t.tsv", voices, "v.txt");
            ADD_FAILURE() << "accepted: " << c.table;
        } catch (const SoundError& e) {
            // Matching a fragment leaves the rest of the message free to change.
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

TEST(VoiceTexts, MalformedLinesAreRejected) {
    const std::pair<const char*, const char*> cases[] = {
        {"vo1 Hello\n", "v.txt:1: expected 'name: text'"},
        {"vo1:   \n", "v.txt:1: voice line 'vo1' has no text"},
        {"vo1: a\n# x\nvo1: b\n", "v.txt:3: voice line 'vo1' is given twice"},
    };
    for (auto [text, expect] : cases) {
        try {
            parseVoiceTexts(text, "v.txt");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const SoundError& e) {
            EXPECT_NE(std::string(e.what()).find(expect), std::string::npos) << e.what();
        }
    }
    // Spaces around the name and the text, and the carriage return of a Windows line ending, must
    // go, while the spaces and comma inside the text stay.
    auto texts = parseVoiceTexts("  vo2 :  Tilt left, then right.  \r\n", "v.txt");
    EXPECT_EQ(texts.at("vo2"), "Tilt left, then right.");
}

TEST(SoundTable, BadRecipeParameterNamesTheTableLine) {
    // decay=fast has the form key=value, so parsing accepts it. Only rendering reads it as a
    // number, and the error must still give the table's file and line, which the row therefore has
    // to keep.
    SoundSet set = parseSoundSet("x effect no 0.2 yes tones decay=fast notes=C5@0\n", "t.tsv", "", "v.txt");
    try {
        renderSound(set.rows[0], set, {});
        ADD_FAILURE();
    } catch (const SoundError& e) {
        EXPECT_STREQ(e.what(), "t.tsv:1: x: parameter decay=fast is not a number");
    }
    set = parseSoundSet("x effect no 0.2 yes tones notes=H5@0\n", "t.tsv", "", "v.txt");
    EXPECT_THROW(renderSound(set.rows[0], set, {}), SoundError);
}

TEST(NoteNames, MapToMidi) {
    // The number is 12 * (octave + 1) plus the semitone above C: F#5 is 72 + 6 = 78 and Bb3 is 48
    // + 10 = 58. C10 shows that an octave may have two digits and that the result is not held to
    // MIDI's top note, 127.
    EXPECT_EQ(parseNoteName("C4"), 60);
    EXPECT_EQ(parseNoteName("A4"), 69);
    EXPECT_EQ(parseNoteName("F#5"), 78);
    EXPECT_EQ(parseNoteName("Bb3"), 58);
    EXPECT_EQ(parseNoteName("C10"), 132);
    // In turn: nothing at all, no octave, a letter past G, a sharp without an octave, an unknown
    // accidental, and a lower-case letter.
    for (const char* bad : {"", "C", "H4", "C#", "Cx4", "c4"}) EXPECT_THROW(parseNoteName(bad), SoundError) << bad;
}

}  // namespace
}  // namespace ls::sound
