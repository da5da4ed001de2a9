/*
 * Checks the QT_EXT widget helpers on real Qt objects: accelerator markers in menu and button
 * texts, the ellipsis, pictures as HTML, painted badges, blended colours and the parent of tab
 * pages. A test with a _data partner runs once for each row, fetching the columns by name. The
 * helpers before the class turn actions and images into values that can be compared, and count the
 * style events a widget receives.
 */
#include "qtextlib/widgethelpers.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>

namespace {

QStringList texts(const QList<QAction*>& actions)
{
    QStringList result;
    for (const QAction* action : actions)
        result << action->text();
    return result;
}

// The bounding box of the pixels painted in the colour.
QRect paintedArea(const QImage& image, QRgb colour)
{
    // A null rectangle united with another gives the other, so the area starts at the first match
    // and stays empty if no pixel has the colour.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// Counts the style changes a widget is told of.
class WidgetHelpersStyleChangeCount : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++count;
        // False lets the event go on to the widget, so counting does not hold up the restyling.
        return false;
    }
};

} // namespace

class TestWidgetHelpers : public QObject
{
    Q_OBJECT
private slots:
    void menuAcceleratorsStayUnique_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<bool>("lastAllowed");
        QTest::addColumn<QStringList>("after");
        // Open takes the O, so Options gets its next letter, the p, while the E of Exit is still
        // free.
        QTest::newRow("first free letter") << QStringList{"Open", "Options", "Exit"} << false
                                           << QStringList{"&Open", "O&ptions", "&Exit"};
        // Both texts arrive with a marker on the F: the first keeps it, the second has to move on
        // to the i.
        QTest::newRow("taken marker moves") << QStringList{"&File", "&Find"} << false
                                            << QStringList{"&File", "F&ind"};
        // Gap takes the G, and the only other letter of Go is its last, which is ruled out here,
        // so Go stays without a marker.
        QTest::newRow("last character not allowed") << QStringList{"Gap", "Go"} << false
                                                    << QStringList{"&Gap", "Go"};
        QTest::newRow("last character allowed") << QStringList{"Gap", "Go"} << true
                                                << QStringList{"&Gap", "G&o"};
        // The limit on the last character applies to placing a marker, not to one that is there
        // already and whose letter is free.
        QTest::newRow("free marker on the last character stays") << QStringList{"Save &X"} << false
                                                                  << QStringList{"Save &X"};
        QTest::newRow("blanks are skipped") << QStringList{"A", "a b"} << true << QStringList{"&A", "a &b"};
        QTest::newRow("digits qualify") << QStringList{"1st", "1 2"} << true << QStringList{"&1st", "1 &2"};
        // The R is taken and the escaped pair is passed over as a whole, so the marker lands
        // before the B and three ampersands stand in a row.
        QTest::newRow("escaped ampersand is no marker") << QStringList{"Rock", "R&&B"} << true
                                                        << QStringList{"&Rock", "R&&&B"};
        QTest::newRow("next free character") << QStringList{"ab", "ab"} << true << QStringList{"&ab", "a&b"};
        // The first two entries use up both letters; the third goes without rather than sharing
        // one.
        QTest::newRow("nothing left") << QStringList{"ab", "ab", "ab"} << true << QStringList{"&ab", "a&b", "ab"};
    }

    void menuAcceleratorsStayUnique()
    {
        QFETCH(QStringList, before);
        QFETCH(bool, lastAllowed);
        QFETCH(QStringList, after);
        QMenu menu;
        for (const QString& text : before)
            menu.addAction(text);
        // The list is a copy, but it holds the menu's own actions, so the new texts show when the
        // menu is read again.
        QT_EXT::setMenuAccelerators(menu.actions(), lastAllowed);
        QCOMPARE(texts(menu.actions()), after);
    }

    void submenuStartsWithNoUsedLetters()
    {
        QMenu menu;
        menu.addAction("Open");
        QMenu* sub = menu.addMenu("Options");
        sub->addAction("Open recent");
        QT_EXT::setMenuAccelerators(menu.actions(), false);
        QCOMPARE(texts(menu.actions()), (QStringList{"&Open", "O&ptions"}));
        // Open has the O in the parent menu, yet the submenu may use it again: letters are unique
        // within one menu only. The single call on the parent's actions has reached the submenu
        // too.
        QCOMPARE(texts(sub->actions()), QStringList{"&Open recent"});
    }

    void clearRemovesMarkers_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("marker") << "&Save" << "Save";
        QTest::newRow("escaped ampersand only") << "Fish && Chips" << "Fish && Chips";
        // Beside a real marker the escaped pair goes as well, which leaves two blanks between the
        // words; in the row above, without a marker, the pair stays.
        QTest::newRow("marker with escaped ampersand") << "&Open && Save" << "Open  Save";
        QTest::newRow("no marker") << "Plain" << "Plain";
    }

    void clearRemovesMarkers()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QAction action(before);
        QT_EXT::clearMenuAccelerators({&action}, false);
        QCOMPARE(action.text(), after);
    }

    void clearGoesIntoSubmenusOnlyWhenAsked()
    {
        QMenu menu;
        QMenu* sub = menu.addMenu("&Tools");
        sub->addAction("&Hammer");
        QT_EXT::clearMenuAccelerators(menu.actions(), false);
        QCOMPARE(texts(sub->actions()), QStringList{"&Hammer"});
        // The submenu's text was still marked after the call with false, so its change is the work
        // of this call alone.
        QT_EXT::clearMenuAccelerators(menu.actions(), true);
        QCOMPARE(texts(menu.actions()), QStringList{"Tools"});
        QCOMPARE(texts(sub->actions()), QStringList{"Hammer"});
    }

    void mnemonicsAndEllipsis()
    {
        QString text = "Record";
        // The position counts from zero and the ampersand goes before that character: 2 in Record
        // is the c.
        QT_EXT::insertMnemonic(text, 2);
        QCOMPARE(text, QString("Re&cord"));

        QPushButton button("Browse");
        QT_EXT::setButtonMnemonic(&button, 0);
        QCOMPARE(button.text(), QString("&Browse"));
        QT_EXT::appendEllipsis(&button);
        QCOMPARE(button.text(), QString("&Browse..."));
        // A second call finds the dots in place and must not add more.
        QT_EXT::appendEllipsis(&button);
        QCOMPARE(button.text(), QString("&Browse..."));
    }

    void pictureBecomesAnHtmlImage()
    {
        QPixmap picture(3, 2);
        picture.fill(Qt::red);
        const QString html = QT_EXT::pixmapToHtmlImage(picture);
        QVERIFY(html.startsWith("<img src=\"data:image/png;base64,"));
        QVERIFY(html.endsWith("\"/>"));
        // 32 is the length of the opening checked above and 3 that of the closing, so just the
        // base64 text is left.
        const QString data = html.mid(32, html.length() - 32 - 3);
        // fromBase64 skips characters outside its alphabet, so the decoding below would not notice
        // a line break.
        QVERIFY(!data.contains('\n'));
        QImage decoded;
        QVERIFY(decoded.loadFromData(QByteArray::fromBase64(data.toLatin1()), "PNG"));
        QCOMPARE(decoded.size(), QSize(3, 2));
        QCOMPARE(decoded.pixel(1, 1), qRgb(255, 0, 0));
    }

    void badgeIsPlacedByTheAlignment_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("centred");
        QTest::newRow("centre") << int(Qt::AlignCenter) << true;
        QTest::newRow("left and top") << int(Qt::AlignLeft | Qt::AlignTop) << false;
    }

    void badgeIsPlacedByTheAlignment()
    {
        QFETCH(int, alignment);
        QFETCH(bool, centred);
        QImage image(200, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QColor badge(10, 120, 200);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 40);
        {
            // The painter has a block of its own so that it has finished with the image before the
            // pixels are read.
            QPainter painter(&image);
            QT_EXT::paintItem(&option, &painter, "12", alignment, badge, Qt::white);
        }
        const QFontMetrics metrics(QApplication::font());
        const QRect area = paintedArea(image, badge.rgb());
        QVERIFY(!area.isEmpty());
        if (centred) {
            // The centre of a QRect is rounded down to whole pixels: for the full item, 0 to 199
            // across, it is 99 and not 100. Hence the slack of one.
            QVERIFY(qAbs(area.center().x() - 100) <= 1);
            QVERIFY(qAbs(area.center().y() - 20) <= 1);
        } else {
            QCOMPARE(area.left(), 2);
            QCOMPARE(area.top(), 4);
        }
        QVERIFY(qAbs(area.width() - (metrics.horizontalAdvance("12") + 10)) <= 1);
    }

    void blendRaisesTheRatioToItsFloor()
    {
        float ratio = 0.1f;
        // The ratio is the first colour's share and is raised in place from 0.1 to 0.3. Red is
        // then 200 * 0.3 = 60, green 30 + 70 = 100 and blue 200 * 0.7 = 140.
        const QColor mixed = QT_EXT::blendColors(QColor(200, 100, 0), QColor(0, 100, 200), ratio);
        QCOMPARE(ratio, 0.3f);
        QVERIFY(qAbs(mixed.red() - 60) <= 1);
        QVERIFY(qAbs(mixed.green() - 100) <= 1);
        QVERIFY(qAbs(mixed.blue() - 140) <= 1);
        QCOMPARE(mixed.alpha(), 255);

        // Above the floor the ratio comes back as given, and red is 200 * 0.75 = 150.
        ratio = 0.75f;
        QCOMPARE(QT_EXT::blendColors(QColor(200, 0, 0), QColor(0, 0, 0), ratio), QColor(150, 0, 0));
        QCOMPARE(ratio, 0.75f);
    }

    // Made where the tab widget keeps its pages, a page with a sheet of its
    // own is not restyled with all its children when added.
    void aPageMadeWhereTheTabsKeepPagesIsNotRestyledWhenAdded_data()
    {
        QTest::addColumn<bool>("madeThere");
        QTest::newRow("made where the pages are kept") << true;
        QTest::newRow("made on the tab widget") << false;
    }
    void aPageMadeWhereTheTabsKeepPagesIsNotRestyledWhenAdded()
    {
        QFETCH(bool, madeThere);
        QTabWidget tabs;
        QWidget* pagesParent = QT_EXT::tabPagesParent(&tabs);
        auto* page = new QFrame(madeThere ? pagesParent : &tabs);
        page->setStyleSheet(QStringLiteral("QFrame { background-color: black; }"));
        auto* child = new QLabel(page);
        WidgetHelpersStyleChangeCount restyles;
        // The filter goes on after the sheet is set and the label made, so only changes from here
        // on are counted, those of addTab.
        child->installEventFilter(&restyles);
        QCOMPARE(tabs.addTab(page, QStringLiteral("page")), 0);
        QCOMPARE(tabs.widget(0), page);
        QCOMPARE(page->parentWidget(), pagesParent);
        // A page made on the tab widget gets a new parent in addTab, and the restyling this brings
        // reaches the label. Made under pagesParent it keeps its parent, and the count must stay
        // at zero.
        QCOMPARE(restyles.count > 0, !madeThere);
    }
};

VELMORA_TEST_MAIN(TestWidgetHelpers)
#include "test_widgethelpers.moc"
