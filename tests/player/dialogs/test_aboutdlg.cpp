/*
 * Each data row finds one credit label in a fresh dialog, compares its text without markup to the
 * expected sentence, and then checks the geometry: text not cut, label inside the dialog, no
 * overlap with the button box.
 */
#include "player/dialogs/aboutdlg.h"
#include "tests/support/testmain.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTextDocument>

// The About box's credits, in the fonts of a Linux desktop.
class TestAboutDlg : public QObject
{
    Q_OBJECT
private slots:
    void eachCreditIsReadToItsEndBesideTheOkButton_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("service");
        QTest::newRow("Last.fm") << "label_4" << "Last.fm";
        QTest::newRow("The Echonest") << "label_2" << "The Echonest";
    }

    void eachCreditIsReadToItsEndBesideTheOkButton()
    {
        QFETCH(QString, label);
        QFETCH(QString, service);
        AboutDlg about;
        auto* credit = about.findChild<QLabel*>(label);
        QVERIFY(credit);
        QTextDocument text;
        text.setHtml(credit->text());
        QCOMPARE(text.toPlainText(), service + QStringLiteral(" All rights reserved."));
        // The size hint is the width the text asks for in the font in use; on failure the message
        // prints it beside the width the label has.
        QVERIFY2(credit->sizeHint().width() <= credit->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(credit->sizeHint().width()).arg(credit->width())));
        QVERIFY(about.rect().contains(credit->geometry()));
        const QWidget* buttons = about.findChild<QDialogButtonBox*>();
        QVERIFY(!credit->geometry().intersects(buttons->geometry()));
    }
};

VELMORA_TEST_MAIN(TestAboutDlg)
#include "test_aboutdlg.moc"
