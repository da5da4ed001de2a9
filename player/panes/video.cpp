#include "player/panes/video.h"

#include <QByteArray>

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
    if (this != &other)
        setRecord(other.m_record);
    return *this;
}

void Video::setRecord(const DownloadVideo& record)
{
    if (&record == &m_record)
        return;
    QByteArray* image = m_record.image;
    if (record.image) {
        delete image;
        image = new QByteArray(*record.image);
    }
    m_record = record;
    m_record.image = image;
}
