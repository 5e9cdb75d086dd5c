/*
 * Gives sniper screens their common parts: a level scene that zooms and pans beneath a fixed aim
 * point, a HUD, a scope with its firing cycle, and the way out through an end panel. The level has
 * to be placed before the HUD, which reads its settings. Zooming in attaches the scene's pan
 * handler and sets the state to "aiming", which a shot requires; lowering the view undoes both.
 * Shots are tested at the aim point, and the mission counters they raise feed the end panels. A
 * win or a failure clears gamePlay, which blocks further shots and a second panel.
 */
#include "screens/sniper_common.h"

#include <algorithm>
#include <cmath>

#include "assets/library.h"
#include "core/awards.h"
#include "core/global_var.h"
#include "core/runtime.h"
#include "core/the_game.h"
#include "platform/services/log.h"

namespace ls {

namespace {

using G = globalVar;

// Load preview frames: the view is shown through the scope from 10 to 30, the preview
// stops and hides at 80.
constexpr int kPreviewScopeUp = 10, kPreviewScopeDown = 30, kPreviewEnd = 80;
// The death clip's frame from which the mission counts as failed.
constexpr int kDeathFails = 80;
// Breath: the longest hold, the hold after which letting go is heard, the fall per tick.
constexpr int kBreathMax = 150, kBreathHeard = 50, kBreathFall = 5;
// Pan gain, put into accMove by breathTick(). Sideways it is divided by 10, so a tilt of 0.1 moves
// the scene 2 units per call at 200 and 0.5 while the breath is held.
constexpr double kGain = 200, kGainHeld = 50;
constexpr int kMagazine = 5;
// The scope's frames and the frame of its `main` at which each animation is over.
constexpr int kScopeReady = 1, kScopeShot = 2, kScopeBolt = 3, kScopeReload = 4;
constexpr int kShotDone = 30, kBoltDone = 30, kReloadDone = 90;

std::string number(double v) { return std::to_string(static_cast<long long>(v)); }

// A HUD member by its dotted path; a stand-in (and one line naming it) if the HUD lacks it,
// so a broken asset shows wrongly instead of stopping the game.
ClipPtr member(const ClipPtr& in, const std::string& path) {
    if (ClipPtr c = in->find(path)) return c;
    logLine(in->className() + ": no member '" + path + "'");
    return Clip::container(path);
}

// A member the HUD's frame does not hold by design (the joystick frame has no breath
// button, tunnel or zoom buttons): a quiet stand-in.
ClipPtr memberIfAny(const ClipPtr& in, const std::string& path) {
    if (ClipPtr c = in->find(path)) return c;
    return Clip::container(path);
}

// The HUD frame of the joystick sniper screens.
constexpr int kStickFrame = 3;

}  // namespace

// Rounds down, so 2 hits from 3 shots give 66. No shots, or NaN, give 0 instead of a division by
// zero. The result is not capped: one shot can kill several targets, and 3 hits from 2 shots give
// 150.
int accuracyPercent(double hits, double shots) {
    if (!(shots > 0)) return 0;
    double quotient = hits / shots;
    return static_cast<int>(std::floor(quotient * 100));
}

SniperScreen::SniperScreen(std::string className, the_game& shell) : Screen(std::move(className), shell) {
    static int made = 0;
    // The running number makes the key differ between two screens of the same class, so removing
    // one screen's tilt listener cannot remove the other's.
    tiltKey_ = this->className() + "#" + std::to_string(++made);
    // Snapshot that restorePractiseCounters() puts back, so it has to be taken before the first
    // shot is counted.
    startShots = G::shots;
    startHits = G::hits;
    startSniperShots = G::sniperShots;
    startSniperHits = G::sniperHits;
}

SniperScreen::~SniperScreen() {
    // Normally released when the player leaves; this covers a screen dropped otherwise
    // (the game shutting down), so no handler outlives it.
    if (Session::current()) stage().accelerometer().removeListener(tiltKey_);
    if (scene_) removeLevelHandlers();
    if (hud_.clip) hud_.clip->removeTickHandler("hudUpdate");
    if (scope_) scope_->removeTickHandler("gunUpdate");
}

// ---- placement ----

void SniperScreen::placeLevel() {
    // Signs that multiply each pan step, for tilt and joystick alike.
    invertXnum = G::invertX ? -1 : 1;
    invertYnum = G::invertY ? -1 : 1;

    if (!G::missionArray.empty() && G::missionArray[0]) {
        level_ = G::missionArray[0];
    } else {
        logLine(className() + ": no level in missionArray; showing an empty scene");
        // An empty level keeps level_ non-null, which the later methods rely on when they read it
        // without a check.
        level_ = std::make_shared<Level>("none");
    }
    scene_ = level_->clip();
    scene_->setScaleX(float(level_->bgScale));
    scene_->setScaleY(float(level_->bgScale));
    scene_->setPosition(0, 0);
    clip_->addChild(scene_);

    // The unzoomed placement. lowerView() returns to this position, and the zoomed scale is
    // computed from this scale.
    bgStartX = scene_->x();
    bgStartY = scene_->y();
    bgScaleX = scene_->scaleX();
    bgScaleY = scene_->scaleY();

    targetsArray = level_->targets();
    zoomNum = level_->zoomNum;
    impactScale = level_->impactScale;
    // Pan limits for clampPan(), growing with the zoom: a zoomNum of 2 allows 700 units to either
    // side and 250 up or down.
    bgMaxX = 350 * zoomNum;
    bgMaxY = 125 * zoomNum;
}

// Call after placeLevel(), since the level decides whether the clock and the hits box show. The
// HUD is moved to its frame before the lookups because the members present depend on the frame.
void SniperScreen::placeHud(int frame) {
    SniperHud& h = hud_;
    h.clip = AssetLibrary::instance().make("hudClip", "hudClip");
    h.clip->gotoAndStop(frame);
    clip_->addChild(h.clip);
    h.clip->setTouchTarget(false);

    // On the joystick frame a missing tilt control is expected and goes unlogged; on other frames
    // it is reported like any missing member.
    auto tiltOnly = [&](const std::string& path) {
        return frame == kStickFrame ? memberIfAny(h.clip, path) : member(h.clip, path);
    };
    h.loadScreen = member(h.clip, "loadScreen");
    h.zoomButtons = tiltOnly("zoomButtons");
    h.buttonZoomOut = tiltOnly("zoomButtons.buttonZoomOut");
    h.rifleVision = member(h.clip, "rifleVision");
    h.buttonLeft = tiltOnly("buttonLeft");
    h.buttonRight = member(h.clip, "buttonRight");
    h.menuClip = member(h.clip, "menuClip");
    h.magDisplay = member(h.clip, "magDisplay");
    h.bullets = member(h.clip, "magDisplay.bullets");
    h.tunnel = tiltOnly("tunnel");
    h.deathClip = member(h.clip, "deathClip");
    h.timerClip = member(h.clip, "timerClip");
    h.mins = member(h.clip, "timerClip.mins");
    h.secs = member(h.clip, "timerClip.secs");
    h.milisecs = member(h.clip, "timerClip.milisecs");
    h.zero = member(h.clip, "timerClip.zero");
    h.hitDisplay = member(h.clip, "hitDisplay");
    h.hits = member(h.clip, "hitDisplay.hits");
    h.accuracy = member(h.clip, "hitDisplay.accuracy");
    h.endWin = member(h.clip, "endWin");
    h.endFail = member(h.clip, "endFail");
    h.bonusDisplay = member(h.clip, "bonusDisplay");
    h.trainDisplay = member(h.clip, "trainDisplay");
    h.chalEnd = member(h.clip, "chalEnd");

    // The handler captures a raw this, so releaseHud() or the destructor has to remove it before
    // the screen is gone.
    h.clip->addTickHandler("hudUpdate", [this] { hudUpdate(); });

    if (level_->timed) {
        h.timerClip->setVisible(true);
        h.zero->setVisible(false);
    } else {
        h.timerClip->setVisible(false);
    }
    h.hitDisplay->setVisible(level_->hitDisplay);
    for (const ClipPtr& c : {h.bonusDisplay, h.trainDisplay, h.chalEnd, h.zoomButtons, h.endFail, h.endWin})
        c->setVisible(false);
    h.rifleVision->setVisible(true);
    h.rifleVision->setTouchTarget(false);
}

void SniperScreen::listenToTilt() {
    listeningToTilt_ = true;
    Accelerometer& acc = stage().accelerometer();
    acc.setRequestedUpdateInterval(300);
    acc.addListener(tiltKey_, [this](float x, float z) { onTilt(x, z); });
}

void SniperScreen::onTilt(float x, float z) {
    stage().accelerometer().setRequestedUpdateInterval(300);
    accX = x;
    accZ = z;
    // Set when the view was zoomed before any reading had come in: the first reading then becomes
    // the resting angle that up and down tilt is measured from.
    if (placeOnFirstReading_) {
        accZPlace = accZ;
        placeOnFirstReading_ = false;
    }
    hasReading_ = true;
}

// ---- HUD tick steps ----

int SniperScreen::playLoadScreen() {
    const ClipPtr& load = hud_.loadScreen;
    int frame = load->currentFrame();
    if (frame != kPreviewEnd) load->play();
    else load->setVisible(false);
    if (frame >= kPreviewScopeDown || load->totalFrames() < kPreviewScopeDown) previewDone_ = true;
    return frame;
}

// The two view changes hang on exact frames, 10 and 30, so this has to be called on the ticks when
// the clip shows them; a skipped frame 30 would leave the scope up.
int SniperScreen::loadPreview() {
    int frame = playLoadScreen();
    // The rifle is the view while not zoomed, so it gives way to the preview's scope too.
    if (frame == kPreviewScopeUp) {
        raiseScope();
        hud_.zoomButtons->setVisible(true);
        showZoomedView();
    }
    if (frame == kPreviewScopeDown) {
        showBaseView();
        hud_.zoomButtons->setVisible(false);
        takeScopeAway();
    }
    return frame;
}

// Scopes and fades are added to the same parent after the HUD and would cover it, so the HUD is
// moved to the last index.
void SniperScreen::hudToTop() { clip_->setChildIndex(hud_.clip.get(), clip_->numChildren() - 1); }

// Frames count from 1, so an empty magazine is frame 1 and a full one of 5 is frame 6.
void SniperScreen::showMagazine() { hud_.bullets->gotoAndStop(mag + 1); }

// Turns the end of the death clip into a failure, which checkMissionEnd() then shows. The test of
// fail makes the trace line appear once.
void SniperScreen::checkDeathClip() {
    if (hud_.deathClip->currentFrame() >= kDeathFails && !level_->fail) {
        level_->fail = true;
        trace("level fail set by the death clip");
    }
}

// A hold adds 1 per call and lowers the gain to 50. Once the count is 150 the hold is broken, and
// the same call already starts the fall: the count drops to 145 and the gain jumps to 200 + 2 *
// 145 = 490, so the view sways hardest right after a long hold. It then eases back by 10 per call
// until the gain is 200 again.
void SniperScreen::breathTick() {
    if (breatheNum > 1) hud_.tunnel->gotoAndStop(breatheNum);
    if (breatheNum >= kBreathMax) {
        breatheHold = false;
        sound().play("breatheOutSound", 0, 0);
    }
    if (breatheHold) {
        breatheNum += 1;
        accMove = kGainHeld;
    }
    if (!breatheHold) {
        if (breatheNum > 1) {
            // Not clamped at 0: a count of 3 becomes -2. The tests for more than 1 keep such
            // values away from the tunnel's frames and end the fall.
            breatheNum -= kBreathFall;
            accMove = kGain + 2.0 * breatheNum;
        } else {
            accMove = kGain;
        }
    }
}

void SniperScreen::showClock() {
    if (!level_->timed) return;
    hud_.mins->setText(std::to_string(level_->mins));
    hud_.secs->setText(std::to_string(level_->secs));
    hud_.milisecs->setText(std::to_string(level_->milisecs));
    if (level_->secs < 10) hud_.zero->setVisible(true);
}

void SniperScreen::showHitsBox(double hits, double shots) {
    if (!level_->hitDisplay) return;
    hud_.hits->setText(number(hits));
    hud_.accuracy->setText(shots > 0 ? std::to_string(accuracyPercent(hits, shots)) : "0");
}

// ---- the scope ----

void SniperScreen::placeScope() {
    takeScopeAway();  // never two scopes: the old one would keep its handler
    scope_ = AssetLibrary::instance().make("scope", "scope");
    scope_->gotoAndStop(kScopeReady);
    clip_->addChild(scope_);
    scope_->addTickHandler("gunUpdate", [this] { gunUpdate(); });
}

void SniperScreen::raiseScope() {
    placeScope();
    addScopeFade();
}

void SniperScreen::addScopeFade() { clip_->addChild(AssetLibrary::instance().make("scopeFade", "scopeFade")); }

void SniperScreen::takeScopeAway() {
    if (!scope_) return;
    scope_->removeTickHandler("gunUpdate");
    scope_->removeFromParent();
    scope_ = nullptr;
}

// Moves the scope from shot to bolt or reload and back to ready, each step waiting for an exact
// frame of the nested main clip. With 5 rounds, a shot leaves 4, so frame 30 leads to the bolt and
// its frame 30 to ready. After the fifth shot mag is 0 and the reload runs to frame 90, where the
// magazine is filled again. The "loading" state keeps canFire() false in between.
void SniperScreen::weaponCycle() {
    if (!scope_) return;
    // Looks up main anew on each use, because the step before may have moved the scope to another
    // frame.
    auto at = [&](int frame, int mainFrame) {
        if (scope_->currentFrame() != frame) return false;
        ClipPtr main = scope_->child("main");
        return main && main->currentFrame() == mainFrame;
    };
    if (at(kScopeShot, kShotDone)) {
        action = "loading";
        scope_->gotoAndStop(mag > 0 ? kScopeBolt : kScopeReload);
    }
    if (at(kScopeBolt, kBoltDone)) {
        action = "aiming";
        scope_->gotoAndStop(kScopeReady);
    }
    if (at(kScopeReload, kReloadDone)) {
        action = "aiming";
        mag = kMagazine;
        scope_->gotoAndStop(kScopeReady);
    }
}

// The death clip rests on frame 1 until checkMissionEnd() plays it from frame 2.
bool SniperScreen::playerDown() const { return hud_.deathClip->currentFrame() > 1; }

// ---- aiming ----

void SniperScreen::zoomInAt(float sx, float sy) {
    bgTouchX = std::floor(double(sx) - kAimX + 0.5);
    bgTouchY = std::floor(double(sy) - kAimY + 0.5);
    scene_->addTickHandler("bgUpdate", [this] { bgUpdate(); });
    raiseScope();
    hud_.zoomButtons->setVisible(true);
    sound().play("scopeInSound", 0, 0);
    action = "aiming";
    // The angle the device is held at now becomes level, so the view does not drift up or down
    // from the player's normal grip.
    accZPlace = accZ;
    if (!hasReading_) placeOnFirstReading_ = true;
    scene_->setX(float(scene_->x() - bgTouchX * zoomNum));
    scene_->setY(float(scene_->y() - bgTouchY * zoomNum));
    showZoomedView();
}

void SniperScreen::startLevelClock() {
    if (!level_->timed) return;
    if (level_->secTimer) level_->secTimer->start();
    if (level_->milisecTimer) level_->milisecTimer->start();
}

void SniperScreen::stopLevelClock() {
    if (!level_->timed) return;
    if (level_->secTimer) level_->secTimer->stop();
    if (level_->milisecTimer) level_->milisecTimer->stop();
}

// Sideways tilt counts from zero, up and down from the resting angle. At a gain of 200, a tilt
// 0.15 above that angle moves the scene 0.15 * 200 * 2 / 15 = 4 units, before the invert sign.
void SniperScreen::panByTilt(bool sideways, bool upDown) {
    if (sideways) scene_->setX(float(scene_->x() + accX * accMove / 10 * invertXnum));
    if (upDown) scene_->setY(float(scene_->y() + (accZ - accZPlace) * accMove * 2 / 15 * invertYnum));
}

// zoomNum must not be negative, as std::clamp needs its lower bound to be no greater than the
// upper one.
void SniperScreen::clampPan() {
    scene_->setX(std::clamp(scene_->x(), float(-bgMaxX), float(bgMaxX)));
    scene_->setY(std::clamp(scene_->y(), float(-bgMaxY), float(bgMaxY)));
}

void SniperScreen::zoomOut() {
    lowerView();
    hud_.zoomButtons->setVisible(false);
    takeScopeAway();
}

// Shared by the tilt and joystick ways of zooming out, which differ in what they do with the
// scope. The pan handler goes too, otherwise it could move the scene away from its base position
// again.
void SniperScreen::lowerView() {
    action = "idle";
    sound().play("scopeOutSound", 0, 0);
    scene_->removeTickHandler("bgUpdate");
    scene_->setPosition(float(bgStartX), float(bgStartY));
    showBaseView();
}

// Scales from the saved base and not from the current scale, so repeated calls do not add up: a
// base of 0.5 at a zoom of 2 gives 1 however often it runs.
void SniperScreen::showZoomedView() {
    hud_.rifleVision->setVisible(false);
    scene_->setScaleX(float(bgScaleX * zoomNum));
    scene_->setScaleY(float(bgScaleY * zoomNum));
}

void SniperScreen::showBaseView() {
    scene_->setScaleX(float(bgScaleX));
    scene_->setScaleY(float(bgScaleY));
    hud_.rifleVision->setVisible(true);
}

void SniperScreen::breathIn() {
    if (action == "aiming" && gamePlay) {
        sound().play("breatheInSound", 0, 0);
        breatheHold = true;
    }
    // Both lifting the finger and sliding off the button end the hold; without the second, a
    // finger that slid away would leave it running.
    for (EventType t : {EventType::TouchEnd, EventType::TouchRollOut})
        hud_.buttonLeft->addListener(t, "buttonLeftEnd", [this](const TouchEvent&) { breathEnd(); });
}

void SniperScreen::breathEnd() {
    // When breathTick() has already broken the hold, breatheHold is false here, so the sound is
    // not played a second time.
    if (breatheHold && breatheNum > kBreathHeard) sound().play("breatheOutSound", 0, 0);
    breatheHold = false;
}

// ---- the shot ----

bool SniperScreen::canFire() const {
    return action == "aiming" && scope_ && scope_->currentFrame() == kScopeReady && mag > 0 && gamePlay;
}

void SniperScreen::beginShot() {
    // Blocks another shot until weaponCycle() has brought the state back to "aiming".
    action = "shot";
    sound().play("r700", 0, 0);
    mag -= 1;
    scope_->gotoAndStop(kScopeShot);
}

// Marks are placed in the scene's own coordinates, so they stay on the spot that was hit while the
// scene pans and zooms.
Vec2 SniperScreen::aimInScene() const { return scene_->globalToLocal({kAimX, kAimY}); }

// p is in scene coordinates and sets where the marks go, while the hit tests take the aim point in
// stage coordinates. A shot can mark both a solid surface and glass if they overlap there; with
// surfaces false it leaves just the tracer.
void SniperScreen::addShotMarks(Vec2 p, bool surfaces) {
    AssetLibrary& lib = AssetLibrary::instance();
    ClipPtr tracer = lib.make("shotTracerClip");
    tracer->setPosition(p.x, p.y);
    scene_->addChild(tracer);
    if (!surfaces) return;
    const Vec2 aim{kAimX, kAimY};
    if (level_->hitter && level_->hitter->hitTestPoint(aim)) {
        ClipPtr mark = lib.make("shotHitImpact");
        mark->setPosition(p.x, p.y);
        mark->setScale(float(impactScale));
        scene_->addChild(mark);
    }
    if (level_->glass && level_->glass->hitTestPoint(aim)) {
        ClipPtr mark = lib.make("glassHitImpact");
        mark->setPosition(p.x, p.y);
        mark->setScale(float(impactScale));
        mark->setRotation(float(randomUnit() * 360));
        scene_->addChild(mark);
    }
}

// A target dies when the aim point is on its main part and no cover is in the way. A touch
// elsewhere on its clip, or a covered one, makes a living target panic. The loop goes on after a
// kill, so overlapping targets can fall to one shot and the result can be above 1.
int SniperScreen::shootTargets(bool noHitCovers, const std::function<void(Clip&)>& onKill) {
    const Vec2 aim{kAimX, kAimY};
    const bool covered = noHitCovers && level_->noHit && level_->noHit->hitTestPoint(aim);
    int kills = 0;
    for (const ClipPtr& target : targetsArray) {
        if (!target->hitTestPoint(aim)) continue;
        ClipPtr main = target->child("main");
        if (main && main->hitTestPoint(aim) && !covered) {
            // Runs before the target is marked dead, so the callback still sees the state it had
            // before this shot.
            onKill(*target);
            setTargetDead(*target, true);
            target->gotoAndStop("death");
            ++kills;
        } else if (targetDead(*target) == false) {
            target->gotoAndStop("panic");
        }
    }
    return kills;
}

// The kick is not clamped here; the view may pass the pan limit until the next clampPan().
void SniperScreen::endShot(float kick) {
    breatheHold = false;
    scene_->setY(scene_->y() + kick);
}

// Needs canFire() to hold. The kick comes last because it moves the scene: applied earlier, the
// marks and hit tests would land beside the spot the player aimed at.
void SniperScreen::shoot(float kick) {
    beginShot();
    countMissionShot();
    addShotMarks(aimInScene());
    int kills = shootTargets(true, [](Clip&) { countMissionHit(); });
    trace("shot, hits " + std::to_string(kills));
    endShot(kick);
}

// The m counters cover this mission and are zeroed by clearMission(); the others run on across
// missions.
void SniperScreen::countMissionShot() {
    G::mshots += 1;
    G::shots += 1;
    G::sniperShots += 1;
}

void SniperScreen::countMissionHit() {
    G::mhits += 1;
    G::hits += 1;
    G::sniperHits += 1;
}

// ---- mission end ----

void SniperScreen::checkMissionEnd() {
    // The frame test makes this run once, since the clip leaves frame 1 here. The failure panel
    // comes later, when checkDeathClip() sees the clip reach frame 80.
    if (level_->dead && hud_.deathClip->currentFrame() == 1) {
        if (scope_) scope_->removeTickHandler("gunUpdate");
        scene_->removeTickHandler("bgUpdate");
        action = "idle";
        sound().stopAll();
        hud_.deathClip->gotoAndPlay(2);
        trace("player down");
    }
    // The win is checked first and clears gamePlay, so a level that is both won and failed shows
    // the win panel alone.
    checkWin(WinAward::ExtraAccurate);
    if (level_->fail && gamePlay) showFailPanel();
}

void SniperScreen::checkWin(WinAward extraHits) {
    if (level_->win && gamePlay) showWinPanel(extraHits);
}

void SniperScreen::showWinPanel(WinAward extraHits) {
    openEndPanel(hud_.endWin, "ui_win");
    if (G::mhits > 0) {
        accNum = accuracyPercent(G::mhits, G::mshots);
        if (accNum >= 100) G::perfectWin += 1;
        // More hits than shots: the first time earns the award, later wins show 100.
        if (extraHits == WinAward::ExtraAccurate && accNum > 100 && !award(G::extraaccurate, "extraaccurate")) {
            accNum = 100;
            // The hit and shot counts are already on the panel, so they keep the real numbers.
            // With 3 hits from 2 shots and the award already held, the panel reads 3 and 2, and
            // the accuracy, computed again from the changed count, reads 100.
            G::mhits = G::mshots;
        }
        showPanelAccuracy(hud_.endWin);
    }
    trace("end panel win");
    listenToPanel(hud_.endWin);
}

void SniperScreen::showFailPanel() {
    openEndPanel(hud_.endFail, "ui_fail");
    if (G::mhits > 0) showPanelAccuracy(hud_.endFail);
    trace("end panel fail");
    listenToPanel(hud_.endFail);
}

// The order matters: stopping all sounds after starting the jingle would silence it too.
void SniperScreen::openEndPanel(const ClipPtr& panel, const std::string& jingle) {
    action = "idle";
    sound().stopAll();
    gamePlay = false;
    sound().play(jingle, 0, 0);
    panel->setVisible(true);
    showPanelCounts(panel);
}

void SniperScreen::showPanelCounts(const ClipPtr& panel) {
    for (const char* f : {"hits", "hits2"}) member(panel, f)->setText(number(G::mhits));
    for (const char* f : {"shots", "shots2"}) member(panel, f)->setText(number(G::mshots));
}

void SniperScreen::showPanelAccuracy(const ClipPtr& panel) {
    std::string pct = std::to_string(accuracyPercent(G::mhits, G::mshots));
    for (const char* f : {"accuracy", "accuracy2"}) member(panel, f)->setText(pct);
}

void SniperScreen::listenToPanel(const ClipPtr& panel) {
    panel->addListener(EventType::TouchBegin, "endGame", [this](const TouchEvent&) { endGame(); });
}

// ---- leaving ----

void SniperScreen::clearMission() {
    G::mshots = 0;
    G::mhits = 0;
    sound().stopAll();
}

// Takes a practice mission's shots and hits back out of the running totals. Clearing the flag
// makes a second call do nothing.
void SniperScreen::restorePractiseCounters() {
    if (!G::practiseMission) return;
    G::shots = startShots;
    G::hits = startHits;
    G::sniperShots = startSniperShots;
    G::sniperHits = startSniperHits;
    G::practiseMission = false;
}

// scene_ stays set after it leaves its parent, so the destructor can run removeLevelHandlers()
// once more.
void SniperScreen::releaseLevel() {
    // Every handler the screen put on the level goes: the level object may outlive the
    // screen (a failure countdown still running after its endCode).
    removeLevelHandlers();
    if (listeningToTilt_) stage().accelerometer().removeListener(tiltKey_);
    listeningToTilt_ = false;
    scene_->removeFromParent();
}

// Both releaseLevel() and the destructor rely on this list, so a new handler on the scene that
// captures this has to be added here.
void SniperScreen::removeLevelHandlers() {
    scene_->removeTickHandler("bgUpdate");
    scene_->removeTickHandler("missionUpdate");
    scene_->removeListener(EventType::TouchBegin, "stageTouch");
}

void SniperScreen::releaseHud() {
    hud_.clip->removeTickHandler("hudUpdate");
    hud_.clip->removeFromParent();
}

void SniperScreen::leaveToMenu() {
    releaseLevel();
    releaseHud();
    // Taken before the screen is removed, so the last call goes through a local reference and not
    // through a member.
    the_game& shell = main_class;
    removeThisScreen();  // the shell keeps this screen alive until its next tick
    shell.select_the_level();
}

// ---- the joystick ----

void SniperScreen::placeStick() {
    SniperHud& h = hud_;
    h.touchPad = member(h.clip, "touchPad");
    h.touchPadOver = member(h.clip, "touchPadOver");
    h.joyStick = member(h.clip, "joyStick");
    h.knob = member(h.clip, "joyStick.knob");
    h.touchPad->addListener(EventType::TouchBegin, "touchBegin", [this](const TouchEvent&) { stickBegin(); });
    for (const ClipPtr& c : {h.touchPad, h.touchPadOver})
        c->addListener(EventType::TouchEnd, "touchEnd", [this](const TouchEvent&) { stickEnd(); });
}

// The joystick screens keep one scope throughout and fade it by alpha, so its handler and firing
// cycle go on while the view is lowered.
void SniperScreen::raiseHiddenScope() {
    placeScope();
    scope_->setAlpha(0);
}

int SniperScreen::loadPreviewStick() {
    int frame = playLoadScreen();
    // The rifle gives way to the zoomed preview, as on the tilt screens.
    if (frame == kPreviewScopeUp) {
        addScopeFade();
        showZoomedView();
    }
    if (frame == kPreviewScopeDown) showBaseView();
    return frame;
}

void SniperScreen::stickBegin() {
    // The preview shows the view zoomed by itself, and a player who is down aims no more.
    if (!previewDone_ || playerDown()) return;
    // During a bolt or reload the touch is not made active, so panByStick() and knobTick()
    // disregard its moves.
    if (action != "loading") {
        touchActive = true;
        stickZoomIn();
    }
    scene_->addTickHandler("bgUpdate", [this] { bgUpdate(); });
    hud_.touchPad->addListener(EventType::TouchMove, "touchMove", [this](const TouchEvent& e) { stickMove(e); });
}

// Stores the finger's offset from the pad's reference point; panning and the knob both read it on
// later ticks.
void SniperScreen::stickMove(const TouchEvent& e) {
    touchCurrentX = double(e.stage.x) - kPadX;
    touchCurrentY = double(e.stage.y) - kPadY;
}

void SniperScreen::stickEnd() {
    touchActive = false;
    touchCurrentX = 0;
    touchCurrentY = 0;
    hud_.touchPad->removeListener(EventType::TouchMove, "touchMove");
}

// The view is raised from "idle" alone, so a touch while already aiming does not replay the sound
// or the fade. The level clock is started in either case.
void SniperScreen::stickZoomIn() {
    if (action == "idle" && gamePlay) {
        scene_->addTickHandler("bgUpdate", [this] { bgUpdate(); });
        if (scope_) scope_->setAlpha(1);
        addScopeFade();
        sound().play("scopeInSound", 0, 0);
        action = "aiming";
        showZoomedView();
    }
    startLevelClock();
}

// The scene moves against the stick, so pushing right brings what lies to the right under the aim
// point. A larger bgMove means slower panning, and it must not be 0.
void SniperScreen::panByStick() {
    if (!touchActive) return;
    scene_->setX(float(scene_->x() - touchCurrentX / bgMove * invertXnum));
    scene_->setY(float(scene_->y() - touchCurrentY / bgMove * invertYnum));
}

void SniperScreen::stickZoomOut() {
    lowerView();
    if (scope_) scope_->setAlpha(0);
}

// The knob follows at a quarter of the finger's offset, so 40 units show as 10. On release it
// loses a fifth of its distance per call: 10, 8, 6.4 and so on towards the centre.
void SniperScreen::knobTick() {
    Clip& knob = *hud_.knob;
    if (touchActive) {
        knob.setPosition(float(touchCurrentX / 4), float(touchCurrentY / 4));
    } else {
        knob.setX(knob.x() - knob.x() / 5);
        knob.setY(knob.y() - knob.y() / 5);
    }
}

// ---- voice lines ----

void SniperScreen::playVoice(const std::string& name) {
    if (voiceChannel_ != kNoChannel) sound().stop(voiceChannel_);
    voiceChannel_ = sound().play(name, 0, 0);
}


// ---- the training ----

std::vector<ClipPtr> SniperScreen::aimBars() const {
    return {level_->aimBarLeft, level_->aimBarRight, level_->aimBarUp, level_->aimBarDown};
}

std::vector<ClipPtr> SniperScreen::showTrainingHud() {
    hud_.timerClip->setVisible(false);
    hud_.hitDisplay->setVisible(false);
    hud_.trainDisplay->setVisible(true);
    std::vector<ClipPtr> arrows;
    for (const char* name : {"arrowLeft", "arrowRight", "arrowUp", "arrowDown"}) {
        ClipPtr arrow = member(hud_.trainDisplay, name);
        arrow->setTouchTarget(false);
        arrow->setVisible(false);
        arrows.push_back(arrow);
    }
    return arrows;
}

// ---- the in-game menu ----

void SniperScreen::listenToMenu() {
    hud_.menuClip->addListener(EventType::TouchBegin, "hudTouch", [this](const TouchEvent& e) { menuTouch(e); });
}

// Acts on the name of the part touched, and other names are ignored.
void SniperScreen::menuTouch(const TouchEvent& e) {
    if (e.targetName == "touchOut") hud_.menuClip->gotoAndPlay(2);
    else if (e.targetName == "touchIn") hud_.menuClip->gotoAndPlay(16);
    else if (e.targetName == "touchYes") quit();
}

}  // namespace ls
