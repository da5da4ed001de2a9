/*
 * Copies song records together with the fetcher's request fields; assigning a plain Song replaces
 * only the song part and leaves the request fields as they were.
 */
#include "bassqt/cdownloadinfo.h"

CDownloadInfo::CDownloadInfo() = default;

CDownloadInfo::CDownloadInfo(const CDownloadInfo& other)
    : BASS::Song(other)
    , m_imageLoaded(other.m_imageLoaded)
    , m_source(other.m_source)
    , m_forwards(other.m_forwards)
    , m_kind(other.m_kind)
    , m_search(other.m_search)
{
}

CDownloadInfo& CDownloadInfo::operator=(const BASS::Song& song)
{
    BASS::Song::operator=(song);
    return *this;
}

CDownloadInfo::~CDownloadInfo() = default;
