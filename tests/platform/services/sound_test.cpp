/*
 * Checks the sound service that makes no noise but records what it was asked to do, so that game
 * code can be tested against it. A play returns a channel number, which the later stop and
 * isPlaying calls use; each call to play or stop also becomes an event. Sounds end by themselves
 * only when a Clock and a length are supplied, and the clock moves only when the test advances it.
 */
#include "platform/services/sound.h"

#include <gtest/gtest.h>

#include "platform/time/clock.h"

namespace ls {
namespace {

TEST(RecordingSound, EachPlayHasItsOwnChannel) {
    RecordingSound sound;
    const int a = sound.play("shot", 0, 1);
    const int b = sound.play("shot", 0, 1);  // the same sound overlapping itself
    const int music = sound.play("menuMusic", 0, 9999);
    EXPECT_NE(a, kNoChannel);
    EXPECT_NE(a, b);
    EXPECT_NE(b, music);
    EXPECT_EQ(sound.playingChannels(), (std::vector<int>{a, b, music}));

    sound.stop(a);  // only that one
    EXPECT_FALSE(sound.isPlaying(a));
    EXPECT_TRUE(sound.isPlaying(b));
    EXPECT_TRUE(sound.isPlaying(music));
    sound.stop(a);           // already stopped
    sound.stop(kNoChannel);  // the idle channel
    sound.stop(12345);       // never played
    EXPECT_EQ(sound.playingChannels(), (std::vector<int>{b, music}));

    sound.stopAll();
    EXPECT_TRUE(sound.playingChannels().empty());
    const int after = sound.play("shot", 0, 1);  // new plays after stop-all still work
    EXPECT_TRUE(sound.isPlaying(after));
    // Numbers are not handed out again after stopAll, so an old one cannot be mistaken for a new
    // sound.
    EXPECT_NE(after, a);
}

TEST(RecordingSound, RecordsAndTraces) {
    Clock clock;
    RecordingSound sound(&clock);
    std::vector<std::string> lines;
    sound.tracer = [&](std::string_view l) { lines.emplace_back(l); };
    clock.advanceTo(7);
    const int c = sound.play("ambience_desert1", 250, 999);
    sound.stop(c);
    sound.stop(c);
    sound.stopAll();
    // One play, two stops and one stopAll make four events. The second stop changes nothing, so it
    // is recorded with wasPlaying false but gives the tracer no line, leaving three.
    ASSERT_EQ(sound.events().size(), 4u);
    const auto& play = sound.events()[0];
    EXPECT_EQ(play.kind, RecordingSound::Kind::Play);
    EXPECT_EQ(play.name, "ambience_desert1");
    EXPECT_EQ(play.startMs, 250);
    EXPECT_EQ(play.loops, 999);
    EXPECT_EQ(play.channel, c);
    EXPECT_EQ(play.tick, 7);
    EXPECT_TRUE(sound.events()[1].wasPlaying);
    EXPECT_FALSE(sound.events()[2].wasPlaying);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "sound played ambience_desert1 channel " + std::to_string(c) +
                             " from 250 loops 999",
                         "sound stopped ambience_desert1 channel " + std::to_string(c),
                         "sound stopped all"}));
}

TEST(RecordingSound, ChannelsEndByTimeWhenLengthsAreKnown) {
    // The clock runs at 30 ticks a second, so 500 ms is 15 ticks and the last playing tick is 14.
    // A start position shortens each loop: from 400 ms, two loops last 200 ms, or 6 ticks, ending
    // after tick 5. Zero loops count as one.
    struct Case { double startMs; int loops; int64_t lastPlayingTick; };
    const Case cases[] = {
        {0, 0, 14},    // once: 500 ms, over at tick 15
        {0, 1, 14},
        {0, 3, 44},    // 1500 ms
        {400, 2, 5},   // each loop from 400 ms: 2 x 100 ms
    };
    for (const Case& c : cases) {
        Clock local;
        RecordingSound s(&local);
        s.setLength("shot", 500);
        const int ch = s.play("shot", c.startMs, c.loops);
        local.advanceTo(c.lastPlayingTick);
        EXPECT_TRUE(s.isPlaying(ch)) << c.loops;
        local.advance();
        EXPECT_FALSE(s.isPlaying(ch)) << c.loops;
    }
    Clock clock;
    RecordingSound sound(&clock);
    sound.setLength("shot", 500);
    const int unknownLength = sound.play("music", 0, 1);
    clock.advanceTo(100000);
    EXPECT_TRUE(sound.isPlaying(unknownLength));
}

}  // namespace
}  // namespace ls
