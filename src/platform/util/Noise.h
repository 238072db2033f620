#pragma once

namespace hw {

// Two-dimensional Perlin gradient noise with values from 0 to 1.
float PerlinNoise(float x, float y);

}  // namespace hw
