#include "state/CoinManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/core/ClassState.h"
#include "platform/prefs/PrefsStore.h"

int CoinManager::coins = 50;

namespace {
// The balance stops at the ends of int instead of wrapping round.
int Saturate(std::int64_t value) {
    return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

bool CoinManager::IsEnoughtCoinsToBuy(int price) { return coins >= price; }

void CoinManager::Buy(int price) {
    coins = Saturate(std::int64_t(coins) - price);
    SaveCoins();
}

void CoinManager::AddCoins(int amount) {
    coins = Saturate(std::int64_t(coins) + amount);
    SaveCoins();
}

void CoinManager::SaveCoins() { hw::PrefsStore::SetInt("coins", coins); }

void CoinManager::LoadCoins() {
    if (hw::PrefsStore::HasKey("coins")) coins = hw::PrefsStore::GetInt("coins", coins);
}

nlohmann::ordered_json CoinManager::DumpState() {
    nlohmann::ordered_json j;
    j["coins"] = coins;
    j["distanceCoinUnit"] = distanceCoinUnit;
    j["averageSpeedCoinUnit"] = averageSpeedCoinUnit;
    j["menuAdReward"] = menuAdReward;
    j["coinDoubler"] = coinDoubler;
    j["smallZombieCoins"] = smallZombieCoins;
    j["runningZombieCoins"] = runningZombieCoins;
    j["bigZombieCoins"] = bigZombieCoins;
    j["hangingZombieCoins"] = hangingZombieCoins;
    j["bossZombieCoins"] = bossZombieCoins;
    j["carCoinsCoef"] = carCoinsCoef;
    return j;
}

void CoinManager::ResetState() { coins = 50; }

HW_CLASS_STATE(CoinManager, CoinManager::DumpState, CoinManager::ResetState)
