#pragma once

#include "game/controller/BusState.h"
#include "game/controller/ControllerScene.h"
#include "game/controller/LineState.h"
#include "game/controller/LineView.h"
#include "game/controller/StoredValues.h"
#include "game/money/GroupArray.h"
#include "game/money/MoneyAmount.h"

#include "engine/core/ComponentOf.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

class Passenger;
class Plane;

// The game: a component on the main camera that holds all game state, loads it when the scene
// starts, runs the airport every frame and saves it every half minute, after every purchase and on
// pause and quit. Actors reach it through the main camera, debugging tools through Instance().
//
// Definitions are spread by concern: Controller.cpp (hooks), Persistence.cpp, AwayEarnings.cpp,
// Money.cpp, Economy.cpp, Simulation.cpp (the per-frame step), Buses.cpp, Lines.cpp, Upgrades.cpp,
// Bursts.cpp, Progress.cpp.
class Controller : public engine::ComponentOf<Controller> {
public:
    static constexpr int BUS_TOTAL = 3;
    // Figures a queue shows and lets stand in line; the others wait in the hall.
    static constexpr int QUEUE_PLACES = 12;
    static constexpr int MAX_LINE_LEVEL = 29;
    static constexpr int MAX_PRESTIGE = 3;
    static constexpr int MAX_PLANES = 10;
    static constexpr int MAX_BUS_SEATS = 30;
    static constexpr int MAX_PORT_LEVEL = 100;
    // The sorting layer the new-line panel draws its plane in, under the panel's mask.
    static constexpr std::string_view UNDER_MASK_LAYER = "UnderMask";
    // The plane speed factor from remote configuration is held to this range.
    static constexpr float MIN_PLANE_SPEED_MULT = 0.1f;
    static constexpr float MAX_PLANE_SPEED_MULT = 10.0f;
    // The hall holds LINE_PLACES figures for every open line, the places in line that queue and
    // counter show, and standing room for a full convoy, three buses of MAX_BUS_SEATS: 103 figures
    // with one line open, 220 with ten. A bus that arrives while the hall is full waits at its stop,
    // still loaded, and lets its figures off one a frame as others board. Lines that keep up empty
    // the hall down to their places in line between two convoys, so a player whose lines keep up
    // never sees a bus wait. The figures alive never pass HallCapacity() and the seats of the buses.
    static constexpr int LINE_PLACES = QUEUE_PLACES + 1;
    static constexpr int HALL_STANDING_ROOM = BUS_TOTAL * MAX_BUS_SEATS;

    // The controller of the running scene, or null.
    static Controller* Instance();
    // The controller on the main camera object, as actors find it; null when there is none.
    static Controller* OfMainCamera();

    // Progress and economy.
    GroupArray money;
    GroupArray xp;
    MoneyAmount xpMax;
    int levelBase = 0;
    int curXp = 0;
    int level = 1;
    int moneyBoost = 1;
    int passCount = 0;

    // Settings.
    bool notif = true;
    bool vibrate = true;

    // Tutorial.
    bool tutorial = true;
    int tutStep = 0;
    std::array<int, 4> tut{};

    // Port.
    int portLevel = 1;
    float portSpeed = 1.0f;
    MoneyAmount portUpgradeCost;
    float vipChance = 1.0f;

    // Buses.
    static constexpr std::array<int, BUS_TOTAL> DEFAULT_BUS_SEATS{1, 2, 1};
    // Bus 0 leads the convoy.
    const BusState& Bus(int bus) const { return _buses[bus]; }
    // Bus movement per frame.
    float busSpeed = 0.009f;
    float maxBusSpeed = 0.009f;
    float busWidth = 0.6f;
    int busTotal = BUS_TOTAL;
    // A factor of bus movement.
    int gameSpeed = 1;
    // Figures let off a bus that have not boarded: at the kerb, on their way in or in the hall.
    // A figure made in the hall counts one more; one that goes away without boarding one fewer.
    int FiguresOffBus() const { return _figuresOffBus; }
    void AddFigureOffBus() { ++_figuresOffBus; }
    void RemoveFigureOffBus() { --_figuresOffBus; }

    // Lines, one per line view; the first linesUnlocked are open.
    int linesUnlocked = 1;
    // The line the line window shows.
    int currentLine = 0;
    const LineState& Line(int line) const { return _lines[line]; }
    // Before the scene starts: the next line with its scene values. Lines the scene leaves out
    // start from the record's defaults.
    void AddLine(LineState line);

    // Boosts and timers.
    float doubleBoostTimer = 0.0f;
    float boomTimer = 0.0f;
    float timeScaleBoost = 10.0f;
    float birdTimer = 40.0f;
    float time = 0.0f;
    float timeSpeed = 1.0f;

    // Scene references, set by the scene before it starts.
    ControllerViews views;
    ControllerSprites sprites;
    ControllerPrefabs prefabs;
    std::vector<LineView> lineViews;

    int LineCount() const { return static_cast<int>(lineViews.size()); }
    // Where the scrolling list is as of this frame's step: a line's queue head in the world, and
    // the mapping between the scrolling content and the world. Actors read these every frame.
    const engine::Vector3& QueueHead(int line) const { return _queueHeads[line]; }
    const engine::Matrix4& ContentToWorld() const { return _contentToWorld; }
    const engine::Matrix4& WorldToContent() const { return _worldToContent; }
    bool IsOpen(int line) const { return line >= 0 && line < linesUnlocked; }
    int HallCapacity() const { return LINE_PLACES * linesUnlocked + HALL_STANDING_ROOM; }

    // Money (Money.cpp).
    // Earns count x moneyBoost at spot when count >= 1 (and count experience points), pays -count
    // otherwise, then repaints the money labels. Paying more than the balance throws
    // std::invalid_argument and changes nothing: callers test IsMoreThenMoney first.
    void AddMoney(std::int64_t count, int spot);
    void AddMoney(MoneyAmount amount);
    void AddCoinFunc(std::int64_t num, int spot);
    void AddXpFunc(std::int64_t num, int spot);
    void RemoveCoinFunc(std::int64_t num, int spot);
    bool IsMoreThenMoney(MoneyAmount amount) const;
    static MoneyAmount GetMultipliedMoney(MoneyAmount amount, std::int32_t multiplier);

    // Economy (Economy.cpp).
    static float MoneyMult();
    // Also sets levelBase.
    MoneyAmount xpRequired();
    static MoneyAmount CostAirport(int portLevel);
    static MoneyAmount Costs(int lineLevel, int line);
    MoneyAmount birdCost() const;
    MoneyAmount LevelUpBonus() const;
    static std::int32_t Profit(int level, int line);
    std::int64_t CalculateEarningsSec(int line) const;
    // Waits for the remote configuration and stores its plane speed factor.
    engine::Routine GetRemoteSpeedMult();

    // The factor of every new plane's base speed: the stored one, then the remote one once read.
    float planeSpeedMult = 1.0f;

    // Persistence (Persistence.cpp). A save is one batch, written at least every AUTOSAVE_SECONDS
    // of real time, after every purchase, level-up, prestige, boost and bonus, and on pause and
    // quit. It stores the base speeds, not those of a running burst, and the wall-clock time.
    static constexpr double AUTOSAVE_SECONDS = 30.0;
    void SaveGame();
    // For the game's keys written past SaveGame: the next save writes every key again.
    void ForgetStoredValues() { _stored.Forget(); }

    // Earnings while away (AwayEarnings.cpp): at start and on return from the background after
    // more than MIN_AWAY_SECONDS, the open lines' earnings per second for the time away, at most
    // the remote OFFLINE_MAX_HOURS, are credited and saved with the new stamp in one batch; the
    // "Welcome back" window shows them, and a watched rewarded video credits them once more.
    static constexpr std::string_view OFFLINE_MAX_HOURS_KEY = "OFFLINE_MAX_HOURS";
    static constexpr float DEFAULT_OFFLINE_MAX_HOURS = 2.0f;
    static constexpr float MAX_OFFLINE_MAX_HOURS = 24.0f;
    static constexpr double MIN_AWAY_SECONDS = 60.0;
    // What the lines earn in that many seconds, cut to its two leading groups.
    MoneyAmount AwayEarnings(std::int64_t seconds) const;
    void CollectAwayEarnings();
    void CollectAwayEarningsX2();
    void Callback_CollectAwayEarningsX2();

    // The per-frame step and the moving airport (Simulation.cpp, Buses.cpp).
    void LinePlanes(int line);
    void Lines();
    void Weather();
    void AddPassCount(int count);

    // What figures and planes do at a line's gate (Simulation.cpp).
    // The open line with the shortest queue, the lowest of equals.
    int ShortestQueue() const;
    // Puts the figure at the back of the line's queue.
    void JoinQueue(int line, Passenger& figure);
    // The figure boards the plane at the line's gate: it leaves the queue and the hall, and the
    // plane counts it when it next waits there.
    void BoardPlane(int line, Passenger& figure);
    // A plane waits at the line's gate; true, once, for a figure that boarded since it last waited.
    bool WaitAtGate(int line);
    // The plane at the line's gate moves off.
    void LeaveGate(int line);
    // The plane departs and no longer serves the line.
    void RemovePlane(int line, const Plane& plane);

    // Lines (Lines.cpp).
    void LinesInit(int line);
    void LineDecor(int line);
    void LinesCheckUpgrade(int line);
    void PortCheckUpgrade();

    // Unlocking, the line and port windows and their purchases (Upgrades.cpp). The window's buy
    // and prestige buttons act on currentLine; their argument is not used.
    void CheckUnlock();
    void UnlockLine(int line);
    void UpgradeWindow(int id);
    void ResetWindow(int id);
    void UpgradeWindowClose();
    void UpgradeLine(int line);
    void Callback_UpgradeLine(int line);
    void ResetLine(int line);
    void UpgradePortWindow();
    void UpgradePort();
    void Callback_UpgradePort();
    void PortUpgradeWindowClose();
    // Set by the ad manager. The interstitial gate shows an interstitial and runs the action once
    // it is over or could not be shown; the rewarded gate runs the reward only when a rewarded
    // video was watched to its end. Without them actions run at once.
    std::function<void(std::function<void()>)> interstitialGate;
    std::function<void(std::function<void()>)> rewardedGate;

    // Two-second speed bursts from taps (Bursts.cpp).
    void LineFaster(int line);
    void PortFaster();
    bool PortBoosted() const { return _portBoosted; }

    // Experience and boosts (Progress.cpp).
    void AddXp(std::int64_t count);
    engine::Routine DoubleBoostEnum();
    engine::Routine BoomBoostEnum();

    // The level-up (LevelUp.cpp). count 0 collects the plain bonus after an interstitial, any
    // other count the fourfold one after a rewarded video.
    void LevelUpWindow();
    void LevelUp(int count);
    void Callback_LevelUp(int count);
    void LevelUpWindowClose();
    // Jumps to level newLevel + 1 without reporting and without bonus.
    void AddLevelTest(int newLevel);

    // The bonus bird, the boosts and the settings tab (Bonuses.cpp).
    void BirdWindow();
    void CollectBird();
    void CollectBirdX4();
    void Callback_CollectBird(int mult);
    void BirdWindowClose();
    void DoubleBoost();
    void BoomBoost();
    void TwoxBoost();
    void FourxBoost();
    void Callback_DoubleBoost();
    void Callback_BoomBoost();
    void Callback_TwoxBoost();
    void Callback_FourxBoost();
    void SettingsWindow();
    void SettingsClose();
    void Vibr();
    void Notif();

    // For tests that set up a line or a bus as it is, past the rules of the operations above.
    LineState& EditLine(int line) { return _lines[line]; }
    BusState& EditBus(int bus) { return _buses[bus]; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;

private:
    void ConvertLegacyBalance();
    void RepairStoredLevel();
    void BuildLineViews();
    void LoadState();
    void LoadOpenLine(int line);
    void ReportFirstLevelStart();
    // The stamp it wrote, if any.
    std::optional<std::chrono::system_clock::time_point> WriteState();
    void ScheduleAutosave();
    void Autosave();
    float BaseLineSpeed(int line) const;
    float BasePortSpeed() const;
    void BeginAwayCredit(std::chrono::system_clock::time_point from);
    engine::Routine CreditTimeAway(std::chrono::system_clock::time_point from, std::chrono::system_clock::time_point until);
    void ShowWelcomeBack(MoneyAmount credit, std::int64_t seconds);

    void BoostTimers();
    void ShowTutorialPointer();
    void BirdTimer();
    void BusCycle(int bus);
    void BoardBus(int bus);
    void ParkBus(int bus);
    void UnloadBus(int bus);
    void LeaveBus(int bus);
    void UpgradeButtonLooks();
    void PaintMoneyLabels();
    void GiveMaxLevelLook(int line);
    int ReadXpGroup(int index) const;
    static void CreateButtonZone(engine::Image& button);
    void LocateList();
    void RemoveTutorPointer(int step);
    void RunBehindInterstitial(std::function<void()> action);
    void RunBehindRewarded(std::function<void()> reward);
    void EnterLevel(int newLevel);
    void RestartExperience();
    void ShowLineDescriptions();
    void ShowNewPlanePanel(int line);
    engine::Routine LineBurst(int line);
    engine::Routine PortBurst();

    std::vector<LineState> _lines;
    int _figuresOffBus = 0;
    std::array<BusState, BUS_TOTAL> _buses{{{.seats = DEFAULT_BUS_SEATS[0]},
                                            {.seats = DEFAULT_BUS_SEATS[1]},
                                            {.seats = DEFAULT_BUS_SEATS[2]}}};
    std::vector<engine::Vector3> _queueHeads;
    engine::Matrix4 _contentToWorld = engine::Matrix4::Identity();
    engine::Matrix4 _worldToContent = engine::Matrix4::Identity();
    bool _portBoosted = false;

    StoredValues _stored;
    std::chrono::steady_clock::time_point _nextAutosave{};
    // The stamp of the last save, or of the stored game at start.
    std::optional<std::chrono::system_clock::time_point> _savedAt;
    // While a time away waits to be credited, saves keep the stamp it is measured from.
    bool _awayPending = false;
    // The credit the "Welcome back" window offers to double, while it is open.
    std::optional<MoneyAmount> _awayCredit;
};

}  // namespace game
