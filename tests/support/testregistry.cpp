#include "tests/support/testregistry.h"

#include "tests/support/netguard.h"

#include <QFileInfo>
#include <QMap>
#include <QString>
#include <cstdio>
#include <vector>

namespace TestSupport {

namespace {

// Built on first use: registrations run during static initialisation.
QMap<QString, TestRegistry::Run>& registry()
{
    static QMap<QString, TestRegistry::Run> runs;
    return runs;
}

void printNames(const char* program)
{
    std::fprintf(stderr, "usage: %s <test> [QtTest arguments]\ntests:\n", program);
    for (const QString& name : registry().keys())
        std::fprintf(stderr, "  %s\n", qPrintable(name));
}

} // namespace

bool TestRegistry::add(const char* file, Run run)
{
    registry().insert(QFileInfo(QString::fromLocal8Bit(file)).completeBaseName(), std::move(run));
    return true;
}

int TestRegistry::run(int argc, char** argv)
{
    NetGuard::ensurePreloaded(argv);
    const auto found = argc > 1 ? registry().constFind(QString::fromLocal8Bit(argv[1])) : registry().constEnd();
    if (found == registry().constEnd()) {
        printNames(argv[0]);
        return 2;
    }
    // The test sees its program name followed by its own arguments.
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    args.push_back(nullptr);
    return found.value()(argc - 1, args.data());
}

} // namespace TestSupport
