/*
 * Plays the wallet overlay by finding its visible objects by name and sending them clicks. Update
 * paces each frame against the real clock and, on every thirtieth one, first counts reward notices
 * and then, unless an advertisement is showing, makes one decision. Decide keeps no step counter:
 * it reads the wallet status and the visible panels afresh, so a tap that had no effect is tried
 * again at the next decision. The methods meet in shared state: Decide fills in the report and
 * sets _announced, Pace reads both to choose when to slow down, and WatchRewards ends a wait that
 * Pace began.
 */
#include "game/autoplay/WalletAutoplay.h"

#include "game/ads/AdManager.h"
#include "game/controller/Controller.h"

#include "sdk/public/TarvixWallet.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

namespace game {

namespace {

constexpr std::string_view OVERLAY_CANVAS = "TarvixCanvas";

// The object of that name below `parent`, when shown.
engine::GameObject* ShownIn(const engine::GameObject& parent, std::string_view name) {
    for (engine::Transform* transform : parent.GetComponentsInChildren<engine::Transform>(false)) {
        if (transform->GetGameObject()->Name() == name) {
            return transform->GetGameObject();
        }
    }
    return nullptr;
}

// A tap on the object, as the pointer would deliver it; a button that does not react ignores it.
bool Tap(engine::GameObject* object) {
    // A missing object is accepted so that callers can pass a lookup's result straight in. True
    // means only that the object was there, not that a handler reacted.
    if (object == nullptr) {
        return false;
    }
    for (engine::IPointerClickHandler* handler : object->GetComponents<engine::IPointerClickHandler>()) {
        handler->OnPointerClick(engine::PointerEventData{});
    }
    return true;
}

// The amount of a "+2.25 tokens earned!" notice; nothing for any other text.
std::optional<double> EarnedAmount(const std::string& text) {
    if (text.size() < 2 || text.front() != '+') {
        return std::nullopt;
    }
    double amount = 0.0;
    // Parsing starts after the plus sign because from_chars does not accept one. It stops at the
    // first character that cannot belong to the number, so "+2.25 tokens earned!" gives 2.25,
    // while "+abc" gives nothing.
    const auto parsed = std::from_chars(text.data() + 1, text.data() + text.size(), amount);
    return parsed.ec == std::errc{} ? std::optional<double>(amount) : std::nullopt;
}

}  // namespace

engine::GameObject* WalletAutoplay::Shown(std::string_view name) {
    // The canvas is looked up again as long as there is none or the remembered one is gone; what
    // it shows is searched anew on each call.
    if (_overlay.Get() == nullptr) {
        _overlay = engine::SceneManager::Find(OVERLAY_CANVAS);
    }
    engine::GameObject* overlay = _overlay.Get();
    return overlay != nullptr ? ShownIn(*overlay, name) : nullptr;
}

bool WalletAutoplay::ShowsWalletMoment() { return Shown("RewardNotice") != nullptr || Shown("NftsList") != nullptr; }

std::string WalletAutoplayReport::ToString() const {
    if (wallet.empty()) {
        return "wallet not connected";
    }
    char earned[32];
    // Ten significant digits hide the rounding left by adding doubles: 0.1 + 0.2 prints as 0.3.
    std::snprintf(earned, sizeof earned, "%.10g", tokensEarned);
    return "wallet " + wallet + " | NFT " + (selectedNft.empty() ? std::string("none selected") : selectedNft) +
           " | tokens earned " + earned + " in " + std::to_string(rewards) + (rewards == 1 ? " reward" : " rewards");
}

WalletAutoplayReport WalletAutoplay::Report() const { return _report; }

void WalletAutoplay::Update() {
    Pace();
    if (++_frame % FRAMES_PER_DECISION != 0) {
        return;
    }
    // A notice can come while an advertisement is on screen.
    WatchRewards();
    const AdManager* ads = AdManager::Instance();
    if (ads == nullptr || !ads->IsShowing()) {
        Decide();
    }
}

void WalletAutoplay::Decide() {
    const Tarvix::TarvixWalletStatus status = Tarvix::TarvixWallet::Status();
    // Refreshed before any branch returns, because Pace takes the selected NFT from the report
    // rather than from the wallet.
    _report.wallet = status.address;
    _report.selectedNft = status.selectedNftId;
    const bool open = Shown("TarvixOverlay") != nullptr;
    // With an NFT chosen, or none to choose, the player keeps the panel closed and plays on.
    if (!status.selectedNftId.empty() || Shown("ConnectedHasNoNft") != nullptr || Shown("ConnectedNotPolygonChain") != nullptr) {
        // One tap per decision: the gallery is left first, the panel is closed at a later
        // decision, and only with both gone is the result logged, once.
        if (engine::GameObject* list = Shown("NftsList")) {
            Tap(ShownIn(*list, "BackButton"));
        } else if (open) {
            Tap(Shown("CloseButton"));
        } else if (!_announced) {
            // This also ends the real-time pace of the connecting phase, since Pace tests the
            // flag.
            _announced = true;
            engine::Log::Milestone("[Autoplay] Wallet " + (status.address.empty() ? std::string("not connected") : status.address) +
                                   (status.selectedNftId.empty() ? std::string(", no NFT to choose")
                                                                 : ", NFT " + status.selectedNftId + " chosen"));
        }
        return;
    }
    if (!open) {
        Tap(Shown("TarvixCollapsedWidget"));
    } else if (Shown("NotConnected") != nullptr) {
        Tap(Shown("ConnectButton"));
    } else if (Shown("ConnectedNoNftSelected") != nullptr) {
        Tap(Shown("ChooseNftButton"));
    } else if (engine::GameObject* list = Shown("NftsList")) {
        for (engine::Transform* transform : list->GetComponentsInChildren<engine::Transform>(false)) {
            engine::GameObject* item = transform->GetGameObject();
            // Items still loading are passed over. If none is ready nothing is tapped, and the
            // next decision looks again.
            if (item->Name() == "NftItem" && ShownIn(*item, "Loading") == nullptr) {
                Tap(item);
                return;
            }
        }
    }
}

void WalletAutoplay::Pace() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    if (const Controller* game = Controller::Instance()) {
        // A _level of 0 means no level was seen yet, so the first one read does not count as
        // completed; going from 3 to 4 does.
        const bool completed = _level != 0 && game->level > _level;
        _level = game->level;
        // A completed level may earn nothing (its reward window closed): a few more are waited for.
        if (completed && !_report.selectedNft.empty() && _report.rewards < PACED_REWARDS &&
            _pacedLevels < 2 * PACED_REWARDS) {
            ++_pacedLevels;
            _pacedUntil = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(PACED_SECONDS));
            _nextFrame = now;
        }
    }
    // Until the NFT is chosen the player waits on the wallet app and the chain as well.
    if (_roadStart == Clock::time_point{}) {
        _roadStart = now;
        _nextFrame = now;
    }
    const bool onTheRoad =
        !_announced && now < _roadStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(ROAD_SECONDS));
    _pacedThisFrame = now < _pacedUntil || onTheRoad;
    if (!_pacedThisFrame) {
        return;
    }
    // Lost time is made up for by 100 ms at most. After a frame that took 500 ms the schedule is
    // pulled up to 100 ms ago, so only a few frames run without sleeping instead of a long burst.
    _nextFrame = std::max(_nextFrame, now - std::chrono::milliseconds(100));
    // Unscaled time keeps the pace real even when the game's time scale is raised.
    _nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(engine::Time::UnscaledDeltaTime()));
    std::this_thread::sleep_until(_nextFrame);
}

void WalletAutoplay::WatchRewards() {
    const engine::GameObject* amount = Shown("RewardAmount");
    // The notice has gone, so the next one may be counted. Until then the flag keeps one notice,
    // seen at several checks, from being added twice.
    if (amount == nullptr) {
        _noticeCounted = false;
        return;
    }
    const auto* text = amount->GetComponent<engine::Text>();
    if (_noticeCounted || text == nullptr) {
        return;
    }
    if (const std::optional<double> earned = EarnedAmount(text->GetText())) {
        _report.tokensEarned += *earned;
        ++_report.rewards;
        _noticeCounted = true;
        // The awaited notice has come, so the rest of the paced time is dropped.
        _pacedUntil = {};
    }
}

}  // namespace game
