#include "platform/win/apihooks.h"
#include "player/mainwindow/programstart.h"
#include "qtextlib/qtsingleapplication.h"

#include <QLoggingCategory>
#include <QStringList>

#include <cstdio>

namespace {

QStringList commandLine(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char* argv[])
{
    // Before the application object: printing the switches needs no display.
    if (ProgramStart::isHelpRequest(commandLine(argc, argv))) {
        std::fputs(ProgramStart::helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    Win::installApiHooks();
    // Our trace goes through categories whose debug lines are off; Qt's own
    // uncategorised ones (a style sheet's unknown property) stay off too,
    // unless QT_LOGGING_RULES turns them on.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QT_EXT::QtSingleApplication app(argc, argv);
    return ProgramStart(app.arguments()).run(app);
}
