#pragma once

// Everything the game adds to the engine before it runs: the engine's and the game's component
// types, the methods the host may call, the scene file reader and the physics layers' names.
// Called once at start by the game, the tests, the benchmarks and the fuzz targets; calling it
// again changes nothing. Nothing registers itself: a type or method missing here does not exist.
void RegisterGameTypes();
