#pragma once

#include "bench/support/firstrowspaint.h"
#include "bench/support/pairedfigures.h"
#include "bench/support/processusage.h"
#include "tests/support/guistallprobe.h"

#include <QElapsedTimer>

#include <malloc.h>

#include <functional>

namespace BenchSupport {

// Bytes the heap holds now: what was allocated and not yet freed, the
// large blocks mapped on their own included, whatever pages the allocator
// keeps beside them (so a run after a freed one counts like the first).
// Allocations of threads other than the main one are left out.
inline double heapInUseMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// A call that fills a list, measured until the list has painted its rows:
// the time, the processor time of the GUI thread (which a busy machine
// stretches less than the time), the longest the GUI thread went without
// turning meanwhile, and how far the heap grew (what the filled list
// holds).
struct PaintedRun
{
    double ms = -1.0; // -1 when the rows were never painted
    double guiCpuMs = 0.0;
    double stallMs = 0.0;
    double heapMb = 0.0;

    bool painted() const { return ms >= 0.0; }
};

inline PaintedRun measureUntilPainted(FirstRowsPaint::ViewTest isWatched, const std::function<void()>& call,
                                      int timeoutMs)
{
    FirstRowsPaint painted(std::move(isWatched));
    TestSupport::GuiStallProbe probe;
    const double heapBefore = heapInUseMegabytes();
    const double cpuBefore = callingThreadCpuSeconds();
    QElapsedTimer clock;
    probe.start();
    clock.start();
    call();
    PaintedRun run;
    if (painted.wait(timeoutMs))
        run.ms = double(clock.nsecsElapsed()) / 1e6;
    run.guiCpuMs = (callingThreadCpuSeconds() - cpuBefore) * 1000.0;
    probe.stop();
    run.stallMs = double(probe.longestStallMs());
    run.heapMb = heapInUseMegabytes() - heapBefore;
    return run;
}

// The figures of a program's runs and its floor's, each as medians and
// their quotient: "<name>_ms", "<name>_gui_cpu_ms", "<name>_stall_ms" and
// "<name>_heap_mb" beside the floor's.
class PaintedFigures
{
public:
    void add(const PaintedRun& program, const PaintedRun& floor)
    {
        m_time.add(program.ms, floor.ms);
        m_guiCpu.add(program.guiCpuMs, floor.guiCpuMs);
        m_stall.add(program.stallMs, floor.stallMs);
        m_heap.add(program.heapMb, floor.heapMb);
    }

    void report(benchmark::State& state, const std::string& name) const
    {
        m_time.report(state, name);
        m_guiCpu.report(state, name + "_gui_cpu");
        m_stall.report(state, name + "_stall");
        m_heap.report(state, name + "_heap", "mb");
    }

private:
    PairedFigures m_time;
    PairedFigures m_guiCpu;
    PairedFigures m_stall;
    PairedFigures m_heap;
};

// The program's run and the floor's, in alternating pairs, one pair an
// iteration (the iteration's time is the program's); the figures go out
// under the name. A side that never painted its rows ends the benchmark
// with an error.
inline void runBesideFloor(benchmark::State& state, const std::string& name, const std::function<PaintedRun()>& program,
                           const std::function<PaintedRun()>& floor)
{
    PaintedFigures figures;
    for (auto _ : state) {
        const PaintedRun ours = program();
        const PaintedRun bare = floor();
        if (!ours.painted() || !bare.painted()) {
            state.SkipWithError("a list was never painted with its rows");
            return;
        }
        figures.add(ours, bare);
        state.SetIterationTime(ours.ms / 1000.0);
    }
    figures.report(state, name);
}

} // namespace BenchSupport
