/*
 * Compares the pictures built into the program with two sources: the icon list of the build, and
 * the resource paths written in the program's own source text. For each, a _data function reads
 * files at run time and makes one row per picture, so a failure names the picture at fault. Listed
 * icons are decoded and measured, while pictures named in the source only have to exist.
 */
#include "tests/support/testmain.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QImage>
#include <QRegularExpression>
#include <QSize>
#include <QTest>
#include <QTextStream>

// The icons the build makes from the icon list are in the program's
// resources, each a picture of its listed size in its name's format.
class TestShippedIcons : public QObject
{
    Q_OBJECT

private slots:
    void everyListedIconIsAPictureOfItsSize_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<int>("size");
        QFile list(QStringLiteral(VELMORA_ICON_LIST));
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        QTextStream in(&list);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
            // The third field is the size in pixels of both sides; a line with only two fields
            // means 16.
            const int size = fields.size() > 2 ? fields.at(2).toInt() : 16;
            QTest::newRow(qPrintable(fields.at(0))) << fields.at(0) << size;
        }
    }

    void everyListedIconIsAPictureOfItsSize()
    {
        QFETCH(QString, resource);
        QFETCH(int, size);
        const QString path = QStringLiteral(":/Saffrel/Resources/") + resource;
        // The text after the last dot, in lower case, tells QImage which format to read: "A.GIF"
        // gives "gif".
        const QByteArray format = resource.section(QLatin1Char('.'), -1).toLower().toLatin1();
        const QImage image(path, format.constData());
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(size, size));
    }

    // A picture the program names but the build does not make shows as a
    // button without an icon (the Websites pane's Back and Forward).
    void everyPictureTheProgramNamesIsInItsResources_data()
    {
        QTest::addColumn<QString>("resource");
        // Only a path written out in full with its extension matches, and the name alone is
        // captured. A path put together at run time from pieces is not found.
        const QRegularExpression named(QStringLiteral(":/Saffrel/Resources/([A-Za-z0-9_.+-]+\\.[A-Za-z]+)"));
        // A set, since several source files may name the same picture and one row is enough.
        QSet<QString> names;
        for (const char* folder : {"player", "qtextlib"}) {
            QDirIterator files(QStringLiteral(VELMORA_SOURCE_ROOT "/") + QLatin1String(folder),
                               {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                QRegularExpressionMatchIterator found = named.globalMatch(QString::fromUtf8(file.readAll()));
                while (found.hasNext())
                    names.insert(found.next().captured(1));
            }
        }
        // Guards against a scan that finds next to nothing, for instance after a folder has moved:
        // with few rows the test would pass and prove little.
        QVERIFY(names.size() > 50);
        QStringList sorted = names.values();
        // A QSet has no fixed order; sorting keeps the rows the same from run to run.
        sorted.sort();
        for (const QString& name : qAsConst(sorted))
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyPictureTheProgramNamesIsInItsResources()
    {
        QFETCH(QString, resource);
        QVERIFY2(QFile::exists(QStringLiteral(":/Saffrel/Resources/") + resource), qPrintable(resource));
    }
};

VELMORA_TEST_MAIN(TestShippedIcons)
#include "test_shippedicons.moc"
