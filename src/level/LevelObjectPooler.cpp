#include "level/LevelObjectPooler.h"

HW_REGISTER_COMPONENT(LevelObjectPooler);

hw::InstanceSlot<LevelObjectPooler> LevelObjectPooler::Instance;

void LevelObjectPooler::Awake() { Instance.TryRegister(this); }
