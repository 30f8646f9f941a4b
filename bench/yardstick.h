#pragma once

// Timing for the benchmarks' ratios. An operation's figure is its fastest run; the
// plain operation it is measured against (the yardstick: reading or writing the same
// bytes, copying them) is made stable the same way, since a single read of a few
// milliseconds is mostly noise on a busy machine: it is repeated until the
// repetitions last at least 20 ms, and one run's time is the least of five such
// measures. Both sides of a ratio are then minima taken in the same run.

#include <algorithm>
#include <chrono>
#include <limits>

namespace brenmoor::bench {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// Seconds one call of work takes.
template <typename Work> double Seconds(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds one call of work takes, measured so that noise does not dominate (above).
template <typename Work> double StableSeconds(Work&& work)
{
    double best = kUnbounded;
    for (int measure = 0; measure < 5; ++measure) {
        double total = 0;
        int runs = 0;
        while (total < 0.020) {
            total += Seconds(work);
            ++runs;
        }
        best = std::min(best, total / runs);
    }
    return best;
}

// The fastest of the runs an operation was timed in.
class Fastest {
public:
    void add(double seconds) { best_ = std::min(best_, seconds); }
    double seconds() const { return best_; }

private:
    double best_ = kUnbounded;
};

} // namespace brenmoor::bench
