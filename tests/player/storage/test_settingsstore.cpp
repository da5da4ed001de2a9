#include "player/storage/settingsstore.h"
#include "tests/support/filecontents.h"
#include "tests/support/logcapture.h"
#include "tests/support/testmain.h"
#include "tests/support/unwritablefolder.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using Values = QMap<QString, QVariant>;

enum WritePattern { OneKey, ThousandKeys, TwoThreads, ReadAtOnce, StoreEnds };

// The file as another program sees it: every key, its value as text.
QMap<QString, QString> onDisk(const QString& path)
{
    QMap<QString, QString> values;
    const QSettings file(path, QSettings::IniFormat);
    for (const QString& key : file.allKeys())
        values.insert(key, file.value(key).toString());
    return values;
}

QMap<QString, QString> asTexts(const Values& values)
{
    QMap<QString, QString> texts;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        texts.insert(it.key(), it.value().toString());
    return texts;
}

// Round after round of the same keys, each round one number: a whole file
// holds one number in every key.
const int kRoundKeys = 20;

QString roundKey(int key)
{
    return QStringLiteral("Round/Key%1").arg(key);
}

// Empty when the text is a whole round's file; otherwise what is wrong.
QString wholeRound(const QByteArray& text)
{
    QSet<QByteArray> numbers;
    int keys = 0;
    for (const QByteArray& line : text.split('\n')) {
        if (!line.startsWith("Key"))
            continue;
        ++keys;
        numbers.insert(line.mid(line.indexOf('=') + 1));
    }
    if (!text.endsWith('\n'))
        return QStringLiteral("the file does not end with a line break");
    if (keys != kRoundKeys || numbers.size() != 1)
        return QStringLiteral("%1 keys with %2 numbers").arg(keys).arg(numbers.size());
    return QString();
}

} // namespace

// The write-behind store of the settings files, on files of its own.
class TestSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_path = m_folder->filePath(QStringLiteral("Ondrel/Velmora.ini"));
        m_store = std::make_unique<SettingsStore>();
    }

    void cleanup()
    {
        m_store.reset();
        m_folder.reset();
    }

    // Every read answers the last value written, and the file, once put on
    // disk (by a flush, or when the store ends with the program), holds
    // exactly those values.
    void everyReadAnswersTheLastWriteAndTheFileHoldsExactlyIt_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::newRow("one key") << int(OneKey);
        QTest::newRow("1,000 keys in a loop") << int(ThousandKeys);
        QTest::newRow("writes from two threads") << int(TwoThreads);
        QTest::newRow("a write then a read at once") << int(ReadAtOnce);
        QTest::newRow("a write then the store ends") << int(StoreEnds);
    }

    void everyReadAnswersTheLastWriteAndTheFileHoldsExactlyIt()
    {
        QFETCH(int, pattern);
        const Values written = write(WritePattern(pattern));
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            QCOMPARE(m_store->value(m_path, it.key(), QVariant()), it.value());
        if (pattern == StoreEnds)
            m_store.reset();
        else
            QVERIFY(m_store->flush());
        QCOMPARE(onDisk(m_path), asTexts(written));
        QCOMPARE(QSettings(m_path, QSettings::IniFormat).status(), QSettings::NoError);
        const QStringList left = QDir(QFileInfo(m_path).path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList{QStringLiteral("Velmora.ini")});
        QCOMPARE(QFile::permissions(m_path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    // A save replaces the file in one rename: whoever reads it meanwhile
    // finds one whole round or the next.
    void theFileIsNeverSeenHalfWritten()
    {
        std::atomic<bool> writing{true};
        std::atomic<int> looks{0};
        QString fault;
        std::thread reader([&] {
            while (writing && fault.isEmpty()) {
                if (!QFileInfo::exists(m_path))
                    continue;
                fault = wholeRound(TestSupport::fileContents(m_path));
                ++looks;
            }
        });
        for (int round = 0; round < 1000 / kRoundKeys; ++round) {
            for (int key = 0; key < kRoundKeys; ++key)
                m_store->setValue(m_path, roundKey(key), round);
            m_store->flush();
        }
        writing = false;
        reader.join();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(looks > 0);
        QCOMPARE(onDisk(m_path).value(roundKey(0)), QStringLiteral("49"));
    }

    // A save that a kill cut off left its temporary files beside the file
    // (ours, and QSettings's own beside it): the first read of the next run
    // removes them, and nothing else.
    void theLeftoversOfAKilledSaveGoAtTheFirstRead()
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_path).path()));
        QVERIFY(TestSupport::writeFile(m_path, "[General]\nKept=1\n"));
        const QStringList leftovers = {"Velmora.ini.Ab3dE9", "Velmora.ini.Ab3dE9.x1Y2z3", "Velmora.ini.zzzzzz"};
        const QStringList others = {"Velmora.ini.bak", "Velmora.ini.Ab3dE9.txt", "Velmora.ini.Ab3d", "Other.ini.Ab3dE9",
                                    "Velmora.ini_damaged"};
        const QDir folder = QFileInfo(m_path).dir();
        for (const QString& name : leftovers + others)
            QVERIFY(TestSupport::writeFile(folder.filePath(name), "part"));
        QCOMPARE(m_store->value(m_path, QStringLiteral("Kept"), QVariant()).toInt(), 1);
        for (const QString& name : leftovers)
            QVERIFY2(!folder.exists(name), qPrintable(name));
        for (const QString& name : others)
            QVERIFY2(folder.exists(name), qPrintable(name));
    }

    void aChangeReachesTheDiskWithoutAFlush()
    {
        QSignalSpy saved(m_store.get(), &SettingsStore::signal_saved);
        m_store->setValue(m_path, QStringLiteral("Volume"), 33);
        QTRY_COMPARE(onDisk(m_path).value(QStringLiteral("Volume")), QStringLiteral("33"));
        QCOMPARE(saved.size(), 1);
    }

    // What the file holds already, or a key that was never there removed,
    // gives the writer nothing to do.
    void writingWhatTheFileHoldsSavesNothing()
    {
        m_store->setValue(m_path, QStringLiteral("Volume"), 33);
        QVERIFY(m_store->flush());
        QSignalSpy saved(m_store.get(), &SettingsStore::signal_saved);
        m_store->setValue(m_path, QStringLiteral("Volume"), 33);
        m_store->remove(m_path, QStringLiteral("Missing"));
        QVERIFY(m_store->flush());
        QCOMPARE(saved.size(), 0);
        m_store->setValue(m_path, QStringLiteral("Volume"), 34);
        QVERIFY(m_store->flush());
        QCOMPARE(saved.size(), 1);
    }

    void removingAKeyRemovesTheKeysBelowIt()
    {
        for (const char* key : {"Tree", "Tree/a", "Tree/b/c", "Treehouse", "Other"})
            m_store->setValue(m_path, QString::fromLatin1(key), 1);
        m_store->remove(m_path, QStringLiteral("Tree"));
        for (const char* key : {"Tree", "Tree/a", "Tree/b/c"})
            QVERIFY(!m_store->value(m_path, QString::fromLatin1(key), QVariant()).isValid());
        QVERIFY(m_store->flush());
        QCOMPARE(onDisk(m_path).keys(), (QStringList{"Other", "Treehouse"}));
    }

    // The file is read again only when told; what was changed and not yet
    // saved stays on top of what the other hand wrote.
    void aFileReplacedFromOutsideIsReadAgainWhenTold()
    {
        m_store->setValue(m_path, QStringLiteral("Kept"), 1);
        QVERIFY(m_store->flush());
        QVERIFY(TestSupport::writeFile(m_path, "[General]\nKept=2\nRestored=3\n"));
        QCOMPARE(m_store->value(m_path, QStringLiteral("Restored"), QVariant()), QVariant());
        m_store->setValue(m_path, QStringLiteral("Newer"), 4);
        m_store->reload();
        QCOMPARE(m_store->value(m_path, QStringLiteral("Kept"), QVariant()).toInt(), 2);
        QCOMPARE(m_store->value(m_path, QStringLiteral("Restored"), QVariant()).toInt(), 3);
        QCOMPARE(m_store->value(m_path, QStringLiteral("Newer"), QVariant()).toInt(), 4);
        QVERIFY(m_store->flush());
        QCOMPARE(onDisk(m_path), (QMap<QString, QString>{{"Kept", "2"}, {"Newer", "4"}, {"Restored", "3"}}));
    }

    // One report per file and run, the values kept in memory; the next
    // change once the folder takes files again saves every one of them.
    void aFolderThatTakesNoFileIsReportedOnceAndLosesNothing()
    {
        m_store->setValue(m_path, QStringLiteral("Volume"), 5);
        QVERIFY(m_store->flush());
        QSignalSpy failed(m_store.get(), &SettingsStore::signal_saveFailed);
        TestSupport::LogCapture log;
        {
            const TestSupport::UnwritableFolder unwritable(QFileInfo(m_path).path());
            m_store->setValue(m_path, QStringLiteral("Volume"), 6);
            QVERIFY(!m_store->flush());
            m_store->setValue(m_path, QStringLiteral("ScheduleDelaySecs"), 8);
            QVERIFY(!m_store->flush());
        }
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), m_path);
        QVERIFY(!failed.first().at(1).toString().isEmpty());
        QCOMPARE(log.linesStartingWith(QStringLiteral("SettingsStore cannot save")).size(), 1);
        QCOMPARE(m_store->failedFiles(), QStringList{m_path});
        QCOMPARE(m_store->value(m_path, QStringLiteral("Volume"), QVariant()).toInt(), 6);
        QCOMPARE(onDisk(m_path), (QMap<QString, QString>{{"Volume", "5"}}));

        m_store->setValue(m_path, QStringLiteral("Other"), 9);
        QTRY_COMPARE(onDisk(m_path),
                     (QMap<QString, QString>{{"Other", "9"}, {"ScheduleDelaySecs", "8"}, {"Volume", "6"}}));
        QCOMPARE(failed.size(), 1);
    }

private:
    // Writes by the pattern, reading each value back at once; answers what
    // the store must hold.
    Values write(WritePattern pattern)
    {
        Values written;
        const auto set = [this, &written](const QString& key, const QVariant& value) {
            m_store->setValue(m_path, key, value);
            written.insert(key, value);
        };
        switch (pattern) {
        case OneKey:
            set(QStringLiteral("Volume"), 42);
            break;
        case ThousandKeys:
            for (int i = 0; i < 1000; ++i)
                set(QStringLiteral("Group%1/Key%2").arg(i % 7).arg(i), QStringLiteral("value %1").arg(i));
            break;
        case TwoThreads: {
            std::thread other([this] {
                for (int i = 0; i < 500; ++i)
                    m_store->setValue(m_path, QStringLiteral("Other/Key%1").arg(i), i);
            });
            for (int i = 0; i < 500; ++i)
                set(QStringLiteral("Main/Key%1").arg(i), i);
            other.join();
            for (int i = 0; i < 500; ++i)
                written.insert(QStringLiteral("Other/Key%1").arg(i), i);
            break;
        }
        case ReadAtOnce:
            for (int i = 0; i < 100; ++i) {
                set(QStringLiteral("Volume"), i);
                if (m_store->value(m_path, QStringLiteral("Volume"), QVariant()).toInt() != i)
                    written.insert(QStringLiteral("Mismatch"), i);
            }
            break;
        case StoreEnds:
            set(QStringLiteral("Volume"), 7);
            set(QStringLiteral("Services/Directory"), QStringLiteral("http://127.0.0.1:1/"));
            break;
        }
        return written;
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
    std::unique_ptr<SettingsStore> m_store;
};

VELMORA_TEST_MAIN(TestSettingsStore)
#include "test_settingsstore.moc"
