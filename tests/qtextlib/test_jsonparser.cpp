/*
 * Checks which members JsonParser reports while it walks a parsed JSON value, and in which order.
 * The table feeds it the output of parseJson and collects name=text pairs from signal_itemFound. A
 * separate test hands it a map directly to compare the decoded text with the value sent beside it.
 */
#include "qtextlib/json.h"
#include "qtextlib/jsonparser.h"
#include "tests/support/testmain.h"

using QT_EXT::JsonParser;

class TestJsonParser : public QObject
{
    Q_OBJECT
private slots:
    void textMembersOfEveryObjectAreReported_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("found");
        // The string "y" sits directly in an array and has no member name, so nothing is reported
        // for it.
        QTest::newRow("nested object, array string skipped")
            << R"({"a":{"b":"x&quot;"},"c":["y"]})" << QStringList{"b=x\""};
        QTest::newRow("objects in an array") << R"([{"a":"1"},[{"b":"2"}]])" << QStringList{"a=1", "b=2"};
        // The 12 arrives from parseJson as a string already, while true arrives as a bool and
        // becomes text here.
        QTest::newRow("numbers and booleans as text") << R"({"n":12,"t":true})" << QStringList{"n=12", "t=true"};
        QTest::newRow("null member") << R"({"z":null,"k":"v"})" << QStringList{"k=v"};
        QTest::newRow("entities in order") << R"({"e":"&#39;&amp;lt;&apos;&gt;"})" << QStringList{"e='<'>"};
        QTest::newRow("string alone") << R"("text")" << QStringList();
    }

    void textMembersOfEveryObjectAreReported()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, found);
        JsonParser parser;
        QStringList reported;
        connect(&parser, &JsonParser::signal_itemFound, this,
                [&](const QString& name, const QString& text, const QVariant&) { reported << name + '=' + text; });
        parser.parse(QT_EXT::parseJson(json));
        QCOMPARE(reported, found);
    }

    // The value is the member's own, before decoding.
    void escapedApostropheIsDecodedAndTheValueKept()
    {
        JsonParser parser;
        QSignalSpy found(&parser, &JsonParser::signal_itemFound);
        // The text holds a real backslash before the apostrophe. Decoding removes it and also
        // turns &amp; into &, while the third signal argument keeps both as they were.
        parser.parse(QVariantMap{{"q", QStringLiteral("it\\'s &amp; more")}});
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().at(1).toString(), QString("it's & more"));
        QCOMPARE(found.first().at(2).toString(), QString("it\\'s &amp; more"));
    }
};

VELMORA_TEST_MAIN(TestJsonParser)
#include "test_jsonparser.moc"
