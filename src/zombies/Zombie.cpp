#include "zombies/Zombie.h"

#include "platform/core/ClassState.h"

float Zombie::smallZombieWeightCoef = 2.0f;
float Zombie::runningZombieWeightCoef = 20.0f;
float Zombie::bigZombieWeightCoef = 5.0f;
float Zombie::hangingZombieWeightCoef = 4.0f;
float Zombie::bossZombieWeightCoef = 30.0f;

namespace {
nlohmann::ordered_json DumpZombie() {
    return {{"smallZombieWeightCoef", Zombie::smallZombieWeightCoef},
            {"runningZombieWeightCoef", Zombie::runningZombieWeightCoef},
            {"bigZombieWeightCoef", Zombie::bigZombieWeightCoef},
            {"hangingZombieWeightCoef", Zombie::hangingZombieWeightCoef},
            {"bossZombieWeightCoef", Zombie::bossZombieWeightCoef}};
}
void ResetZombie() {
    Zombie::smallZombieWeightCoef = 2.0f;
    Zombie::runningZombieWeightCoef = 20.0f;
    Zombie::bigZombieWeightCoef = 5.0f;
    Zombie::hangingZombieWeightCoef = 4.0f;
    Zombie::bossZombieWeightCoef = 30.0f;
}
}  // namespace

HW_CLASS_STATE(Zombie, DumpZombie, ResetZombie);
