#pragma once
#include <array>

// The player's coin balance, kept under "coins", and the fixed coin rates of the game.
class CoinManager {
public:
    static int coins;

    static constexpr float distanceCoinUnit = 0.3f;
    static constexpr float averageSpeedCoinUnit = 1.0f;
    static constexpr int menuAdReward = 150;
    static constexpr int coinDoubler = 2;
    static constexpr int smallZombieCoins = 1;
    static constexpr int runningZombieCoins = 5;
    static constexpr int bigZombieCoins = 3;
    static constexpr int hangingZombieCoins = 1;
    static constexpr int bossZombieCoins = 10;
    static constexpr std::array<float, 4> carCoinsCoef{1.0f, 1.75f, 2.5f, 3.25f};

    static bool IsEnoughtCoinsToBuy(int price);
    // Does not check the balance; callers ask IsEnoughtCoinsToBuy first.
    static void Buy(int price);
    static void AddCoins(int amount);
    // What the garage's video pays: the last run's total (stored under "menuAdReward"), at
    // least menuAdReward.
    static int MenuVideoReward();
    static void SaveCoins();
    static void LoadCoins();
};
