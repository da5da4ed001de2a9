#pragma once

#include <QThreadPool>

namespace QT_EXT {

// A thread of its own for saving (and reading) files: the jobs run one
// after the other in the order they were started, so an older save never
// lands over a newer one, and its end waits for the last of them, so
// nothing handed over is lost when the program ends. A job must own what it
// writes (copies taken on the caller's thread).
class SerialWriter : public QThreadPool
{
public:
    explicit SerialWriter(QObject* parent = nullptr);
    ~SerialWriter() override;
};

} // namespace QT_EXT
