/*
 * Exercises the value semantics of the directory types: genres that hold a tree of sub-genres,
 * networks and countries. The genre tests build small trees with makeGenre, then copy, assign or
 * clear one object and check that the other is untouched. The sub-genre container is reached
 * through a pointer that is null while a genre has no children, so tests that expect children
 * dereference it directly.
 */
#include "bassqt/country.h"
#include "bassqt/genre.h"
#include "bassqt/network.h"
#include "tests/support/testmain.h"

#include <QPixmap>

using BASS::Genre;

namespace {

Genre makeGenre(const QString& name, const QString& value = QString())
{
    Genre genre;
    genre.SetName(name);
    // A null value, as left by the default argument, falls back to the name; an empty but non-null
    // string would be kept as it is.
    genre.SetValue(value.isNull() ? name : value);
    return genre;
}

} // namespace

class TestGenre : public QObject
{
    Q_OBJECT
private slots:
    void newGenreHasNoSubGenres()
    {
        Genre genre;
        QVERIFY(genre.IsEmpty());
        QVERIFY(!genre.GetSubGenres());
    }

    void valueKeepsTheDirectoryText()
    {
        const Genre genre = makeGenre("Rock", "  Rock ");
        QCOMPARE(genre.GetName(), QString("Rock"));
        QCOMPARE(genre.GetValue(), QString("  Rock "));
        QVERIFY(!genre.IsEmpty());
    }

    void copiesOwnNewSubGenres()
    {
        Genre rock = makeGenre("Rock");
        Genre punk = makeGenre("Punk");
        // Hardcore goes in before Punk joins Rock, which gives the tree two levels and lets the
        // copy below be checked beyond its direct children.
        punk.AddSubGenre(makeGenre("Hardcore"));
        rock.AddSubGenre(punk);
        rock.AddSubGenre(makeGenre("Metal"));

        Genre copy(rock);
        QCOMPARE(copy.GetName(), QString("Rock"));
        QCOMPARE(copy.GetSubGenres()->size(), 2);
        // Different pointers under the same key show that the copy has its own child objects;
        // sharing them would let Clear() on one genre damage the other.
        QVERIFY(copy.GetSubGenres()->value("Punk") != rock.GetSubGenres()->value("Punk"));
        QCOMPARE(copy.GetSubGenres()->value("Punk")->GetSubGenres()->size(), 1);

        copy.Clear();
        QVERIFY(copy.IsEmpty());
        QVERIFY(!copy.GetSubGenres());
        QCOMPARE(rock.GetSubGenres()->size(), 2);
        QCOMPARE(rock.GetSubGenres()->value("Metal")->GetName(), QString("Metal"));

        Genre assigned = makeGenre("Jazz");
        assigned.AddSubGenre(makeGenre("Swing"));
        assigned = rock;
        // Swing has to be gone, so assignment replaces the old children instead of merging them.
        // The keys come back sorted, not in the order they were added.
        QCOMPARE(assigned.GetSubGenres()->keys(), QStringList({"Metal", "Punk"}));
    }

    void assigningAGenreWithoutSubGenresDropsThem()
    {
        Genre target = makeGenre("Jazz");
        target.AddSubGenre(makeGenre("Swing"));
        target = makeGenre("Pop");
        QVERIFY(!target.GetSubGenres());
    }

    void selfAssignmentChangesNothing()
    {
        Genre genre = makeGenre("Rock");
        genre.AddSubGenre(makeGenre("Punk"));
        const Genre& same = genre;
        genre = same;
        QCOMPARE(genre.GetName(), QString("Rock"));
        QCOMPARE(genre.GetSubGenres()->size(), 1);
    }

    void assigningOwnSubGenreKeepsItsContent()
    {
        Genre genre = makeGenre("Rock");
        Genre punk = makeGenre("Punk");
        punk.AddSubGenre(makeGenre("Hardcore"));
        genre.AddSubGenre(punk);
        // The source lives inside the target's own tree. An assignment that released the old
        // children before reading the source would read freed memory, so the source's content must
        // be taken over first.
        genre = *genre.GetSubGenres()->value("Punk");
        QCOMPARE(genre.GetName(), QString("Punk"));
        QCOMPARE(genre.GetSubGenres()->keys(), QStringList({"Hardcore"}));
    }

    void oneSubGenrePerName()
    {
        Genre genre = makeGenre("Rock");
        genre.AddSubGenre(makeGenre("Punk", "first"));
        genre.AddSubGenre(makeGenre("Punk", "second"));
        QCOMPARE(genre.GetSubGenres()->size(), 1);
        QCOMPARE(genre.GetSubGenres()->value("Punk")->GetValue(), QString("second"));
    }

    void networkWithoutNameIsEmpty()
    {
        BASS::Network network;
        QVERIFY(network.IsEmpty());
        network.SetName("NPR");
        QVERIFY(!network.IsEmpty());
        network.Clear();
        QVERIFY(network.IsEmpty());
    }

    void countryCopiesNameCodeAndFlag()
    {
        BASS::Country country;
        country.SetName("Germany");
        country.SetCode("de");
        // A QPixmap needs a running GUI application object, so this test depends on the test main
        // creating one.
        QPixmap flag(16, 11);
        flag.fill(Qt::red);
        country.SetFlag(QIcon(flag));
        BASS::Country copy(country);
        QCOMPARE(copy.GetName(), QString("Germany"));
        QCOMPARE(copy.GetCode(), QString("de"));
        QVERIFY(!copy.GetFlag().isNull());
        copy = copy;
        QCOMPARE(copy.GetCode(), QString("de"));
    }
};

VELMORA_TEST_MAIN(TestGenre)
#include "test_genre.moc"
