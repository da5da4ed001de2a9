/*
 * Talks to the child program through its standard input and output, in lines of tab-separated
 * fields. command() writes one line and waits for the answer word that belongs to it; other lines
 * that arrive meanwhile stay in m_lines until waitForLine() asks for their word. An environment
 * has to be set before start() to reach the child.
 */
#include "tests/support/windowpeer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>

namespace TestSupport {

namespace {

const int kAnswerTimeoutMs = 5000;

} // namespace

WindowPeer::WindowPeer(qint64 userId)
    : m_userId(userId)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

WindowPeer::~WindowPeer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The end of its input tells the peer to quit; kill() is for one that has not done so after
    // three seconds, for instance while it is blocked.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000))
        m_process.kill();
    m_process.waitForFinished(1000);
}

bool WindowPeer::start()
{
    QStringList arguments;
    if (m_userId >= 0)
        arguments << QStringLiteral("--user") << QString::number(m_userId);
    m_process.start(QStringLiteral(WINDOW_PEER_PROGRAM), arguments);
    return m_process.waitForStarted(5000);
}

void WindowPeer::kill()
{
    m_process.kill();
    m_process.waitForFinished(3000);
}

QStringList WindowPeer::command(const QStringList& fields)
{
    m_process.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n');
    // Maps a command to the first word of its answer: "register" waits for "window".
    static const QHash<QString, QString> answers {
        {QStringLiteral("register"), QStringLiteral("window")}, {QStringLiteral("find"), QStringLiteral("found")},
        {QStringLiteral("text"), QStringLiteral("text")},       {QStringLiteral("send"), QStringLiteral("sent")},
        {QStringLiteral("close"), QStringLiteral("closed")},   {QStringLiteral("block"), QStringLiteral("blocking")}};
    QStringList answer;
    waitForLine(answers.value(fields.value(0)), kAnswerTimeoutMs, &answer);
    return answer;
}

bool WindowPeer::waitForLine(const QString& word, int timeoutMs, QStringList* fields)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Lines are read before the state is checked, so what the peer printed just before it
        // ended is still found. chopped(1) drops the newline.
        while (m_process.canReadLine())
            m_lines << QString::fromUtf8(m_process.readLine()).chopped(1);
        if (takeLine(word, fields))
            return true;
        if (deadline.hasExpired() || m_process.state() != QProcess::Running)
            return false;
        // Keeps this program's event loop turning: its own windows may be
        // the ones the peer is waiting for.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_process.waitForReadyRead(20);
    }
}

bool WindowPeer::takeLine(const QString& word, QStringList* fields)
{
    // The oldest match is taken and the rest keep their order. For "window", the line "window",
    // tab, "42" leaves "42" in fields.
    for (int i = 0; i < m_lines.size(); ++i) {
        const QStringList line = m_lines.at(i).split(QLatin1Char('\t'));
        if (line.value(0) == word) {
            m_lines.removeAt(i);
            if (fields)
                *fields = line.mid(1);
            return true;
        }
    }
    return false;
}

} // namespace TestSupport
