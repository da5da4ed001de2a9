#pragma once

#include <QEvent>

class AppStream;

// A custom event about one stream, for the main window; the type is one
// of the program's own (1001 to 1011, 1020).
class EventStream : public QEvent
{
public:
    EventStream(QEvent::Type type, AppStream* stream);
    ~EventStream() override;

    // Not owned.
    AppStream* stream() const { return m_stream; }

private:
    AppStream* m_stream;
};
