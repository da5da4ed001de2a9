/*
 * Checks how a Preset packs its user settings into one JSON text with settingsJson() and takes
 * them back with setSettingsJson(). Several tests start from the preset filled by fillSettings(),
 * feed in a text and look at which settings moved and which stayed. A slot ending in _data lists
 * the rows for the slot of the same name, which Qt Test runs once per row.
 */
#include "player/storage/preset.h"
#include "tests/support/testmain.h"

namespace {

// Every setting of the block set to a value of its own.
void fillSettings(Preset& preset)
{
    preset.setComment(QStringLiteral("old comment"));
    preset.setToolbar(QStringLiteral("Bar"));
    // The leading and double blanks are part of the value, so trimming anywhere on the way shows
    // up in blockCarriesEverySetting().
    preset.setEqualizer(QStringLiteral("  1.0,  2.0"));
    preset.setFolder(QStringLiteral("Evening"));
    preset.setUserTags(QStringLiteral("mine"));
    preset.setRecordingFormat(QStringLiteral("{ARTIST} - {TITLE}"));
    preset.setRecordingDateFormat(QStringLiteral("yyyy-MM-dd"));
    preset.setRecordingFolder(QStringLiteral("/music/rec"));
    preset.setRadioTimeId(QStringLiteral("s1234"));
    preset.setVolume(70);
    preset.setDynamicBoost(true);
}

} // namespace

class TestPresetSettings : public QObject
{
    Q_OBJECT
private slots:
    // Texts never set are null, the ones set to nothing are strings.
    void blockOfAKnownPreset()
    {
        Preset preset;
        preset.setComment(QStringLiteral("Great station"));
        preset.setFolder(QStringLiteral(""));
        preset.setVolume(35);
        preset.setDynamicBoost(true);
        // The whole text is compared, which fixes the member names, their alphabetical order and
        // the form of the values: the boost is written as 1, not true.
        QCOMPARE(preset.settingsJson(),
                 QStringLiteral("{\"comment\":\"Great station\",\"dynamic_boost\":1,\"equalizer\":null,\"folder\":\"\","
                                "\"radiotime_id\":null,\"recording_date_format\":null,\"recording_folder\":null,"
                                "\"recording_format\":null,\"toolbar\":null,\"user_tags\":null,\"volume\":35}"));
    }

    void blockCarriesEverySetting()
    {
        Preset preset;
        fillSettings(preset);
        // Nothing is set on this preset, so the values compared below must have come through the
        // JSON text.
        Preset read;
        read.setSettingsJson(preset.settingsJson());
        QCOMPARE(read.comment(), preset.comment());
        QCOMPARE(read.toolbar(), preset.toolbar());
        QCOMPARE(read.equalizer(), preset.equalizer());
        QCOMPARE(read.folder(), preset.folder());
        QCOMPARE(read.userTags(), preset.userTags());
        QCOMPARE(read.recordingFormat(), preset.recordingFormat());
        QCOMPARE(read.recordingDateFormat(), preset.recordingDateFormat());
        QCOMPARE(read.recordingFolder(), preset.recordingFolder());
        QCOMPARE(read.radioTimeId(), preset.radioTimeId());
        QCOMPARE(read.volume(), 70);
        QVERIFY(read.dynamicBoost());
    }

    void commentWithLineBreaksAndQuotesSurvives()
    {
        Preset preset;
        const QString comment = QStringLiteral("Line one\nsaid \"hi\" and 'bye'\\\r\n\ttab");
        preset.setComment(comment);
        const QString block = preset.settingsJson();
        // JSON writes a line feed as an escape, so the block stays on one line though the comment
        // spans several.
        QVERIFY(!block.contains(QLatin1Char('\n')));
        Preset read;
        read.setSettingsJson(block);
        QCOMPARE(read.comment(), comment);
    }

    // Anything but an object with members is the station's plain comment.
    void textThatIsNoSettingsBlockBecomesTheComment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain text") << "Great station";
        QTest::newRow("empty object") << "{}";
        QTest::newRow("empty text") << "";
        QTest::newRow("array") << "[1,2]";
        // The quotes belong to the text: the comment must keep them and not become the decoded
        // string.
        QTest::newRow("string") << "\"Great\"";
        QTest::newRow("number") << "42";
        // A block that breaks off must not be applied in part: the volume stays at 70.
        QTest::newRow("broken object") << "{\"volume\":";
    }
    void textThatIsNoSettingsBlockBecomesTheComment()
    {
        QFETCH(QString, text);
        Preset preset;
        fillSettings(preset);
        preset.setSettingsJson(text);
        QCOMPARE(preset.comment(), text);
        QCOMPARE(preset.folder(), QStringLiteral("Evening"));
        QCOMPARE(preset.volume(), 70);
        QVERIFY(preset.dynamicBoost());
    }

    void membersChangeOnlyTheirSettings()
    {
        Preset preset;
        fillSettings(preset);
        // Member names match by exact case, so "Comment" is skipped just like "unknown", and only
        // the volume moves, from 70 to 50.
        preset.setSettingsJson(QStringLiteral("{\"volume\":50,\"Comment\":\"other case\",\"unknown\":\"x\"}"));
        QCOMPARE(preset.volume(), 50);
        QCOMPARE(preset.comment(), QStringLiteral("old comment"));
        QCOMPARE(preset.folder(), QStringLiteral("Evening"));
        QCOMPARE(preset.toolbar(), QStringLiteral("Bar"));
        QVERIFY(preset.dynamicBoost());
    }

    void membersOfOtherTypes_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("volume");
        QTest::addColumn<bool>("boost");
        // Each row gives one member and the three values expected after it; those it does not name
        // stay at Evening, 70 and true from fillSettings().
        QTest::newRow("volume as a string") << "\"volume\":\"40\"" << "Evening" << 40 << true;
        // A member that is there but can't be read as a number sets 0, while a missing one would
        // leave 70.
        QTest::newRow("volume no number") << "\"volume\":\"loud\"" << "Evening" << 0 << true;
        QTest::newRow("volume null") << "\"volume\":null" << "Evening" << 0 << true;
        QTest::newRow("boost false") << "\"dynamic_boost\":0" << "Evening" << 70 << false;
        QTest::newRow("boost boolean") << "\"dynamic_boost\":false" << "Evening" << 70 << false;
        QTest::newRow("boost any other number") << "\"dynamic_boost\":2" << "Evening" << 70 << true;
        // QString compares null and empty as equal, so this row only fixes that Evening is
        // cleared.
        QTest::newRow("text null") << "\"folder\":null" << "" << 70 << true;
        QTest::newRow("text number") << "\"folder\":12" << "12" << 70 << true;
        QTest::newRow("text boolean") << "\"folder\":true" << "true" << 70 << true;
    }
    void membersOfOtherTypes()
    {
        QFETCH(QString, member);
        QFETCH(QString, folder);
        QFETCH(int, volume);
        QFETCH(bool, boost);
        Preset preset;
        fillSettings(preset);
        preset.setSettingsJson(QStringLiteral("{%1}").arg(member));
        QCOMPARE(preset.folder(), folder);
        QCOMPARE(preset.volume(), volume);
        QCOMPARE(preset.dynamicBoost(), boost);
    }

    void booleanTrueSwitchesTheBoostOn()
    {
        // Unlike in membersOfOtherTypes(), the boost has not been switched on beforehand, so a
        // true here must come from the block.
        Preset preset;
        preset.setSettingsJson(QStringLiteral("{\"dynamic_boost\":true}"));
        QVERIFY(preset.dynamicBoost());
    }
};

// The class with Q_OBJECT stands in a .cpp file, so its moc output has to be included after the
// class.
VELMORA_TEST_MAIN(TestPresetSettings)
#include "test_preset_settings.moc"
