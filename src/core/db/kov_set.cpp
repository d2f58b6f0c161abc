/*
 * Holds a query's statement, parameters and login, and settles at each open which connection they
 * lead to. The login setters go through one helper that closes the data set and drops the held
 * connection when a value really changes, so the next AcquireConnection has to choose again. That
 * method takes the session's login first, then looks at the statement, and then picks the
 * connection. Database errors that pass through the two error helpers are kept for LastErr before
 * they travel on.
 */
#include "core/db/kov_set.h"

#include "core/db/connection.h"
#include "core/db/sql_scan.h"
#include "core/db/statement_text.h"
#include "core/session/session.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"

#include <QRegularExpression>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message KayitSilinsinMi{-1398};
constexpr Message VeritabaniAdiYok{-1409};
} // namespace msg

constexpr auto kSharedDatabase = "KOVREL";

/// In the order of `TXQOption`.
constexpr const char* kOptionMarkers[] = {nullptr, "--XQueryOptionExternalDeleteSupport",
                                          "--XQueryOptionNoDovizConvert", "--XQueryOptionSelectedFields"};

QStringList Lines(const QString& text)
{
    static const QRegularExpression lineBreak("\r\n|\r|\n");
    return text.split(lineBreak);
}

} // namespace

TXKovSet::TXKovSet(QObject* owner) : TDataSet(owner), DeleteWarning(owner != nullptr), Log(owner != nullptr) {}

void TXKovSet::SetSQL(const QString& sql, Params params)
{
    // New values close the data set even under the same text, because the open rows belong to the
    // old values.
    if (sql != sql_ || !params.isEmpty())
        Close();
    sql_ = sql;
    params_ = std::move(params);
}

void TXKovSet::AddSQL(const QString& line)
{
    SetSQL(sql_.isEmpty() ? line : sql_ + '\n' + line, params_);
}

void TXKovSet::SetParam(Param param)
{
    // Replaces a parameter of the same name, whatever its case, so that a name is held once. The
    // data set stays open; the value counts from the next open.
    params_.removeIf([&](const Param& known) { return SameText(known.Name, param.Name); });
    params_.append(std::move(param));
}

void TXKovSet::SetParams(int index, const QString& text)
{
    if (index >= numbered_.size())
        numbered_.resize(index + 1);
    numbered_[index] = text;
}

QString TXKovSet::GetParams(int index) const
{
    return numbered_.value(index);
}

QString TXKovSet::SetParamsValues() const
{
    return SubstituteNumberedParams(sql_, numbered_);
}

bool TXKovSet::GetOptions(TXQOption option) const
{
    // xqoNone has a null marker and must be ruled out first. The plain search spares splitting the
    // text when the marker is absent; the split then makes sure that it fills a whole line.
    return option != xqoNone && sql_.contains(kOptionMarkers[option]) && Lines(sql_).contains(kOptionMarkers[option]);
}

void TXKovSet::SetOptions(TXQOption option, bool on)
{
    if (option == xqoNone || GetOptions(option) == on)
        return;
    if (on) {
        AddSQL(kOptionMarkers[option]);
        return;
    }
    QStringList lines = Lines(sql_);
    lines.removeAll(kOptionMarkers[option]);
    SetSQL(lines.join('\n'), params_);
}

void TXKovSet::SwitchMultiLogin(const QString& company)
{
    const TBasisClass& session = Session();
    // On Oracle the company's name also serves as the user name; elsewhere the session's user is
    // kept.
    SwitchMultiLogin(session.GetUrunTipi(), session.GetDBType(), company,
                     session.GetDBType() == dtOracle ? company : session.GetDBUser(), session.GetDBPassword());
}

void TXKovSet::SwitchMultiLogin(int product, TDataBaseType type, const QString& database, const QString& user,
                                const QString& password, const QString& host)
{
    Close();
    // Without this the next AcquireConnection would put the session's login back over the one set
    // here.
    DefaultDataBase = false;
    // The type goes before the database name, since SetDataBaseName changes the case of the name
    // by the type.
    SetDataBaseType(type);
    SetKovrelProgram(product);
    SetDBHostName(host.isEmpty() && HasSession() ? Session().GetDBHostName() : host);
    SetDataBaseName(database);
    SetUserName(user);
    SetPassWord(password);
    SetIPSSessionId({});
}

void TXKovSet::SwitchIPS(int product, TDataBaseType type, const QString& database, const QString& user,
                         const QString& password, const QString& ipsSessionId)
{
    SwitchMultiLogin(product, type, database, user, password);
    SetIPSSessionId(ipsSessionId);
}

void TXKovSet::CopyLoginFrom(const TXKovSet& other)
{
    SwitchMultiLogin(other.product_, other.dataBaseType_, other.dataBaseName_, other.userName_, other.passWord_,
                     other.hostName_);
    SetIPSSessionId(other.ipsSessionId_);
    // Comes last, because SwitchMultiLogin has just switched it off.
    DefaultDataBase = other.DefaultDataBase;
}

template <class T>
void TXKovSet::ChangeLogin(T& setting, const T& value)
{
    // An equal value must change nothing: TakeSessionLogin sets the whole login again at every
    // open, and would otherwise drop the connection each time.
    if (setting == value)
        return;
    Close();
    setting = value;
    connection_.reset();
}

void TXKovSet::SetDataBaseName(const QString& name)
{
    // Lowered before the comparison, so that "Firma1" set again over "firma1" counts as no change
    // on PostgreSQL.
    ChangeLogin(dataBaseName_, dataBaseType_ == dtPostgreSQL ? AsciiLower(name) : name);
}

void TXKovSet::SetDataBaseType(TDataBaseType type)
{
    ChangeLogin(dataBaseType_, type);
}

void TXKovSet::SetDBHostName(const QString& host)
{
    ChangeLogin(hostName_, host);
}

void TXKovSet::SetUserName(const QString& user)
{
    ChangeLogin(userName_, user);
}

void TXKovSet::SetPassWord(const QString& password)
{
    ChangeLogin(passWord_, password);
}

void TXKovSet::SetKovrelProgram(int product)
{
    ChangeLogin(product_, product);
}

void TXKovSet::SetIPSSessionId(const QString& id)
{
    ChangeLogin(ipsSessionId_, id);
}

void TXKovSet::OpenForTestConnection()
{
    AcquireConnection();
    RememberingErrors([&] { connection_->Connect(); });
}

ConnectionPtr TXKovSet::CreateNewBlobConnection(bool openForTest)
{
    if (openForTest)
        OpenForTestConnection();
    else
        AcquireConnection();
    return CreateDBXConnection(connection_->Login());
}

void TXKovSet::SetDirectLog(bool log)
{
    Log = log && HasSession() && Session().LogSystemActive;
}

void TXKovSet::AcquireConnection()
{
    // The constructor sets Log by the owner alone; here it is narrowed to whether the session
    // logs.
    SetDirectLog(Log);
    if (DefaultDataBase && HasSession())
        TakeSessionLogin();
    // Must follow TakeSessionLogin, which sets the company's database and would overwrite the
    // shared one.
    const bool shared = RunsOnSharedDatabase(sql_, dataBaseType_);
    if (shared)
        SetDataBaseName(kSharedDatabase);

    // The request holds for one open: the flag is cleared as it is used. Other databases leave it
    // alone.
    if (UseBlobConnection && dataBaseType_ == dtOracle) {
        UseBlobConnection = false;
        connection_ = CreateDBXConnection(Login());
    } else if (DefaultDataBase && !shared && ipsSessionId_.isEmpty()) {
        connection_ = ThreadConnection();
        // Set directly, since SetDataBaseType would drop the connection just taken if the types
        // differed.
        dataBaseType_ = connection_->DBType();
    } else if (!connection_) {
        // Reached only when no connection is held; one kept from an earlier open with the same
        // login is used again.
        if (dataBaseType_ == dtMsSQL && dataBaseName_.isEmpty())
            RaiseDBError(msg::VeritabaniAdiYok);
        connection_ = SharedConnection(Login());
    }
}

void TXKovSet::RememberingErrors(const std::function<void()>& work)
{
    try {
        work();
    } catch (const EKovDataBaseError& error) {
        // An error without text leaves the remembered one in place. The bare throw below passes on
        // the same exception object, whatever its derived type.
        if (!error.Failure.Text.isEmpty())
            lastErr_ = {error.Failure.Text, error.SQL};
        throw;
    }
}

void TXKovSet::RaiseDBError(const Caption& text)
{
    lastErr_ = {text.Text(), sql_};
    EKovDataBaseError error(text);
    error.SQL = sql_;
    throw error;
}

void TXKovSet::ConfirmDelete() const
{
    if (DeleteWarning && MesajGoster(msg::KayitSilinsinMi, MessageKind::Question) != Answer::Yes)
        Abort();
}

TConnParam TXKovSet::Login() const
{
    TConnParam login{{dataBaseType_, hostName_, 0, {}, userName_, passWord_}, dataBaseName_, ipsSessionId_};
    if (const TBasisClass* session = CurrentSession()) {
        if (login.Server.host.isEmpty())
            login.Server.host = session->GetDBHostName();
        // A set IPS id already stands here as the application name, so the session's id only fills
        // the gap.
        if (login.APPName.isEmpty())
            login.APPName = session->GetApplicationId();
        // The session's port and database belong to a server of its own type and would mislead a
        // login of another type.
        if (dataBaseType_ == session->GetDBType()) {
            login.Server.port = session->Connection().port;
            login.Server.database = session->Connection().database;
        }
        // The stored password is the raw one and the product's rule is applied here, so
        // CopyLoginFrom can copy it without applying the rule twice.
        login.Server.password = session->CalcNPDBPassWord(product_, userName_, passWord_);
    }
    return login;
}

void TXKovSet::TakeSessionLogin()
{
    const TBasisClass& session = Session();
    SetDataBaseType(session.GetDBType());
    SetDataBaseName(session.GetSirket());
    SetUserName(session.GetDBUser());
    SetPassWord(session.GetDBPassword());
    SetKovrelProgram(session.GetUrunTipi());
    SetDBHostName(session.GetDBHostName());
}

} // namespace tavelmor
