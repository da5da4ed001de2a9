/*
 * Runs a TrackPropertiesDlg against a local HTTP server that plays both the image search and the
 * host of the pictures. The search address is process-wide: initTestCase points it at the server,
 * and cleanupTestCase puts the old one back. Before each data row, init restores the three-image
 * answer and empties the request log, so a test may replace the answer and count requests from
 * zero. Tests reach the widgets through Form, and wait with the QTRY macros because answers arrive
 * only while the event loop runs.
 */
#include "player/dialogs/trackpropertiesdlg.h"
#include "player/storage/appsettings.h"
#include "qtextlib/labelex.h"
#include "qtextlib/pictureflow.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/fifoprobe.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace TestSupport;

namespace {

// Used both as the route that answers a search and as the filter that counts searches, so the two
// cannot drift apart.
const QByteArray kSearchPath = "/ajax/services/search/images";

struct Image
{
    QString thumbnail;
    QString full;
    // Goes into the answer unchanged, entities included: "third &amp; last" here is expected as
    // the slide text "third & last".
    QString description;
};

// The service's answer form: the images inside responseData.results.
QByteArray answer(const QList<Image>& images)
{
    QVariantList results;
    for (const Image& image : images)
        results << QVariantMap{{"GsearchResultClass", "GimageSearch"},
                               {"tbUrl", image.thumbnail},
                               {"unescapedUrl", image.full},
                               {"contentNoFormatting", image.description}};
    // This 200 is part of the JSON body and independent of the HTTP status, which is what the
    // failing search changes.
    const QVariantMap reply{{"responseData", QVariantMap{{"results", results}}}, {"responseStatus", 200}};
    return QJsonDocument::fromVariant(reply).toJson();
}

// A label without a picture gives a null image, which the tests read as "nothing shown".
QImage shownPicture(const QLabel* label)
{
    return label->pixmap(Qt::ReturnByValue).toImage();
}

QString searchedText(const HttpRequest& request)
{
    // The query is split at its separators first and decoded afterwards, so an encoded & or #
    // inside the text survives. QUrlQuery leaves a plus as it is: a space sent as "+" would not
    // compare equal to a space.
    return QUrlQuery(QString::fromLatin1(request.query())).queryItemValue("q", QUrl::FullyDecoded);
}

QList<HttpRequest> requestsFor(const LocalHttpServer& server, const QByteArray& path)
{
    // Empty when nothing asked for the path, so callers check the size before they take first().
    QList<HttpRequest> found;
    for (const HttpRequest& request : server.requests()) {
        if (request.path() == path)
            found << request;
    }
    return found;
}

// The dialog's form, found by the object names the form gives.
struct Form
{
    // findChild gives null when the name or the type does not match, so both must follow the form.
    // The widgets belong to the dialog, and a Form is good only as long as its dialog lives.
    explicit Form(TrackPropertiesDlg& dialog)
        : artist(dialog.findChild<QLineEdit*>("teArtist"))
        , title(dialog.findChild<QLineEdit*>("teSongTitle"))
        , cover(dialog.findChild<QT_EXT::LabelEx*>("lblCoverArt"))
        , flow(dialog.findChild<QT_EXT::PictureFlow*>("coverFlow"))
        , search(dialog.findChild<QPushButton*>("btSearch"))
        , status(dialog.findChild<QLabel*>("lblStatus"))
        , buttons(dialog.findChild<QDialogButtonBox*>("buttonBox"))
    {
    }

    QLineEdit* artist;
    QLineEdit* title;
    QT_EXT::LabelEx* cover;
    QT_EXT::PictureFlow* flow;
    QPushButton* search;
    QLabel* status;
    QDialogButtonBox* buttons;
};

} // namespace

// The properties of a bookmark: artist and title, and a cover picture
// found by the image search.
class TestTrackPropertiesDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TempHome::setProgramFolder(StorageTest::portableProgramFolder());
        AppSettings::instance();
        QVERIFY(m_server.start());
        // Read before the next line overwrites it, as cleanupTestCase needs the old value.
        m_imageSearchUrl = QT_EXT::GoogleImages::serviceUrl();
        QT_EXT::GoogleImages::setServiceUrl(m_server.url().toString(QUrl::RemovePath));
        // Each picture is filled with one colour of its own, so the pixel at (0, 0) is enough to
        // tell which of them a widget shows.
        m_server.route("/t1.png", HttpRoute::text(MediaFixtures::png(QSize(8, 8), Qt::red), "image/png"));
        m_server.route("/t2.png", HttpRoute::text(MediaFixtures::png(QSize(8, 8), Qt::green), "image/png"));
        m_server.route("/t3.png", HttpRoute::text(MediaFixtures::png(QSize(8, 8), Qt::blue), "image/png"));
        m_server.route("/c.jpg", HttpRoute::text(MediaFixtures::png(QSize(8, 8), Qt::yellow), "image/png"));
        // Cyan differs from the red and blue thumbnails that lead to this picture, so a thumbnail
        // cannot pass for the full one.
        m_server.route("/full1.png", HttpRoute::text(MediaFixtures::png(QSize(20, 20), Qt::cyan), "image/png"));
        // The full picture of the second image, there to make a download fail.
        m_server.route("/missing.png", HttpRoute::withStatus(404));
    }

    void cleanupTestCase() { QT_EXT::GoogleImages::setServiceUrl(m_imageSearchUrl); }

    void init()
    {
        // Set again each time because two tests put their own answer on this path. The list holds
        // full addresses on the server, so it can be built only once the server runs.
        m_server.route(kSearchPath, HttpRoute::text(answer(threeImages()), "text/javascript"));
        m_server.clearRequests();
    }

    void theFormShowsWhatTheCallerAsksFor_data()
    {
        QTest::addColumn<bool>("withCoverArt");
        QTest::newRow("with cover art") << true;
        QTest::newRow("without cover art") << false;
    }

    void theFormShowsWhatTheCallerAsksFor()
    {
        QFETCH(bool, withCoverArt);
        TrackPropertiesDlg dialog(withCoverArt);
        Form form(dialog);
        // Shown, the cover flow fits its slides to its height.
        QCOMPARE(form.flow->slideSize(), QSize(96, 96));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Properties"));
        QCOMPARE(dialog.size(), QSize(406, 317));
        QCOMPARE(dialog.findChild<QLabel*>("lblArtist")->text(), QStringLiteral("Artist"));
        QCOMPARE(dialog.findChild<QLabel*>("lblSongTitle")->text(), QStringLiteral("Song Title"));
        QCOMPARE(form.search->text(), QStringLiteral("Search for cover art"));
        // These belong to the form in both rows. isVisibleTo asks about the widget's own state
        // within the dialog.
        for (const char* name : {"lblArtist", "teArtist", "lblSongTitle", "teSongTitle", "lblStatus", "buttonBox"})
            QVERIFY2(dialog.findChild<QWidget*>(name)->isVisibleTo(&dialog), name);
        // The three cover widgets follow the constructor's argument. Without cover art they still
        // exist and are only hidden, which is why their sizes can be checked below in both rows.
        for (const char* name : {"lblCoverArt", "coverFlow", "btSearch"})
            QCOMPARE(dialog.findChild<QWidget*>(name)->isVisibleTo(&dialog), withCoverArt);
        QCOMPARE(form.buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(form.cover->size(), QSize(96, 96));
        QCOMPARE(form.flow->minimumHeight(), 120);
        QVERIFY(form.status->text().isEmpty());
        QVERIFY(form.cover->text().isEmpty());
    }

    void theTrackFillsTheEditsAndThePicture()
    {
        TrackPropertiesDlg dialog(true);
        Form form(dialog);
        dialog.setTrack(track("A - B", address("/c.jpg")));
        QCOMPARE(form.artist->text(), QStringLiteral("A"));
        QCOMPARE(form.title->text(), QStringLiteral("B"));
        // The picture comes over HTTP after setTrack has returned, whereas the edits are filled at
        // once.
        QTRY_VERIFY(!shownPicture(form.cover).isNull());
        QCOMPARE(shownPicture(form.cover).pixelColor(0, 0), QColor(Qt::yellow));
        // Exactly one request: the dialog must not fetch the same picture twice.
        QCOMPARE(requestsFor(m_server, "/c.jpg").size(), 1);
    }

    // A bookmark imported from a file or the online service may name a FIFO
    // or a device as its picture: opening the dialog must not read it.
    void aPictureThatIsNoRegularFileIsNotRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a device") << "device";
        QTest::newRow("a folder") << "folder";
    }

    void aPictureThatIsNoRegularFileIsNotRead()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        TestSupport::FifoProbe fifo(folder.filePath("cover.jpg"));
        QVERIFY(fifo.isValid());
        // The FIFO is made in every row, but only the "fifo" row hands it to the dialog. The other
        // rows use /dev/null and the temporary folder itself.
        const QString file = kind == "fifo" ? fifo.path() : kind == "device" ? "/dev/null" : folder.path();
        TrackPropertiesDlg dialog(true);
        Form form(dialog);
        dialog.setTrack(track("A - B", file));
        QCOMPARE(form.artist->text(), QStringLiteral("A"));
        QVERIFY(shownPicture(form.cover).isNull());
        // Opening a FIFO for reading normally blocks until a writer comes, so even the open,
        // before any byte is read, could freeze the dialog.
        QVERIFY(!fifo.wasOpened());
    }

    void theSearchAsksForArtistAndTitle_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("query");
        // Without a title the separator goes too: the query is "A", not "A - ".
        QTest::newRow("artist alone") << "A" << "" << "A";
        QTest::newRow("artist and title") << "A" << "B" << "A - B";
        // In an address "#" starts the fragment, "&" separates parameters and "+" is often taken
        // for a space. These two rows fail if the dialog puts the text into the address without
        // encoding it.
        QTest::newRow("slash, fragment mark and dots") << "AC/DC" << "T.N.T. #1" << "AC/DC - T.N.T. #1";
        QTest::newRow("plus and ampersand") << "Simon & Garfunkel" << "1+1=2?" << "Simon & Garfunkel - 1+1=2?";
    }

    void theSearchAsksForArtistAndTitle()
    {
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, query);
        TrackPropertiesDlg dialog(true);
        Form form(dialog);
        form.artist->setText(artist);
        form.title->setText(title);
        form.search->click();
        // Checked before the event loop runs again, so the answer cannot have replaced the text
        // yet.
        QCOMPARE(form.status->text(), QStringLiteral("Searching..."));
        QTRY_COMPARE(requestsFor(m_server, kSearchPath).size(), 1);
        QCOMPARE(searchedText(requestsFor(m_server, kSearchPath).first()), query);
        // An empty status marks the end of the search. The slides are counted only after it.
        QTRY_VERIFY(form.status->text().isEmpty());
        QCOMPARE(form.flow->slideCount(), 3);
    }

    // The search that follows shows that the first one asked nothing.
    void anEmptyArtistSearchesNothing()
    {
        TrackPropertiesDlg dialog(true);
        Form form(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        form.title->setText("B");
        // Puts the focus elsewhere first, so finding it on the artist edit later shows that the
        // dialog moved it there.
        form.title->setFocus();
        form.search->click();
        QCOMPARE(form.status->text(), QStringLiteral("You must enter all relevant information."));
        QTRY_COMPARE(dialog.focusWidget(), form.artist);
        form.artist->setText("probe");
        form.search->click();
        QTRY_VERIFY(form.status->text().isEmpty());
        const QList<HttpRequest> searches = requestsFor(m_server, kSearchPath);
        // Two clicks, one request: had the first click searched as well, there would be two.
        QCOMPARE(searches.size(), 1);
        QCOMPARE(searchedText(searches.first()), QStringLiteral("probe - B"));
    }

    void theResultsBecomeSlidesInTheirOrder()
    {
        TrackPropertiesDlg dialog(true);
        Form form(dialog);
        search(form);
        QCOMPARE(form.flow->slideCount(), 3);
        const QStringList texts{"first cover", "<b>x</b>", "third & last"};
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
        for (int index = 0; index < 3; ++index) {
            QCOMPARE(form.flow->slideText(index), texts.at(index));
            // The data of a slide is its position in the answer, the same number the tests pass to
            // slot_centerIndexActivated.
            QCOMPARE(form.flow->dataFromIndex(index), QVariant(index));
            // Thumbnails are loaded one by one after the slides exist, so each colour needs its
            // own wait.
            QTRY_COMPARE(form.flow->slide(index).pixelColor(0, 0), colours.at(index));
        }
        // A second search replaces the slides: the count stays 3 and does not grow to 6.
        search(form);
        QCOMPARE(form.flow->slideCount(), 3);
    }

    void aFailedSearchShowsItsErrorText()
    {
        m_server.route(kSearchPath, HttpRoute::withStatus(503));
        ModalBoxHelper boxes;
        TrackPropertiesDlg dialog(true);
        Form form(dialog);
        form.artist->setText("A");
        form.search->click();
        // Leaves out both the empty text and "Searching...", so the wait ends only on the error
        // text.
        QTRY_VERIFY(!form.status->text().isEmpty() && form.status->text() != QStringLiteral("Searching..."));
        // As plain text, any markup inside an error message shows as characters and is not
        // rendered.
        QCOMPARE(form.status->textFormat(), Qt::PlainText);
        QCOMPARE(form.flow->slideCount(), 0);
    }

    void activatingASlideLoadsItsFullPicture()
    {
        TrackPropertiesDlg dialog(true);
        Form form(dialog);
        search(form);
        // Calls the slot directly, in place of a user activating the slide in the flow.
        dialog.slot_centerIndexActivated(0);
        QCOMPARE(form.status->text(), QStringLiteral("Loading..."));
        // No track was set, so the cover starts empty and the first picture in it is the one just
        // asked for.
        QTRY_VERIFY(!shownPicture(form.cover).isNull());
        QCOMPARE(shownPicture(form.cover).pixelColor(0, 0), QColor(Qt::cyan));
        QCOMPARE(requestsFor(m_server, "/full1.png").size(), 1);
    }

    void aPictureThatFailsShowsTheLabelsError()
    {
        TrackPropertiesDlg dialog(true);
        Form form(dialog);
        search(form);
        // Index 1 is the image whose full address answers 404.
        dialog.slot_centerIndexActivated(1);
        QCOMPARE(form.status->text(), QStringLiteral("Loading..."));
        QTRY_VERIFY(form.status->text() != QStringLiteral("Loading..."));
        QVERIFY(!form.status->text().isEmpty());
        // The status line repeats the error text that the cover label shows itself.
        QCOMPARE(form.status->text(), form.cover->text());
        QCOMPARE(requestsFor(m_server, "/missing.png").size(), 1);
    }

    void okWritesTheEditsIntoTheTrack_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        // -1 chooses no slide, 0 and 1 activate that slide, and 10 or more activates slide % 10
        // and then searches again. So 10 picks slide 0 and follows with a second search.
        QTest::addColumn<int>("slide");
        QTest::addColumn<QString>("file");
        QTest::newRow("nothing changed") << "A" << "B" << -1 << "/c.jpg";
        QTest::newRow("new artist and title") << "X" << "Y" << -1 << "/c.jpg";
        QTest::newRow("title emptied") << "A" << "" << -1 << "/c.jpg";
        QTest::newRow("a picture chosen") << "A" << "B" << 0 << "/full1.png";
        // The chosen address goes into the track even though its picture could not be loaded.
        QTest::newRow("a picture chosen that failed") << "A" << "B" << 1 << "/missing.png";
        QTest::newRow("another search keeps the choice") << "A" << "B" << 10 << "/full1.png";
    }

    void okWritesTheEditsIntoTheTrack()
    {
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(int, slide);
        QFETCH(QString, file);
        BASS::TrackInfo original = track("A - B", address("/c.jpg"));
        // The dialog has no edit for the ID, so it must come back unchanged.
        original.SetID("ID1");
        TrackPropertiesDlg dialog(true);
        Form form(dialog);
        dialog.setTrack(original);
        if (slide >= 0) {
            search(form);
            dialog.slot_centerIndexActivated(slide % 10);
        }
        if (slide >= 10)
            search(form);
        // Set after the searches, which need a non-empty artist and would otherwise use the new
        // texts.
        form.artist->setText(artist);
        form.title->setText(title);
        // Clicked without waiting for the chosen picture: the address counts from the activation,
        // not from the finished download.
        form.buttons->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.track().GetArtist(), artist);
        QCOMPARE(dialog.track().GetTitle(), title);
        QCOMPARE(dialog.track().GetID(), QStringLiteral("ID1"));
        QCOMPARE(dialog.track().GetFile(), address(file.toLatin1()));
    }

    void cancelLeavesTheCallersTrack()
    {
        const BASS::TrackInfo original = track("A - B", address("/c.jpg"));
        TrackPropertiesDlg dialog(true);
        Form form(dialog);
        dialog.setTrack(original);
        search(form);
        dialog.slot_centerIndexActivated(0);
        // Both pictures asked for here, so no request of this dialog reaches
        // the server during the next test.
        QTRY_COMPARE(requestsFor(m_server, "/c.jpg").size(), 1);
        QTRY_COMPARE(requestsFor(m_server, "/full1.png").size(), 1);
        form.artist->setText("X");
        form.buttons->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Looks at the caller's own object, not at dialog.track(), after both the artist and the
        // picture were changed in the dialog.
        QCOMPARE(original.GetArtistTitle(false), QStringLiteral("A - B"));
        QCOMPARE(original.GetFile(), address("/c.jpg"));
    }

    void picturesOutsideTheWebAreNeverRead_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("file address") << "file://%1";
        QTest::newRow("path") << "%1";
        QTest::newRow("ftp address") << "ftp://h/x";
    }

    void picturesOutsideTheWebAreNeverRead()
    {
        QFETCH(QString, location);
        QTemporaryDir folder;
        const QString picture = folder.filePath("cover.png");
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Magenta is used nowhere else here, so a magenta pixel could come only from this file.
        file.write(MediaFixtures::png(QSize(8, 8), Qt::magenta));
        file.close();
        // The ftp row has no placeholder, and QString::arg prints a warning when it finds none.
        if (location.contains("%1"))
            location = location.arg(picture);
        m_server.route(kSearchPath, HttpRoute::text(answer({{location, location, "outside"}}), "text/javascript"));

        TrackPropertiesDlg dialog(true);
        Form form(dialog);
        dialog.setTrack(track("A - B", QString()));
        search(form);
        // The result still gets its slide; only its picture is not fetched.
        QCOMPARE(form.flow->slideCount(), 1);
        QVERIFY(form.flow->slide(0).isNull() || form.flow->slide(0).pixelColor(0, 0) != QColor(Qt::magenta));
        dialog.slot_centerIndexActivated(0);
        // Not even "Loading..." appears: activating such a slide starts nothing.
        QVERIFY(form.status->text().isEmpty());
        QVERIFY(shownPicture(form.cover).isNull());
        QVERIFY(form.cover->text().isEmpty());
        form.buttons->button(QDialogButtonBox::Ok)->click();
        // The refused address must not reach the track either, or it would be stored as the
        // bookmark's picture.
        QVERIFY(dialog.track().GetFile().isEmpty());
        // Every request the server saw was a search, so no picture was asked of it.
        QCOMPARE(m_server.requestCount(), requestsFor(m_server, kSearchPath).size());
    }

private:
    QString address(const QByteArray& path) const { return m_server.url(QString::fromLatin1(path)).toString(); }

    QList<Image> threeImages() const
    {
        // Indexes matter to the tests: 0 leads to a picture that loads, 1 to one that fails. The
        // second text holds tags and the third an entity, to show how each reaches the slide.
        return {{address("/t1.png"), address("/full1.png"), "first cover"},
                {address("/t2.png"), address("/missing.png"), "<b>x</b>"},
                {address("/t3.png"), address("/full1.png"), "third &amp; last"}};
    }

    // "A - B" is split into artist "A" and title "B". An empty file stands for a track without a
    // picture.
    static BASS::TrackInfo track(const QString& artistTitle, const QString& file)
    {
        BASS::TrackInfo track;
        track.SetArtistTitle(artistTitle, false);
        track.SetFile(file);
        return track;
    }

    // Searches for "A" and waits for the slides.
    static void search(const Form& form)
    {
        // An artist already in the edit is kept, so a form filled by setTrack searches for its own
        // track.
        if (form.artist->text().isEmpty())
            form.artist->setText("A");
        form.search->click();
        // The click sets the status to "Searching...", so slides left from an earlier search do
        // not end the wait too soon. Not for searches meant to fail, as those leave no slides.
        QTRY_VERIFY(form.flow->slideCount() > 0 && form.status->text().isEmpty());
    }

    // One server for all tests; the picture routes from initTestCase stay in place throughout.
    LocalHttpServer m_server;
    QString m_imageSearchUrl;
};

VELMORA_TEST_MAIN(TestTrackPropertiesDlg)
#include "test_trackpropertiesdlg.moc"
