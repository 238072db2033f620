#pragma once
#include <cstdint>

// The eight kinds of upgrade a car can be given; the values index the upgrade tables.
enum class CarUpgrades : std::int32_t {
    Turbo = 0,
    Wheel = 1,
    Armor = 2,
    Gun = 3,
    Fuel = 4,
    Weight = 5,
    Engine = 6,
    Transmission = 7,
};
