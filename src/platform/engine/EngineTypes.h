#pragma once

namespace hw {

// Makes every component type of the engine readable from scene files under its class name, and
// installs the scene file reader.
// Called once at start by whatever runs the engine (the game, the tests, the benchmarks, the
// fuzz targets) before it reads a scene; calling it again changes nothing.
void RegisterEngineTypes();

}  // namespace hw
