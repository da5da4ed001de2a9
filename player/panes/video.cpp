/*
 * Holds one video's record and reads and writes lists of them as UTF-8 text, one line per video
 * with five fields parted by "|". Each video owns the image bytes in its record, so assignment
 * goes through setRecord(), which copies them. The image is not part of the text file.
 */
#include "player/panes/video.h"

#include "qtextlib/messageboxes.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

Video::Video(QObject* parent)
    : QObject(parent)
{
}

Video::~Video()
{
    delete m_record.image;
}

Video& Video::operator=(const Video& other)
{
    // Only the record is copied; the QObject's parent and connections stay its own.
    if (this != &other)
        setRecord(other.m_record);
    return *this;
}

void Video::setRecord(const DownloadVideo& record)
{
    if (&record == &m_record)
        return;
    QByteArray* image = m_record.image;
    // A record without an image leaves the present image in place; it does not clear it.
    if (record.image) {
        delete image;
        image = new QByteArray(*record.image);
    }
    m_record = record;
    // The assignment above also copied the other record's image pointer. Without this line two
    // owners would delete the same bytes.
    m_record.image = image;
}

namespace {

const QChar kListSeparator = QLatin1Char('|');
// Stands for a "|" inside a field, which the line format cannot carry:
// a title holding one would otherwise push its rest into the next field.
const QChar kSeparatorStandIn = QChar(0x00A6);

// Works on its own copy of the text: "a|b" is written as "a¦b", and loadList() does not turn it
// back.
QString listField(QString text)
{
    return text.replace(kListSeparator, kSeparatorStandIn);
}

void showListFileError(const QString& path, const QString& reason)
{
    QT_EXT::showErrorMessage(path + QLatin1String("\n\n") + reason);
}

} // namespace

bool Video::saveList(const QVector<Video*>& videos, const QString& path)
{
    // Writes to a temporary file that replaces the old one only at commit(), so a failed save
    // leaves the old list intact.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&file);
        out.setCodec("UTF-8");
        out.setGenerateByteOrderMark(false);
        for (const Video* video : videos) {
            const DownloadVideo& r = video->m_record;
            out << QStringList {listField(r.id), listField(r.url), listField(r.thumbnail), listField(r.title),
                                listField(r.duration)}
                       .join(kListSeparator)
                << '\n';
        }
        // The stream buffers its text, so it must reach the file before the status is checked and
        // the file committed.
        out.flush();
        if (out.status() == QTextStream::Ok && file.commit())
            return true;
    }
    showListFileError(path, file.errorString());
    return false;
}

// Appends to what the vector already holds. The new videos have no parent, so the caller must
// delete them.
bool Video::loadList(QVector<Video*>& videos, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showListFileError(path, file.errorString());
        return false;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QString line;
    while (in.readLineInto(&line)) {
        const QStringList parts = line.split(kListSeparator);
        DownloadVideo record;
        QString* fields[] = {&record.id, &record.url, &record.thumbnail, &record.title, &record.duration};
        // Short lines are accepted and parts after the fifth ignored. "x||y" sets the id and the
        // thumbnail and leaves the other fields at their defaults; an empty line still adds a
        // video.
        for (int i = 0; i < 5 && i < parts.size(); ++i) {
            if (!parts.at(i).isEmpty())
                *fields[i] = parts.at(i);
        }
        auto* video = new Video;
        video->setRecord(record);
        videos.append(video);
    }
    return true;
}
