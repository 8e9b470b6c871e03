// Pearson's chi-square of counts against a uniform spread over exactly
// first..last; for the tests that check the draws, natively and on
// WebAssembly.
#pragma once

#include <vector>

inline double chiSquare(const std::vector<int> &counts, int first, int last)
{
    double total = 0;
    for (int v = first; v <= last; ++v)
        total += counts[v];
    const double expected = total / (last - first + 1);
    double sum = 0;
    for (int v = first; v <= last; ++v)
        sum += (counts[v] - expected) * (counts[v] - expected) / expected;
    return sum;
}
