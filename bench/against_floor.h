#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

// Times an operation against a floor in the same run. Each iteration runs both, in alternating
// order so that neither profits from running second; the iteration's time is the operation's.
struct AgainstFloor
{
    double floorTotal = 0; // seconds
    double opTotal = 0;    // seconds

    template<typename Work>
    static double secondsOf(Work &&work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    template<typename Floor, typename Op>
    void run(benchmark::State &state, Floor &&floor, Op &&op)
    {
        run(state, floor, op, [] {});
    }

    // The same with prepare() run untimed before each of the two timed parts (to drop caches).
    template<typename Floor, typename Op, typename Prepare>
    void run(benchmark::State &state, Floor &&floor, Op &&op, Prepare &&prepare)
    {
        bool floorFirst = true;
        for (auto _ : state) {
            double floorTime = 0;
            double opTime = 0;
            if (floorFirst) {
                prepare();
                floorTime = secondsOf(floor);
                prepare();
                opTime = secondsOf(op);
            } else {
                prepare();
                opTime = secondsOf(op);
                prepare();
                floorTime = secondsOf(floor);
            }
            floorFirst = !floorFirst;
            floorTotal += floorTime;
            opTotal += opTime;
            state.SetIterationTime(opTime);
        }
    }

    // The counters "<opName>_ms", "floor_ms" (per iteration) and "ratio" (operation / floor).
    void report(benchmark::State &state, const std::string &opName) const
    {
        const double iterations = double(state.iterations());
        state.counters["floor_ms"] = floorTotal / iterations * 1000;
        state.counters[opName + "_ms"] = opTotal / iterations * 1000;
        state.counters["ratio"] = floorTotal > 0 ? opTotal / floorTotal : 0.0;
    }
};

// The middle of a run's figures: on a shared machine a round now and then waits for the
// processor, which a mean would count.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// What BENCHMARK_MAIN does, for a main that first makes the Qt application its benchmarks need.
inline int runBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
