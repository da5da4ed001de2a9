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
    // The program's arguments, the program itself first. An address (with
    // a scheme, "://") or an existing file is never taken for a switch.
    explicit ProgramStart(const QStringList& arguments);

    // "--help" or "-h" first: the switches are printed, no window opens.
    static bool isHelpRequest(const QStringList& arguments);
    static QString helpText();

    bool isUninstall() const { return m_uninstall; }
    // "Velmora", or "scheduled" for a start by a schedule.
    QString startMessage() const { return m_startMessage; }
    // Empty, or the language name of "/lang=" with ".lng".
    QString langFile() const { return m_langFile; }
    bool isScheduled() const;
    // The address or the file (absolute, "file://" addresses as paths) to
    // play; empty when the first argument is neither.
    QString playItem() const { return m_playItem; }
    // Gives the item to a copy that runs already, as the station record of
    // window message 100; false when no copy runs.
    bool handOverPlayItem() const;

    // Asks first, unless portable, and deletes the data folder on Yes.
    static void uninstall();
    // Returns the program's exit code.
    int run(QT_EXT::QtSingleApplication& app) const;

private:
    int runWindow(QT_EXT::QtSingleApplication& app) const;

    bool m_uninstall = false;
    QString m_startMessage;
    QString m_langFile;
    QString m_playItem;
};
