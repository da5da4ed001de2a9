/*
 * Converts the path to QString for QFileInfo, and its answers back to StringW.
 */
#include "qtextlib/fileinfow.h"

FileInfoW::FileInfoW(const StringW& path)
    : m_info(QString::fromUtf16(path.utf16()))
{
}

StringW FileInfoW::fileName() const
{
    return StringW(m_info.fileName());
}

StringW FileInfoW::suffix() const
{
    return StringW(m_info.suffix());
}
