/*
 * Checks what a ComboBoxEx says when it gets the focus, and how its label and accessible names
 * follow the current text. A SpeechRecorder is set up before the box, a focus event is sent by
 * hand, and the recorded words are compared in order. The expected name is the first one set among
 * label, spoken name and accessible name, followed by the text.
 */
#include "qtextlib/comboboxex.h"
#include "tests/qtextlib/speechrecorder.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QLineEdit>

using QT_EXT::ComboBoxEx;

namespace {

// Sends the event straight to the widget, which needs no visible or active window. sendEvent
// returns after delivery, so callers can read the recorder at once.
void giveFocus(QWidget* widget)
{
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &focusIn);
}

} // namespace

class TestComboBoxEx : public QObject
{
    Q_OBJECT
private slots:
    void onFocusItSaysItsNameThenItsText_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("spokenName");
        QTest::addColumn<QString>("accessibleName");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("spoken");
        const QStringList countries{"Germany", "France"};
        QTest::newRow("label first") << "Country:" << "Land" << "Countries" << countries
                                     << QStringList{"Country:", "Germany"};
        QTest::newRow("then the spoken name") << "" << "Land" << "Countries" << countries
                                              << QStringList{"Land", "Germany"};
        QTest::newRow("then the accessible name") << "" << "" << "Countries" << countries
                                                  << QStringList{"Countries", "Germany"};
        QTest::newRow("only the text") << "" << "" << "" << countries << QStringList{"Germany"};
        // Without items there is no text to say, so the name stands alone.
        QTest::newRow("empty box") << "" << "Land" << "" << QStringList() << QStringList{"Land"};
    }

    void onFocusItSaysItsNameThenItsText()
    {
        QFETCH(QString, label);
        QFETCH(QString, spokenName);
        QFETCH(QString, accessibleName);
        QFETCH(QStringList, items);
        QFETCH(QStringList, spoken);
        SpeechRecorder speech;
        ComboBoxEx box;
        box.addItems(items);
        QLabel buddy(label);
        // With an empty label text setLabel is not called, so these rows run without a label, not
        // with a blank one.
        if (!label.isEmpty())
            box.setLabel(&buddy);
        box.setSpokenName(spokenName);
        if (!accessibleName.isEmpty())
            box.setAccessibleName(accessibleName);
        giveFocus(&box);
        QCOMPARE(speech.spoken, spoken);
    }

    void aNameThatFollowsTheTextIsNotSaidTwice()
    {
        SpeechRecorder speech;
        ComboBoxEx box;
        QLabel buddy("Country:");
        box.setLabel(&buddy);
        // The first item added to an empty box becomes current. As the label is already set, its
        // text turns from "Country:" into "Germany", and name and text would be the same word.
        box.addItems({"Germany", "France"});
        QCOMPARE(buddy.text(), QString("Germany"));
        giveFocus(&box);
        QCOMPARE(speech.spoken, QStringList{"Germany"});
    }

    void withSpeechOffItSaysNothingButItsNamesFollowTheText()
    {
        SpeechRecorder speech(false);
        ComboBoxEx box;
        // lineEdit() is null on a box that is not editable, so the check of its name below depends
        // on this.
        box.setEditable(true);
        QLabel buddy("Country:");
        box.setLabel(&buddy);
        box.addItems({"Germany", "France"});
        // Adding the items has made index 0 current, so this is a second change that the names
        // have to follow.
        box.setCurrentIndex(1);
        giveFocus(&box);
        QVERIFY(speech.spoken.isEmpty());
        QCOMPARE(box.accessibleName(), QString("France"));
        QCOMPARE(box.lineEdit()->accessibleName(), QString("France"));
        QCOMPARE(buddy.text(), QString("France"));
        QCOMPARE(buddy.accessibleName(), QString("France"));
    }
};

VELMORA_TEST_MAIN(TestComboBoxEx)
#include "test_comboboxex.moc"
