/*
 * Saves the folder's permissions before the constructor narrows them to owner read and enter; the
 * destructor lifts root's size limit, then puts the saved value back.
 */
#include "tests/support/unwritablefolder.h"

#include <QFile>

#include <unistd.h>

namespace TestSupport {

UnwritableFolder::UnwritableFolder(const QString& folder)
    : m_folder(folder)
    , m_permissions(QFile::permissions(folder))
{
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
    if (geteuid() == 0)
        m_fullDisk = std::make_unique<FileSizeLimit>(0);
}

UnwritableFolder::~UnwritableFolder()
{
    m_fullDisk.reset();
    QFile::setPermissions(m_folder, m_permissions);
}

} // namespace TestSupport
