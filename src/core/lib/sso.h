#pragma once

#include "core/lib/version.h"

#include <QJsonObject>
#include <QStringList>
#include <QUrl>

namespace tavelmor {

/// The single sign-on server, from the setting Kurulum/Sso: "server:port", which is reached by HTTPS, or a whole
/// address. Empty when the installation has none.
QUrl SsoAddress();

/// Whether the user's session on the suite's server is still open. Without a single sign-on server there is only the
/// host's own login, which lasts as long as the program.
bool CheckUserSession(const QString& applicationServer, const QString& sessionKey, int userNo, int productNumber);

/// Whether the service is new enough. Mode 0 wants major 2, release 2 and build `minimum`; mode 1 major 9 and release
/// `minimum`. Each number is tested on its own.
bool IsSsoComVersionOk(const FileVersion& service, int mode, int minimum);

/// What a user may log in to.
enum TSsoUserType {
    SsoUserForStandard,
    SsoUserForWeb,
    SsoUserforApp,
    SsoUserForStandardWeb,
    SsoUserForMobile,
    SsoUserForStandardMobile,
    SsoUserForWebMobile,
    SsoUserForStandardWebMobile,
};

struct SsoResult {
    /// 0 is success.
    int status = 0;
    int userId = -1;
    QString userName;
    QString message;
};

/// What newer services take with a login besides name and password.
struct SsoLoginOptions {
    QString company;
    QString branch;
    QString verificationCode;
    bool closeOtherLogins = false;
};

/// The client of the single sign-on service. An operation is a POST of a JSON object to /api/UserService/<Operation>;
/// it is answered by a bare value, or by an object with status, userId, userName, token and message.
/// Errors of the service are raised, also by the constructor, unless a function says otherwise.
class TSsoCtrl {
public:
    explicit TSsoCtrl(int applicationId);

    int ApplicationId() const { return applicationId_; }
    void SetApplicationId(int id);
    const QString& SSOToken() const { return token_; }
    const QString& LoggedUserName() const { return userName_; }
    /// The user of the session that was open when this was made, or -1.
    int LoggedUserId() const { return userId_; }

    /// Status 2 when the service fails.
    SsoResult CheckOpenSession();
    /// Also decides which kind of login and logoff is used.
    TSsoUserType GetUserType(const QString& userName, const QString& password = {});
    QString GetRestAddress();
    QString GetFileVersion();
    QString GetUserName(int id);
    int GetUserId(const QString& name);
    int GetUserCount();
    /// "machine\user" of this process, and whether the service knows that account.
    static QString ProcessAccount();
    bool CheckDomainUser();

    SsoResult Login(const QString& userName, const QString& password, const SsoLoginOptions& options = {});
    SsoResult LoginWithDomainName();
    SsoResult LoginWithCurrentSession(const SsoLoginOptions& options = {});
    SsoResult IDMLoginCurrentSession();
    SsoResult IDMNewLogin(const QString& identityToken);
    SsoResult CheckLoginToProgram();
    int SaveUser(const QString& userName, const QString& password);
    /// Returns the service's message.
    QString ChangePassWord(const QString& user, const QString& password);
    void Logoff();
    void Logoff(const QString& userName, int value);
    bool RemoveVyraAppLogin(const QString& login);
    bool RemoveUserOldLogins(const QString& userName);

    // Logins to the suite's other applications. With a `log` the steps are noted there, never with the token, and a
    // failure gives status 2.
    SsoResult AddVyraAppLogin(const QString& userName, const QString& password, int login, QStringList* log = nullptr);
    SsoResult AddKovOpenxLogin(const QString& userName, const QString& password, bool extended,
                               QStringList* log = nullptr);
    SsoResult IDMAddKovOpenXLogin(const QString& identityToken, bool extended, QStringList* log = nullptr);

    QJsonObject GetIDMSettings();
    QJsonObject GetRegInfo();

private:
    QJsonValue Call(const QString& operation, QJsonObject arguments = {});
    SsoResult LogIn(const QString& operation, const QJsonObject& arguments);
    SsoResult AddLogin(const QString& operation, const QJsonObject& arguments, QStringList* log);
    bool TakesLoginOptions();
    bool NeedsNoSession() const;

    int applicationId_;
    int userId_ = -1;
    TSsoUserType userType_ = SsoUserForStandard;
    QString userName_;
    QString token_;
};

} // namespace tavelmor
