/*
 * Keeps the steps in a vector that is not changed once published. Each change copies it, edits the
 * copy and swaps the pointer under m_mutex, so a run in progress finishes with the steps it began
 * with. Changes pay for the copy; a run copies just the pointer.
 */
#include "platform/audiolib/dspchain.h"

#include <algorithm>

namespace AudioLib {

void DspChain::add(DWORD handle, int priority, Processor processor)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto steps = std::make_shared<Steps>(*m_steps);
    insert(*steps, handle, priority, std::move(processor));
    m_steps = steps;
}

void DspChain::replace(DWORD old, DWORD handle, int priority, Processor processor)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto steps = std::make_shared<Steps>(*m_steps);
    // If `old` is not in the chain nothing is erased, and the new step is added all the same.
    steps->erase(std::remove_if(steps->begin(), steps->end(), [old](const Step& s) { return s.handle == old; }),
                 steps->end());
    insert(*steps, handle, priority, std::move(processor));
    m_steps = steps;
}

void DspChain::insert(Steps& steps, DWORD handle, int priority, Processor processor)
{
    // Stopping at the first lower priority puts the new step after its equals: among 5, 3, 3, 1 a
    // new 3 goes just before the 1.
    const auto at = std::find_if(steps.begin(), steps.end(), [priority](const Step& s) { return s.priority < priority; });
    steps.insert(at, Step {handle, priority, std::move(processor)});
}

bool DspChain::remove(DWORD handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto steps = std::make_shared<Steps>(*m_steps);
    const auto at = std::find_if(steps->begin(), steps->end(), [handle](const Step& s) { return s.handle == handle; });
    if (at == steps->end())
        return false;
    steps->erase(at);
    m_steps = steps;
    return true;
}

bool DspChain::isEmpty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_steps->empty();
}

void DspChain::run(float* samples, qint64 frames) const
{
    std::shared_ptr<const Steps> steps;
    {
        // The lock ends before the steps run; m_mutex is not recursive, so a step that called
        // add() would otherwise block itself.
        std::lock_guard<std::mutex> lock(m_mutex);
        steps = m_steps;
    }
    for (const Step& step : *steps)
        step.processor(samples, frames);
}

} // namespace AudioLib
