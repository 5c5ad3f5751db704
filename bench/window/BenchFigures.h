#pragma once

// How the window's benchmarks print their figures: the fastest and the median of the runs, each
// beside the floor's and as a ratio to it.

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace benchfigures {

[[nodiscard]] inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

[[nodiscard]] inline double Fastest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

[[nodiscard]] inline double Ratio(double value, double floor)
{
    return floor > 0 ? value / floor : 0.0;
}

inline void PrintHeader(const char* what)
{
    std::printf("%-26s | %10s %10s %7s | %10s %10s %7s\n", what, "min", "floor", "ratio", "median",
                "floor", "ratio");
}

inline void PrintRow(const QByteArray& label, const std::vector<double>& values,
                     const std::vector<double>& floor)
{
    const double fast = Fastest(values), floorFast = Fastest(floor);
    const double median = Median(values), floorMedian = Median(floor);
    std::printf("%-26s | %10.2f %10.2f %7.3f | %10.2f %10.2f %7.3f\n", label.constData(), fast,
                floorFast, Ratio(fast, floorFast), median, floorMedian, Ratio(median, floorMedian));
    std::fflush(stdout);
}

} // namespace benchfigures
