#include "qtextlib/htmlsanitizer.h"
#include "tests/support/testmain.h"

class TestHtmlSanitizer : public QObject
{
    Q_OBJECT
private slots:
    void scriptsAndHandlersAreRemoved_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("clean");
        QTest::newRow("plain text") << "Tom &amp; Jerry" << "Tom &amp; Jerry";
        QTest::newRow("harmless markup") << "<p class=bio>A <b>band</b><br/></p>" << "<p class=\"bio\">A <b>band</b><br /></p>";
        QTest::newRow("script with content") << "a<script type='text/javascript'>alert('</b>')</script>b" << "ab";
        QTest::newRow("script in capitals") << "a<SCRIPT>x()</SCRIPT >b" << "ab";
        QTest::newRow("unclosed script") << "a<script>x()" << "a";
        QTest::newRow("iframe") << "<iframe src=\"http://evil\">fallback</iframe>ok" << "ok";
        QTest::newRow("object with embed") << "<object data=x><param name=a><embed src=y></object>ok" << "ok";
        QTest::newRow("embed alone") << "<embed src=y>ok" << "ok";
        QTest::newRow("scriptlike name kept") << "<scripts>x</scripts>" << "<scripts>x</scripts>";
        QTest::newRow("event handler") << "<img src=\"a.png\" onerror=\"alert(1)\" alt='x'>"
                                       << "<img src=\"a.png\" alt=\"x\">";
        QTest::newRow("handler after slash") << "<img/onload=alert(1)>" << "<img>";
        QTest::newRow("handler in capitals") << "<a ONCLICK = 'x()' href=\"/a\">l</a>" << "<a href=\"/a\">l</a>";
        QTest::newRow("javascript link") << "<a href=\"javascript:alert(1)\">l</a>" << "<a>l</a>";
        QTest::newRow("javascript with blanks and case") << "<a href=\" JaVa\tScRiPt:x\">l</a>" << "<a>l</a>";
        QTest::newRow("javascript behind entities") << "<a href=\"jav&#x61;script&colon;x\">l</a>" << "<a>l</a>";
        QTest::newRow("javascript split by blank entities") << "<a href=\"java&Tab;scr&NewLine;ipt:x\">l</a>"
                                                            << "<a>l</a>";
        QTest::newRow("javascript in another attribute") << "<form action=javascript:x><input></form>" << "<form><input></form>";
        QTest::newRow("ordinary link kept") << "<a href=\"http://x/?a=1&amp;b=2\">l</a>" << "<a href=\"http://x/?a=1&amp;b=2\">l</a>";
        QTest::newRow("quote in a value") << "<a title='say \"hi\"'>l</a>" << "<a title=\"say &quot;hi&quot;\">l</a>";
        QTest::newRow("comment") << "a<!-- <script>x()</script> -->b" << "ab";
        QTest::newRow("lone angle") << "1 < 2" << "1 &lt; 2";
    }

    void scriptsAndHandlersAreRemoved()
    {
        QFETCH(QString, html);
        QFETCH(QString, clean);
        QCOMPARE(QT_EXT::sanitizeHtml(html), clean);
    }
};

VELMORA_TEST_MAIN(TestHtmlSanitizer)
#include "test_htmlsanitizer.moc"
