// The Cancel button: every pending request of the window ends, and a
// download dialog the window shows is rejected.

#include "player/mainwindow/saffrel.h"

#include "qtextlib/httpdownloaddlg.h"

void Saffrel::slot_Cancel()
{
    cancelRequested = true;
    slot_workingDlgCanceled();
    m_stationsApi.stopAll();
    m_radioApi.stopAllRequests();
    m_httpExt.abortAll();
    m_lastFMTracks.abortRequest();
    // Its wait may be hidden.
    if (m_videoLookup)
        m_videoLookup->quitLoop();
}

void Saffrel::slot_cancelDownload()
{
    if (m_pendingDownloads.isEmpty())
        return;
    m_pendingDownloads.clear();
    m_stationsApi.stopAll();
}
