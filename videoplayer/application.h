#pragma once

#include "qtextlib/qtsingleapplication.h"

// Corvane's application object: one running copy, and every event
// delivered through the window's exception handler once there is one.
class Application : public QT_EXT::QtSingleApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
