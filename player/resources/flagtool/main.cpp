// Makes the flag resources from the famfamfam flag set: a small ".ico" per
// ISO code of the countries file and a ".gif" per country name, plus the
// qrc file that lists them under ":/Flags/Resources/Flags/".
//
// velmora_flagtool <countries.txt> <flag folder> <output folder> <qrc file>

#include "qrcfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

// Country name to ISO code, from the country lines that open the file; a
// later line of the same name wins, as when the program reads it.
bool readCountries(const QString& path, QMap<QString, QString>& codes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setCodec("Windows-1252");
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty())
            break;
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() >= 3)
            codes.insert(fields.at(2).trimmed(), fields.at(1).trimmed().toLower());
    }
    return true;
}

bool writeIco(const QString& source, const QString& target)
{
    const QImage image(source);
    return !image.isNull() && image.save(target, "ICO");
}

bool copyFile(const QString& source, const QString& target)
{
    QFile::remove(target);
    return QFile::copy(source, target);
}

bool fail(const QString& message)
{
    return toolFailure("velmora_flagtool", message);
}

bool makeFlags(const QStringList& args)
{
    QMap<QString, QString> codes;
    if (!readCountries(args.at(0), codes))
        return fail(QStringLiteral("cannot read %1").arg(args.at(0)));
    const QDir source(args.at(1));
    const QDir output(args.at(2));
    if (!output.mkpath(QStringLiteral(".")))
        return fail(QStringLiteral("cannot create %1").arg(output.path()));

    // Codes the flag set does not have get no flag; the program then shows none.
    QrcFile qrc(QStringLiteral("/Flags/Resources/Flags"));
    QSet<QString> icoCodes;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        const QString gif = source.filePath(it.value() + QStringLiteral(".gif"));
        if (QFile::exists(gif)) {
            const QString gifName = it.key() + QStringLiteral(".gif");
            if (!copyFile(gif, output.filePath(gifName)))
                return fail(QStringLiteral("cannot copy %1").arg(gif));
            qrc.add(gifName, QStringLiteral("Flags/") + gifName);
        }
        const QString png = source.filePath(it.value() + QStringLiteral(".png"));
        if (QFile::exists(png) && !icoCodes.contains(it.value())) {
            const QString icoName = it.value() + QStringLiteral(".ico");
            if (!writeIco(png, output.filePath(icoName)))
                return fail(QStringLiteral("cannot convert %1").arg(png));
            qrc.add(icoName, QStringLiteral("Flags/") + icoName);
            icoCodes.insert(it.value());
        }
    }

    return qrc.write(args.at(3)) || fail(QStringLiteral("cannot write %1").arg(args.at(3)));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: velmora_flagtool <countries.txt> <flag folder> <output folder> <qrc file>\n");
        return 2;
    }
    return makeFlags(args) ? 0 : 1;
}
