#pragma once

#include <QString>
#include <QStringList>

namespace QT_EXT {
class QtSingleApplication;
}

// Velmora's way from the command line to the running main window: the
// switches of the first argument, the hand-over to a copy that already
// runs, and the window's life around the event loop. GUI thread only.
class ProgramStart
{
public:
    // The program's arguments, the program itself first.
    explicit ProgramStart(const QStringList& arguments);

    bool isUninstall() const { return m_uninstall; }
    // "Velmora", or "scheduled" for a start by a schedule.
    QString startMessage() const { return m_startMessage; }
    // Empty, or the language name of "/lang=" with ".lng".
    QString langFile() const { return m_langFile; }
    bool isScheduled() const;

    // Asks first, unless portable, and deletes the data folder on Yes.
    static void uninstall();
    // Returns the program's exit code.
    int run(QT_EXT::QtSingleApplication& app) const;

private:
    int runWindow(QT_EXT::QtSingleApplication& app) const;

    bool m_uninstall = false;
    QString m_startMessage;
    QString m_langFile;
};
