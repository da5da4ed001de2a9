/*
 * Changes the font of a parent widget and checks that the LabelBold inside it takes over size and
 * family but stays bold.
 */
#include "player/dialogs/labelbold.h"
#include "tests/support/testmain.h"

#include <QTest>

// The forms' bold captions.
class TestLabelBold : public QObject
{
    Q_OBJECT
private slots:
    void aCaptionStaysBoldWhenItsParentsFontChanges()
    {
        QWidget form;
        auto* caption = new LabelBold(QStringLiteral("Name"), QStringLiteral("lblName"), &form);
        QVERIFY(caption->font().bold());
        QCOMPARE(caption->objectName(), QStringLiteral("lblName"));
        QCOMPARE(caption->text(), QStringLiteral("Name"));
        QFont larger = form.font();
        // Seven points more make the inherited size differ from the old one, so the size check
        // below cannot pass by chance.
        larger.setPointSize(larger.pointSize() + 7);
        // Bold is switched off explicitly, so the caption's boldness cannot come from the parent.
        larger.setBold(false);
        form.setFont(larger);
        QVERIFY(caption->font().bold());
        QCOMPARE(caption->font().pointSize(), larger.pointSize());
        QCOMPARE(caption->font().family(), larger.family());
    }
};

VELMORA_TEST_MAIN(TestLabelBold)
#include "test_labelbold.moc"
