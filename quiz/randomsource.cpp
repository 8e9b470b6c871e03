#include "randomsource.h"

#include <chrono>

namespace quiz {

RandomSource::RandomSource(std::uint_fast32_t seed)
    : m_engine(seed)
{
}

void RandomSource::seedFromClock()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Fold the whole counter in, so that two starts within the same second differ.
    std::seed_seq seq{static_cast<std::uint32_t>(ticks),
                      static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) >> 32)};
    m_engine.seed(seq);
}

int RandomSource::operator()(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(m_engine);
}

} // namespace quiz
