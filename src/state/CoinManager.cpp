/*
 * Keeps the coin balance in memory and writes it to the preferences after each purchase or
 * payment, so the two stay in step.
 */
#include "state/CoinManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/core/ClassState.h"
#include "platform/prefs/PrefsStore.h"
#include "state/PrefKeys.h"

HW_STATE(CoinManager, coins, 50);
HW_STATE_CONSTEXPR(CoinManager, distanceCoinUnit)
HW_STATE_CONSTEXPR(CoinManager, averageSpeedCoinUnit)
HW_STATE_CONSTEXPR(CoinManager, menuAdReward)
HW_STATE_CONSTEXPR(CoinManager, coinDoubler)
HW_STATE_CONSTEXPR(CoinManager, smallZombieCoins)
HW_STATE_CONSTEXPR(CoinManager, runningZombieCoins)
HW_STATE_CONSTEXPR(CoinManager, bigZombieCoins)
HW_STATE_CONSTEXPR(CoinManager, hangingZombieCoins)
HW_STATE_CONSTEXPR(CoinManager, bossZombieCoins)
HW_STATE_CONSTEXPR(CoinManager, carCoinsCoef)

namespace {
// The balance stops at the ends of int instead of wrapping round.
int Saturate(std::int64_t value) {
    // Callers widen to 64 bits before adding or subtracting, so the sum is exact here: 2147483647
    // + 1 comes back as 2147483647.
    return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

bool CoinManager::IsEnoughtCoinsToBuy(int price) { return coins >= price; }

// The price is not checked against the balance; ask IsEnoughtCoinsToBuy first, or 50 coins less a
// price of 80 leaves -30.
void CoinManager::Buy(int price) {
    coins = Saturate(std::int64_t(coins) - price);
    SaveCoins();
}

void CoinManager::AddCoins(int amount) {
    coins = Saturate(std::int64_t(coins) + amount);
    SaveCoins();
}

int CoinManager::MenuVideoReward() {
    int reward = menuAdReward;
    // The stored amount can only raise the reward: with a base of 150, a stored 90 pays 150 and a
    // stored 400 pays 400.
    if (hw::PrefsStore::HasKey(PrefKeys::menuAdReward))
        reward = std::max(reward, hw::PrefsStore::GetInt(PrefKeys::menuAdReward));
    return reward;
}

void CoinManager::SaveCoins() { hw::PrefsStore::SetInt(PrefKeys::coins, coins); }

void CoinManager::LoadCoins() {
    if (hw::PrefsStore::HasKey(PrefKeys::coins)) coins = hw::PrefsStore::GetInt(PrefKeys::coins, coins);
}
