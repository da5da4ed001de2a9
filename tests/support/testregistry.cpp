/*
 * Picks one of the tests linked into this executable by name and runs it. Registrations fill a
 * shared map before main() starts; run() looks up argv[1] there and calls the stored function
 * without that argument. exec() is the last step, where a test object reaches QTest: it turns each
 * -except into the list of the functions that remain. Unknown names of tests or excepted functions
 * end with code 2.
 */
#include "tests/support/testregistry.h"

#include "tests/support/netguard.h"

#include <QFileInfo>
#include <QMap>
#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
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

// The functions QTest would run of the object: its private slots without
// arguments, less the data, init and cleanup slots.
QStringList registryTestFunctions(const QObject* test)
{
    static const QStringList kFixtureSlots {"initTestCase", "cleanupTestCase", "init", "cleanup"};
    QStringList functions;
    const QMetaObject* meta = test->metaObject();
    // Counting from 0 instead of methodOffset() takes in slots inherited from a base class, as
    // QTest does.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const QString name = QString::fromLatin1(method.name());
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Private
            && method.parameterCount() == 0 && method.returnType() == QMetaType::Void
            && !name.endsWith(QLatin1String("_data")) && !kFixtureSlots.contains(name))
            functions << name;
    }
    return functions;
}

} // namespace

bool TestRegistry::add(const char* file, Run run)
{
    // The key is the file name without its folder and last suffix: tests/a/tst_songs.cpp is run as
    // "tst_songs". A second file of the same base name would replace the first one's entry.
    registry().insert(QFileInfo(QString::fromLocal8Bit(file)).completeBaseName(), std::move(run));
    // The result only gives a static variable something to be initialised with, which is what
    // makes the call happen.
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
    // For "prog tst_songs -v1" argc is 3, and the test gets "prog" and "-v1" with a count of 2;
    // the null added next is not counted.
    args.insert(args.end(), argv + 2, argv + argc);
    args.push_back(nullptr);
    return found.value()(argc - 1, args.data());
}

int TestRegistry::exec(QObject* test, int argc, char** argv)
{
    QStringList arguments;
    QStringList excepted;
    for (int i = 0; i < argc; ++i) {
        if (qstrcmp(argv[i], "-except") == 0 && i + 1 < argc)
            excepted << QString::fromLocal8Bit(argv[++i]);
        else
            arguments << QString::fromLocal8Bit(argv[i]);
    }
    // Without exceptions QTest gets the arguments untouched, including any function names among
    // them.
    if (excepted.isEmpty())
        return QTest::qExec(test, argc, argv);
    const QStringList functions = registryTestFunctions(test);
    for (const QString& name : qAsConst(excepted)) {
        // A misspelt or renamed function stops the run here; otherwise the one meant to be left
        // out would run unnoticed.
        if (!functions.contains(name)) {
            std::fprintf(stderr, "-except: %s has no test function %s\n", test->metaObject()->className(),
                         qPrintable(name));
            return 2;
        }
    }
    // Kept to see below whether a name was appended. If every function was excepted the list has
    // not grown, and the run counts as passed.
    const int options = arguments.size();
    for (const QString& name : functions) {
        if (!excepted.contains(name))
            arguments << name;
    }
    // QTest takes no function names as all of them.
    if (arguments.size() == options)
        return 0;
    return QTest::qExec(test, arguments);
}

} // namespace TestSupport
