#include "platform/win/apihooks.h"
#include "player/mainwindow/programstart.h"
#include "qtextlib/qtsingleapplication.h"

#include <QLoggingCategory>

int main(int argc, char* argv[])
{
    Win::installApiHooks();
    // Our trace goes through categories whose debug lines are off; Qt's own
    // uncategorised ones (a style sheet's unknown property) stay off too,
    // unless QT_LOGGING_RULES turns them on.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QT_EXT::QtSingleApplication app(argc, argv);
    return ProgramStart(app.arguments()).run(app);
}
