#include "player/playback/spectrumbins.h"

#include <cmath>

SpectrumBins::SpectrumBins(int bars)
    : m_bars(bars < 2 ? 2 : bars)
{
}

bool SpectrumBins::next()
{
    if (m_bar + 1 >= m_bars)
        return false;
    ++m_bar;
    const int previous = m_last;
    int last = int(std::pow(2.0, m_bar * 10.0 / (m_bars - 1)));
    if (last > kLastBin)
        last = kLastBin;
    if (last <= previous)
        last = previous + 1;
    // More bars than bins: the bars past the last bin stay empty.
    m_first = previous + 1;
    m_last = last > kLastBin ? kLastBin : last;
    return true;
}
