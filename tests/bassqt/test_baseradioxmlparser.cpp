#include "bassqt/baseradioxmlparser.h"
#include "tests/support/testmain.h"

#include <QXmlStreamReader>

using BASS::BaseRadioXmlParser;

namespace {

// Moves reader and parser to the next start element of that name.
void moveToStart(QXmlStreamReader& reader, BaseRadioXmlParser& parser, const QString& name)
{
    while (!reader.atEnd()) {
        parser.readNext();
        parser.onStartElement();
        parser.onEndElement();
        if (reader.isStartElement() && reader.name() == name)
            return;
    }
}

} // namespace

class TestBaseRadioXmlParser : public QObject
{
    Q_OBJECT
private slots:
    void decodesInTableOrderWithAmpersandLast_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("double encoded less-than stays encoded") << "&amp;lt;" << "&lt;";
        QTest::newRow("double encoded ampersand collapses") << "&amp;amp;" << "&";
        QTest::newRow("bold tag") << "&lt;b&gt;" << "<b>";
        QTest::newRow("four in a row") << "&lt;&gt;&quot;&apos;" << "<>\"'";
        QTest::newRow("upper case is no entity") << "&LT;" << "&LT;";
        QTest::newRow("plain text") << "Rock & Roll" << "Rock & Roll";
    }
    void decodesInTableOrderWithAmpersandLast()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(BaseRadioXmlParser::decode(text), decoded);
    }

    void followsCurrentAndParentElements()
    {
        QXmlStreamReader reader(QStringLiteral("<a><b><c/></b><d/></a>"));
        BaseRadioXmlParser parser(&reader);
        moveToStart(reader, parser, "c");
        QCOMPARE(parser.currentElement(), QString("c"));
        QCOMPARE(parser.parentElement(), QString("b"));

        moveToStart(reader, parser, "d");
        QCOMPARE(parser.lastEndElement(), QString("b"));
        QCOMPARE(parser.currentElement(), QString("d"));
        QCOMPARE(parser.parentElement(), QString("a"));
    }

    void endElementOnAnEmptyStackPopsNothing()
    {
        QXmlStreamReader reader(QStringLiteral("<r><a><b/></a><c><d/></c></r>"));
        BaseRadioXmlParser parser(&reader);
        moveToStart(reader, parser, "b");
        parser.clear();
        moveToStart(reader, parser, "c"); // passes </b> and </a> with nothing to pop
        QCOMPARE(parser.lastEndElement(), QString("a"));
        QVERIFY(parser.parentElement().isEmpty());
        moveToStart(reader, parser, "d");
        QCOMPARE(parser.parentElement(), QString("c"));
    }

    // A reply of ever new names is followed as well past the names kept.
    void namesPastTheKeptOnesAreFollowed()
    {
        QString xml = QStringLiteral("<r>");
        for (int i = 0; i < 100; ++i)
            xml += QStringLiteral("<n%1><m%1/></n%1>").arg(i);
        QXmlStreamReader reader(xml + QStringLiteral("<last/></r>"));
        BaseRadioXmlParser parser(&reader);
        moveToStart(reader, parser, "m99");
        QCOMPARE(parser.currentElement(), QString("m99"));
        QCOMPARE(parser.parentElement(), QString("n99"));
        moveToStart(reader, parser, "last");
        QCOMPARE(parser.lastEndElement(), QString("n99"));
        QCOMPARE(parser.parentElement(), QString("r"));
    }

    // Names past the kept ones share places by depth: a later element of
    // the same depth must not change the names already reported.
    void namesPastTheKeptOnesKeepTheirParentAndLastEnd_data()
    {
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("stopAt");
        QTest::addColumn<int>("passes"); // starts of that name to move to
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("lastEnd");
        QTest::newRow("second child of a new name") << "<x><y/><w/></x>" << "w" << 1 << "w" << "x" << "y";
        QTest::newRow("sibling after a nested pair") << "<x><y/></x><z/>" << "z" << 1 << "z" << "r" << "x";
        QTest::newRow("deeper after a sibling") << "<x/><z><v/></z>" << "v" << 1 << "v" << "z" << "x";
        QTest::newRow("known name after new ones") << "<x><y/></x><n0/>" << "n0" << 2 << "n0" << "r" << "x";
    }
    void namesPastTheKeptOnesKeepTheirParentAndLastEnd()
    {
        QFETCH(QString, tail);
        QFETCH(QString, stopAt);
        QFETCH(int, passes);
        QString xml = QStringLiteral("<r>");
        for (int i = 0; i < 60; ++i)
            xml += QStringLiteral("<n%1/>").arg(i);
        QXmlStreamReader reader(xml + tail + QStringLiteral("</r>"));
        BaseRadioXmlParser parser(&reader);
        for (int i = 0; i < passes; ++i)
            moveToStart(reader, parser, stopAt);
        QTEST(parser.currentElement(), "current");
        QTEST(parser.parentElement(), "parent");
        QTEST(parser.lastEndElement(), "lastEnd");
    }

    void elementTextClosesTheElementForTheTracker()
    {
        QXmlStreamReader reader(QStringLiteral("<station><name>Jazz &amp;amp; Blues</name><url>u</url></station>"));
        BaseRadioXmlParser parser(&reader);
        moveToStart(reader, parser, "name");
        QCOMPARE(parser.elementText(), QString("Jazz & Blues"));
        QVERIFY(parser.isEndElement());
        QCOMPARE(parser.lastEndElement(), QString("name"));

        moveToStart(reader, parser, "url");
        QCOMPARE(parser.parentElement(), QString("station"));
    }

    void attributesAndTextsAreDecodedAndBlanksAreNoText()
    {
        QXmlStreamReader reader(QStringLiteral("<r><s title=\"A &amp;amp;lt; B\">  </s><t>x &amp;gt; y</t></r>"));
        BaseRadioXmlParser parser(&reader);
        moveToStart(reader, parser, "s");
        QCOMPARE(parser.attribute("title"), QString("A &lt; B"));
        QVERIFY(parser.attribute("missing").isEmpty());
        parser.readNext();
        QVERIFY(reader.isCharacters());
        QVERIFY(!parser.isText());

        moveToStart(reader, parser, "t");
        parser.readNext();
        QVERIFY(parser.isText());
        QCOMPARE(parser.text(), QString("x > y"));
        QVERIFY(!parser.atEnd());
    }

    // A kept text holds its own characters, not the reader's buffer: a list
    // of thousands of stations held each field at the buffer's capacity.
    void aTextKeepsOnlyItsOwnCharacters()
    {
        QXmlStreamReader reader(QStringLiteral("<r><city>Bergen</city><city>Oslo</city></r>"));
        BaseRadioXmlParser parser(&reader);
        moveToStart(reader, parser, "city");
        parser.readNext();
        const QString first = parser.text();
        moveToStart(reader, parser, "city");
        parser.readNext();
        QCOMPARE(parser.text(), QString("Oslo"));
        QCOMPARE(first, QString("Bergen"));
        QVERIFY2(first.capacity() < 64, qPrintable(QString::number(first.capacity())));
    }

    // The element past the limit is no start element for the steps that
    // follow: the reader stopped on an error there.
    void nestingPastTheLimitStopsTheReader()
    {
        QString xml;
        for (int i = 0; i < 70; ++i)
            xml += QStringLiteral("<d%1>").arg(i);
        QXmlStreamReader reader(xml);
        BaseRadioXmlParser parser(&reader);
        int starts = 0;
        while (!parser.atEnd()) {
            parser.readNext();
            parser.onStartElement();
            parser.onEndElement();
            starts += parser.isStartElement() ? 1 : 0;
        }
        QCOMPARE(starts, 64);
        QVERIFY(reader.hasError());
        QVERIFY(!parser.isStartElement());
        QCOMPARE(parser.currentElement(), QString("d63"));
    }

    void clearEmptiesTheNames()
    {
        QXmlStreamReader reader(QStringLiteral("<a><b/></a>"));
        BaseRadioXmlParser parser(&reader);
        moveToStart(reader, parser, "b");
        parser.clear();
        QVERIFY(parser.currentElement().isEmpty());
        QVERIFY(parser.parentElement().isEmpty());
        QVERIFY(parser.lastEndElement().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestBaseRadioXmlParser)
#include "test_baseradioxmlparser.moc"
