// The mechanics every sniper-type screen shares: placing the level and the HUD, the load
// preview, raising and lowering the scope, tilt panning and the breath hold, the shot with
// its marks and target hits, the scope's weapon cycle, the end panels and leaving.
//
// Each screen derives from SniperScreen, registers the handlers it needs and writes them as
// short sequences of these building blocks, so the order of the steps reads in the screen's
// own file. The state lives in SniperState (public for reading: tests, tools).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/level.h"
#include "core/screen.h"
#include "platform/services/sound.h"

namespace ls {

// floor((a / b) * 100) with the quotient taken first in doubles; 0 when b is not above 0.
int accuracyPercent(double hits, double shots);

// The HUD members the sniper screens use; members a broken HUD lacks are empty stand-ins.
struct SniperHud {
    ClipPtr clip;
    ClipPtr loadScreen, zoomButtons, buttonZoomOut, rifleVision, buttonLeft, buttonRight;
    ClipPtr menuClip, magDisplay, bullets, tunnel, deathClip;
    ClipPtr timerClip, mins, secs, milisecs, zero;
    ClipPtr hitDisplay, hits, accuracy;
    ClipPtr endWin, endFail, bonusDisplay, trainDisplay, chalEnd;
    // The joystick screens' frame: the pad, the wider release area round it, the drawn stick.
    ClipPtr touchPad, touchPadOver, joyStick, knob;
};

struct SniperState {
    bool gamePlay = true;
    std::string action = "idle";  // "idle", "aiming", "shot", "loading"
    int mag = 5;
    int zoomNum = 0;
    double impactScale = 0;
    double bgScaleX = 1, bgScaleY = 1;
    double bgStartX = 0, bgStartY = 0;
    int bgMaxX = 0, bgMaxY = 0;
    double bgTouchX = 0, bgTouchY = 0;
    // Before the first reading: no sideways tilt and the usual holding angle. A zoom made
    // before any reading takes its neutral angle from the first one.
    double accX = 0, accZ = -0.9;
    double accZPlace = -0.9;
    double accMove = 200;
    int breatheNum = 0;
    bool breatheHold = false;
    int invertXnum = 1, invertYnum = 1;
    int accNum = 0;
    std::vector<ClipPtr> targetsArray;
    int startShots = 0, startHits = 0, startSniperShots = 0, startSniperHits = 0;

    // ---- joystick screens ----
    bool touchActive = false;                  // the pad is held
    double touchCurrentX = 0, touchCurrentY = 0;  // the finger's offset from the pad centre
    int bgMove = 8;                            // pan divisor

    // ---- the tilt training ----
    int trainNum = 1;  // the tutorial step, 1 to 7
    bool lookedLeft = false, lookedRight = false, lookedUp = false, lookedDown = false;
    bool vo4Played = false;
};

class SniperScreen : public Screen, protected SniperState {
public:
    SniperScreen(std::string className, the_game& shell);
    ~SniperScreen() override;

    const SniperState& state() const { return *this; }
    const LevelPtr& level() const { return level_; }
    const ClipPtr& scope() const { return scope_; }
    const SniperHud& hud() const { return hud_; }

    static constexpr float kAimX = 480, kAimY = 320;  // the crosshair, stage centre
    static constexpr float kPadX = 180, kPadY = 518;  // the joystick pad's centre

protected:
    // ---- placement ----
    // Inverts, the level from missionArray at its bgScale at the screen origin, its start
    // position and scale, its targets, zoom, impact scale and pan limits.
    void placeLevel();
    // The HUD on `frame`, above the level, not a touch target, with its tick handler; the
    // clock, hits box and panels set up as the sniper screens start.
    void placeHud(int frame);
    // Listens to the accelerometer (readings every 300 ms).
    void listenToTilt();

    // ---- HUD tick steps ----
    // The load preview: plays to frame 80 and hides there; at frame 10 the view is shown
    // zoomed through a scope, at frame 30 it returns. Returns the load screen's frame.
    int loadPreview();
    // Whether the preview has put its scope away, so a press may raise the player's own.
    bool previewDone() const { return previewDone_; }
    void hudToTop();
    void showMagazine();
    // The death clip at frame 80 or later sets the level's fail.
    void checkDeathClip();
    void breathTick();
    void showClock();
    void showHitsBox(double hits, double shots);

    // ---- the scope ----
    // A new scope on frame 1 (stopped) with its weapon-cycle handler, and a fade over it.
    void raiseScope();
    void takeScopeAway();
    // The weapon cycle: shot → bolt or magazine → ready.
    void weaponCycle();
    // The player has been hit: the death clip is playing or has played.
    bool playerDown() const;

    // ---- aiming ----
    // Raises the scope and zooms so that the pressed stage point comes under the crosshair.
    void zoomInAt(float sx, float sy);
    // Starts a timed level's clock (starting a running timer changes nothing).
    void startLevelClock();
    void stopLevelClock();
    void panByTilt(bool sideways = true, bool upDown = true);
    void clampPan();
    void zoomOut();
    void breathIn();
    void breathEnd();

    // ---- the shot ----
    bool canFire() const;
    // The shot begins: "shot", its sound, one round less, the scope on its shot frame.
    void beginShot();
    // The aim point in the scene's coordinates.
    Vec2 aimInScene() const;
    // The tracer, and the impact and glass marks where the aim point lies on them.
    void addShotMarks(Vec2 p, bool surfaces = true);
    // Every target under the aim point, in order: a kill (on `main`, and off the level's
    // noHit when `noHitCovers`) calls `onKill`, marks it dead and shows "death"; a near miss
    // on a target whose dead flag is false shows "panic". Returns the number of kills.
    int shootTargets(bool noHitCovers, const std::function<void(Clip& target)>& onKill);
    // The breath hold ends without a sound and the scene kicks down.
    void endShot(float kick);
    // One sniper shot at the aim point: begun and counted, its marks, every target under it
    // (each kill counted, the level's noHit covering), then the scene kicks down by `kick`.
    void shoot(float kick);
    // The mission counters and lifetime statistics of one sniper shot and one hit.
    static void countMissionShot();
    static void countMissionHit();

    // ---- mission end ----
    // What a win with more hits than shots brings (one round through two targets): the
    // missions award extraaccurate the first time and show 100 after; the training neither.
    enum class WinAward { ExtraAccurate, None };
    // Death, win, fail, in that order.
    void checkMissionEnd();
    // A won level while play goes on: the win panel.
    void checkWin(WinAward extraHits);
    void showWinPanel(WinAward extraHits);
    void showFailPanel();

    // ---- leaving ----
    // Every way off a play screen: the mission's shots and hits back to 0, all sound stopped.
    void clearMission();
    // Sets the lifetime counters back to their values at the screen's creation.
    void restorePractiseCounters();
    // Releases the level and the HUD, asks the shell to remove this screen, then for the
    // selection menu. Nothing may touch the screen after this call.
    void leaveToMenu();
    // The shell's remover for this kind of screen.
    virtual void removeThisScreen() = 0;

    // ---- the joystick ----
    // The pad's members of the HUD (frame 3), with touchBegin on the pad and touchEnd on the
    // pad and on the release area round it.
    void placeStick();
    // The scope that stays on the screen: frame 1 (stopped), transparent, with its weapon
    // cycle. Shown while zoomed.
    void raiseHiddenScope();
    // The load preview of the joystick screens: the scope stays as it is; at frame 10 a fade
    // and the zoomed scale, at frame 30 the base scale again. Returns the load screen's frame.
    int loadPreviewStick();
    // touchBegin: holds the stick and zooms in (not while the bolt or magazine is worked);
    // the pan handler and the move listener in every case. The pad is not taken during the
    // load preview nor by a player who has been hit.
    void stickBegin();
    void stickMove(const TouchEvent& e);
    void stickEnd();
    // Zooms in with no offset: the scene point under the crosshair stays there. Then starts
    // a timed level's clock.
    void stickZoomIn();
    // The scene moves against the stick, by the offset over `bgMove` per tick.
    void panByStick();
    void stickZoomOut();
    // The knob follows the finger at a quarter of its offset, or eases back to the centre.
    void knobTick();

    // ---- voice lines ----
    // Plays a voice line on the screen's one voice channel, cutting off the one playing.
    void playVoice(const std::string& name);

    // ---- the training ----
    // The bottle level's aim bars: left, right, up, down (null where the level has none).
    std::vector<ClipPtr> aimBars() const;
    // The training's HUD: no clock, no hits box, the caption box shown. Returns its four
    // arrows (left, right, up, down), hidden and never touch targets.
    std::vector<ClipPtr> showTrainingHud();

    // ---- handlers the screens give ----
    virtual void hudUpdate() = 0;
    virtual void gunUpdate() { weaponCycle(); }
    virtual void bgUpdate() = 0;
    // A touch on the end panel.
    virtual void endGame() = 0;
    // "touchYes" on the in-game menu.
    virtual void quit() = 0;

    // ---- the in-game menu ----
    // Listens on the HUD's menu: "touchOut" opens it, "touchIn" closes it, "touchYes" quits.
    void listenToMenu();

    LevelPtr level_;
    ClipPtr scene_;  // the level's display object
    ClipPtr scope_;
    SniperHud hud_;

private:
    void onTilt(float x, float z);
    // Plays the load screen to its end and hides it there. Returns the frame it was on.
    int playLoadScreen();
    // A new scope on frame 1 (stopped) with its weapon-cycle handler, replacing any other.
    void placeScope();
    void addScopeFade();
    // The scene at its zoomed scale with the rifle hidden, or at its base scale with the
    // rifle shown.
    void showZoomedView();
    void showBaseView();
    // Back from the scope: "idle", its sound, the pan stops, the scene at its start.
    void lowerView();
    // The screen's handlers off the level, and the level off the display.
    void releaseLevel();
    void removeLevelHandlers();
    // The HUD tick unregistered and the HUD removed.
    void releaseHud();
    void menuTouch(const TouchEvent& e);
    void openEndPanel(const ClipPtr& panel, const std::string& jingle);
    // Listens for a touch on the panel that is shown, to leave.
    void listenToPanel(const ClipPtr& panel);
    void showPanelCounts(const ClipPtr& panel);
    void showPanelAccuracy(const ClipPtr& panel);

    bool previewDone_ = false;
    int voiceChannel_ = kNoChannel;
    bool hasReading_ = false;
    bool placeOnFirstReading_ = false;
    bool listeningToTilt_ = false;
    // This screen's own accelerometer key: a screen that replaces another of its kind must
    // not lose its listener when the old one goes.
    std::string tiltKey_;
};

}  // namespace ls
