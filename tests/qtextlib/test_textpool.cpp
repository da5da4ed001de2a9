/*
 * Checks a pool that hands out one common string buffer for equal texts, whether they come as a
 * QString or as a slice of a longer one. Sharing is tested with isSharedWith, which compares
 * buffers and not contents, so each test also compares the text where that matters.
 */
#include "qtextlib/textpool.h"
#include "tests/support/testmain.h"

class TestTextPool : public QObject
{
    Q_OBJECT
private slots:
    void equalTextsShareOneBuffer()
    {
        QT_EXT::TextPool pool;
        const QString first = pool.shared(QStringLiteral("Jazz, Blues"));
        // Joined at run time so that the text arrives in a buffer of its own; the sharing seen
        // below can then only come from the pool.
        const QString second = pool.shared(QString(QStringLiteral("Jazz, ")) + QStringLiteral("Blues"));
        const QString reply = QStringLiteral("<Genre>Jazz, Blues</Genre>");
        // "<Genre>" takes 7 characters and "Jazz, Blues" 11.
        const QString third = pool.shared(reply.midRef(7, 11));
        QCOMPARE(second, QStringLiteral("Jazz, Blues"));
        QCOMPARE(third, QStringLiteral("Jazz, Blues"));
        QVERIFY(second.isSharedWith(first));
        QVERIFY(third.isSharedWith(first));
    }

    // A pooled text read from a slice does not keep the slice's whole text.
    void aNewSliceIsCopiedToItsOwnSize()
    {
        QT_EXT::TextPool pool;
        QString reply = QStringLiteral("<City>Bergen</City>");
        const QString city = pool.shared(reply.midRef(6, 6));
        reply.fill(QLatin1Char('x'));
        QCOMPARE(city, QStringLiteral("Bergen"));
        // The city holds room for its 6 characters, not for the 19 of the whole reply.
        QCOMPARE(city.capacity(), city.size());
    }

    void differentTextsStayApart()
    {
        QT_EXT::TextPool pool;
        const QString norway = pool.shared(QStringLiteral("Norway"));
        const QString sweden = pool.shared(QStringLiteral("Sweden"));
        QCOMPARE(norway, QStringLiteral("Norway"));
        QCOMPARE(sweden, QStringLiteral("Sweden"));
        QVERIFY(!norway.isSharedWith(sweden));
    }

    void anEditChangesOnlyTheEditedCopy()
    {
        QT_EXT::TextPool pool;
        QString edited = pool.shared(QStringLiteral("Bergen"));
        const QString other = pool.shared(QStringLiteral("Bergen"));
        // Writing through a QString detaches it first, so the buffer the pool and the other copy
        // use stays as it was.
        edited[0] = QLatin1Char('b');
        edited += QStringLiteral(" West");
        QCOMPARE(edited, QStringLiteral("bergen West"));
        QCOMPARE(other, QStringLiteral("Bergen"));
        // Asks the pool once more, since its own entry must not have changed either.
        QCOMPARE(pool.shared(QStringLiteral("Bergen")), QStringLiteral("Bergen"));
    }

    void emptyAndNullTextsKeepTheirKind()
    {
        QT_EXT::TextPool pool;
        QVERIFY(pool.shared(QString()).isNull());
        QVERIFY(pool.shared(QStringRef()).isNull());
        // A QString built from an empty Latin-1 text is empty but not null, and the pool must not
        // merge the two kinds.
        const QString empty = pool.shared(QString(QLatin1String("")));
        QVERIFY(empty.isEmpty() && !empty.isNull());
    }
};

VELMORA_TEST_MAIN(TestTextPool)
#include "test_textpool.moc"
