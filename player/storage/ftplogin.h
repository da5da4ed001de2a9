#pragma once

#include <QString>

// The FTP account through which station logos are uploaded.
struct FtpLogin
{
    QString host;
    QString userName;
    QString password;

    bool isEmpty() const { return host.isEmpty() || userName.isEmpty() || password.isEmpty(); }
};
