// The pistol practise range: fourteen poppers close up behind timber barricades, three of
// them sliding along their lanes. A knocked-down popper springs back up and is armed again,
// and a near miss makes a standing one wobble.
#include "core/level.h"
#include "levels/range_patrol.h"

namespace ls {

class bg_practise2 : public Level {
public:
    static constexpr int kTargets = 14;
    ClipPtr cover;
    std::vector<ClipPtr> poppers;  // targets1 .. targets14

    bg_practise2() : Level("bg_practise2") {
        humveeDisplay = false;

        setScene("bg_practise2_scene");
        using R = range::Placement;
        static constexpr R kTable[kTargets] = {
            // target  class              x     y   scale rotation
            {1, "targetPopper", -20, -40, 0.9f, 0},      {2, "targetPopper", 3, 65, 0.9f, 0},
            {3, "targetPopperRed", -2, 67, 0.9f, 0},     {4, "targetPopper", -113, -40, 0.9f, 0},
            {5, "targetPopper", 465, 95, 0.9f, 0},       {6, "targetPopper", 420, 95, 0.9f, 0},
            {7, "targetPopper", 215, 102, 0.8f, 0},      {8, "targetPopper", 51, 36, 0.9f, 0},
            {9, "targetPopperRed", 80, 36, 0.9f, 0},     {10, "targetPopper", -196, 56, 0.7f, 0},
            {11, "targetPopper", -228, 39, 0.7f, 0},     {12, "targetPopper", -248, 39, 0.7f, 0},
            {13, "targetPopper", -298, 61, 0.7f, 0},     {14, "targetPopper", -325, 68, 0.7f, 0},
        };
        static constexpr int kOrder[kTargets] = {1, 2, 4, 3, 5, 6, 7, 8, 10, 9, 11, 12, 13, 14};
        poppers = range::placeTargets(kTable, kOrder, [this](auto&&... a) { return place(a...); });
        for (const ClipPtr& t : poppers) setTargetDead(*t, false);

        using P = range::Patrol;
        using A = P::Axis;
        static constexpr P kPatrols[] = {
            // target axis  step  lower  upper  starts toward smaller
            {5, A::X, 0.5, 340, 465, false},
            {8, A::X, 0.5, 51, 142, false},
            {14, A::X, 0.5, -400, -325, false},
        };
        patrols_ = std::make_unique<range::Patrols>(kPatrols, poppers);

        cover = place("p02_c", 30, 8, "cover");
        startAmbience("ambience_desert1", 99);
        cover->addTickHandler("coverUpdate", [this] { coverUpdate(); });
    }

    std::vector<ClipPtr> targets() override { return poppers; }

    void endCode() override { cover->removeTickHandler("coverUpdate"); }

private:
    std::unique_ptr<range::Patrols> patrols_;

    void coverUpdate() {
        range::rearm(poppers, targetDead, setTargetDead);
        patrols_->step();
    }
};

LS_REGISTER_LEVEL(bg_practise2);

}  // namespace ls
