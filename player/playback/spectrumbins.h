#pragma once

// Walks the FFT bins of the spectrum bars: spaced logarithmically over the
// 1024 magnitudes of a 2048-sample FFT, every bar at least one bin, the
// constant component (bin 0) never used. Start with next() for bar 0.
class SpectrumBins
{
public:
    static const int kLastBin = 1023;

    // `bars` of at least 2.
    explicit SpectrumBins(int bars);

    // Moves to the next bar; false after the last.
    bool next();
    int bar() const { return m_bar; }
    int first() const { return m_first; }
    int last() const { return m_last; }
    // 10 plus the bar's bin count; its logarithm scales the bar's sum.
    int scale() const { return 10 + binCount(); }
    int binCount() const { return m_last >= m_first ? m_last - m_first + 1 : 0; }

private:
    const int m_bars;
    int m_bar = -1;
    int m_first = 0;
    int m_last = 0;
};
