#include "platform/win/apihooks.h"
#include "player/mainwindow/programstart.h"
#include "qtextlib/qtsingleapplication.h"

int main(int argc, char* argv[])
{
    Win::installApiHooks();
    QT_EXT::QtSingleApplication app(argc, argv);
    return ProgramStart(app.arguments()).run(app);
}
