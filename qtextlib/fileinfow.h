#pragma once

#include "qtextlib/stringw.h"

#include <QFileInfo>

// File name and suffix of a path given as a StringW.
class FileInfoW
{
public:
    explicit FileInfoW(const StringW& path);

    StringW fileName() const;
    StringW suffix() const;

private:
    QFileInfo m_info;
};
