#include "qtextlib/serialwriter.h"

namespace QT_EXT {

SerialWriter::SerialWriter(QObject* parent)
    : QThreadPool(parent)
{
    setMaxThreadCount(1);
}

// The base class waits too, but only after this object has stopped being
// a SerialWriter; the jobs are done while all of it is still whole.
SerialWriter::~SerialWriter()
{
    waitForDone();
}

} // namespace QT_EXT
