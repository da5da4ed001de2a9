/*
 * Measures MP3 files without their tags by loading each one whole and cutting an ID3v2 block off
 * the front and an ID3v1 block off the end; the folder total is the sum of these sizes.
 */
#include "tests/support/recordedaudio.h"

#include "tests/support/filecontents.h"

#include <QDirIterator>

namespace TestSupport {

namespace {

const int kId3HeaderBytes = 10;
const int kId3FooterFlag = 0x10;
const int kId3v1Bytes = 128;

// An ID3v2 size: four bytes of seven bits each.
qint64 syncSafe(const QByteArray& data, int at)
{
    qint64 size = 0;
    for (int i = at; i < at + 4; ++i)
        size = size << 7 | (quint8(data.at(i)) & 0x7f);
    return size;
}

} // namespace

qint64 RecordedAudio::fileBytes(const QString& path)
{
    QByteArray data = fileContents(path);
    if (data.startsWith("ID3") && data.size() >= kId3HeaderBytes) {
        const bool footer = data.at(5) & kId3FooterFlag;
        // The stored size counts neither header nor footer, so they are added here: size bytes 0,
        // 0, 2, 1 mean 2 * 128 + 1 = 257, and 267 bytes go, or 277 with a footer.
        data.remove(0, int(kId3HeaderBytes + syncSafe(data, 6) + (footer ? kId3HeaderBytes : 0)));
    }
    if (data.size() >= kId3v1Bytes && data.mid(data.size() - kId3v1Bytes, 3) == "TAG")
        data.chop(kId3v1Bytes);
    return data.size();
}

qint64 RecordedAudio::folderBytes(const QString& folder, int* files)
{
    qint64 total = 0;
    *files = 0;
    QDirIterator it(folder, {QStringLiteral("*.mp3")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        total += fileBytes(it.next());
        ++*files;
    }
    return total;
}

} // namespace TestSupport
