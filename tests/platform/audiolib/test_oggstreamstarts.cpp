#include "platform/audiolib/oggstreamstarts.h"
#include "tests/support/testmain.h"

using AudioLib::OggStreamStarts;

namespace {

// An Ogg page header's first six bytes; bit 2 of the type marks a stream's first page.
QByteArray pageHeader(char type)
{
    return QByteArray("OggS") + char(0) + type;
}

const qint64 kReach = 16000;

} // namespace

// A server's title that comes up to one metadata interval after a chained
// Ogg stream's first page belongs to that page.
class TestOggStreamStarts : public QObject
{
    Q_OBJECT
private slots:
    void aTitleGoesBackToTheFirstPageBeforeIt_data()
    {
        QTest::addColumn<QByteArray>("download");
        QTest::addColumn<int>("cut"); // where the download is split into two blocks
        QTest::addColumn<qint64>("title");
        QTest::addColumn<qint64>("expected");
        const QByteArray song = QByteArray(1000, 'a') + pageHeader(2) + QByteArray(3000, 'b');
        QTest::newRow("within one block") << song << int(song.size()) << qint64(2500) << qint64(1000);
        for (const int cut : {1001, 1003, 1005})
            QTest::newRow(qPrintable(QString("header cut at %1").arg(cut))) << song << cut << qint64(2500) << qint64(1000);
        QTest::newRow("title before the page") << song << int(song.size()) << qint64(900) << qint64(900);
        QTest::newRow("title beyond the reach") << song << int(song.size()) << qint64(1000 + kReach + 1)
                                                << qint64(1000 + kReach + 1);
        const QByteArray pages = QByteArray(1000, 'a') + pageHeader(0) + QByteArray(3000, 'b');
        QTest::newRow("a page within a stream") << pages << int(pages.size()) << qint64(2500) << qint64(2500);
        const QByteArray later = pageHeader(2) + QByteArray(500, 'a') + pageHeader(2) + QByteArray(500, 'b');
        QTest::newRow("the latest first page") << later << int(later.size()) << qint64(800) << qint64(506);
    }
    void aTitleGoesBackToTheFirstPageBeforeIt()
    {
        QFETCH(QByteArray, download);
        QFETCH(int, cut);
        QFETCH(qint64, title);
        OggStreamStarts starts;
        starts.scan(download.constData(), cut);
        starts.scan(download.constData() + cut, download.size() - cut);
        QTEST(starts.titleByte(title, kReach), "expected");
    }
};

VELMORA_TEST_MAIN(TestOggStreamStarts)
#include "test_oggstreamstarts.moc"
