#pragma once

#include <QString>
#include <QStringList>

class QFile;

namespace QT_EXT {

// A zip archive, written or read, on the zip library. Each file goes in
// under its bare file name. One archive at a time; any thread, one object
// per thread.
class CZip
{
public:
    CZip() = default;
    virtual ~CZip();

    CZip(const CZip&) = delete;
    CZip& operator=(const CZip&) = delete;

    // Written beside the path and put in its place by close(), so an
    // archive that fails half way leaves the file before. Owner-only.
    bool createZip(const QString& path);
    // Under the entry name, or the file's bare name when that is empty.
    bool addFile(const QString& path, const QString& entryName = QString());
    // Completes a written archive and puts it in place.
    void close();
    // Drops a written archive: the file before stays.
    void discard();
    bool openZip(const QString& path);
    bool fileList(QStringList& names);
    // The bytes every entry unpacks to, as the archive's directory says;
    // reading an entry never gives more. -1 without an open archive.
    qint64 unpackedSize();
    // Extracts every entry below the folder (made when missing), keeping the
    // entries' sub-folders; an existing file stays unless overwrite. An
    // entry whose name is absolute or climbs out of the folder is refused.
    // False when an entry was refused or could not be written, or without
    // an open archive.
    bool unzipAll(const QString& folder, bool overwrite);
    int result() const { return m_result; }

private:
    bool extractCurrent(const QString& folder, const QString& name, bool overwrite);
    bool writeEntry(QFile& file, const QString& entryName);
    void closeWriter(bool keep);

    int m_result = 0;
    QString m_target;
    QString m_partPath;
    void* m_writer = nullptr;
    void* m_reader = nullptr;
};

} // namespace QT_EXT
