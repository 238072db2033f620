#pragma once
#include <map>
#include <string>

// What a run did to the world (crates broken, barrels set off, zombies hit by kind), counted for
// the simulate command and the tests; the game's rules never read it. Class-wide, reset with the
// rest of the class-wide state.
class RunStats {
public:
    static int cratesBroken;
    static int barrelsExploded;
    static std::map<std::string, int> zombiesByKind;

    static void CountZombieHit(const std::string& kind) { ++zombiesByKind[kind]; }
};
