#pragma once

// The physics layers that the game's code compares by number. resources/physics.json names
// them; the game's start-up (RegisterGameTypes) has the settings check those names on load, so
// the two cannot drift apart.
namespace Layers {
inline constexpr int kCar = 8;
inline constexpr int kGround = 9;
inline constexpr int kMovableObject = 11;
inline constexpr int kCrateRemover = 15;
inline constexpr int kZombie = 17;
inline constexpr int kGroundNoDust = 20;
inline constexpr int kZombieHitter = 21;
inline constexpr int kGroundExtra = 22;

struct Named {
    int layer;
    const char* name;
};
// Each layer above with its name in the settings file.
inline constexpr Named kNamed[] = {
    {kCar, "Car"},       {kGround, "Ground"},        {kMovableObject, "MovableObject"}, {kCrateRemover, "CrateRemover"},
    {kZombie, "Zombie"}, {kGroundNoDust, "GroundNoDust"}, {kZombieHitter, "ZombieHitter"},  {kGroundExtra, "GroundExtra"},
};
}  // namespace Layers
