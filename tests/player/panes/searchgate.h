#pragma once

#include "tests/support/debugtrace.h"

#include <QSemaphore>
#include <QString>
#include <QtGlobal>

#include <atomic>

// Holds a recording files search on its worker as it starts its n-th
// folder (the searched folder itself is the first), through the search's
// trace line, until released: the test then acts while the search is
// surely halfway. One at a time; made on the test's thread.
class SearchGate
{
public:
    explicit SearchGate(int folder)
        : m_folder(folder)
    {
        s_active = this;
        m_previous = qInstallMessageHandler(handle);
    }
    ~SearchGate()
    {
        release();
        qInstallMessageHandler(m_previous);
        s_active = nullptr;
    }
    SearchGate(const SearchGate&) = delete;
    SearchGate& operator=(const SearchGate&) = delete;

    bool isHolding() const { return m_holding; }
    void release()
    {
        if (!m_released.exchange(true))
            m_open.release();
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        SearchGate* gate = s_active;
        if (!message.startsWith(QLatin1String("RecordingFilesSearch::searchFolder"))) {
            if (gate->m_previous)
                gate->m_previous(type, context, message);
            return;
        }
        if (++gate->m_seen != gate->m_folder)
            return;
        gate->m_holding = true;
        gate->m_open.acquire();
        gate->m_holding = false;
    }

    static inline SearchGate* s_active = nullptr;
    TestSupport::DebugTrace m_trace;
    QtMessageHandler m_previous = nullptr;
    const int m_folder;
    std::atomic<int> m_seen {0};
    std::atomic<bool> m_holding {false};
    std::atomic<bool> m_released {false};
    QSemaphore m_open;
};
