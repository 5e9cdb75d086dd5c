// What the screens read of the three missions: the fixed members, the targets in order with
// their flags, the scene's shapes and the ambience started at the deploy.
#include "tests/levels/mission_fixture.h"

namespace ls {
namespace {

struct Contract {
    const char* levelClass;
    bool hitDisplay, timed;
    int zoomNum;
    double impactScale, bgScale;
    std::vector<std::string> targets;
    bool marked;  // dead set to false at placement (else left unset)
    const char* ambience;
};

TEST(MissionContract, MembersTargetsAndAmbience) {
    const Contract rows[] = {
        {"bg_mission0", true, true, 4, 1.0, 0.5,
         {"targets1", "targets2", "targets3", "targets4", "targets5", "targets6", "targets7", "targets8", "targets9"},
         false, "ambience_desert1"},
        {"bg_mission1", false, false, 4, 1.0, 0.5, {"targets1", "targets2"}, true, "ambience_room1"},
        {"bg_mission5", false, false, 4, 1.0, 0.5, {"targets1"}, true, "ambience_creek1"},
    };
    for (const Contract& c : rows) {
        SCOPED_TRACE(c.levelClass);
        MissionRun run(c.levelClass);
        Level& l = *run.level;
        EXPECT_EQ(l.hitDisplay, c.hitDisplay);
        EXPECT_EQ(l.timed, c.timed);
        EXPECT_EQ(l.zoomNum, c.zoomNum);
        EXPECT_DOUBLE_EQ(l.impactScale, c.impactScale);
        EXPECT_DOUBLE_EQ(l.bgScale, c.bgScale);
        EXPECT_FALSE(l.win || l.fail || l.dead);
        std::vector<ClipPtr> ts = l.targets();
        ASSERT_EQ(ts.size(), c.targets.size());
        for (size_t i = 0; i < ts.size(); ++i) {
            EXPECT_EQ(ts[i]->name(), c.targets[i]);
            EXPECT_EQ(ts[i]->currentFrame(), 1);
            EXPECT_EQ(targetDead(*ts[i]).has_value(), c.marked) << ts[i]->name();
            if (c.marked) EXPECT_EQ(targetDead(*ts[i]), false);
            EXPECT_GT(ts[i]->def()->frameOfLabel("death"), 0);
        }
        std::vector<ClipPtr> again = l.targets();
        EXPECT_NE(&again, &ts);
        EXPECT_EQ(again, ts) << "a new list of the same clips";
        // The cover is drawn over every target and carries the rules.
        ClipPtr cover = run.cover();
        ASSERT_TRUE(cover);
        for (const ClipPtr& t : ts) EXPECT_GT(l.clip()->childIndex(cover.get()), l.clip()->childIndex(t.get()));
        EXPECT_TRUE(cover->hasTickHandler("coverUpdate"));
        // The scene's shapes are drawn, and the cover stands on noHit.
        for (const ClipPtr& shape : {l.hitter, l.noHit}) {
            ASSERT_TRUE(shape);
            EXPECT_TRUE(l.clip()->contains(shape.get())) << shape->name();
            EXPECT_GT(shape->localBounds().width(), 0) << shape->name();
        }
        // Wherever the cover is drawn, a shot cannot kill (the alarm's glow is not cover).
        ClipPtr drawn = cover->child("car") ? cover->child("car") : cover;
        Rect cb = drawn->stageBounds();
        int onCover = 0, onNoHit = 0;
        for (float y = cb.y0; y <= cb.y1; y += 2)
            for (float x = cb.x0; x <= cb.x1; x += 2)
                if (drawn->hitTestPoint({x, y})) {
                    ++onCover;
                    onNoHit += l.noHit->hitTestPoint({x, y});
                }
        EXPECT_GT(onCover, 20);
        EXPECT_EQ(onNoHit, onCover);
        // The ambience, looped 99 times from the start.
        bool played = false;
        for (const auto& e : run.game.sound().events())
            if (e.kind == RecordingSound::Kind::Play && e.name == c.ambience && e.loops == 99 && e.startMs == 0) played = true;
        EXPECT_TRUE(played) << c.ambience;
    }
}

}  // namespace
}  // namespace ls
