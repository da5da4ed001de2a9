// The directory client's account requests: the sign-in check, a new
// account, a changed password and the mail for a forgotten password. Every
// value is percent-encoded: a password may hold "&", "#" or "+".
#include "player/services/brontalradioapi.h"

#include "player/storage/appsettings.h"
#include "qtextlib/stringhelpers.h"

namespace {

const QString kProductName = QStringLiteral("Velmora");
// The forgotten-password request names the project, not the product.
const QString kProjectName = QStringLiteral("dravik");

QString encoded(const QString& value)
{
    return QT_EXT::percentEncode(value);
}

} // namespace

QString BrontalRadioAPI::dravikDirectoryUrl() const
{
    return appendCommonParams(AppSettings::directoryBaseUrl() + QStringLiteral("dravikstationsxml.aspx?"));
}

QString BrontalRadioAPI::userLoginParams(const User& user) const
{
    return QStringLiteral("&username=") + encoded(user.userName) + QStringLiteral("&password=")
        + encoded(user.passwordHash);
}

QString BrontalRadioAPI::loginUrl(const User& user)
{
    return dravikDirectoryUrl() + QStringLiteral("&login=check") + userLoginParams(user);
}

bool BrontalRadioAPI::createUser(const User& user)
{
    account = user;
    return createAccount(true);
}

bool BrontalRadioAPI::changePassword(const User& user)
{
    account = user;
    return changePassword();
}

bool BrontalRadioAPI::requestNewPassword(const User& user)
{
    account = user;
    return sendNewPassword();
}

// The records by meaning: the user name holds the e-mail address, or the
// user id for a password change; the password is as typed; accountText0
// and accountText1 are the old and the new password's digests.
QString BrontalRadioAPI::newAccountUrl()
{
    return dravikDirectoryUrl()
        + QStringLiteral("&register=%1&username=%2&password=%3&email=%4&ip_address=%5&app_name=%6")
              .arg(QStringLiteral("newuser"), QString(), encoded(account.password), encoded(account.userName),
                   encoded(account.ipAddress), kProductName);
}

QString BrontalRadioAPI::changePasswordUrl()
{
    return dravikDirectoryUrl()
        + QStringLiteral("&register=password&username=%1&old_password=%2&password=%3&app_name=%4")
              .arg(encoded(account.userName), encoded(account.accountText0), encoded(account.accountText1),
                   kProductName)
        + QStringLiteral("&password_text=") + encoded(account.password);
}

QString BrontalRadioAPI::newPasswordUrl()
{
    if (account.userName.isEmpty())
        return QString();
    return dravikDirectoryUrl()
        + QStringLiteral("&register=new_password&email=%1&app_name=%2").arg(encoded(account.userName), kProjectName);
}

void BrontalRadioAPI::getPublicIp(User& account)
{
    lookupPublicIP(account);
}
