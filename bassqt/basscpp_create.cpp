// Creation of the engine's one channel, by source kind and codec library,
// and the engine's log.

#include "bassqt/basscpp.h"

#include "bassqt/logcategories.h"
#include "platform/audiolib/bassaddons.h"

#include <QMutexLocker>

namespace BASS {

namespace {

// A text argument in the form the library reads it: UTF-16 when the flags
// hold BASS_UNICODE, else 8-bit. It lives as long as this object.
class LibraryText
{
public:
    // The flags must be the same ones that go to the library with the text, because there
    // BASS_UNICODE decides how the pointer is read.
    LibraryText(const QString& text, DWORD flags)
        : m_text(text)
        , m_unicode(flags & BASS_UNICODE)
    {
        // The 8-bit copy is made only when it is needed. Characters that the local encoding lacks
        // are lost in it.
        if (!m_unicode)
            m_local = text.toLocal8Bit();
    }

    const void* data() const
    {
        // Both pointers lead into members that do not change after construction, so they hold as
        // long as the object does. Callers therefore keep it in a named local variable during the
        // library call.
        return m_unicode ? static_cast<const void*>(m_text.utf16()) : static_cast<const void*>(m_local.constData());
    }
    // The library's URL functions take a char pointer even for UTF-16 text. The cast changes the
    // type only, so under BASS_UNICODE this must not be read as a C string.
    const char* chars() const { return static_cast<const char*>(data()); }

private:
    QString m_text;
    bool m_unicode;
    QByteArray m_local;
};

// The first marker takes the translated "Connecting" and the second the name, so kAACPattern with
// song.aac gives "Connecting AAC song.aac".
const QString kPlainPattern = QStringLiteral("%1 %2");
const QString kWMAPattern = QStringLiteral("%1 WMA %2");
const QString kAACPattern = QStringLiteral("%1 AAC %2");
const QString kMP4Pattern = QStringLiteral("%1 MP4 %2");
const QString kFLACPattern = QStringLiteral("%1 FLAC %2");

} // namespace

void CBass::AddLog(const QString& text)
{
    qCDebug(lcEngine).noquote() << QStringLiteral("CBass::AddLog ") + text;
    emit sig_logLine(text);
}

// Reported before the library call, so a creation that then fails has been announced too.
void CBass::ReportCreating(const QString& pattern, const QString& name, int codecKind)
{
    // Both markers are filled in a single pass, so a percent sequence within an address, such as
    // %20, comes through unchanged. An empty pattern means no log line, but the event below is
    // still sent.
    if (!pattern.isEmpty())
        AddLog(pattern.arg(tr("Connecting"), name));
    SendBassEvent(WM_BASS_CONNECTING, uint(codecKind));
}

HSTREAM CBass::Created(HSTREAM handle, int codecKind)
{
    // A failed creation stores 0, which leaves the engine free for the next codec in the chain,
    // while m_codecKind then names the last codec tried. Callers test IsFree first, since an open
    // channel's handle would be overwritten here without being freed.
    m_hStream = handle;
    m_codecKind = codecKind;
    return handle;
}

HSTREAM CBass::CreateFromFile(const char* where, FileCreator* create, const QString& pattern, int codecKind,
                              BOOL memory, const QString& file, QWORD offset, QWORD length, DWORD flags)
{
    // With a channel already open nothing is created and its handle is returned, so a handle other
    // than 0 does not prove that this file was opened.
    if (!IsFree(where))
        return m_hStream;
    ReportCreating(pattern, file, codecKind);
    const LibraryText name(file, flags);
    return Created(create(memory, name.data(), offset, length, flags), codecKind);
}

HSTREAM CBass::CreateFromURL(const char* where, URLCreator* create, const QString& pattern, int codecKind,
                             const QString& address, DWORD offset, DWORD flags, DOWNLOADPROC* callback, void* user)
{
    if (!IsFree(where))
        return m_hStream;
    ReportCreating(pattern, address, codecKind);
    const LibraryText url(address, flags);
    // Marks the time in which the library is still opening the address. The download callback can
    // already run then, while m_hStream does not yet hold the new handle.
    m_openingUrl = true;
    const HSTREAM stream = create(url.chars(), offset, flags, callback, user);
    m_openingUrl = false;
    // Only a failure drops the data that came in while opening. After a success it is kept, as it
    // is the start of the stream.
    if (!stream)
        DropOpeningData();
    return Created(stream, codecKind);
}

// An address that did not open leaves nothing for the next one's recording.
void CBass::DropOpeningData()
{
    // The buffer, the cut and the byte count are reset under one lock, so no other holder of
    // m_downloadLock sees some of them reset and others not.
    QMutexLocker lock(&m_downloadLock);
    m_record.GetRecording().ResetBuffer();
    m_copyCut = CopyCut();
    m_downloadedBytes = 0;
}

HSTREAM CBass::StreamCreate(DWORD frequency, DWORD channels, DWORD flags)
{
    if (!IsFree("StreamCreate"))
        return m_hStream;
    // The empty pattern keeps this out of the log, as there is no name to show; the connecting
    // event is still sent.
    ReportCreating(QString(), QString(), CodecPlain);
    return Created(BASS_StreamCreate(frequency, channels, flags, StreamCallback, this), CodecPlain);
}

HSTREAM CBass::StreamCreateFile(BOOL memory, const QString& file, DWORD offset, DWORD length, DWORD flags)
{
    // The offset and length are 32-bit here and widened for the shared function, so they cannot go
    // past 4 GB. FLAC_StreamCreateFile takes 64-bit values.
    return CreateFromFile("StreamCreateFile", BASS_StreamCreateFile, QString(), CodecPlain, memory, file, offset,
                          length, flags);
}

HSTREAM CBass::StreamCreateURL(const QString& address, DWORD offset, DWORD flags)
{
    return StreamCreateURL(address, offset, flags, DownloadCallback, this);
}

HSTREAM CBass::StreamCreateURL(const QString& address, DWORD offset, DWORD flags, DOWNLOADPROC* callback,
                               void* user)
{
    return CreateFromURL("StreamCreateURL", BASS_StreamCreateURL, kPlainPattern, CodecPlain, address, offset, flags,
                         callback, user);
}

HSTREAM CBass::StreamCreateFileUser(DWORD system, DWORD flags, const BASS_FILEPROCS* callbacks, void* user)
{
    if (!IsFree("StreamCreateFileUser"))
        return m_hStream;
    // The handle is stored directly and not through Created, so there is no connecting event and
    // m_codecKind stays as it was. The two CD creations do the same.
    m_hStream = BASS_StreamCreateFileUser(system, flags, callbacks, user);
    return m_hStream;
}

HSTREAM CBass::WMA_StreamCreateFileAuth(BOOL memory, const QString& file, DWORD offset, DWORD length, DWORD flags,
                                        const QString& user, const QString& password)
{
    if (!IsFree("WMA_StreamCreateFileAuth"))
        return m_hStream;
    // Both texts are empty, so neither the file name nor the login data reaches the log.
    ReportCreating(QString(), QString(), CodecWMA);
    const LibraryText name(file, flags);
    const QByteArray user8 = user.toLocal8Bit();
    const QByteArray password8 = password.toLocal8Bit();
    return Created(BASS_WMA_StreamCreateFileAuth(memory, name.data(), offset, length, flags, user8.constData(),
                                                 password8.constData()),
                   CodecWMA);
}

HSTREAM CBass::WMA_StreamCreateFile(BOOL memory, const QString& file, DWORD offset, DWORD length, DWORD flags)
{
    return CreateFromFile("WMA_StreamCreateFile", BASS_WMA_StreamCreateFile, kWMAPattern, CodecWMA, memory, file,
                          offset, length, flags);
}

HSTREAM CBass::AAC_StreamCreateFile(BOOL memory, const QString& file, DWORD offset, DWORD length, DWORD flags)
{
    return CreateFromFile("AAC_StreamCreateFile", BASS_AAC_StreamCreateFile, kAACPattern, CodecAAC, memory, file,
                          offset, length, flags);
}

HSTREAM CBass::AAC_StreamCreateURL(const QString& address, DWORD offset, DWORD flags)
{
    return CreateFromURL("AAC_StreamCreateURL", BASS_AAC_StreamCreateURL, kAACPattern, CodecAAC, address, offset,
                         flags, DownloadCallback, this);
}

HSTREAM CBass::MP4_StreamCreateFile(BOOL memory, const QString& file, DWORD offset, DWORD length, DWORD flags)
{
    return CreateFromFile("MP4_StreamCreateFile", BASS_MP4_StreamCreateFile, kMP4Pattern, CodecMP4, memory, file,
                          offset, length, flags);
}

// The MP4 add-on takes an address in place of a file name.
HSTREAM CBass::MP4_StreamCreateURL(const QString& address, DWORD offset, DWORD flags)
{
    // Going through the file routine means that no download callback is passed and that
    // m_openingUrl is not raised for an MP4 address.
    return MP4_StreamCreateFile(FALSE, address, offset, 0, flags);
}

HSTREAM CBass::FLAC_StreamCreateFile(BOOL memory, const QString& file, QWORD offset, QWORD length, DWORD flags)
{
    return CreateFromFile("FLAC_StreamCreateFile", BASS_FLAC_StreamCreateFile, kFLACPattern, CodecFLAC, memory, file,
                          offset, length, flags);
}

HSTREAM CBass::FLAC_StreamCreateURL(const QString& address, DWORD offset, DWORD flags, DOWNLOADPROC* callback,
                                    void* user)
{
    // The callback and the user value are replaced separately: a caller who passes its own
    // callback with a null user gets the engine as the user value.
    return CreateFromURL("FLAC_StreamCreateURL", BASS_FLAC_StreamCreateURL, kFLACPattern, CodecFLAC, address, offset,
                         flags, callback ? callback : DownloadCallback, user ? user : this);
}

HSTREAM CBass::CD_StreamCreate(DWORD drive, DWORD track, DWORD flags)
{
    if (!IsFree("CD_StreamCreate"))
        return m_hStream;
    m_hStream = BASS_CD_StreamCreate(drive, track, flags);
    return m_hStream;
}

HSTREAM CBass::CD_StreamCreateFile(const QString& file, DWORD flags)
{
    if (!IsFree("CD_StreamCreateFile"))
        return m_hStream;
    const LibraryText name(file, flags);
    m_hStream = BASS_CD_StreamCreateFile(name.data(), flags);
    return m_hStream;
}

DWORD CBass::CD_StreamGetTrack()
{
    return HasChannel("CD_StreamGetTrack") ? BASS_CD_StreamGetTrack(m_hStream) : 0;
}

BOOL CBass::CD_StreamSetTrack(DWORD track)
{
    return HasChannel("CD_StreamSetTrack") ? BASS_CD_StreamSetTrack(m_hStream, track) : FALSE;
}

BOOL CBass::StreamFree()
{
    if (!m_hStream)
        return FALSE;
    // A channel made with BASS_STREAM_AUTOFREE, as the connect flags ask, is already freed by this
    // stop. The free after it may then fail, which is why its result is not looked at.
    BASS_ChannelStop(m_hStream);
    // After the free no title of the channel asks for a split.
    BASS_StreamFree(m_hStream);
    m_hStream = 0;
    // The wait comes last because a title could still ask for a split as long as the channel
    // lives. Waiting before the free could miss that one.
    WaitForSplits();
    return TRUE;
}

} // namespace BASS
