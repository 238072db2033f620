/*
 * Defines the run's counters as class-wide state, the numeric ones starting at 0.
 */
#include "level/RunStats.h"

#include "platform/core/ClassState.h"

HW_STATE(RunStats, cratesBroken, 0);
HW_STATE(RunStats, barrelsExploded, 0);
HW_STATE(RunStats, zombiesByKind);
