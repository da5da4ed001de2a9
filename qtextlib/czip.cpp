#include "qtextlib/czip.h"

#include <QFile>
#include <QFileInfo>

#include <unzip.h>
#include <zip.h>

namespace QT_EXT {

namespace {

const int kNameLength = 512;

} // namespace

CZip::~CZip()
{
    close();
}

bool CZip::createZip(const QString& path)
{
    close();
    QFile::remove(path);
    m_writer = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    return m_writer != nullptr;
}

bool CZip::addFile(const QString& path)
{
    if (!m_writer)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_result = ZIP_ERRNO;
        return false;
    }
    const QByteArray data = file.readAll();
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    zip_fileinfo info = {};
    m_result = zipOpenNewFileInZip(m_writer, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION);
    if (m_result == ZIP_OK)
        m_result = zipWriteInFileInZip(m_writer, data.constData(), unsigned(data.size()));
    const int closed = zipCloseFileInZip(m_writer);
    if (m_result == ZIP_OK)
        m_result = closed;
    return m_result == ZIP_OK;
}

void CZip::close()
{
    if (m_writer)
        m_result = zipClose(m_writer, nullptr);
    if (m_reader)
        m_result = unzClose(m_reader);
    m_writer = nullptr;
    m_reader = nullptr;
}

bool CZip::openZip(const QString& path)
{
    close();
    m_reader = unzOpen(QFile::encodeName(path).constData());
    return m_reader != nullptr;
}

bool CZip::fileList(QStringList& names)
{
    if (!m_reader)
        return false;
    unz_global_info global = {};
    m_result = unzGetGlobalInfo(m_reader, &global);
    if (m_result != UNZ_OK)
        return false;
    m_result = unzGoToFirstFile(m_reader);
    for (uLong i = 0; i < global.number_entry && m_result == UNZ_OK; ++i) {
        char name[kNameLength] = {};
        unz_file_info info = {};
        if (unzGetCurrentFileInfo(m_reader, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK)
            names.append(QString::fromUtf8(name));
        m_result = unzGoToNextFile(m_reader);
    }
    return true;
}

} // namespace QT_EXT
