/*
 * Checks the coin balance, a class-wide number with a stored copy, and the rates kept beside it.
 * Buy and AddCoins change the number and store it in the same call, while LoadCoins goes the other
 * way and needs a stored value to do anything.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/ClassState.h"
#include "platform/prefs/PrefsStore.h"
#include "state/CoinManager.h"
#include "state/PrefKeys.h"
#include "support/GameTest.h"

namespace {

using hw::PrefsStore;

class CoinManagerTest : public hwtest::GameTest {};

TEST_F(CoinManagerTest, StartsWithFiftyAndTheFixedRates) {
    EXPECT_EQ(CoinManager::coins, 50);
    // The rates are read from the class-state dump by field name, so a renamed entry fails here.
    auto dump = hw::ClassState::DumpAll()["CoinManager"];
    EXPECT_EQ(dump["coins"], 50);
    EXPECT_FLOAT_EQ(dump["distanceCoinUnit"].get<float>(), 0.3f);
    EXPECT_EQ(dump["averageSpeedCoinUnit"], 1.0);
    EXPECT_EQ(dump["menuAdReward"], 150);
    EXPECT_EQ(dump["coinDoubler"], 2);
    EXPECT_EQ(dump["smallZombieCoins"], 1);
    EXPECT_EQ(dump["runningZombieCoins"], 5);
    EXPECT_EQ(dump["bigZombieCoins"], 3);
    EXPECT_EQ(dump["hangingZombieCoins"], 1);
    EXPECT_EQ(dump["bossZombieCoins"], 10);
    EXPECT_EQ(dump["carCoinsCoef"], (std::vector<float>{1.0f, 1.75f, 2.5f, 3.25f}));
}

TEST_F(CoinManagerTest, EnoughCoinsAtTheBoundary) {
    CoinManager::coins = 305;
    EXPECT_TRUE(CoinManager::IsEnoughtCoinsToBuy(305));
    EXPECT_FALSE(CoinManager::IsEnoughtCoinsToBuy(306));
    EXPECT_TRUE(CoinManager::IsEnoughtCoinsToBuy(0));
}

TEST_F(CoinManagerTest, BuyAndAddStoreTheBalance) {
    CoinManager::Buy(30);
    EXPECT_EQ(CoinManager::coins, 20);
    // The fallback of -1 tells a missing key from the stored 50 - 30 = 20.
    EXPECT_EQ(PrefsStore::GetInt(PrefKeys::coins, -1), 20);
    CoinManager::AddCoins(1000);
    EXPECT_EQ(PrefsStore::GetInt(PrefKeys::coins, -1), 1020);
    // Buy does not check: a caller that skips the check can go below zero.
    CoinManager::Buy(1100);
    EXPECT_EQ(CoinManager::coins, -80);
    EXPECT_EQ(PrefsStore::GetInt(PrefKeys::coins, 0), -80);
}

TEST_F(CoinManagerTest, BalanceStopsAtTheEndsOfInt) {
    CoinManager::coins = std::numeric_limits<int>::max() - 5;
    // Five below the top, adding 100 would overflow; the balance stops at the top instead.
    CoinManager::AddCoins(100);
    EXPECT_EQ(CoinManager::coins, std::numeric_limits<int>::max());
}

TEST_F(CoinManagerTest, LoadCoinsOnlyWhenStored) {
    CoinManager::coins = 77;
    CoinManager::LoadCoins();
    EXPECT_EQ(CoinManager::coins, 77);
    // A stored 0 is a real balance: the key's presence decides, not its value.
    PrefsStore::SetInt(PrefKeys::coins, 0);
    CoinManager::LoadCoins();
    EXPECT_EQ(CoinManager::coins, 0);
}

}  // namespace
