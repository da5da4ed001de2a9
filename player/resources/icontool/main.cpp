// Makes the program's icons from an icon theme: each line of the icons file
// names a resource and the theme icon it is made from. Writes the images and
// the qrc file that lists them under ":/Saffrel/Resources/", or under the
// prefix given last (Corvane's icons are under ":/main/resources/").
//
// velmora_icontool <icons.txt> <theme folder> <output folder> <qrc file> [<prefix>]

#include "drawnpictures.h"
#include "qrcfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

// One entry of the icons file, filled by parseLine; the size stays 16 when the line gives none.
struct IconLine
{
    // Counted from 1 in the icons file, so that errors found after reading can still point to the
    // line.
    int number = 0;
    QString resource;
    QString themeIcon;
    int size = 16;
};

bool fail(const QString& message)
{
    return toolFailure("velmora_icontool", message);
}

// On failure error holds the reason and icon may be half filled, so the caller must drop it. An
// example that passes is "play.png actions/start 32".
bool parseLine(const QString& text, IconLine& icon, QString& error)
{
    const QStringList fields = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (fields.size() < 2 || fields.size() > 3) {
        error = QStringLiteral("expected <resource name> <theme icon> [<size>]");
        return false;
    }
    icon.resource = fields.at(0);
    icon.themeIcon = fields.at(1);
    // The suffix is required because it later picks the image format.
    if (icon.resource.contains(QLatin1Char('/')) || QFileInfo(icon.resource).suffix().isEmpty()) {
        error = QStringLiteral("the resource name needs a suffix and no folder");
        return false;
    }
    if (icon.themeIcon.count(QLatin1Char('/')) != 1) {
        error = QStringLiteral("the theme icon is <context>/<icon name>");
        return false;
    }
    // Stays true when there is no third field; toInt clears it for text that is not a number,
    // while zero and negative sizes fail the second test.
    bool ok = true;
    if (fields.size() == 3)
        icon.size = fields.at(2).toInt(&ok);
    if (!ok || icon.size <= 0) {
        error = QStringLiteral("the size is a number of pixels");
        return false;
    }
    return true;
}

bool readIcons(const QString& path, QList<IconLine>& icons)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1").arg(path));
    QTextStream in(&file);
    QSet<QString> names;
    // The count goes up in the loop header, so blank and comment lines are counted too and the
    // number matches what an editor shows.
    for (int number = 1; !in.atEnd(); ++number) {
        const QString text = in.readLine().trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        IconLine icon;
        icon.number = number;
        QString error;
        if (!parseLine(text, icon, error))
            return fail(QStringLiteral("%1:%2: %3").arg(path).arg(number).arg(error));
        // A second line with the same name would overwrite the first one's image and repeat its
        // alias in the qrc file.
        if (names.contains(icon.resource))
            return fail(QStringLiteral("%1:%2: %3 is listed twice").arg(path).arg(number).arg(icon.resource));
        names.insert(icon.resource);
        icons.append(icon);
    }
    return true;
}

// A theme icon with this prefix is drawn by drawPicture under the name that follows: "drawn/busy"
// asks for "busy".
const QString kDrawnContext = QStringLiteral("drawn/");
// With the twelve busy frames a full turn takes 96 hundredths of a second.
const int kAnimationDelayCentiseconds = 8;

bool makeDrawnPicture(const IconLine& icon, const QDir& output)
{
    const QList<QImage> frames = drawPicture(icon.themeIcon.mid(kDrawnContext.size()), icon.size);
    if (frames.isEmpty())
        return fail(QStringLiteral("line %1: no picture is drawn as %2").arg(icon.number).arg(icon.themeIcon));
    const QString path = output.filePath(icon.resource);
    // Only a GIF can hold all the frames; with another suffix an animation is saved as its first
    // frame.
    const bool written = QFileInfo(path).suffix().toLower() == QLatin1String("gif")
                             ? writeAnimatedGif(path, frames, kAnimationDelayCentiseconds)
                             : frames.first().save(path);
    return written || fail(QStringLiteral("line %1: cannot write %2").arg(icon.number).arg(icon.resource));
}

bool makeIcon(const QDir& theme, const IconLine& icon, const QDir& output)
{
    // Must come before the theme lookup, as drawn pictures have no file there.
    if (icon.themeIcon.startsWith(kDrawnContext))
        return makeDrawnPicture(icon, output);
    // Size 32 and "actions/start" give 32x32/actions/start.png under the theme folder.
    const QString source =
        theme.filePath(QStringLiteral("%1x%1/%2.png").arg(icon.size).arg(icon.themeIcon));
    QImage image(source);
    if (image.isNull())
        return fail(QStringLiteral("line %1: the theme has no %2").arg(icon.number).arg(source));
    // A few of the theme's pictures are larger than the folder they are in.
    const QSize size(icon.size, icon.size);
    // The proportions are kept, so a picture that is not square ends up smaller on one side: 48 by
    // 24 at size 16 becomes 16 by 8. Smaller pictures are enlarged.
    if (image.size() != size)
        image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Qt writes no GIF: a theme picture becomes a GIF of one frame.
    const QByteArray format = QFileInfo(icon.resource).suffix().toLower().toLatin1();
    const bool written = format == "gif" ? writeGif(output.filePath(icon.resource), image)
                                         : image.save(output.filePath(icon.resource), format.constData());
    return written || fail(QStringLiteral("line %1: cannot write %2").arg(icon.number).arg(icon.resource));
}

// Stops at the first icon that fails. The qrc file is written last, so a failed run does not list
// icons it never made, though images already written stay.
bool makeIcons(const QStringList& args)
{
    QList<IconLine> icons;
    if (!readIcons(args.at(0), icons))
        return false;
    const QDir theme(args.at(1));
    const QDir output(args.at(2));
    if (!output.mkpath(QStringLiteral(".")))
        return fail(QStringLiteral("cannot create %1").arg(output.path()));

    QrcFile qrc(args.value(4, QStringLiteral("/Saffrel/Resources")));
    // Paths in a qrc file count from its own folder. With the list in build and the images in
    // build/icons, play.png is entered as icons/play.png.
    const QDir qrcFolder = QFileInfo(args.at(3)).absoluteDir();
    for (const IconLine& icon : icons) {
        if (!makeIcon(theme, icon, output))
            return false;
        qrc.add(icon.resource, qrcFolder.relativeFilePath(output.absoluteFilePath(icon.resource)));
    }
    return qrc.write(args.at(3)) || fail(QStringLiteral("cannot write %1").arg(args.at(3)));
}

} // namespace

int main(int argc, char* argv[])
{
    // The pictures are painted on QImage and hold no text, so no GUI application and no display
    // are needed.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 4 && args.size() != 5) {
        std::fprintf(stderr, "usage: velmora_icontool <icons.txt> <theme folder> <output folder> <qrc file> [<prefix>]\n");
        return 2;
    }
    // A non-zero exit code lets the build stop; 2 is kept for a wrong call and 1 for a failed run.
    return makeIcons(args) ? 0 : 1;
}
