#pragma once

#include "bassqt/basscpp.h"
#include "tests/support/waitfor.h"

#include <QString>
#include <QTest>

// Connects on the test's thread, the GUI thread, and lets the event loop
// turn until the connected sequence has run: there the engine leaves the
// buffer wait and the start of the channel to its timer.
inline bool connectStarted(BASS::CBass& engine, const QString& address)
{
    return engine.ConnectURL(address, 0) && TestSupport::waitFor([&engine] { return !engine.IsStartPending(); }, 10000);
}
