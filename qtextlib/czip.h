#pragma once

#include <QString>
#include <QStringList>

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

    // Replaces an existing file.
    bool createZip(const QString& path);
    bool addFile(const QString& path);
    // Completes a written archive.
    void close();
    bool openZip(const QString& path);
    bool fileList(QStringList& names);
    int result() const { return m_result; }

private:
    int m_result = 0;
    void* m_writer = nullptr;
    void* m_reader = nullptr;
};

} // namespace QT_EXT
