#pragma once

#include <random>
#include <vector>

// n samples of noise within +-amplitude, the same for the same seed.
inline std::vector<float> seededNoise(int n, unsigned seed, float amplitude = 0.5f)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-amplitude, amplitude);
    std::vector<float> v(static_cast<size_t>(n));
    for (auto& x : v)
        x = dist(rng);
    return v;
}
