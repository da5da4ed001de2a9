#pragma once

#include "bassqt/song.h"

// A song handed to the cover-art fetcher, with what the fetcher needs to
// know about the request. The stream sets the source; the fetcher copies the
// record for each download it starts and sets the kind and its own fields
// in its copies.
class CDownloadInfo : public BASS::Song
{
public:
    CDownloadInfo();
    CDownloadInfo(const CDownloadInfo& other);
    CDownloadInfo& operator=(const CDownloadInfo& other) = default;
    CDownloadInfo& operator=(const BASS::Song& song);
    ~CDownloadInfo() override;

    bool IsImageLoaded() const { return m_imageLoaded; }
    void SetImageLoaded(bool loaded) { m_imageLoaded = loaded; }
    // The cover-art source, 1 unless the caller chose one.
    int GetSource() const { return m_source; }
    void SetSource(int source) { m_source = source; }
    // The fetcher counts the page forwards of an artist page here.
    int GetForwards() const { return m_forwards; }
    void SetForwards(int forwards) { m_forwards = forwards; }
    // 1 album search, 2 image, 4 artist page; 0 until the fetcher sets it.
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    // The fetcher's count of the search the download belongs to.
    int GetSearch() const { return m_search; }
    void SetSearch(int search) { m_search = search; }

private:
    bool m_imageLoaded = false;
    int m_source = 1;
    int m_forwards = 0;
    int m_kind = 0;
    int m_search = 0;
};
