/*
 * Works out column widths in two independent steps with no shared state: WeightedWidths shares a
 * width out by integer weights, and KeepMinimums then raises widths to their minimums and takes
 * the added pixels back from the columns above their minimums, in proportion to their surplus.
 */
#include "platform/grid/gridlayout.h"

#include <algorithm>
#include <numeric>

std::vector<int> WeightedWidths(const std::vector<int>& weights, int width, int margin)
{
    const int sum = std::accumulate(weights.begin(), weights.end(), 0);
    if (sum <= 0)
        return {};
    // For weights {1, 2}, width 100 and margin 10: sum 3, unit 90 / 3 = 30, widths {30, 60}. The 0
    // pixels left by truncation here could be up to sum - 1 elsewhere, and stay unused.
    const int unit = std::max(0, (width - margin) / sum);
    std::vector<int> widths;
    widths.reserve(weights.size());
    for (int w : weights)
        widths.push_back(std::max(0, w) * unit);
    return widths;
}

std::vector<int> KeepMinimums(std::vector<int> widths, const std::vector<int>& minimums, int available)
{
    long long total = 0;
    long long slack = 0;
    // A missing minimum counts as 0. Sums are kept in long long so that the product below cannot
    // overflow int.
    for (size_t i = 0; i < widths.size(); ++i) {
        const int minimum = i < minimums.size() ? minimums[i] : 0;
        widths[i] = std::max(widths[i], minimum);
        total += widths[i];
        slack += widths[i] - minimum;
    }
    const long long excess = total - available;
    if (excess <= 0 || slack <= 0)
        return widths;
    const long long taken = std::min(excess, slack);
    long long left = taken;
    for (size_t i = 0; i < widths.size() && left > 0; ++i) {
        const int minimum = i < minimums.size() ? minimums[i] : 0;
        // For widths {50, 50}, minimums {80, 0} and available 100: the first is raised to 80,
        // total 130, slack 50, excess 30, so the second gives 50 * 30 / 50 = 30 and becomes 20.
        // When slack is below the excess, only the slack is taken and the total stays above
        // available.
        const long long share = (widths[i] - minimum) * taken / slack;
        widths[i] -= int(share);
        left -= share;
    }
    // What rounding left over comes from the first columns that can give it.
    for (size_t i = 0; i < widths.size() && left > 0; ++i) {
        const int minimum = i < minimums.size() ? minimums[i] : 0;
        const int give = int(std::min<long long>(left, widths[i] - minimum));
        widths[i] -= give;
        left -= give;
    }
    return widths;
}
