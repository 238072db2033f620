#include "zombies/Zombie.h"

float Zombie::smallZombieWeightCoef = 2.0f;
float Zombie::runningZombieWeightCoef = 20.0f;
float Zombie::bigZombieWeightCoef = 5.0f;
float Zombie::hangingZombieWeightCoef = 4.0f;
float Zombie::bossZombieWeightCoef = 30.0f;
