// The carbine practise range: eighteen small poppers far down a long desert range, five of
// them sliding along their lanes. Any hit knocks one down; once it springs back up it is
// armed again.
#include "core/level.h"
#include "levels/range_patrol.h"

namespace ls {

class bg_practise3 : public Level {
public:
    static constexpr int kTargets = 18;
    ClipPtr cover;

    bg_practise3() : Level("bg_practise3") {
        humveeDisplay = false;
        targetsPlaced = 0;
        endCodeCalled = false;

        setScene("bg_practise3_scene");
        using R = range::Placement;
        static constexpr R kTable[kTargets] = {
            // target  class              x     y   scale rotation
            {1, "targetPopper", -83, -36, 0.4f, 0},      {2, "targetPopper", -35, 5, 0.4f, 0},
            {3, "targetPopperRed", -32, 6, 0.4f, 0},     {4, "targetPopper", -194, 39, 0.4f, 0},
            {5, "targetPopper", -120, 7, 0.4f, 0},       {6, "targetPopper", 96, 15, 0.3f, 0},
            {7, "targetPopper", 43, 15, 0.3f, 0},        {8, "targetPopper", -265, 36, 0.4f, 0},
            {9, "targetPopperRed", -290, 36, 0.4f, 0},   {10, "targetPopper", -280, 36, 0.4f, 0},
            {11, "targetPopper", 128, 20, 0.3f, 0},      {12, "targetPopper", 34, 14, 0.3f, 0},
            {13, "targetPopper", 57, 8, 0.3f, 0},        {14, "targetPopper", 400, 29, 0.4f, 0},
            {15, "targetPopper", 282, 22, 0.3f, 0},      {16, "targetPopper", 423, 29, 0.4f, 0},
            {17, "targetPopper", 400, 30, 0.4f, 0},      {18, "targetPopperRed", 383, 30, 0.4f, -15},
        };
        // targetArray follows this order, not the target numbers.
        static constexpr int kOrder[kTargets] = {1, 2, 4, 3, 5, 6, 7, 8, 10, 9, 11, 12, 13, 14, 15, 16, 17, 18};
        std::vector<ClipPtr> byNumber = range::placeTargets(kTable, kOrder, [this](auto&&... a) { return place(a...); });
        for (int n : kOrder) {
            setTargetDied(*byNumber[size_t(n - 1)], false);
            targetArray.push_back(byNumber[size_t(n - 1)]);
        }

        using P = range::Patrol;
        using A = P::Axis;
        static constexpr P kPatrols[] = {
            // target axis  step  lower  upper  starts toward smaller
            {5, A::X, 0.2, -120, -96, false},
            {8, A::X, 0.4, -330, -265, false},
            {10, A::X, 0.6, -330, -265, true},
            {14, A::X, 0.5, 340, 400, false},
            {17, A::X, 0.3, 400, 430, false},
        };
        patrols_ = std::make_unique<range::Patrols>(kPatrols, byNumber);

        cover = place("p03_c", 42, -12, "cover");
        startAmbience("ambience_desert1", 99);
        cover->addTickHandler("coverUpdate", [this] { coverUpdate(); });
    }

    void endCode() override {
        cover->removeTickHandler("coverUpdate");
        for (const ClipPtr& t : targetArray) clip_->removeChild(t.get());
        targetArray.clear();
    }

private:
    std::unique_ptr<range::Patrols> patrols_;

    void coverUpdate() {
        range::rearm(targetArray, targetDied, setTargetDied);
        patrols_->step();
    }
};

LS_REGISTER_LEVEL(bg_practise3);

}  // namespace ls
