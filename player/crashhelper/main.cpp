// Started by the crash reporter of a program that crashed, with that
// program's path: tells the companions to go, offers a restart and hands
// over to the outside crash report program when there is one. The crashed
// process itself can no longer do any of this safely.

#include "qtextlib/ipcsocket.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

namespace {

const int kCompanionTimeoutMs = 2000;

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2)
        return 2;
    const QString program = arguments.at(1);
    QT_EXT::IPCSocket::writeToServer(QStringLiteral("2|"), QStringLiteral("Corvane"), kCompanionTimeoutMs);
    QT_EXT::IPCSocket::writeToServer(QStringLiteral("1|"), QStringLiteral("Lumaset"), kCompanionTimeoutMs);
    QMessageBox question(QMessageBox::Critical, QStringLiteral("Velmora 1.80"),
                         QApplication::translate("Saffrel", "This application has crashed. Do you wish to restart it?"),
                         QMessageBox::Yes | QMessageBox::No);
    question.setDefaultButton(QMessageBox::NoButton);
    if (question.exec() == QMessageBox::Yes)
        QProcess::startDetached(program, QStringList());
    const QString reporter = QFileInfo(program).absoluteDir().filePath(QStringLiteral("CrashReport"));
    if (QFileInfo(reporter).isExecutable())
        QProcess::startDetached(reporter, {program});
    return 0;
}
