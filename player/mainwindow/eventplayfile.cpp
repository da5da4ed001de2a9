/*
 * Carries path and title as copies, so the caller's strings may go.
 */
#include "player/mainwindow/eventplayfile.h"

EventPlayFile::EventPlayFile(AppStream* stream, const QString& path, const QString& title)
    : EventStream(kType, stream)
    , m_path(path)
    , m_title(title)
{
}

EventPlayFile::~EventPlayFile() = default;
