/*
 * Checks the HTML a TreeStationView builds for a single station, mostly as plain strings and
 * without loading a page. The row builder writes into an empty string, while the smaller builders
 * get a string with just their placeholder and replace it in place. Many checks compare exact
 * markup, so a changed attribute order or style in the view fails here. The last two tests need
 * real elements and load a page. Tests that switch a shared setting off set it to true again
 * before they check results.
 */
#include "player/panes/treestationview.h"
#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"
#include "tests/player/panes/stationviewtesting.h"
#include "tests/support/testmain.h"

using namespace StationViewTesting;

namespace {

// The row index counts from 1, as the line breaks between logo cells show.
QString rowOf(TreeStationView& view, Preset& preset, int rowIndex = 1)
{
    QString page;
    view.stationRowHtml(page, preset, rowIndex);
    return page;
}

} // namespace

// One station as HTML: the row, its labels and marks.
class TestTreeStationViewRows : public QObject
{
    Q_OBJECT
private slots:
    void longCommentsAreCutWithTheWholeCommentAsTitle_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("cut");
        // The limit lies between the two rows: 120 characters stay whole, while 121 are cut to the
        // first 120 plus "...", which makes the shown text 123 characters long.
        QTest::newRow("120") << 120 << false;
        QTest::newRow("121") << 121 << true;
    }
    void longCommentsAreCutWithTheWholeCommentAsTitle()
    {
        QFETCH(int, length);
        QFETCH(bool, cut);
        TreeStationView view;
        Preset::PresetPtr preset = station("c1", "Talk");
        const QString comment(length, QLatin1Char('x'));
        preset->setComment(comment);
        const QString row = rowOf(view, *preset);
        const QString shown = cut ? comment.left(120) + "..." : comment;
        // The title is filled only when something was cut; a comment shown whole has an empty one.
        QVERIFY(row.contains(QStringLiteral("id=\"idStationComment_c1\" title=\"%1\" style=\"display: inline;\"><i>%2</i>")
                                 .arg(cut ? comment : QString(), shown)));
    }

    void theBitrateChoosesTheLabelColour_data()
    {
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<QString>("color");
        // The rows sit on both sides of each edge: 64 is still Brown and 65 is not, 127 is still
        // DarkGoldenRod and 128 is not.
        QTest::newRow("64") << 64 << "Brown";
        QTest::newRow("65") << 65 << "DarkGoldenRod";
        QTest::newRow("127") << 127 << "DarkGoldenRod";
        QTest::newRow("128") << 128 << "ForestGreen";
    }
    void theBitrateChoosesTheLabelColour()
    {
        QFETCH(int, bitrate);
        QFETCH(QString, color);
        TreeStationView view;
        Preset::PresetPtr preset = station("b1", "Rate", "", "", bitrate);
        QVERIFY(rowOf(view, *preset).contains(
            QStringLiteral("id=\"idBitrate_b1\" class=\"clsMacLabel\" style=\"background-color: %1;\">%2k</div>")
                .arg(color)
                .arg(bitrate)));
    }

    void theBitrateTextLeavesWebsitesOut()
    {
        TreeStationView view;
        QString target = QStringLiteral("{STATION_BITRATES}");
        // No bitrate is passed, so the expected 128 is the default of the station helper.
        view.bitrateHtml(target, *station("b1", "Rate"));
        QCOMPARE(target, QString("128k"));
        Preset website;
        // The stream has the same 128 as the station above, yet the placeholder is replaced by
        // nothing: here the type decides, not the number.
        addStream(website, QStringLiteral("Website"), 128, true);
        target = QStringLiteral("{STATION_BITRATES}");
        view.bitrateHtml(target, website);
        QCOMPARE(target, QString());
    }

    void theStreamLabelsShowTheCurrentTypeAndTheStreamCount()
    {
        TreeStationView view;
        Preset preset;
        preset.setStationId(QStringLiteral("st9"));
        addStream(preset, QStringLiteral("MP3"), 128, false);
        // The last argument makes this stream the current one, so the label says AAC although MP3
        // was added first. The title lists both in the order added, each followed by a space, and
        // the second label gives their count, 2.
        addStream(preset, QStringLiteral("AAC"), 64, true);
        QString target = QStringLiteral("{STATION_STREAM_TYPES}");
        view.streamTypesHtml(target, preset);
        QCOMPARE(target, QStringLiteral("<div style=\"display: inline;\"><div class=\"clsMacLabel\" title=\"MP3 - 128k "
                                        "AAC - 64k \" style=\"background-color: DodgerBlue;\">AAC</div><a href=\"%1_cmd12_st9\" "
                                        "style=\"text-decoration: none;\"><div class=\"clsMacLabel\" title=\"Click for "
                                        "streams menu\" style=\"background-color: DarkGray;\">2</div></a></div>")
                             .arg(kInternalLinkAddress));
    }

    void logoCellsStartANewLineEveryFourStationsAndHiddenOnesAddNothing()
    {
        TreeStationView view;
        view.setTableLayout(false);
        Preset::PresetPtr preset = station("h1", "Row");
        // Four cells make a line, so a new one starts where index - 1 is a multiple of 4: at 1, 5
        // and 9.
        for (int index = 1; index <= 9; ++index)
            QCOMPARE(rowOf(view, *preset, index).startsWith("</tr><tr>"), index == 1 || index == 5 || index == 9);
        // Index 5 would otherwise begin with the line break, so the empty result shows that a
        // hidden station does not leave even that behind.
        preset->setHidden(true);
        QCOMPARE(rowOf(view, *preset, 5), QString());
    }

    void anUndefinedGenreGivesAnEmptyList()
    {
        TreeStationView view;
        // The genre "Undefined" gives no list entry, but the surrounding list markup stays.
        QCOMPARE(view.genreTagsHtml(*station("g1", "Genre", "", "Undefined")),
                 QString("<div><ul class=\"inline-tags\"></ul></div>"));
        // Only the first genre, R&B, becomes an entry. It is percent-encoded in the link and
        // HTML-escaped in the text; the tags become the title and the user tags follow the label.
        Preset::PresetPtr tagged = station("g2", "Genre", "", "R&B, Soul");
        tagged->setTags("smooth");
        tagged->setUserTags("mine");
        // A single arg call fills only the lowest marker, %1, so the "%26" of the encoded
        // ampersand stays as written.
        QCOMPARE(view.genreTagsHtml(*tagged),
                 QStringLiteral("<div><ul class=\"inline-tags\"><li style=\"padding-right: 4px;\"><a href=\"%1_cmd17_R%26B\" "
                                "title=\"smooth\">R&amp;B, mine</a></li></ul></div>")
                     .arg(kInternalLinkAddress));
    }

    void theSourceOrTheSettingChoosesTheLogo_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("logos");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("tick");
        QTest::newRow("last.fm") << "lastfm://globaltags/jazz" << true << "lastfm_logo.jpg" << true;
        QTest::newRow("live365") << "http://www.live365.com/play/x" << true << "live365.gif" << false;
        // The tick follows the source of the stream and not the setting: with logos off the
        // picture becomes the generic one, but the last.fm tick stays. live365 has a picture of
        // its own and no tick.
        QTest::newRow("logos off") << "lastfm://globaltags/jazz" << false << "RadioStation.png" << true;
        QTest::newRow("no logo") << "http://127.0.0.1:9/s" << true << "RadioStation.png" << false;
    }
    void theSourceOrTheSettingChoosesTheLogo()
    {
        QFETCH(QString, url);
        QFETCH(bool, logos);
        QFETCH(QString, picture);
        QFETCH(bool, tick);
        AppSettings::instance().SetShowStationLogos(logos);
        TreeStationView view;
        // The setting is already back on when the row is built, so the "logos off" row passes only
        // if the view took the value when it was constructed.
        AppSettings::instance().SetShowStationLogos(true);
        Preset preset;
        preset.setStationId(QStringLiteral("l1"));
        addStream(preset, QStringLiteral("MP3"), 128, true, url);
        const QString row = rowOf(view, preset);
        QVERIFY(row.contains(QStringLiteral("<img src=\"qrc:/Saffrel/Resources/%1\" id=\"idStationLogo_l1\"").arg(picture)));
        QCOMPARE(row.contains("tick.png"), tick);
    }

    void aFavouriteShowsTheStarAndMayHideItsComment_data()
    {
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<bool>("showComments");
        QTest::addColumn<bool>("star");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("favourite") << true << true << true << false;
        QTest::newRow("favourite, comments off") << true << false << true << true;
        // Turning comments off hides them for favourites only; another station keeps its comment
        // visible.
        QTest::newRow("other, comments off") << false << false << false << false;
    }
    void aFavouriteShowsTheStarAndMayHideItsComment()
    {
        QFETCH(bool, favorite);
        QFETCH(bool, showComments);
        QFETCH(bool, star);
        QFETCH(bool, hidden);
        AppSettings::instance().SetShowComments(showComments);
        TreeStationView view;
        Preset::PresetPtr preset = station("f1", "Fav");
        preset->setFavorite(favorite);
        preset->setComment("A comment");
        view.appendStation(preset);
        QVERIFY(loadPage(view, [&view] { view.showStations(false); }));
        // Set back before the comparisons, because a failing one leaves the function at once and
        // later tests would find comments off.
        AppSettings::instance().SetShowComments(true);
        QCOMPARE(element(view, "#idFavoritesImage_f1 img.clsFavImage").isNull(), !star);
        const QWebElement comment = element(view, "#idStationEditURLs_f1");
        QCOMPARE(comment.styleProperty("display", QWebElement::InlineStyle), hidden ? QString("none") : QString("inline"));
        // The element around the logo has a mouse-over handler exactly when the comment is hidden.
        QCOMPARE(element(view, "#idStationLogo_f1").parent().attribute("onmouseover").isEmpty(), !hidden);
    }

    void outsideTextsShowLiterallyAndFillNoPlaceholder()
    {
        TreeStationView view;
        // Holds both markup and a placeholder. Without escaping, the tag would become an element;
        // if placeholders were filled after the name went in, {STATION_LOGO} would be replaced.
        // The genre and the comment below try the same with other placeholders.
        const QString name = QStringLiteral("<img src=x onerror=alert(1)>{STATION_LOGO}");
        Preset::PresetPtr preset = station("x1", name, "Ger\"many", "{STATION_NAME}");
        preset->setComment(QStringLiteral("it's <b>{STATION_COMMENT}</b>"));
        view.appendStation(preset);
        QVERIFY(loadPage(view, [&view] { view.showStations(false); }));
        QCOMPARE(element(view, "#idStationName_x1").toPlainText(), name);
        QCOMPARE(element(view, "#idStationGenre_x1").toPlainText().trimmed(), QString("{STATION_NAME}"));
        QCOMPARE(element(view, "#idStationComment_x1").toPlainText(), QString("it's <b>{STATION_COMMENT}</b>"));
        // The plain text alone is not enough: this proves that the tag did not become an image
        // inside the name.
        QVERIFY(element(view, "#idStationName_x1 img").isNull());
    }
};

VELMORA_TEST_MAIN(TestTreeStationViewRows)
#include "test_treestationview_rows.moc"
