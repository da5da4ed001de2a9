#pragma once

// Shows the busy cursor over the whole application for its lifetime.
// GUI thread only.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();

    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
