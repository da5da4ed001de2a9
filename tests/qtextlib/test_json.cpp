/*
 * Pins the exact results of the lenient JSON reader, the JSON writer and the HTML entity
 * unescaping, mostly through tables where a row gives one input and its full outcome. Reader rows
 * run through parseJsonOk for value and success flag, then through parseJson, so the two entry
 * points must agree. Writer rows compare whole strings, which makes key order, spacing and escape
 * form part of the contract. One test chains reader and writer to show what a value looks like
 * after the round trip.
 */
#include "qtextlib/json.h"
#include "tests/support/testmain.h"

using namespace QT_EXT;

namespace {

// Depth 3 gives "[[[]]]": the innermost list is empty and each list around it holds exactly one
// element, which the size check on the deepest accepted text relies on.
QString nested(int depth)
{
    return QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'));
}

} // namespace

class TestJson : public QObject
{
    Q_OBJECT
private slots:
    void readerIsLenient_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("ok");

        // The reader hands numbers back as strings, so 1 is expected as "1". Two rows with
        // different comma mistakes share this map.
        const QVariantMap ab{{"a", "1"}, {"b", "2"}};
        QTest::newRow("map keys in key order, numbers as text") << R"({"b":1,"a":"x"})" << QVariant(QVariantMap{{"a", "x"}, {"b", "1"}}) << true;
        QTest::newRow("repeated key keeps last") << R"({"a":1,"a":2})" << QVariant(QVariantMap{{"a", "2"}}) << true;
        QTest::newRow("extra commas in object") << R"({,"a":1,,"b":2,})" << QVariant(ab) << true;
        QTest::newRow("missing comma in object") << R"({"a":1 "b":2})" << QVariant(ab) << true;
        QTest::newRow("extra commas in array") << "[1,,2,]" << QVariant(QVariantList{"1", "2"}) << true;
        // Number text is never converted: -1.50e+3 keeps its trailing zero, and 1-2e+, which is no
        // valid number, still comes through as one string.
        QTest::newRow("number kept as written") << "[-1.50e+3, 1-2e+]" << QVariant(QVariantList{"-1.50e+3", "1-2e+"}) << true;
        QTest::newRow("literals") << "[true,false,null]" << QVariant(QVariantList{true, false, QVariant()}) << true;
        // The letters "true" at the start are enough, and the remaining "ish" is ignored like
        // other text after the first value. The row with "nul" shows the opposite case, one letter
        // short.
        QTest::newRow("literal by its letters") << "trueish" << QVariant(true) << true;
        QTest::newRow("blanks around literal, garbage after") << "  true  x" << QVariant(true) << true;
        QTest::newRow("garbage after first value") << "[1] garbage" << QVariant(QVariantList{"1"}) << true;
        QTest::newRow("unicode escape") << "\"\\u00e9\"" << QVariant(QString::fromUtf8("é")) << true;
        // Each escape yields one UTF-16 unit. QString stores UTF-16, so d83c followed by dfb5
        // forms a single character without any extra joining step.
        QTest::newRow("surrogate pair escapes join") << "\"\\ud83c\\udfb5\"" << QVariant(QString::fromUtf8("🎵")) << true;
        QTest::newRow("simple escapes") << "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"" << QVariant(QString("\"\\/\b\f\n\r\t")) << true;
        // Only the backslash and the x go away. The digits 41 stay as ordinary text and are not
        // read as a hex code.
        QTest::newRow("unknown escape dropped") << "\"\\x41\"" << QVariant(QString("41")) << true;
        QTest::newRow("raw control characters kept") << "\"a\nb\"" << QVariant(QString("a\nb")) << true;
        QTest::newRow("invalid hex gives U+0000") << "\"\\uzzzz\"" << QVariant(QString(QChar(0))) << true;
        // A null QString succeeds with an invalid value, while the empty but non-null text further
        // down fails. Code that merges the two cases changes the result.
        QTest::newRow("null text") << QString() << QVariant() << true;

        QTest::newRow("unterminated string fails") << "\"abc" << QVariant() << false;
        QTest::newRow("short unicode escape fails") << "\"\\u12\"" << QVariant() << false;
        QTest::newRow("empty text fails") << "" << QVariant() << false;
        QTest::newRow("nul is no literal") << "nul" << QVariant() << false;
        QTest::newRow("closing bracket first") << "]" << QVariant() << false;
        // The error sits in the inner array, but the outermost container decides the type of the
        // result, and what was read before the error is dropped.
        QTest::newRow("failed object is an empty map") << R"({"a":[1,})" << QVariant(QVariantMap()) << false;
        QTest::newRow("unquoted key fails") << "{a:1}" << QVariant(QVariantMap()) << false;
        QTest::newRow("missing colon fails") << R"({"a" 1})" << QVariant(QVariantMap()) << false;
        QTest::newRow("failed array is an empty list") << R"([1,{"a":)" << QVariant(QVariantList()) << false;
    }

    void readerIsLenient()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        QFETCH(bool, ok);
        // Starts as the opposite of the expected flag, so the check fails if the parser leaves it
        // untouched.
        bool parsedOk = !ok;
        const QVariant parsed = parseJsonOk(text, parsedOk);
        QCOMPARE(parsedOk, ok);
        // QVariant's comparison can convert between types, so a number could equal its text.
        // Comparing the type first rules that out for the outermost value.
        QCOMPARE(parsed.userType(), value.userType());
        QCOMPARE(parsed, value);
        QCOMPARE(parseJson(text), value);
    }

    void nestingStopsPast512Levels()
    {
        bool ok = false;
        const QVariant deepest = parseJsonOk(nested(kJsonMaxDepth), ok);
        QVERIFY(ok);
        QCOMPARE(deepest.toList().size(), 1);

        // One level more than the accepted depth turns success into failure, and the result is an
        // empty list like that of other failed arrays.
        const QVariant tooDeep = parseJsonOk(nested(kJsonMaxDepth + 1), ok);
        QVERIFY(!ok);
        QCOMPARE(tooDeep, QVariant(QVariantList()));

        // Far past the limit: must fail, not overflow the stack.
        parseJsonOk(QString(1000000, QLatin1Char('{')), ok);
        QVERIFY(!ok);
    }

    void writerExactForms_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("map in key order without blanks") << QVariant(QVariantMap{{"b", "x"}, {"a", 1}}) << R"({"a":1,"b":"x"})";
        QTest::newRow("empty map") << QVariant(QVariantMap()) << "{}";
        QTest::newRow("hash") << QVariant(QVariantHash{{"k", true}}) << R"({"k":true})";
        QTest::newRow("empty list") << QVariant(QVariantList()) << "[]";
        QTest::newRow("list") << QVariant(QVariantList{1, "a", false, QVariant()}) << R"([1,"a",false,null])";
        QTest::newRow("string list") << QVariant(QStringList{"a", "b"}) << R"(["a","b"])";
        QTest::newRow("escapes are six characters, upper-case hex")
            << QVariant(QString("\\'\"\b\f\n\r\t")) << "\"\\u005C\\u0027\\u0022\\u0008\\u000C\\u000A\\u000D\\u0009\"";
        QTest::newRow("quote in a value") << QVariant(QVariantMap{{"k", "a\"b"}}) << "{\"k\":\"a\\u0022b\"}";
        QTest::newRow("quote in a key") << QVariant(QVariantMap{{"a\"b", 1}}) << "{\"a\\u0022b\":1}";
        QTest::newRow("quote in a string list") << QVariant(QStringList{"a\"b"}) << "[\"a\\u0022b\"]";
        QTest::newRow("non-ASCII and other controls unchanged") << QVariant(QString::fromUtf8("é\x01")) << QString::fromUtf8("\"é\x01\"");
        // A null string is written as the bare word null, an empty one as two quotes, so the
        // difference survives in the output.
        QTest::newRow("null string") << QVariant(QString()) << "null";
        QTest::newRow("empty string") << QVariant(QString("")) << R"("")";
        QTest::newRow("invalid") << QVariant() << "null";
        QTest::newRow("negative int") << QVariant(-42) << "-42";
        // Doubles keep six significant digits: 1234567 is rounded to 1.23457e+06.
        QTest::newRow("double six digits") << QVariant(1234567.0) << "1.23457e+06";
        QTest::newRow("double half") << QVariant(0.5) << "0.5";
        QTest::newRow("64-bit integer not written") << QVariant(qint64(5)) << "";
        QTest::newRow("unsigned not written") << QVariant(5u) << "";
        QTest::newRow("member of unwritten type") << QVariant(QVariantMap{{"d", QDate(2020, 1, 1)}}) << R"({"d":})";
    }

    void writerExactForms()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(serializeJson(value), text);
    }

    void valueReadAndWrittenAgain()
    {
        const QString text = "{\"list\":[5,true,null],\"name\":\"it's\",\"nested\":{\"q\":\"a\\\"b\"}}";
        const QVariant value = parseJson(text);
        const QString written = serializeJson(value);
        // The 5 comes back in quotes because the reader had already made it a string. For the same
        // reason the second parse equals the first value.
        QCOMPARE(written, QString("{\"list\":[\"5\",true,null],\"name\":\"it\\u0027s\",\"nested\":{\"q\":\"a\\u0022b\"}}"));
        QCOMPARE(parseJson(written), value);
    }

    void htmlEntitiesUnescapeInOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unescaped");
        QTest::newRow("all six") << "&#39;&amp;&quot;&lt;&gt;&apos;" << "'&\"<>'";
        // The ampersand is replaced before lt, so &amp;lt; becomes &lt; and then <. The numeric
        // entity is handled earlier, so the &#39; that appears in the next row is no longer
        // touched.
        QTest::newRow("ampersand before lt") << "&amp;lt;" << "<";
        QTest::newRow("numeric after ampersand stays") << "&amp;#39;" << "&#39;";
    }

    void htmlEntitiesUnescapeInOrder()
    {
        QFETCH(QString, text);
        QFETCH(QString, unescaped);
        // The text is changed in place, so the fetched variable holds the result afterwards.
        unescapeHtmlEntities(text);
        QCOMPARE(text, unescaped);
    }
};

VELMORA_TEST_MAIN(TestJson)
#include "test_json.moc"
