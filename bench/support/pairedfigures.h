#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace BenchSupport {

// A figure of the program and of its floor, measured in alternating pairs
// in one run so that a busy machine weighs on both alike; reported as the
// medians of each and their quotient.
class PairedFigures
{
public:
    void add(double programMs, double floorMs)
    {
        m_program.push_back(programMs);
        m_floor.push_back(floorMs);
    }

    // "<name>_<unit>", "<name>_floor_<unit>" and "<name>_times_floor".
    void report(benchmark::State& state, const std::string& name, const std::string& unit = "ms") const
    {
        const double program = median(m_program);
        const double floor = median(m_floor);
        state.counters[name + "_" + unit] = program;
        state.counters[name + "_floor_" + unit] = floor;
        state.counters[name + "_times_floor"] = floor > 0 ? program / floor : 0.0;
    }

private:
    static double median(std::vector<double> values)
    {
        if (values.empty())
            return 0.0;
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    }

    std::vector<double> m_program;
    std::vector<double> m_floor;
};

} // namespace BenchSupport
