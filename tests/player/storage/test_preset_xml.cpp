/*
 * Checks how presets and their streams are written to XML and read back. toXml() runs writeXml()
 * into a string, and fromXml() hands the tokens of a text to readXml(), so that a Preset element
 * fills the fields and the Stream elements inside it add to the list. The tests fix the attribute
 * names and their order, the form of dates and of yes and no, and what missing, unknown or
 * unreadable attributes do. The last ones follow the custom tag, a JSON text inside an attribute
 * that is kept as it came and rebuilt from its parts on writing.
 */
#include "bassqt/stationstream.h"
#include "player/storage/preset.h"
#include "player/storage/textdate.h"
#include "tests/support/testmain.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// The reference is not const, and writing does leave a trace: a stream's writeXml() replaces its
// custom tag, as plainCustomTagIsReplacedAtTheNextWrite() shows.
QString toXml(Preset& preset)
{
    QString text;
    QXmlStreamWriter writer(&text);
    preset.writeXml(writer);
    return text;
}

// The token loop of the list files: every start element goes to the preset.
void fromXml(const QString& text, Preset& preset)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        reader.readNext();
        // Called after each token, so end tags and text arrive here as well and must leave the
        // preset unchanged.
        preset.readXml(reader);
    }
    // Malformed text also ends the loop through atEnd(), so the error has to be asked for
    // afterwards. A failure returns from this helper only; the calling test runs on, though it is
    // marked as failed.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
}

// Attribute names of the first element of that name, in document order.
QStringList attributeNames(const QString& text, const QString& element)
{
    QStringList names;
    QXmlStreamReader reader(text);
    // The search ends as soon as names were found. An element without attributes adds none, so the
    // loop goes on to the next one of that name, and the list is empty if none follows.
    while (!reader.atEnd() && names.isEmpty()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == element) {
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                names.append(attribute.name().toString());
        }
    }
    return names;
}

Preset::StreamPtr xmlStream(const QString& id, const QString& url)
{
    auto s = Preset::StreamPtr::create();
    s->setStreamId(id);
    s->setUrl(url);
    return s;
}

// Both texts go in unescaped, so callers must pass valid XML with the quotes in place. The arg()
// with two texts replaces both markers in one pass, so a marker inside the attributes is not
// filled again.
QString presetElement(const QString& attributes, const QString& streams = QString())
{
    return QStringLiteral("<Preset %1>%2</Preset>").arg(attributes, streams);
}

} // namespace

class TestPresetXml : public QObject
{
    Q_OBJECT
private slots:
    void presetAttributesInTheirOrder()
    {
        Preset preset;
        preset.addStream(xmlStream("A", "http://a"), false);
        const QString xml = toXml(preset);
        // Comparing whole lists makes an added, renamed or moved attribute fail here. Volume and
        // folder are not among the attributes, so this XML does not carry them.
        QCOMPARE(attributeNames(xml, "Preset"),
                 QStringList({"station_id", "station_name", "logoUrl", "website", "country", "country_state", "genre",
                              "comment", "lastPlayed", "dateAdded", "played", "toolbar", "external", "favorite",
                              "shortcut"}));
        QCOMPARE(attributeNames(xml, "Stream"), QStringList({"stream_id", "url", "listen_url", "metadata", "bitrate",
                                                             "streamType", "lastUrl", "current", "custom_tag"}));
    }

    void streamElementText()
    {
        PresetStream record;
        record.setStreamId(QStringLiteral("A1"));
        record.setUrl(QStringLiteral("http://a/?x=1&y=2"));
        record.setBitrate(QStringLiteral("128"));
        record.setStreamTypeCode(1);
        record.setMetadata(true);
        record.setCurrent(true);
        QString text;
        QXmlStreamWriter writer(&text);
        record.writeXml(writer);
        // The exact text shows the conversions: the ampersand of the url and the quotes of the
        // custom tag are escaped, type code 1 is written by its name MP3, and fields that were
        // never set, such as the listen url, still get an empty attribute.
        QCOMPARE(text, QStringLiteral("<Stream stream_id=\"A1\" url=\"http://a/?x=1&amp;y=2\" listen_url=\"\" "
                                      "metadata=\"yes\" bitrate=\"128\" streamType=\"MP3\" lastUrl=\"no\" "
                                      "current=\"yes\" custom_tag=\"{&quot;CustomMetaDataTag&quot;:&quot;&quot;,"
                                      "&quot;UserDefinedStream&quot;:false,&quot;UserDefinedTags&quot;:&quot;&quot;}\"/>"));
    }

    void roundTripKeepsTheListFields()
    {
        Preset preset;
        preset.setStationId(QStringLiteral("S1"));
        preset.setStationName(QStringLiteral("Jazz & Blues <FM>"));
        preset.setLogoUrl(QStringLiteral("http://logos/s1.png"));
        preset.setWebsite(QStringLiteral("http://jazz.example"));
        preset.setCountry(QStringLiteral("Germany"));
        preset.setCountryState(QStringLiteral("Berlin"));
        preset.setGenre(QStringLiteral("Jazz, Blues"));
        // An XML reader turns a bare tab or line break in an attribute into a blank. The comment
        // comes back unchanged only if the writer escapes them as character references.
        preset.setComment(QStringLiteral("First line\nsaid \"hi\"\tand 'bye'\r\nlast"));
        preset.setToolbar(QStringLiteral("Stations"));
        preset.setExternal(true);
        preset.setFavorite(true);
        preset.setShortcut(5);
        // The text form of a date ends at whole seconds, so the dates here have no milliseconds
        // that could get lost. Their seconds are not 0, so dropping those would show.
        preset.setDateAdded(QDateTime(QDate(2020, 5, 1), QTime(8, 0, 1)));
        preset.setLastPlayed(QDateTime(QDate(2021, 12, 24), QTime(23, 59, 59)));
        preset.addStream(xmlStream("A", "http://a"), false);
        const Preset::StreamPtr second = xmlStream("B", "http://b");
        second->setListenUrl(QStringLiteral("http://listen/b"));
        second->setBitrate(QStringLiteral("320"));
        second->setStreamTypeCode(4);
        second->setLastUrl(true);
        second->setUserDefined(true);
        preset.addStream(second, true);

        Preset read;
        fromXml(toXml(preset), read);
        QCOMPARE(read.stationId(), preset.stationId());
        QCOMPARE(read.stationName(), preset.stationName());
        QCOMPARE(read.logoUrl(), preset.logoUrl());
        QCOMPARE(read.website(), preset.website());
        QCOMPARE(read.country(), preset.country());
        QCOMPARE(read.countryState(), preset.countryState());
        QCOMPARE(read.genre(), preset.genre());
        QCOMPARE(read.comment(), preset.comment());
        QCOMPARE(read.toolbar(), preset.toolbar());
        QVERIFY(read.isExternal());
        QVERIFY(read.isFavorite());
        QCOMPARE(read.shortcut(), 5);
        QCOMPARE(read.dateAdded(), preset.dateAdded());
        QCOMPARE(read.lastPlayed(), preset.lastPlayed());
        QCOMPARE(read.streamCount(), 2);
        // Writing has rebuilt the custom tags of the original streams too, so both sides now hold
        // the same tag text.
        QCOMPARE(*read.streams().at(0), *preset.streams().at(0));
        QCOMPARE(*read.streams().at(1), *preset.streams().at(1));
        // This mark has no attribute of its own and can only have come back through the custom
        // tag.
        QVERIFY(read.streams().at(1)->isUserDefined());
    }

    void newPresetWritesAnEmptyDateAdded()
    {
        Preset preset;
        preset.setLastPlayed(QDateTime(QDate(2020, 5, 1), QTime(8, 0)));
        const QString xml = toXml(preset);
        // The form is weekday, month, day without a leading zero, time and year.
        QVERIFY(xml.contains(QStringLiteral("lastPlayed=\"Fri May 1 08:00:00 2020\"")));
        QVERIFY(xml.contains(QStringLiteral("dateAdded=\"\"")));
        Preset read;
        // Set first, so that the null date below shows an empty attribute clearing the field. A
        // missing attribute would leave it.
        read.setDateAdded(QDateTime::currentDateTime());
        fromXml(xml, read);
        QVERIFY(read.dateAdded().isNull());
    }

    // A change of the interface language must not turn stored dates into
    // null dates.
    void datesAreWrittenInEnglishWhateverTheLocale()
    {
        // A default-constructed QLocale is the default of this moment, kept here so that it can be
        // put back.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Preset preset;
        preset.setDateAdded(QDateTime(QDate(2020, 3, 2), QTime(7, 5, 9)));
        const QString xml = toXml(preset);
        // Restored before the check, because a failing QVERIFY2 leaves the slot at once and the
        // tests after it would run with the German locale.
        QLocale::setDefault(before);
        QVERIFY2(xml.contains(QStringLiteral("dateAdded=\"Mon Mar 2 07:05:09 2020\"")), qPrintable(xml));
    }

    void datesOfOlderFilesAndUnreadableDates()
    {
        const QDateTime when(QDate(2019, 7, 4), QTime(12, 30));
        Preset preset;
        // One attribute holds the form Qt::TextDate gives, the other no date at all. The
        // unreadable one becomes null and must not keep its neighbour from being read.
        fromXml(presetElement(QStringLiteral("dateAdded=\"%1\" lastPlayed=\"yesterday\"")
                                  .arg(when.toString(Qt::TextDate))),
                preset);
        QCOMPARE(preset.dateAdded(), when);
        QVERIFY(preset.lastPlayed().isNull());
    }

    void playCountIsWrittenButNotRead()
    {
        Preset preset;
        preset.setPlayCount(42);
        const QString xml = toXml(preset);
        QVERIFY(xml.contains(QStringLiteral("played=\"42\"")));
        Preset read;
        fromXml(xml, read);
        // The count stays at the 0 of a new preset, as the reader passes over "played".
        QCOMPARE(read.playCount(), 0);
    }

    void onlyYesIsTrue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        QTest::newRow("yes") << "yes" << true;
        QTest::newRow("Yes") << "Yes" << false;
        QTest::newRow("true") << "true" << false;
        QTest::newRow("1") << "1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyYesIsTrue()
    {
        QFETCH(QString, text);
        QFETCH(bool, value);
        Preset preset;
        // Both fields start at the opposite of the expected value, so a reader that ignored the
        // attributes would fail in each row.
        preset.setExternal(!value);
        preset.setFavorite(!value);
        const QString attributes = QStringLiteral("favorite=\"%1\" external=\"%1\"").arg(text);
        // A single arg() call fills every %1, so one text reaches all three attributes.
        const QString streamElement =
            QStringLiteral("<Stream url=\"http://a\" metadata=\"%1\" lastUrl=\"%1\" current=\"%1\"/>").arg(text);
        fromXml(presetElement(attributes, streamElement), preset);
        QCOMPARE(preset.isFavorite(), value);
        QCOMPARE(preset.isExternal(), value);
        const PresetStream& read = *preset.streams().first();
        QCOMPARE(read.hasMetadata(), value);
        QCOMPARE(read.usesLastUrl(), value);
        // Asks for the flag itself, since currentStream() would return the only stream in any
        // case.
        QCOMPARE(read.isCurrent(), value);
    }

    void shortcutThatIsNoNumberReadsAsZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("shortcut");
        QTest::newRow("number") << "7" << 7;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void shortcutThatIsNoNumberReadsAsZero()
    {
        QFETCH(QString, text);
        QFETCH(int, shortcut);
        Preset preset;
        // Starts at 9, so the 0 expected for "abc" and for empty text must have been written by
        // the reader.
        preset.setShortcut(9);
        fromXml(presetElement(QStringLiteral("shortcut=\"%1\"").arg(text)), preset);
        QCOMPARE(preset.shortcut(), shortcut);
    }

    void missingAttributesLeaveTheirFields()
    {
        Preset preset;
        preset.setStationId(QStringLiteral("KEEP"));
        preset.setShortcut(3);
        preset.setFavorite(true);
        // Only the website is there to be read. The shortcut keeps its 3 because its attribute is
        // missing, whereas one that is present but unreadable sets 0.
        fromXml(presetElement(QStringLiteral("website=\"http://w\" unknown=\"x\"")), preset);
        QCOMPARE(preset.stationId(), QStringLiteral("KEEP"));
        QCOMPARE(preset.shortcut(), 3);
        QVERIFY(preset.isFavorite());
        QCOMPARE(preset.website(), QStringLiteral("http://w"));
    }

    void attributeOrderDoesNotMatterAndOtherElementsAreSkipped()
    {
        Preset preset;
        // The Note element has a url as well, so a reader that took it for a stream would end with
        // two.
        fromXml(presetElement(QStringLiteral("shortcut=\"2\" station_name=\"Jazz\" station_id=\"J\""),
                              QStringLiteral("<Note url=\"http://n\"/><Stream current=\"yes\" url=\"http://a\"/>")),
                preset);
        QCOMPARE(preset.stationId(), QStringLiteral("J"));
        QCOMPARE(preset.stationName(), QStringLiteral("Jazz"));
        QCOMPARE(preset.shortcut(), 2);
        QCOMPARE(preset.streamCount(), 1);
    }

    void logoUrlIsReadAsItStands()
    {
        Preset preset;
        // The url must keep its scheme and its three slashes and not be turned into a plain path.
        fromXml(presetElement(QStringLiteral("logoUrl=\"file:///home/me/logo.png\"")), preset);
        QCOMPARE(preset.logoUrl(), QStringLiteral("file:///home/me/logo.png"));
    }

    void duplicateStreamsAreReadOnce()
    {
        Preset preset;
        fromXml(presetElement(QString(), QStringLiteral("<Stream stream_id=\"A\" url=\"http://a\"/>"
                                                        "<Stream stream_id=\"A\" url=\"http://other\"/>"
                                                        "<Stream url=\"http://b\"/>"
                                                        "<Stream url=\"http://b\"/>")),
                preset);
        QCOMPARE(preset.streamCount(), 2);
        QCOMPARE(preset.streams().at(0)->url(), QStringLiteral("http://a"));
        QCOMPARE(preset.streams().at(1)->streamId(), makeStationId(QStringLiteral("http://b")));
    }

    void customTagObjectSetsItsParts()
    {
        Preset preset;
        const QString tag = QStringLiteral("{\"UserDefinedStream\":true,\"CustomMetaDataTag\":\"StreamTitle\",\"x\":1}");
        // Single quotes enclose the attribute because the JSON text has double quotes of its own.
        fromXml(presetElement(QString(), QStringLiteral("<Stream url=\"http://a\" custom_tag='%1'/>").arg(tag)), preset);
        const PresetStream& read = *preset.streams().first();
        // The tag is kept word for word, with its member order and the unknown "x", while the
        // known members are also taken into their fields.
        QCOMPARE(read.customTag(), tag);
        QVERIFY(read.isUserDefined());
        QCOMPARE(read.customMetaDataTag(), QStringLiteral("StreamTitle"));
    }

    // Lists written by earlier versions hold null parts.
    void customTagWithNullOrEmptyPartsIsWrittenWithEmptyTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("null parts") << "{\"CustomMetaDataTag\":null,\"UserDefinedStream\":false,\"UserDefinedTags\":null}";
        QTest::newRow("empty parts") << "{\"CustomMetaDataTag\":\"\",\"UserDefinedStream\":false,\"UserDefinedTags\":\"\"}";
    }

    void customTagWithNullOrEmptyPartsIsWrittenWithEmptyTexts()
    {
        QFETCH(QString, stored);
        PresetStream record;
        record.setUrl(QStringLiteral("http://a"));
        record.setCustomTag(stored);
        QVERIFY(!record.isUserDefined());
        QCOMPARE(record.customMetaDataTag(), QString());
        QString text;
        QXmlStreamWriter writer(&text);
        record.writeXml(writer);
        // Checked after writeXml(), which puts the rebuilt text into the tag. A null part has
        // become an empty text by then, so both rows end the same.
        QCOMPARE(record.customTag(),
                 QStringLiteral("{\"CustomMetaDataTag\":\"\",\"UserDefinedStream\":false,\"UserDefinedTags\":\"\"}"));
    }

    void plainCustomTagIsReplacedAtTheNextWrite()
    {
        PresetStream record;
        record.setUserDefined(true);
        // "Jazz" is not an object and "{}" has no members. Both are kept as text but carry no
        // parts, so the mark set before stays on.
        record.setCustomTag(QStringLiteral("Jazz"));
        QCOMPARE(record.customTag(), QStringLiteral("Jazz"));
        QVERIFY(record.isUserDefined());
        record.setCustomTag(QStringLiteral("{}"));
        QCOMPARE(record.customTag(), QStringLiteral("{}"));
        QVERIFY(record.isUserDefined());

        QString text;
        QXmlStreamWriter writer(&text);
        record.writeXml(writer);
        const QString json =
            QStringLiteral("{\"CustomMetaDataTag\":\"\",\"UserDefinedStream\":true,\"UserDefinedTags\":\"\"}");
        // Writing gives up the stored "{}" and builds the tag from the fields: the mark is true
        // and the other two parts are empty.
        QCOMPARE(record.customTag(), json);
        Preset preset;
        // The text is a complete Stream element and can be placed inside a Preset element as it
        // is.
        fromXml(presetElement(QString(), text), preset);
        QCOMPARE(preset.streams().first()->customTag(), json);
    }

    void directoryCustomTagIsKeptUntilWritten()
    {
        StationStream directory;
        directory.SetURL(QStringLiteral("http://a"));
        directory.SetCustomTag(QStringLiteral("{\"UserDefinedStream\":true}"));
        PresetStream record;
        // Only the text of the tag is taken over here, not its parts, so the mark stays off
        // although the tag says true. Reading the same tag from XML would set it.
        record.fromStationStream(directory, false);
        QCOMPARE(record.customTag(), QStringLiteral("{\"UserDefinedStream\":true}"));
        QVERIFY(!record.isUserDefined());
    }
};

VELMORA_TEST_MAIN(TestPresetXml)
#include "test_preset_xml.moc"
