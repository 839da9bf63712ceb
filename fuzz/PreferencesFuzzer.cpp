// The preferences read back at start-up, as an old version, a damaged disk or another program
// may have left them. The input is a list of stored rows (a key the game or the SDK reads at
// start-up, a type, a value), written into the app's store; then the stored values are read
// back the way the start-up reads them and fed to what computes with them: the SDK's
// installation time and login data (a legacy token in the preferences moves to the credential
// store), the wallet's kept addresses, and the game's prices and rates from its saved levels.
// Nothing may crash or report undefined behaviour. The data directory lives on /dev/shm, so no
// input touches a disk.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "fuzz/FuzzSupport.h"
#include "game/controller/SaveKeys.h"
#include "game/economy/Economy.h"
#include "sdk/core/TarvixConfigs.h"
#include "sdk/core/UserLoginData.h"
#include "sdk/wallet/TarvixDataController.h"

namespace {

using engine::Preferences;
using game::SaveKeys;

constexpr int kLines = 6;

std::vector<std::string> StartUpKeys() {
    std::vector<std::string> keys{
        std::string(SaveKeys::LEVEL),          std::string(SaveKeys::TUTORIAL),
        std::string(SaveKeys::NOTIF),          std::string(SaveKeys::VIBRATE),
        std::string(SaveKeys::PORT_SPEED),     std::string(SaveKeys::PORT_LEVEL),
        std::string(SaveKeys::VIP_CHANCE),     std::string(SaveKeys::LINES_UNLOCKED),
        std::string(SaveKeys::NEW_MONEY_SYSTEM), std::string(SaveKeys::LEGACY_MONEY),
        std::string(SaveKeys::PLANE_SPEED_MULT), std::string(SaveKeys::FIRST_TARVIX_EVENT),
        std::string(Tarvix::TarvixConfigs::InstallTimeKey),
        std::string(Tarvix::UserLoginData::SAVE_KEY_AUTH_TOKEN),
        std::string(Tarvix::UserLoginData::SAVE_KEY_DEVICE_TOKEN),
        std::string(Tarvix::UserLoginData::SAVE_KEY_TK_USER_ID),
        std::string(Tarvix::TarvixDataController::WalletAddressKey),
        std::string(Tarvix::TarvixDataController::SelectedNftIdKey),
        std::string(Tarvix::TarvixDataController::OwnerAddressKey),
    };
    for (int line = 0; line < kLines; ++line) {
        for (const auto key : {SaveKeys::LINE_LEVEL, SaveKeys::LINE_SPEED, SaveKeys::LINE_PLANES_COUNT,
                               SaveKeys::TICKET_PRICE, SaveKeys::LINE_PRESTIGE, SaveKeys::MONEY, SaveKeys::XP}) {
            keys.push_back(SaveKeys::Indexed(key, line));
        }
    }
    return keys;
}

struct Harness {
    fuzzsupport::ScratchFolder folder{"preferences"};
    std::vector<std::string> keys = StartUpKeys();

    Harness() {
        engine::Application::SetDataDirectory(folder.Path());
    }
};

// Reads `count` bytes (fewer at the end of the input) and moves past them.
std::string Take(std::string_view& input, std::size_t count) {
    const std::string_view taken = input.substr(0, count);
    input.remove_prefix(taken.size());
    return std::string(taken);
}

template <typename T>
T TakeNumber(std::string_view& input) {
    T value{};
    const std::string bytes = Take(input, sizeof value);
    std::memcpy(&value, bytes.data(), bytes.size());
    return value;
}

// Rows of [key index][type][value]: an int or a float of 4 bytes, or a string of a length byte.
void Store(const Harness& harness, std::string_view input) {
    Preferences::Batch([&] {
        Preferences::DeleteAll();
        while (input.size() >= 2) {
            const std::string& key = harness.keys[static_cast<std::uint8_t>(input[0]) % harness.keys.size()];
            const auto type = static_cast<std::uint8_t>(input[1]) % 3;
            input.remove_prefix(2);
            if (type == 0) {
                Preferences::SetInt(key, TakeNumber<std::int32_t>(input));
            } else if (type == 1) {
                Preferences::SetFloat(key, TakeNumber<float>(input));
            } else {
                const auto length = TakeNumber<std::uint8_t>(input);
                Preferences::SetString(key, Take(input, length));
            }
        }
    });
}

void ReadBackSdk() {
    Tarvix::TarvixConfigs::GetInstallationTime();
    Tarvix::UserLoginData::AuthToken();
    Tarvix::UserLoginData::DeviceToken();
    Tarvix::UserLoginData::TkUserId();
    Tarvix::TarvixDataController::GetWalletAddress();
    Tarvix::TarvixDataController::GetSelectedNftId();
    Tarvix::TarvixDataController::GetOwnerAddress();
}

// The prices and rates the game computes from its saved state as it starts. The experience a
// level needs takes time that grows with the level, which the game holds to its range on load.
void ReadBackGame() {
    const int level = Preferences::GetInt(SaveKeys::LEVEL, 1);
    if (level >= 0) {
        const game::ProgressInputs progress{level, 0, Preferences::GetFloat(SaveKeys::PLANE_SPEED_MULT, 1.0f)};
        game::Economy::birdCost(progress);
        game::Economy::LevelUpBonus(progress);
    }
    game::Economy::CostAirport(Preferences::GetInt(SaveKeys::PORT_LEVEL, 1));
    const float vipChance = Preferences::GetFloat(SaveKeys::VIP_CHANCE, 1.0f);
    for (int line = 0; line < kLines; ++line) {
        const int lineLevel = Preferences::GetInt(SaveKeys::Indexed(SaveKeys::LINE_LEVEL, line), 0);
        game::Economy::Costs(lineLevel, line);
        game::Economy::Profit(lineLevel, line, 1.0f);
        const int prestige = Preferences::GetInt(SaveKeys::Indexed(SaveKeys::LINE_PRESTIGE, line), 0);
        const std::int32_t ticketPrice = game::Economy::TicketPrice({lineLevel, line, prestige, 1.0f});
        game::Economy::CalculateEarningsSec(
            {Preferences::GetInt(SaveKeys::Indexed(SaveKeys::TICKET_PRICE, line), ticketPrice),
             Preferences::GetInt(SaveKeys::Indexed(SaveKeys::LINE_PLANES_COUNT, line), 1),
             Preferences::GetFloat(SaveKeys::Indexed(SaveKeys::LINE_SPEED, line), 1.0f), vipChance,
             Preferences::GetFloat(SaveKeys::PLANE_SPEED_MULT, 1.0f)});
        game::Economy::PlaneFare(ticketPrice, 2, vipChance);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsupport::QuietLog quietLog;
    static const Harness harness;
    Store(harness, std::string_view(reinterpret_cast<const char*>(data), size));
    ReadBackSdk();
    ReadBackGame();
    return 0;
}
