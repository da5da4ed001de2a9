#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace TestSupport {

// The test program "windowpeer" (see its main.cpp) started for a test: a
// second program of the user whose windows send and receive window
// messages. Ends when the object dies.
class WindowPeer
{
public:
    // Runs as the given user when one is given (the test runs as root).
    explicit WindowPeer(qint64 userId = -1);
    ~WindowPeer();
    WindowPeer(const WindowPeer&) = delete;
    WindowPeer& operator=(const WindowPeer&) = delete;

    qint64 processId() const { return m_process.processId(); }
    // Ends it at once, as a crash would.
    void kill();
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    // Sends the command's fields and returns the fields of its answer
    // (empty after five seconds of silence).
    QStringList command(const QStringList& fields);
    // Takes the next line starting with the word that the peer printed by
    // itself (a record or a close), waiting up to the time given; the fields
    // after the word go to fields.
    bool waitForLine(const QString& word, int timeoutMs, QStringList* fields = nullptr);
    void setEnvironment(const QProcessEnvironment& environment) { m_process.setProcessEnvironment(environment); }
    bool start();

private:
    bool takeLine(const QString& word, QStringList* fields);

    qint64 m_userId;
    QProcess m_process;
    QStringList m_lines;
};

} // namespace TestSupport
