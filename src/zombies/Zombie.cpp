#include "zombies/Zombie.h"

#include "platform/core/ClassState.h"

HW_STATE(Zombie, smallZombieWeightCoef, 2.0f);
HW_STATE(Zombie, runningZombieWeightCoef, 20.0f);
HW_STATE(Zombie, bigZombieWeightCoef, 5.0f);
HW_STATE(Zombie, hangingZombieWeightCoef, 4.0f);
HW_STATE(Zombie, bossZombieWeightCoef, 30.0f);
