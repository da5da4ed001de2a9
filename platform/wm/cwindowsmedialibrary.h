#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

#include <memory>

namespace TagLib {
namespace ASF {
class File;
class Tag;
} // namespace ASF
} // namespace TagLib

// Reads and writes the header attributes of Windows Media files: a table of
// the first 51 attributes of a stream with their values as texts, pending
// attributes written in one go, and the cover picture. Operations report
// through a result code in the Windows convention (negative: failure) and
// a last error text. Title, Author, Copyright, Description and Rating are
// attributes of stream 0 like the others, listed first when set; the rest
// are listed by name. One thread at a time.
class CWindowsMediaLibrary
{
public:
    static constexpr qint32 kOk = 0;
    static constexpr qint32 kInvalidArgument = qint32(0x80070057);
    static constexpr qint32 kFileNotFound = qint32(0x80070002);
    static constexpr qint32 kAccessDenied = qint32(0x80070005);
    static constexpr qint32 kInvalidData = qint32(0x8007000D);
    static constexpr qint32 kWriteFault = qint32(0x8007001D);
    static constexpr int kTableSize = 51;

    struct Attribute
    {
        quint32 index = 0; // the position + 1
        quint16 stream = 0;
        quint16 language = 0;
        int type = 0; // AttributeValue::DataType
        QString name;
        QString value; // as text (AttributeValue::text)
        QByteArray raw;
        // Where the file keeps it among the attributes of that name;
        // -1 for the five of the content description.
        int position = -1;
    };

    CWindowsMediaLibrary();
    virtual ~CWindowsMediaLibrary();
    CWindowsMediaLibrary(const CWindowsMediaLibrary&) = delete;
    CWindowsMediaLibrary& operator=(const CWindowsMediaLibrary&) = delete;

    // On (at start): an error's text goes to the log. Off: it becomes the
    // last error text.
    void setErrorBox(bool on) { m_errorBox = on; }
    // On (at start): reading keeps the first picture as the raw value of
    // "HasAttachedImages", when the file has that attribute.
    void setReadPicture(bool on) { m_readPicture = on; }
    qint32 result() const { return m_result; }
    QString lastError() const { return m_lastError; }

    bool readAttributes(const QString& path, quint16 stream);
    // The first record of that exact name, or null (also before a read).
    const Attribute* findAttribute(const QString& name) const;
    void setAttribute(const QString& name, const QString& text);
    // Writes the pending attributes: a name the table lacks, or holds as a
    // 32-bit number, is written as text in place of every value of that
    // name in the stream; any other is changed in place, in its own type.
    bool writeAttributes(const QString& path, quint16 stream);
    // Replaces the first picture of the file with a front cover "AlbumArt".
    bool addPicture(const QString& path, const QString& mime, const QByteArray& data);

private:
    std::unique_ptr<TagLib::ASF::File> openFile(const QString& path, bool forWriting);
    void fillTable(const TagLib::ASF::Tag& tag, quint16 stream);
    bool writePending(TagLib::ASF::Tag* tag, quint16 stream);
    bool save(TagLib::ASF::File* file, const QString& path);
    bool fail(qint32 result, const QString& text);
    void reportError(qint32 result);

    qint32 m_result = kOk;
    std::unique_ptr<QVector<Attribute>> m_table;
    bool m_errorBox = true;
    bool m_readPicture = true;
    QList<QPair<QString, QString>> m_pending;
    QString m_lastError;
};
