#pragma once

#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// Gives the test process a home of its own: HOME and the XDG folders point
// into a temporary folder that is removed when the object dies, and the
// program folder (where a portable copy keeps its settings and data) is a
// folder in it, not the test program's folder of the build tree, which
// every process of that program and a run by hand would share. Construct
// it before the application object so that Qt reads the new locations.
class TempHome
{
public:
    TempHome();
    ~TempHome();

    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString home() const;
    QString configHome() const;
    QString dataHome() const;
    QString cacheHome() const;
    QString runtimeDir() const;
    QString programFolder() const;

    // Makes the code under test believe it runs from `folder` (created when missing).
    static void setProgramFolder(const QString& folder);
    // Back to the home's program folder.
    static void resetProgramFolder();

private:
    void writeUserDirs() const;
    QString makeFolder(const QString& name, bool ownerOnly = false) const;

    QTemporaryDir m_root;
};

} // namespace TestSupport
