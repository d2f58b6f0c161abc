/*
 * Speaks to the single sign-on service by JSON requests and keeps the name and token that the last
 * login gave. The class sends through Call, which adds the application number, the process's
 * account and, once a login has stored one, the bearer token; Post then finds the address and
 * sends. Logins end in LogIn, which drops the old name and token before it asks and stores new
 * ones only on success. The user type that GetUserType stored last picks the operations for login
 * and logoff, so it has to be known before them.
 */
#include "core/lib/sso.h"

#include "core/lib/environment.h"
#include "core/lib/rest_client.h"
#include "platform/settings.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <array>

namespace tavelmor {

namespace msg {
constexpr Message TekOturumServisi{14817};
constexpr Message BilinmeyenKullaniciTipi{14845};
} // namespace msg
namespace {

// With 17 a login is refused, yet the answer's user number is still handed to the caller.
enum SsoStatus { kSucceeded = 0, kAlreadyLoggedIn = 1, kServiceFailed = 2, kNumberAttached = 17 };
// For a refusal with another status LogIn leaves the message empty.
constexpr std::array kStatusesWithMessage = {4, 20, 22};
// For these, CheckOpenSession and CheckLoginToProgram ask nothing and return a default result:
// status 0, but user -1.
constexpr std::array kApplicationsWithoutSession = {9, 23};

QJsonValue Post(const QString& operation, const QJsonObject& arguments, const RestHeaders& headers = {})
{
    const QUrl address = SsoAddress();
    if (address.isEmpty())
        RaiseUnavailable(msg::TekOturumServisi);
    VRestClient client;
    client.TimeOut = std::chrono::seconds(15);
    // The operation's path brings its own slash, so a setting whose path is "/sso/" leads to
    // "/sso/api/UserService/Login".
    return client.POST2JSON(address.toString(QUrl::StripTrailingSlash) + "/api/UserService/" + operation,
                            QJsonDocument(arguments).toJson(QJsonDocument::Compact), headers);
}

/// An answer without a status is no success.
int StatusOf(const QJsonValue& answer)
{
    // A bare value in place of an object, or a status that is not a whole number, ends as 2 as
    // well.
    return answer["status"].toInt(kServiceFailed);
}

QJsonObject Credentials(const QString& userName, const QString& password)
{
    return {{"userName", userName}, {"password", password}};
}

// Works on its own copy of the arguments. LoginWithCurrentSession starts from an empty object, so
// there the options travel without name and password.
QJsonObject WithOptions(QJsonObject arguments, const SsoLoginOptions& options)
{
    arguments["company"] = options.company;
    arguments["branch"] = options.branch;
    arguments["verificationCode"] = options.verificationCode;
    arguments["closeOtherLogins"] = options.closeOtherLogins;
    return arguments;
}

QJsonObject AppLogin(const QString& userName, const QString& password, int login)
{
    return {{"userName", userName}, {"password", password}, {"login", login}};
}

} // namespace

QUrl SsoAddress()
{
    const QString setting = Settings::User().Read("Kurulum/Sso").AsString().trimmed();
    return QUrl(setting.isEmpty() || setting.contains("://") ? setting : "https://" + setting);
}

bool CheckUserSession(const QString& applicationServer, const QString& sessionKey, int userNo, int productNumber)
{
    if (SsoAddress().isEmpty())
        return true;
    const QJsonObject session{
        {"server", applicationServer}, {"sessionKey", sessionKey}, {"userNo", userNo}, {"product", productNumber}};
    // Only a JSON true counts as open; an answer of another kind, even the number 1, gives false.
    return Post("CheckUserSession", session).toBool();
}

// With mode 0 and minimum 262, 2.2.262 passes, while 3.0.400 does not, its release being below 2.
// A mode other than 0 and 1 gives false.
bool IsSsoComVersionOk(const FileVersion& service, int mode, int minimum)
{
    if (mode == 0)
        return service.major >= 2 && service.release >= 2 && service.build >= minimum;
    return mode == 1 && service.major >= 9 && service.release >= minimum;
}

// The application number goes first because the later requests carry it. CheckOpenSession turns a
// failure into status 2, whereas the other two requests let theirs out of the constructor.
TSsoCtrl::TSsoCtrl(int applicationId) : applicationId_(applicationId)
{
    SetApplicationId(applicationId);
    const SsoResult open = CheckOpenSession();
    userId_ = open.userId;
    userName_ = open.userName;
    // Without an open session there is no user to ask about, and the type stays SsoUserForStandard
    // until GetUserType is called.
    if (userId_ > 0)
        GetUserType(userName_);
}

void TSsoCtrl::SetApplicationId(int id)
{
    // Has to be stored before the call: the request has no argument of its own, and Call takes the
    // number from this field.
    applicationId_ = id;
    Call("SetApplicationId");
}

SsoResult TSsoCtrl::CheckOpenSession()
{
    if (NeedsNoSession())
        return {};
    try {
        const QJsonValue answer = Call("CheckOpenSession");
        if (StatusOf(answer) == kSucceeded && answer["userId"].toInt() > 0)
            return {kSucceeded, answer["userId"].toInt(), answer["userName"].toString()};
        // Status 0 without a positive user number also ends here, so callers must test userId and
        // not the status alone.
        return {StatusOf(answer)};
    } catch (const Exception&) {
        return {kServiceFailed};
    }
}

TSsoUserType TSsoCtrl::GetUserType(const QString& userName, const QString& password)
{
    // An answer that is no number becomes -1, fails the range test and raises; userType_ then
    // keeps its earlier value.
    const int type = Call("GetUserType", Credentials(userName, password)).toInt(-1);
    if (type < SsoUserForStandard || type > SsoUserForStandardWebMobile)
        throw EConvertError(msg::BilinmeyenKullaniciTipi);
    return userType_ = static_cast<TSsoUserType>(type);
}

QString TSsoCtrl::GetRestAddress()
{
    return Call("GetRestAddress").toString();
}

QString TSsoCtrl::GetFileVersion()
{
    return Call("GetFileVersion").toString();
}

QString TSsoCtrl::GetUserName(int id)
{
    return Call("GetUserName", {{"userId", id}}).toString();
}

int TSsoCtrl::GetUserId(const QString& name)
{
    return Call("GetUserId", {{"userName", name}}).toInt(-1);
}

int TSsoCtrl::GetUserCount()
{
    return Call("GetUserCount").toInt();
}

QString TSsoCtrl::ProcessAccount()
{
    // On Linux /proc/self belongs to the user the process runs as. If that user has no name, the
    // machine is left out too and only the backslash remains.
    const QString user = QFileInfo("/proc/self").owner();
    return (user.isEmpty() ? QString() : GetComputerNameStr()) + u'\\' + user;
}

bool TSsoCtrl::CheckDomainUser()
{
    // Needs no argument, since Call sends the account with its requests.
    return Call("CheckDomainUser").toInt() > 0;
}

SsoResult TSsoCtrl::Login(const QString& userName, const QString& password, const SsoLoginOptions& options)
{
    // LogIn clears these as well, but TakesLoginOptions sends a request before that, which would
    // still carry the previous user's token.
    userName_.clear();
    token_.clear();
    if (userType_ == SsoUserforApp)
        return LogIn("AddVyraAppLogin", AppLogin(userName, password, 0));
    if (TakesLoginOptions())
        return LogIn("LoginEx", WithOptions(Credentials(userName, password), options));
    return LogIn("Login", Credentials(userName, password));
}

SsoResult TSsoCtrl::LoginWithDomainName()
{
    return Login(ProcessAccount(), {});
}

SsoResult TSsoCtrl::LoginWithCurrentSession(const SsoLoginOptions& options)
{
    // The type is tested first, so an application user costs no extra request for the version.
    if (userType_ != SsoUserforApp && TakesLoginOptions())
        return LogIn("LoginWithCurrentSessionEx", WithOptions({}, options));
    return LogIn("LoginWithCurrentSession", {});
}

SsoResult TSsoCtrl::IDMLoginCurrentSession()
{
    return LogIn("IDMLoginCurrentSession", {});
}

SsoResult TSsoCtrl::IDMNewLogin(const QString& identityToken)
{
    return LogIn(userType_ == SsoUserforApp ? "IDMNewAppLogin" : "IDMNewLogin", {{"identityToken", identityToken}});
}

SsoResult TSsoCtrl::CheckLoginToProgram()
{
    if (NeedsNoSession())
        return {};
    const QJsonValue answer = Call("CheckLoginToProgram");
    // Unlike CheckOpenSession, a failing request raises here; the user number is read only with
    // status 0.
    return {StatusOf(answer), StatusOf(answer) == kSucceeded ? answer["userId"].toInt() : -1};
}

int TSsoCtrl::SaveUser(const QString& userName, const QString& password)
{
    return StatusOf(Call("SaveUser", Credentials(userName, password)));
}

QString TSsoCtrl::ChangePassWord(const QString& user, const QString& password)
{
    return Call("ChangePassword", Credentials(user, password)).toString();
}

void TSsoCtrl::Logoff()
{
    if (userType_ == SsoUserforApp)
        RemoveVyraAppLogin("0");
    else
        Call("Logoff");
}

void TSsoCtrl::Logoff(const QString& userName, int value)
{
    if (userType_ == SsoUserforApp)
        RemoveVyraAppLogin("0");
    else
        Call("LogoffUser", {{"userName", userName}, {"value", value}});
}

bool TSsoCtrl::RemoveVyraAppLogin(const QString& login)
{
    return Call("RemoveVyraAppLogin", {{"login", login}}).toBool();
}

bool TSsoCtrl::RemoveUserOldLogins(const QString& userName)
{
    return Call("RemoveUserOldLogins", {{"userName", userName}}).toBool();
}

SsoResult TSsoCtrl::AddVyraAppLogin(const QString& userName, const QString& password, int login, QStringList* log)
{
    // Also stores the type, so a later Login or Logoff on this object follows this user's type.
    GetUserType(userName, password);
    return AddLogin("AddVyraAppLogin", AppLogin(userName, password, login), log);
}

SsoResult TSsoCtrl::AddKovOpenxLogin(const QString& userName, const QString& password, bool extended, QStringList* log)
{
    return AddLogin(extended ? "AddKovOpenXLoginEx" : "AddKovOpenXLogin", Credentials(userName, password), log);
}

SsoResult TSsoCtrl::IDMAddKovOpenXLogin(const QString& identityToken, bool extended, QStringList* log)
{
    return AddLogin(extended ? "IDMAddKovOpenXLoginEx" : "IDMAddKovOpenXLogin", {{"identityToken", identityToken}},
                    log);
}

QJsonObject TSsoCtrl::GetIDMSettings()
{
    return Call("GetIDMSettings").toObject();
}

QJsonObject TSsoCtrl::GetRegInfo()
{
    return Call("GetRegInfo").toObject();
}

QJsonValue TSsoCtrl::Call(const QString& operation, QJsonObject arguments)
{
    // Written into the copy after the caller's fields, so these two values win over fields of the
    // same name.
    arguments["applicationId"] = applicationId_;
    arguments["account"] = ProcessAccount();
    return Post(operation, arguments, token_.isEmpty() ? QString() : "Authorization: Bearer " + token_);
}

SsoResult TSsoCtrl::LogIn(const QString& operation, const QJsonObject& arguments)
{
    // Cleared before the request, so that it goes out without the old token and a refusal or an
    // exception leaves no earlier user behind.
    userName_.clear();
    token_.clear();
    const QJsonValue answer = Call(operation, arguments);
    const int status = StatusOf(answer);
    // A user who is already logged in counts as success, and the result reports 0 for both. Status
    // 20 gives user -1 with the message, 17 the user number without one.
    if (status != kSucceeded && status != kAlreadyLoggedIn) {
        return {.status = status,
                .userId = status == kNumberAttached ? answer["userId"].toInt() : -1,
                .message = std::ranges::count(kStatusesWithMessage, status) ? answer["message"].toString() : QString()};
    }
    // userId_ is left alone; the new number is found only in the result.
    userName_ = answer["userName"].toString();
    token_ = answer["token"].toString();
    return {kSucceeded, answer["userId"].toInt(), userName_, answer["message"].toString()};
}

SsoResult TSsoCtrl::AddLogin(const QString& operation, const QJsonObject& arguments, QStringList* log)
{
    if (!log)
        return LogIn(operation, arguments);
    try {
        log->append("add kovopenxlogin öncesi:");
        const SsoResult result = LogIn(operation, arguments);
        // Also noted for a refused login, which LogIn returns as a result and does not raise.
        log->append("token:");
        return result;
    } catch (const Exception&) {
        log->append("Exception");
        return {kServiceFailed};
    }
}

bool TSsoCtrl::TakesLoginOptions()
{
    // The version is asked for anew at each call and not kept. Either 2.2.262 or 9.30 is enough.
    const FileVersion service = FileVersion::Parse(GetFileVersion());
    return IsSsoComVersionOk(service, 0, 262) || IsSsoComVersionOk(service, 1, 30);
}

bool TSsoCtrl::NeedsNoSession() const
{
    return std::ranges::count(kApplicationsWithoutSession, applicationId_) > 0;
}

} // namespace tavelmor
