// The sniper practise range: twenty steel poppers at several distances down a desert range,
// five of them sliding to and fro and one bobbing up and down behind its berm. They never
// stop coming back up, the range never ends, and a near miss never makes a popper wobble
// (their `dead` stays unset), so only a clean hit counts.
#include "core/level.h"
#include "levels/range_patrol.h"

namespace ls {

class bg_practise0 : public Level {
public:
    static constexpr int kTargets = 20;
    ClipPtr cover;
    std::vector<ClipPtr> poppers;  // targets1 .. targets20

    bg_practise0() : Level("bg_practise0") {
        hitDisplay = true;
        timed = false;
        zoomNum = 4;
        impactScale = 0.4;
        bgScale = 0.5;

        setScene("bg_practise0_scene");
        using R = range::Placement;
        static constexpr R kTable[kTargets] = {
            // target  class              x     y   scale rotation
            {1, "targetPopper", -426, -47, 0.6f, 0},     {2, "targetPopper", -487, -44, 0.6f, 0},
            {3, "targetPopperRed", -344, -48, 0.6f, 0},  {4, "targetPopper", -341, -49, 0.6f, 0},
            {5, "targetPopper", -405, 38, 0.6f, 0},      {6, "targetPopper", -494, 35, 0.55f, 0},
            {7, "targetPopper", -241, 30, 0.6f, 0},      {8, "targetPopper", -40, 30, 0.6f, 0},
            {9, "targetPopperRed", -105, 30, 0.6f, 0},   {10, "targetPopperRed", -130, 30, 0.6f, 0},
            {11, "targetPopperRed", -70, 30, 0.6f, 0},   {12, "targetPopper", 72, 36, 0.6f, 0},
            {13, "targetPopper", 252, 17, 0.5f, 0},      {14, "targetPopper", 205, 33, 0.5f, 0},
            {15, "targetPopper", 294, 33, 0.5f, 0},      {16, "targetPopper", 415, -11, 0.4f, 0},
            {17, "targetPopper", 470, 25, 0.4f, -10},    {18, "targetPopperRed", 469, 26, 0.4f, -15},
            {19, "targetPopper", 645, 30, 0.5f, 0},      {20, "targetPopper", 625, 30, 0.5f, 0},
        };
        // A later target is drawn over an earlier one.
        static constexpr int kOrder[kTargets] = {1, 2, 4, 3, 5, 6, 7, 8, 10, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
        poppers = range::placeTargets(kTable, kOrder, [this](auto&&... a) { return place(a...); });

        using P = range::Patrol;
        using A = P::Axis;
        static constexpr P kPatrols[] = {
            // target axis  step  lower  upper  starts toward smaller
            {5, A::X, 0.2, -405, -360, false},
            {6, A::Y, 0.2, 25, 35, true},
            {8, A::X, 0.4, -130, -40, false},
            {10, A::X, 0.6, -130, -40, true},
            {14, A::X, 0.4, 205, 230, false},
            {17, A::X, 0.25, 470, 485, false},
            {20, A::X, 0.25, 625, 690, false},
        };
        patrols_ = std::make_unique<range::Patrols>(kPatrols, poppers);

        cover = place("p01_c", 92, -23, "cover");
        startAmbience("ambience_desert1", 99);
        cover->addTickHandler("coverUpdate", [this] { patrols_->step(); });
    }

    std::vector<ClipPtr> targets() override { return poppers; }

    void endCode() override { cover->removeTickHandler("coverUpdate"); }

private:
    std::unique_ptr<range::Patrols> patrols_;
};

LS_REGISTER_LEVEL(bg_practise0);

}  // namespace ls
