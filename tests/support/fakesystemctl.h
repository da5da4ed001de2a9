#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

namespace TestSupport {

// Puts a systemctl of its own first on PATH while the object lives: it
// records the arguments of every call, one line each, and succeeds. Code
// that enables user timers then runs its success path without any service
// manager, and nothing reaches the real user's one.
class FakeSystemctl
{
public:
    FakeSystemctl();
    ~FakeSystemctl();

    FakeSystemctl(const FakeSystemctl&) = delete;
    FakeSystemctl& operator=(const FakeSystemctl&) = delete;

    // The arguments of each call so far, joined by blanks.
    QStringList calls() const;

private:
    QString logPath() const;

    QTemporaryDir m_folder;
    QByteArray m_oldPath;
};

} // namespace TestSupport
