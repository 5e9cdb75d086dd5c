/*
 * Fills a list of achievements once, at construction, and scrolls it by dragging. Press and move
 * events record pointer heights, a timer keeps pulling the drag's start up to the latest height,
 * and a tick handler turns the remaining difference into list movement.
 */
#include "menus/achievements.h"

#include <string>

#include "assets/library.h"
#include "core/achievements.h"
#include "core/global_var.h"

namespace ls {

namespace {
constexpr double kScrollSampleMs = 200;
}  // namespace

achievements::achievements()
    : scrollTimer(std::make_unique<Timer>(kScrollSampleMs)),
      clip_(AssetLibrary::instance().make("achievements_list", "achievementsList")) {
    list_ = clip_->child("list");
    if (!list_) {  // a broken asset: keep a list so the screen still works and closes
        list_ = Clip::container("list");
        clip_->addChild(list_);
    }
    if (ClipPtr count = clip_->child("achGot")) count->setText(std::to_string(globalVar::achGot));

    scrollTimer->setName("scrollTimer");
    // Makes the difference measure recent movement, not the whole drag, so a resting finger stops
    // the list within one timer period.
    scrollTimer->onTimer([this] { touchStart = pointerY_; });
    list_->addListener(EventType::MouseDown, "listPress", [this](const TouchEvent& e) { press(e); });
    list_->addListener(EventType::MouseOut, "listOut", [this](const TouchEvent&) { release(); });
    list_->addTickHandler("listScroll", [this] { scrollTick(); });

    for (const Achievement& a : achievementCatalogue()) {
        if (ClipPtr name = list_->child(std::string("name_") + a.key)) name->setText(a.name);
        if (ClipPtr how = list_->child(std::string("how_") + a.key)) how->setText(a.how);
        // The child named by the bare key is the cover, hidden once the flag is set.
        if (*a.flag)
            if (ClipPtr cover = list_->child(a.key)) cover->setVisible(false);
    }
}

// The handlers capture `this`, so they must go before the object does. The last two are present
// only if the screen closes mid-drag.
achievements::~achievements() {
    scrollTimer->stop();
    list_->removeTickHandler("listScroll");
    list_->removeListener(EventType::MouseDown, "listPress");
    list_->removeListener(EventType::MouseOut, "listOut");
    list_->removeListener(EventType::MouseMove, "listMove");
    list_->removeListener(EventType::MouseUp, "listRelease");
}

void achievements::press(const TouchEvent& e) {
    scrollTimer->start();  // a running timer keeps running
    pointerY_ = int(e.stage.y);
    if (!touched) {
        touchStart = touchUpdate = pointerY_;
        touched = true;
    }
    list_->addListener(EventType::MouseMove, "listMove", [this](const TouchEvent& m) {
        pointerY_ = int(m.stage.y);
        touchUpdate = pointerY_;
    });
    list_->addListener(EventType::MouseUp, "listRelease", [this](const TouchEvent&) { release(); });
}

// Equal heights stop the scrolling. The timer must stop too, or it would copy the old pointer
// height into touchStart and set the list moving again.
void achievements::release() {
    touched = false;
    list_->removeListener(EventType::MouseMove, "listMove");
    list_->removeListener(EventType::MouseUp, "listRelease");
    touchUpdate = touchStart = 0;
    scrollTimer->stop();
}

void achievements::scrollTick() {
    moveNum = touchStart - touchUpdate;
    float y = list_->y();
    // A quarter of the difference per tick: a finger going from 300 to 260 gives 40, so the list
    // rises by 10.
    if (y >= kListMin && y <= kListMax) y -= float(double(moveNum) / 4);
    if (y > kListMax) y = kListMax;
    if (y < kListMin) y = kListMin;
    list_->setY(y);
}

}  // namespace ls
