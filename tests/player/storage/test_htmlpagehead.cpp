#include "player/storage/appsettings.h"
#include "player/storage/htmlpagehead.h"
#include "tests/support/testmain.h"

#include <QFont>

// The frame of the program's HTML pages: its fonts, the theme's colours and
// the caller's own rules.
class TestHtmlPageHead : public QObject
{
    Q_OBJECT
private slots:
    void pageFrameFallsBackToTheFixedFonts()
    {
        const QStringList lines = htmlPageHead(QFont(QString())).split('\n');
        QVERIFY(lines.contains("\t\tfont-family: Segoe UI, Tahoma, Verdana, Arial, Sans-Serif;"));
        QVERIFY(lines.contains("\t\tfont-size: 8pt;"));
        QVERIFY(lines.contains("\t\t{BODY}"));
        QCOMPARE(lines.first(), QString("<html>"));
        QCOMPARE(lines.last(), QString("</html>"));
        QVERIFY(htmlPageHead(QFont(QStringLiteral("Serif"), 12))
                    .contains("\t\tfont-family: Serif;\n\t\tfont-size: 12pt;\n"));
    }

    void theCallersRulesComeLastInTheThemesColours()
    {
        QString background;
        QString foreground;
        AppSettings::instance().themeColors(background, foreground);
        const QString page = htmlPageHead(QFont(QStringLiteral("Serif"), 12), "a { color: {FORE_COLOR}; }");
        QVERIFY(page.contains("\t\tbackground-color: " + background + ";\n\t\tcolor: " + foreground + ";\n"));
        QVERIFY(page.contains("\t\ta { color: " + foreground + "; }\n\t\t</style>"));
        QVERIFY(page.indexOf(".tblDefault") < page.indexOf("a { color"));
        QVERIFY(!page.contains("{FORE_COLOR}"));
        QVERIFY(!page.contains("{EXTRA_RULES}"));
    }
};

VELMORA_TEST_MAIN(TestHtmlPageHead)
#include "test_htmlpagehead.moc"
