// Another program of the user with windows, for the tests of window messages
// between programs. Reads commands from its standard input, one per line,
// fields separated by tabs, and answers each with one line:
//   register CLASS [TITLE]          -> "window HANDLE"
//   find CLASS [TITLE]              -> "found HANDLE" (0 for none)
//   text HANDLE                     -> "text TITLE"
//   send HANDLE NUMBER HEX [SENDER] -> "sent 1" or "sent 0"
//   close HANDLE                    -> "closed 1" or "closed 0"
//   block MS                        -> "blocking", then the GUI thread sleeps
// Its windows print "record SENDER NUMBER HEX" and "close" as they get them.
// Ends when its input closes. "windowpeer --user ID" runs as that user
// (started as root).

#include "platform/win/messagewindow.h"
#include "platform/win/windowmessages.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <list>
#include <memory>

#include <unistd.h>

namespace {

void say(const QStringList& fields)
{
    const QByteArray line = fields.join(QLatin1Char('\t')).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

QString number(quint64 value)
{
    return QString::number(value);
}

Win::WindowHandle handleOf(const QString& text)
{
    return Win::WindowHandle(text.toULongLong());
}

class Peer
{
public:
    void run(const QStringList& fields)
    {
        const QString command = fields.value(0);
        if (command == QLatin1String("register"))
            registerWindow(fields.value(1), titleField(fields, 2));
        else if (command == QLatin1String("find"))
            say({QStringLiteral("found"), number(Win::findWindowEx(0, fields.value(1), titleField(fields, 2)))});
        else if (command == QLatin1String("text"))
            say({QStringLiteral("text"), Win::windowText(handleOf(fields.value(1)), 260)});
        else if (command == QLatin1String("send"))
            sendRecord(fields);
        else if (command == QLatin1String("close"))
            say({QStringLiteral("closed"), number(Win::sendClose(handleOf(fields.value(1))))});
        else if (command == QLatin1String("block"))
            block(fields.value(1).toULong());
    }

private:
    static QString titleField(const QStringList& fields, int index)
    {
        return fields.size() > index ? fields.at(index) : QString();
    }

    void registerWindow(const QString& className, const QString& title)
    {
        m_windows.emplace_back(
            className,
            [](Win::WindowHandle sender, const Win::CopyData& record) {
                say({QStringLiteral("record"), number(sender), number(record.dwData),
                     QString::fromLatin1(record.data.toHex())});
            },
            [] { say({QStringLiteral("close")}); });
        m_windows.back().setTitle(title);
        say({QStringLiteral("window"), number(m_windows.back().handle())});
    }

    static void sendRecord(const QStringList& fields)
    {
        Win::CopyData record;
        record.dwData = quintptr(fields.value(2).toULongLong());
        record.data = QByteArray::fromHex(fields.value(3).toLatin1());
        const bool sent = Win::sendCopyData(handleOf(fields.value(1)), record, handleOf(fields.value(4)));
        say({QStringLiteral("sent"), number(sent)});
    }

    static void block(unsigned long milliseconds)
    {
        say({QStringLiteral("blocking")});
        QThread::msleep(milliseconds);
    }

    std::list<Win::MessageWindow> m_windows;
};

bool becomeUser(int argc, char* argv[])
{
    if (argc < 3 || std::strcmp(argv[1], "--user") != 0)
        return true;
    const uid_t user = uid_t(std::atoi(argv[2]));
    return ::setgid(gid_t(user)) == 0 && ::setuid(user) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!becomeUser(argc, argv))
        return 3;
    QCoreApplication app(argc, argv);
    Peer peer;
    QTextStream input(stdin);
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        QString line;
        if (!input.readLineInto(&line)) {
            app.quit();
            return;
        }
        peer.run(line.split(QLatin1Char('\t')));
    });
    return app.exec();
}
