/*
 * Drives a cover flow widget through its public calls and through synthetic key, mouse and wheel
 * events, then checks the centre index, the signals sent and the pictures, including the list that
 * can take the cover's place. The Flow fixture fills, sizes and shows the widget before it chooses
 * a centre. Where a test has a table, the slot ending in _data supplies the rows and the slot of
 * the same name runs once per row. The centre may reach its target after the event has been
 * handled, so input tests poll for it, and some compare again 100 ms later to catch a move that
 * runs too far.
 */
#include "qtextlib/pictureflow.h"
#include "qtextlib/picturelistview.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QWheelEvent>

using QT_EXT::PictureFlow;

namespace {

// One flat colour survives any scaling, so a single pixel is enough to tell which slide a picture
// belongs to.
QPixmap solid(const QColor& colour)
{
    QPixmap picture(30, 30);
    picture.fill(colour);
    return picture;
}

// A shown 400 × 300 cover flow (slides 168 square) with count slides named
// "Slide <i>" whose user data is i × 10.
struct Flow
{
    // With the defaults, a step of ten fits on both sides of the centre: 15 - 10 = 5 and 15 + 10 =
    // 25 both lie within 0 to 29.
    explicit Flow(int count = 30, int centre = 15)
    {
        // User data differs from the index for every slide but the first, so a lookup that
        // confuses the two is noticed: slide 2 carries 20.
        for (int i = 0; i < count; ++i)
            widget.addSlide(solid(Qt::red), QStringLiteral("Slide %1").arg(i), i * 10);
        widget.resize(400, 300);
        widget.show();
        // The centre has to come after the slides, because the index is clamped to those present;
        // on an empty widget it would end up as 0.
        widget.setCenterIndex(centre);
    }

    PictureFlow widget;
};

// Delivers one wheel turn synchronously, so the event can live on the stack. The delta is in
// eighths of a degree, which makes 120 one notch of an ordinary wheel.
void sendWheel(QWidget* widget, int delta)
{
    const QPointF at(200, 150);
    // The delta goes in as the vertical angle; the pixel delta stays empty, as it does for a plain
    // mouse wheel.
    QWheelEvent event(at, widget->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestPictureFlow : public QObject
{
    Q_OBJECT
private slots:
    void slidesAreSquareAndFollowTheHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("side");
        // The first two rows give 56 % of the height: 300 × 0.56 = 168 and 200 × 0.56 = 112. At 89
        // the same share would be about 49, but the slide takes the full height instead.
        QTest::newRow("300") << 300 << 168;
        QTest::newRow("200") << 200 << 112;
        QTest::newRow("89") << 89 << 89;
    }

    void slidesAreSquareAndFollowTheHeight()
    {
        QFETCH(int, height);
        QFETCH(int, side);
        PictureFlow widget;
        widget.resize(400, height);
        widget.show();
        QCOMPARE(widget.slideSize(), QSize(side, side));
    }

    void centreIndexIsClampedToTheSlides()
    {
        PictureFlow widget;
        // Without slides there is no valid index, and 0 is what the widget reports for any
        // request.
        widget.setCenterIndex(4);
        QCOMPARE(widget.centerIndex(), 0);
        QTest::keyClick(&widget, Qt::Key_Left, Qt::ControlModifier);
        // A jump of ten to the left of 0 must not show up late either, so the test leaves time for
        // a delayed move before it compares again.
        QTest::qWait(300);
        QCOMPARE(widget.centerIndex(), 0);
        Flow flow(5, 0);
        flow.widget.setCenterIndex(-3);
        QCOMPARE(flow.widget.centerIndex(), 0);
        // Five slides have the indexes 0 to 4, so 99 ends at 4, just as -3 ended at 0.
        flow.widget.setCenterIndex(99);
        QCOMPARE(flow.widget.centerIndex(), 4);
    }

    void slidesAreFoundByTheirUserData()
    {
        Flow flow(4, 0);
        QCOMPARE(flow.widget.indexFromData(20), 2);
        // The value 25 lies between the data of slides 2 and 3; a lookup needs an exact match and
        // reports -1 otherwise.
        QCOMPARE(flow.widget.indexFromData(25), -1);
        QCOMPARE(flow.widget.dataFromIndex(3), QVariant(30));
        // Index 4 is one past the last of four slides. Indexes out of range give an invalid
        // variant or a null image.
        QVERIFY(!flow.widget.dataFromIndex(4).isValid());
        QVERIFY(flow.widget.slide(-1).isNull());
        // The vector starts with a value of its own to show that the call appends: -1 stays in
        // front of the four slides' data.
        QVector<QVariant> values{QVariant(-1)};
        flow.widget.getUserDataIndexes(values);
        QCOMPARE(values, (QVector<QVariant>{-1, 0, 10, 20, 30}));
    }

    void firstSlideIsChangedAndRemovedLikeAnyOther()
    {
        // Index 0 is the one that a range check written as "greater than zero" would leave out, so
        // setting, reading and removing are all tried on it.
        Flow flow(3, 0);
        flow.widget.setSlideUserData(0, 7);
        flow.widget.setSlide(0, solid(Qt::blue));
        QCOMPARE(flow.widget.dataFromIndex(0), QVariant(7));
        QCOMPARE(flow.widget.slide(0).pixel(0, 0), QColor(Qt::blue).rgb());
        flow.widget.removeSlide(0);
        QCOMPARE(flow.widget.slideCount(), 2);
        // The remaining slides move up by one, so the slide with data 10 is now found at index 0.
        QCOMPARE(flow.widget.dataFromIndex(0), QVariant(10));
        flow.widget.removeSlide(2); // not a slide
        QCOMPARE(flow.widget.slideCount(), 2);
        flow.widget.clear();
        QCOMPARE(flow.widget.slideCount(), 0);
    }

    void slideAddedWithoutPictureShowsTheDefaultImage()
    {
        PictureFlow widget;
        widget.setDefaultImage(solid(Qt::gray));
        widget.addSlide(QImage(), QStringLiteral("none"));
        // Adding a slide by path does not read the file, and until a load succeeds slide() hands
        // out the default image.
        widget.addSlide(QStringLiteral("/no/such/file.png"), QStringLiteral("file"));
        QCOMPARE(widget.slide(0).pixel(0, 0), QColor(Qt::gray).rgb());
        QCOMPARE(widget.slide(1).pixel(0, 0), QColor(Qt::gray).rgb());
        // The result is true although the file does not exist: it tells that a load was attempted,
        // not that a picture came of it.
        QVERIFY(widget.loadSlide(1));
        QCOMPARE(widget.slide(1).pixel(0, 0), QColor(Qt::gray).rgb());
    }

    void letterKeyGoesToTheFirstSlideStartingWithIt_data()
    {
        QTest::addColumn<char>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("expected");
        // The texts are zulu, an empty one, Apple, alpha and beta. Key a stops at Apple, index 2,
        // ahead of alpha at 3, so the case of the slide's text does not matter.
        QTest::newRow("a matches A first") << 'a' << int(Qt::NoModifier) << 2;
        QTest::newRow("b") << 'b' << int(Qt::NoModifier) << 4;
        // The widget starts at index 0, so an expected 0 means that it stayed where it was. The
        // case of the key does count: a capital A does not even find Apple.
        QTest::newRow("capital A matches none") << 'A' << int(Qt::ShiftModifier) << 0;
        QTest::newRow("no slide") << 'q' << int(Qt::NoModifier) << 0;
    }

    void letterKeyGoesToTheFirstSlideStartingWithIt()
    {
        QFETCH(char, key);
        QFETCH(int, modifiers);
        QFETCH(int, expected);
        PictureFlow widget;
        // The empty text at index 1 has no first letter to compare and must simply be passed over.
        for (const char* text : {"zulu", "", "Apple", "alpha", "beta"})
            widget.addSlide(solid(Qt::red), QString::fromLatin1(text));
        widget.resize(400, 300);
        widget.show();
        QTest::keyClick(&widget, key, Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(widget.centerIndex(), expected);
        // For rows that expect no move the poll above passes at once, so it is the comparison
        // after this pause that proves the centre stayed.
        QTest::qWait(100);
        QCOMPARE(widget.centerIndex(), expected);
    }

    void arrowKeysStepByOneAndWithControlByTen_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("expected");
        QTest::newRow("right") << 15 << int(Qt::Key_Right) << int(Qt::NoModifier) << 16;
        QTest::newRow("left") << 15 << int(Qt::Key_Left) << int(Qt::NoModifier) << 14;
        QTest::newRow("control right") << 15 << int(Qt::Key_Right) << int(Qt::ControlModifier) << 25;
        QTest::newRow("control left") << 15 << int(Qt::Key_Left) << int(Qt::ControlModifier) << 5;
        // Steps are cut off at the ends: 3 - 10 would be -7 and becomes 0, and in the next row 25
        // + 10 = 35 becomes 29.
        QTest::newRow("control left stops at the first") << 3 << int(Qt::Key_Left) << int(Qt::ControlModifier) << 0;
        QTest::newRow("control right stops at the last") << 25 << int(Qt::Key_Right) << int(Qt::ControlModifier)
                                                         << 29;
        QTest::newRow("left at the first") << 0 << int(Qt::Key_Left) << int(Qt::NoModifier) << 0;
        QTest::newRow("right at the last") << 29 << int(Qt::Key_Right) << int(Qt::NoModifier) << 29;
        // The step of ten applies to Control alone; with Shift held as well the key counts as a
        // plain arrow.
        QTest::newRow("control and shift step by one") << 15 << int(Qt::Key_Right)
                                                       << int(Qt::ControlModifier | Qt::ShiftModifier) << 16;
    }

    void arrowKeysStepByOneAndWithControlByTen()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, expected);
        Flow flow(30, start);
        // The spy is created after the fixture has set its centre, so it records just what the key
        // causes.
        QSignalSpy changed(&flow.widget, &PictureFlow::centerIndexChanged);
        QTest::keyClick(&flow.widget, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(flow.widget.centerIndex(), expected);
        QTest::qWait(100);
        QCOMPARE(flow.widget.centerIndex(), expected);
        // Rows that stay in place may leave the spy empty, and last() needs at least one entry.
        // Otherwise the last signal has to carry the final index, whatever came before it.
        if (expected != start)
            QCOMPARE(changed.last().at(0).toInt(), expected);
    }

    void enterActivatesTheCentreSlide()
    {
        Flow flow;
        QSignalSpy activated(&flow.widget, &PictureFlow::centerIndexActivated);
        // Return and the keypad's Enter are different keys in Qt. Both must activate the slide,
        // directly and without moving the centre from 15.
        QTest::keyClick(&flow.widget, Qt::Key_Return);
        QTest::keyClick(&flow.widget, Qt::Key_Enter);
        QCOMPARE(activated.size(), 2);
        QCOMPARE(activated.at(0).at(0).toInt(), 15);
        QCOMPARE(activated.at(1).at(0).toInt(), 15);
    }

    // The centre rectangle is (116, 66) to (284, 234), edges included.
    void clicks_data()
    {
        // The limits follow from the 168 square in the middle of 400 × 300: (400 - 168) / 2 = 116
        // and (300 - 168) / 2 = 66, then 168 more for the far edges. Points at 115, 65 and 235
        // therefore fall just outside.
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("centre");
        QTest::addColumn<QString>("signal");
        QTest::newRow("left of the centre") << QPoint(50, 150) << int(Qt::LeftButton) << 14 << "";
        QTest::newRow("left of the centre, right button") << QPoint(115, 150) << int(Qt::RightButton) << 14 << "";
        // Above and below the square the half of the widget decides: x = 200 still belongs to the
        // left one, x = 201 to the right. Outside the square the button makes no difference.
        QTest::newRow("above, left half") << QPoint(200, 65) << int(Qt::LeftButton) << 14 << "";
        QTest::newRow("right of the centre, middle button") << QPoint(350, 150) << int(Qt::MiddleButton) << 16
                                                            << "";
        QTest::newRow("below, right half") << QPoint(201, 235) << int(Qt::RightButton) << 16 << "";
        QTest::newRow("inside, left button") << QPoint(200, 150) << int(Qt::LeftButton) << 15 << "activated";
        QTest::newRow("on the edge") << QPoint(116, 66) << int(Qt::LeftButton) << 15 << "activated";
        QTest::newRow("inside, right button") << QPoint(284, 234) << int(Qt::RightButton) << 15 << "menu";
        QTest::newRow("inside, middle button") << QPoint(200, 150) << int(Qt::MiddleButton) << 15 << "";
    }

    void clicks()
    {
        QFETCH(QPoint, at);
        QFETCH(int, button);
        QFETCH(int, centre);
        QFETCH(QString, signal);
        Flow flow;
        QSignalSpy activated(&flow.widget, &PictureFlow::centerIndexActivated);
        QSignalSpy menu(&flow.widget, &PictureFlow::centerIndexContextMenu);
        // A press without a release is enough, because the widget acts as the button goes down.
        QTest::mousePress(&flow.widget, Qt::MouseButton(button), Qt::NoModifier, at);
        QTRY_COMPARE(flow.widget.centerIndex(), centre);
        QCOMPARE(activated.size(), signal == "activated" ? 1 : 0);
        QCOMPARE(menu.size(), signal == "menu" ? 1 : 0);
        // Whichever signal was sent, its argument must be the centre index; clicks outside the
        // square leave both spies empty.
        for (const QSignalSpy* spy : {&activated, &menu}) {
            if (!spy->isEmpty())
                QCOMPARE(spy->first().at(0).toInt(), 15);
        }
    }

    void doubleClickOnTheCentreSlideIsSignalled()
    {
        Flow flow;
        QSignalSpy doubleClicked(&flow.widget, &PictureFlow::centerIndexDoubleClick);
        QTest::mouseDClick(&flow.widget, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
        QCOMPARE(doubleClicked.size(), 1);
        QCOMPARE(doubleClicked.first().at(0).toInt(), 15);
    }

    void wheelUpMovesOnAndDownBack()
    {
        Flow flow;
        sendWheel(&flow.widget, 120);
        QTRY_COMPARE(flow.widget.centerIndex(), 16);
        // The poll returns as soon as the index is 16, so this pause gives the first move time to
        // settle before the wheel turns back.
        QTest::qWait(100);
        sendWheel(&flow.widget, -120);
        QTRY_COMPARE(flow.widget.centerIndex(), 15);
    }

    void coverShowsTheSlidesInPerspective()
    {
        // With slide 1 in the centre, slide 0 shows on the left and slide 2 on the right, each in
        // a colour of its own.
        Flow flow(3, 1);
        flow.widget.setBackgroundColor(QColor(0, 0, 64));
        flow.widget.setSlide(0, solid(Qt::green));
        flow.widget.setSlide(2, solid(Qt::blue));
        const QImage shot = flow.widget.grab().toImage();
        QCOMPARE(shot.pixel(200, 150), QColor(Qt::red).rgb());
        QCOMPARE(shot.pixel(2, 2), qRgb(0, 0, 64));
        bool green = false;
        bool blue = false;
        // The exact columns of the tilted side slides are left open. It is enough that the middle
        // row has green left of 116 and blue right of 284.
        for (int x = 0; x < 400; ++x) {
            green = green || (x < 116 && shot.pixel(x, 150) == QColor(Qt::green).rgb());
            blue = blue || (x > 284 && shot.pixel(x, 150) == QColor(Qt::blue).rgb());
        }
        QVERIFY(green && blue);
    }

    void listModeShowsOneRowPerSlide()
    {
        Flow flow(4, 0);
        // Three different channel values reveal swapped channels in the style sheet's #123456.
        flow.widget.setBackgroundColor(QColor(0x12, 0x34, 0x56));
        flow.widget.setListView(true);
        auto* list = flow.widget.findChild<QT_EXT::PictureListView*>();
        QVERIFY(list);
        // The model may arrive after list mode is switched on, so it has to be polled for before
        // anything reads from it.
        QTRY_VERIFY(list->model());
        QVERIFY(list->isVisible());
        QCOMPARE(list->geometry(), flow.widget.rect());
        QCOMPARE(list->styleSheet(), QStringLiteral("QListView { background-color: #123456; }"));
        const QAbstractItemModel* model = list->model();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->columnCount(), 1);
        // A flat list has no rows below a row, hence the zero for a valid parent.
        QCOMPARE(model->rowCount(model->index(0, 0)), 0);
        QCOMPARE(model->data(model->index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("Slide 2"));
        QCOMPARE(model->data(model->index(2, 0), Qt::ToolTipRole).toString(), QStringLiteral("Slide 2"));
        // The slides were added as 30 × 30 pictures; the list shows them at the slide size.
        QCOMPARE(model->data(model->index(2, 0), Qt::DecorationRole).value<QPixmap>().size(), QSize(168, 168));
        QVERIFY(!model->index(4, 0).isValid());
        QCOMPARE(model->flags(model->index(1, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);

        // A channel of 0x00 must still give two digits, and the list already shown has to follow
        // the change.
        flow.widget.setBackgroundColor(QColor(0xff, 0xee, 0x00));
        QCOMPARE(list->styleSheet(), QStringLiteral("QListView { background-color: #ffee00; }"));

        flow.widget.setListView(false);
        // Leaving list mode hides the list but keeps the object, which is why the pointer can
        // still be used.
        QVERIFY(!list->isVisible());
        QVERIFY(!flow.widget.isListView());
    }

    void listSignalsCarryTheRow()
    {
        Flow flow(4, 0);
        flow.widget.setListView(true);
        auto* list = flow.widget.findChild<QT_EXT::PictureListView*>();
        QTRY_VERIFY(list->model());
        // Clearing the current row before the spies exist keeps this change out of their counts.
        list->setCurrentIndex(QModelIndex());
        QSignalSpy changed(&flow.widget, &PictureFlow::centerIndexChanged);
        QSignalSpy activated(&flow.widget, &PictureFlow::centerIndexActivated);
        QSignalSpy menu(&flow.widget, &PictureFlow::centerIndexContextMenu);

        // Enter without a current row does nothing.
        QTest::keyClick(&flow.widget, Qt::Key_Return);
        QCOMPARE(activated.size(), 0);

        // Choosing a row sends the centre signal with that row, while the cover's own centre index
        // stays at 0.
        list->setCurrentIndex(list->model()->index(2, 0));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toInt(), 2);
        QCOMPARE(flow.widget.centerIndex(), 0);

        QTest::keyClick(&flow.widget, Qt::Key_Return);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.last().at(0).toInt(), 2);

        // Emitting the list's own signal replaces a real double click. The row comes from the
        // index passed along, 3, and the current row remains 2.
        emit list->doubleClicked(list->model()->index(3, 0));
        QCOMPARE(activated.last().at(0).toInt(), 3);

        // The menu signal carries 2, the current row, although row 3 was double-clicked last.
        emit list->customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(menu.size(), 1);
        QCOMPARE(menu.first().at(0).toInt(), 2);
    }
};

VELMORA_TEST_MAIN(TestPictureFlow)
#include "test_pictureflow.moc"
