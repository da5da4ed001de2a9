/*
 * Writes or reads one archive at a time through two library handles, of which at most one is set.
 * createZip reserves a temporary file, addFile copies files into it, and close renames it over the
 * target while discard deletes it. After openZip, the listing, sizing and extracting methods each
 * walk the library's current-entry cursor from the first entry. m_result is overwritten by later
 * calls, so read it before making another.
 */
#include "qtextlib/czip.h"

#include "platform/win/savefile.h"
#include "qtextlib/logcategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

#include <unzip.h>
#include <zip.h>

namespace QT_EXT {

namespace {

const int kNameLength = 512;
const int kReadBlock = 64 * 1024;

// Relative and staying below the folder once "." and ".." are resolved.
bool staysInside(const QString& name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char('\\')))
        return false;
    // Cleaning resolves inner steps first: "a/../b" becomes "b" and passes, while "a/../../b"
    // becomes "../b" and is refused.
    const QString cleaned = QDir::cleanPath(name);
    return cleaned != QLatin1String("..") && !cleaned.startsWith(QLatin1String("../"));
}

} // namespace

// Ends like close(): an archive still being written is put in place, so a caller that wants it
// dropped must call discard() first.
CZip::~CZip()
{
    close();
}

bool CZip::createZip(const QString& path)
{
    close();
    // Reserves an owner-only name beside the target; the zip library
    // writes into it.
    QTemporaryFile part(path + QStringLiteral(".XXXXXX"));
    // The file object goes out of scope when this function returns, long before the archive is
    // finished; with auto-remove on it would delete the file being written.
    part.setAutoRemove(false);
    if (!part.open())
        return false;
    m_partPath = part.fileName();
    part.close();
    m_writer = zipOpen(QFile::encodeName(m_partPath).constData(), APPEND_STATUS_CREATE);
    if (!m_writer) {
        // closeWriter does nothing without a writer, so the reserved file has to be removed here.
        QFile::remove(m_partPath);
        return false;
    }
    m_target = path;
    return true;
}

bool CZip::addFile(const QString& path, const QString& entryName)
{
    if (!m_writer)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_result = ZIP_ERRNO;
        return false;
    }
    const bool written = writeEntry(file, entryName.isEmpty() ? QFileInfo(path).fileName() : entryName);
    // The entry is closed even after a failed write, but its code is taken only after a good one,
    // so the first error stays in m_result.
    const int closed = zipCloseFileInZip(m_writer);
    if (written)
        m_result = closed;
    return written && m_result == ZIP_OK;
}

// In blocks: a large database is never held whole.
bool CZip::writeEntry(QFile& file, const QString& entryName)
{
    zip_fileinfo info = {};
    m_result = zipOpenNewFileInZip(m_writer, entryName.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, Z_DEFAULT_COMPRESSION);
    QByteArray block(kReadBlock, Qt::Uninitialized);
    // An empty file skips the loop and still gets its entry, with no bytes.
    while (m_result == ZIP_OK && !file.atEnd()) {
        const qint64 read = file.read(block.data(), block.size());
        if (read < 0) {
            m_result = ZIP_ERRNO;
            break;
        }
        m_result = zipWriteInFileInZip(m_writer, block.constData(), unsigned(read));
    }
    return m_result == ZIP_OK;
}

void CZip::close()
{
    closeWriter(true);
    if (m_reader)
        m_result = unzClose(m_reader);
    m_reader = nullptr;
}

void CZip::discard()
{
    closeWriter(false);
}

void CZip::closeWriter(bool keep)
{
    if (!m_writer)
        return;
    // Writes the archive's directory. The handle is gone afterwards whatever the call returns, so
    // it is cleared at once.
    const int closed = zipClose(m_writer, nullptr);
    m_writer = nullptr;
    if (keep) {
        m_result = closed;
        // The rename runs only when the library finished cleanly; otherwise the target is
        // untouched and the temporary file is deleted below.
        if (closed == ZIP_OK && std::rename(QFile::encodeName(m_partPath).constData(),
                                            QFile::encodeName(m_target).constData()) != 0)
            m_result = ZIP_ERRNO;
    }
    // Gone already after a rename.
    QFile::remove(m_partPath);
    m_partPath.clear();
    m_target.clear();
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

qint64 CZip::unpackedSize()
{
    if (!m_reader)
        return -1;
    qint64 total = 0;
    m_result = unzGoToFirstFile(m_reader);
    // Reads only the directory and unpacks nothing: entries of 100 and 250 bytes give 350.
    // Reaching the end of the list is the one good way out of the loop; any other code answers -1.
    while (m_result == UNZ_OK) {
        unz_file_info info = {};
        m_result = unzGetCurrentFileInfo(m_reader, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        if (m_result != UNZ_OK)
            return -1;
        total += qint64(info.uncompressed_size);
        m_result = unzGoToNextFile(m_reader);
    }
    if (m_result != UNZ_END_OF_LIST_OF_FILE)
        return -1;
    m_result = UNZ_OK;
    return total;
}

bool CZip::unzipAll(const QString& folder, bool overwrite)
{
    if (!m_reader)
        return false;
    unz_global_info global = {};
    m_result = unzGetGlobalInfo(m_reader, &global);
    if (m_result != UNZ_OK)
        return false;
    QDir().mkpath(folder);
    bool complete = true;
    m_result = unzGoToFirstFile(m_reader);
    for (uLong i = 0; i < global.number_entry && m_result == UNZ_OK; ++i) {
        char name[kNameLength] = {};
        unz_file_info info = {};
        m_result = unzGetCurrentFileInfo(m_reader, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        // A refused or broken entry only marks the run incomplete, and the rest are still
        // extracted. The flag is needed because m_result is overwritten by the step to the next
        // entry.
        if (m_result != UNZ_OK || !extractCurrent(folder, QString::fromUtf8(name), overwrite))
            complete = false;
        m_result = unzGoToNextFile(m_reader);
    }
    if (m_result == UNZ_END_OF_LIST_OF_FILE)
        m_result = UNZ_OK;
    return complete && m_result == UNZ_OK;
}

// Written through a temporary file: a broken entry leaves the file before.
bool CZip::extractCurrent(const QString& folder, const QString& name, bool overwrite)
{
    if (!staysInside(name)) {
        qCWarning(lcSettings) << "CZip::extractCurrent refused the entry" << name;
        return false;
    }
    const QString target = QDir(folder).filePath(QDir::cleanPath(name));
    // Tested on the raw name, since cleanPath drops the trailing slash that marks a folder entry.
    if (name.endsWith(QLatin1Char('/')))
        return QDir().mkpath(target);
    if (!overwrite && QFileInfo::exists(target))
        return true;
    // An archive may hold "a/b.txt" without an entry for "a/", so the parent folder is made here.
    QDir().mkpath(QFileInfo(target).path());
    const auto unpack = [this](QIODevice& file) {
        if (unzOpenCurrentFile(m_reader) != UNZ_OK)
            return false;
        QByteArray block(kReadBlock, Qt::Uninitialized);
        int read = 0;
        bool written = true;
        while (written && (read = unzReadCurrentFile(m_reader, block.data(), unsigned(block.size()))) > 0)
            written = file.write(block.constData(), read) == read;
        // The library reports a checksum mismatch only on closing an entry that was read to its
        // end, so this result counts too. A final read of 0 means the end, a negative one an
        // error.
        const bool closed = unzCloseCurrentFile(m_reader) == UNZ_OK;
        return closed && written && read == 0;
    };
    return Win::saveFileWhole(QDir::toNativeSeparators(target), unpack);
}

} // namespace QT_EXT
