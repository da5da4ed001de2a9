#pragma once

#include "tests/support/filesizelimit.h"

#include <QFileDevice>
#include <QString>

#include <memory>

namespace TestSupport {

// While it lives, nothing new can be written into the folder: it is
// read-only, and for root, whom that binds to nothing, no file may grow
// either, as on a full disk.
class UnwritableFolder
{
public:
    explicit UnwritableFolder(const QString& folder);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

private:
    QString m_folder;
    QFileDevice::Permissions m_permissions;
    std::unique_ptr<FileSizeLimit> m_fullDisk;
};

} // namespace TestSupport
