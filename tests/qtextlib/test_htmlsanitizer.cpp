/*
 * Checks sanitizeHtml() in two ways. The first test compares its output text exactly, which also
 * fixes how harmless markup is rewritten. The second loads the output into a QtWebKit page with
 * JavaScript on and looks for active elements, child frames and traces of scripts that ran. This
 * covers cases where the browser's parser divides the markup differently from what a reader of the
 * text would expect. activeParts() does the search through the finished page.
 */
#include "qtextlib/htmlsanitizer.h"
#include "tests/support/testmain.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>

namespace {

// The title of the test page; a payload that runs may change it, so it is compared again at the
// end.
const QString kTitle = QStringLiteral("clean");

// What a browser would act on: elements that run or load something,
// handlers, and script addresses anywhere in a value. Empty when none.
QString activeParts(QWebFrame* frame)
{
    static const QStringList activeTags = {"SCRIPT", "IFRAME", "FRAME", "OBJECT", "EMBED", "APPLET", "META", "BASE"};
    QStringList found;
    const QWebElementCollection elements = frame->findAllElements("*");
    for (const QWebElement& element : elements) {
        // Compared in capitals, because elements such as those in SVG may report their names in
        // small letters.
        if (activeTags.contains(element.tagName().toUpper()))
            found << element.tagName();
        for (const QString& name : element.attributeNames()) {
            QString value = element.attribute(name);
            // Browsers drop tabs and line breaks inside an address and control characters before
            // it, so "java", a tab and "script:" still make a script address. Taking them out
            // first lets the plain comparison below find it.
            value.remove(QRegularExpression("[\\x00-\\x20]"));
            // Searches the whole value, not just its start, since the address can stand further
            // in, as in url(javascript:...) or in a list of animation values.
            if (name.startsWith("on", Qt::CaseInsensitive) || value.contains("javascript:", Qt::CaseInsensitive))
                found << element.tagName() + " " + name + "=" + element.attribute(name);
        }
    }
    return found.join("; ");
}

} // namespace

class TestHtmlSanitizer : public QObject
{
    Q_OBJECT
private slots:
    void scriptsAndHandlersAreRemoved_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("clean");
        QTest::newRow("plain text") << "Tom &amp; Jerry" << "Tom &amp; Jerry";
        // Harmless tags are kept but written anew: attribute values get double quotes, and <br/>
        // becomes <br />.
        QTest::newRow("harmless markup") << "<p class=bio>A <b>band</b><br/></p>" << "<p class=\"bio\">A <b>band</b><br /></p>";
        // A script is dropped up to its own end tag; the </b> inside its string does not end it.
        QTest::newRow("script with content") << "a<script type='text/javascript'>alert('</b>')</script>b" << "ab";
        QTest::newRow("script in capitals") << "a<SCRIPT>x()</SCRIPT >b" << "ab";
        // Without an end tag everything up to the end of the text belongs to the script and goes
        // with it.
        QTest::newRow("unclosed script") << "a<script>x()" << "a";
        QTest::newRow("iframe") << "<iframe src=\"http://evil\">fallback</iframe>ok" << "ok";
        QTest::newRow("object with embed") << "<object data=x><param name=a><embed src=y></object>ok" << "ok";
        // An embed has no content, so only the tag goes and the text behind it stays; with an
        // iframe the fallback text goes as well.
        QTest::newRow("embed alone") << "<embed src=y>ok" << "ok";
        // The whole tag name is compared, so a name that merely begins with "script" is left
        // alone.
        QTest::newRow("scriptlike name kept") << "<scripts>x</scripts>" << "<scripts>x</scripts>";
        QTest::newRow("event handler") << "<img src=\"a.png\" onerror=\"alert(1)\" alt='x'>"
                                       << "<img src=\"a.png\" alt=\"x\">";
        // A slash separates attributes just as a blank does, so onload is recognised as an
        // attribute of its own.
        QTest::newRow("handler after slash") << "<img/onload=alert(1)>" << "<img>";
        QTest::newRow("handler in capitals") << "<a ONCLICK = 'x()' href=\"/a\">l</a>" << "<a href=\"/a\">l</a>";
        // Only the attribute is dropped; the element and its text stay.
        QTest::newRow("javascript link") << "<a href=\"javascript:alert(1)\">l</a>" << "<a>l</a>";
        QTest::newRow("javascript with blanks and case") << "<a href=\" JaVa\tScRiPt:x\">l</a>" << "<a>l</a>";
        // Entities are decoded before the address is tested: &#x61; is the letter a and &colon; is
        // the colon.
        QTest::newRow("javascript behind entities") << "<a href=\"jav&#x61;script&colon;x\">l</a>" << "<a>l</a>";
        QTest::newRow("javascript split by blank entities") << "<a href=\"java&Tab;scr&NewLine;ipt:x\">l</a>"
                                                            << "<a>l</a>";
        QTest::newRow("javascript in another attribute") << "<form action=javascript:x><input></form>" << "<form><input></form>";
        // Decoded values are encoded again on output, so &amp; comes out as &amp; and is not
        // doubled.
        QTest::newRow("ordinary link kept") << "<a href=\"http://x/?a=1&amp;b=2\">l</a>" << "<a href=\"http://x/?a=1&amp;b=2\">l</a>";
        // Values are written in double quotes, so a double quote inside a value must become &quot;
        // or it would end the value early.
        QTest::newRow("quote in a value") << "<a title='say \"hi\"'>l</a>" << "<a title=\"say &quot;hi&quot;\">l</a>";
        QTest::newRow("comment") << "a<!-- <script>x()</script> -->b" << "ab";
        // A tag needs a letter, a slash or the like right after the angle; before a blank it is
        // text and is escaped.
        QTest::newRow("lone angle") << "1 < 2" << "1 &lt; 2";
        // й is no ASCII letter, so the first angle is text. The scan must go on directly behind
        // it, or the iframe would be taken for part of a tag name.
        QTest::newRow("non-ASCII letter opens no tag") << "<й<iframe src=x></iframe>ok" << "&lt;йok";
        // Browsers take both short forms as finished comments, so the b between them is visible
        // text and must stay.
        QTest::newRow("empty comment") << "a<!-->b<!--->c" << "abc";
        QTest::newRow("refresh") << "<meta http-equiv=refresh content=\"0;url=/x\">ok" << "ok";
        QTest::newRow("angles in a value") << "<a title=\"1<2>0\">l</a>" << "<a title=\"1&lt;2&gt;0\">l</a>";
        // Entities are not decoded inside a style element, so the > of a selector has to stay as
        // it is.
        QTest::newRow("style content") << "<style>p>b{}</style>" << "<style>p>b{}</style>";
        // The content of a style is plain text that ends at the first </style>, even one that
        // looks quoted. So <b title=" is style content, its angle is escaped, and what follows is
        // ordinary text.
        QTest::newRow("style ended inside a value") << "<style><b title=\"</style>\"></style>"
                                                    << "<style>&lt;b title=\"</style>\"></style>";
        // The slash does not close a textarea in HTML, so everything up to </textarea> is its
        // text, and the angles that would open tags are escaped.
        QTest::newRow("self-closing textarea") << "<textarea/><b>x</b></textarea>"
                                               << "<textarea>&lt;b>x&lt;/b></textarea>";
    }

    void scriptsAndHandlersAreRemoved()
    {
        QFETCH(QString, html);
        QFETCH(QString, clean);
        QCOMPARE(QT_EXT::sanitizeHtml(html), clean);
    }

    // Every payload would set the title or the marker hit when run.
    void hostileMarkupLeavesNothingActiveInAPage_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("cyrillic letter before an iframe") << "<й<iframe src=x></iframe>";
        QTest::newRow("quoted look-alike before an iframe") << "‹й<iframe src=x></iframe>";
        // The // turns the rest up to </script> into a script comment, so the payload would be a
        // valid script if the element got through.
        QTest::newRow("cyrillic letter before a script")
            << "<й<script>document.title='x'//<b title=\"</script>\">";
        QTest::newRow("greek letter before an object") << "<λ<object data=x></object>";
        QTest::newRow("accented letter before a script") << "<é<script>hit=1</script>";
        QTest::newRow("decimal entity") << "<a href=\"&#106;avascript:hit=1\">l</a>";
        // Leading zeros do not change a numeric entity: hexadecimal 6A is the letter j, just like
        // decimal 106 in the row above.
        QTest::newRow("hex entity with zeros") << "<a href=\"&#x0000006A;avascript&colon;hit=1\">l</a>";
        // HTML parsers accept numeric entities without the semicolon, so the decoding has to
        // accept them too.
        QTest::newRow("entities without semicolons")
            << "<a href=\"&#106&#97&#118&#97&#115&#99&#114&#105&#112&#116&#58hit=1\">l</a>";
        QTest::newRow("blank entities") << "<a href=\"java&Tab;script&NewLine;:hit=1\">l</a>";
        // The character 1 stands before the address and a tab inside it; browsers skip both.
        QTest::newRow("control characters")
            << QString("<a href=\"") + QChar(1) + "java" + QChar(9) + "script:hit=1\">l</a>";
        QTest::newRow("unquoted entity address") << "<a href=javascript&#58;hit=1>l</a>";
        QTest::newRow("script address in a form") << "<form action=javascript:hit=1><button>b</button></form>";
        QTest::newRow("script address in a style") << "<p style=\"background:url(javascript:hit=1)\">p</p>";
        QTest::newRow("refresh to a script") << "<meta http-equiv=refresh content=\"0;url=javascript:hit=1\">";
        QTest::newRow("base to a script") << "<base href=\"javascript:hit=1//\"><a href=x>l</a>";
        QTest::newRow("empty comment") << "<!--><img src=x onerror=hit=1>";
        QTest::newRow("empty comment with dash") << "<!---><script>hit=1</script>-->";
        // Browsers also end a comment at --!>, so the script behind it would be live and not
        // commented out.
        QTest::newRow("comment ended early") << "<!-- --!><script>hit=1</script> -->";
        QTest::newRow("style ended inside a value") << "<style><b title=\"</style><script>hit=1</script>\">";
        QTest::newRow("self-closing style") << "<style/><b title=\"</style><img src=x onerror=hit=1>\">";
        QTest::newRow("textarea ended inside a value")
            << "<textarea><b title=\"</textarea><img src=x onerror=hit=1>\"></textarea>";
        // With scripts enabled a browser reads noscript content as plain text up to the first
        // </noscript>, so the img inside the apparent value would become a real element.
        QTest::newRow("noscript ended inside a value")
            << "<noscript><p title=\"</noscript><img src=x onerror=hit=1>\"></noscript>";
        QTest::newRow("xmp ended inside a value") << "<xmp><p title=\"</xmp><script>hit=1</script>\"></xmp>";
        // The value is in single quotes and contains double ones. Rewritten in double quotes
        // without escaping, it would end early and turn onmouseover into an attribute.
        QTest::newRow("quote inside another quote") << "<a title='\" onmouseover=hit=1 x=\"'>l</a>";
        QTest::newRow("quote glued to a value") << "<img src=x\"onerror=hit=1>";
        QTest::newRow("slashes for blanks") << "<img/src=x/onerror=hit=1>";
        QTest::newRow("line break before equals") << "<img src=x onerror\n=hit=1>";
        QTest::newRow("unclosed quote") << "<a title=\"x><script>hit=1</script>";
        // The HTML parser knows nothing of script strings: the first </script> ends the element,
        // and the second script stands on its own.
        QTest::newRow("script end inside a script string") << "<script>a='</script><script>hit=1</script>';</script>";
        QTest::newRow("capitals") << "<ScRiPt>hit=1</sCrIpT><IMG SRC=x ONERROR=hit=1>";
        QTest::newRow("svg script") << "<svg><script>hit=1</script></svg>";
        QTest::newRow("svg handler") << "<svg onload=hit=1></svg>";
        // The address is not in an href but among the values that the animation would assign to
        // it, and it is not the first of them.
        QTest::newRow("svg animated address")
            << "<svg><a><animate attributeName=href values=\"x;javascript:hit=1\"/><text y=20>t</text></a></svg>";
        QTest::newRow("object") << "<object data=\"javascript:hit=1\"></object>";
        QTest::newRow("embed") << "<embed src=\"javascript:hit=1\">";
        // The srcdoc text is a document of its own; its script would set the marker in the outer
        // page through parent.
        QTest::newRow("iframe document") << "<iframe srcdoc=\"<script>parent.hit=1</script>\"></iframe>";
    }

    void hostileMarkupLeavesNothingActiveInAPage()
    {
        QFETCH(QString, html);
        QWebPage page;
        // Scripts must be on, or the checks of marker and title would pass whatever the sanitizer
        // left in.
        page.settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
        // Whatever would still load ends at a closed port of this machine.
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", 1));
        page.setNetworkAccessManager(&manager);
        QSignalSpy loaded(&page, &QWebPage::loadFinished);
        // The sanitized text goes into the body of a complete page, so the browser parses it as it
        // would inside a real document.
        page.mainFrame()->setHtml("<html><head><title>" + kTitle + "</title></head><body>"
                                  + QT_EXT::sanitizeHtml(html) + "</body></html>");
        // The signal may already come during setHtml(), so the recorded list is polled; waiting
        // for a new signal could time out.
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 10000);
        QTest::qWait(100); // error handlers run after the load
        QWebFrame* frame = page.mainFrame();
        const QString active = activeParts(frame);
        // The message shows both the parts found and the markup as the browser understood it.
        QVERIFY2(active.isEmpty(), qPrintable(active + " in " + frame->toHtml()));
        QVERIFY(frame->childFrames().isEmpty());
        // typeof gives "undefined" for a name that was never declared, where reading hit directly
        // would raise an error.
        QCOMPARE(frame->evaluateJavaScript("typeof hit").toString(), QString("undefined"));
        QCOMPARE(frame->evaluateJavaScript("document.title").toString(), kTitle);
    }
};

VELMORA_TEST_MAIN(TestHtmlSanitizer)
#include "test_htmlsanitizer.moc"
