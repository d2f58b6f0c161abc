#pragma once

#include "core/db/sql.h"
#include "platform/data/data_set.h"

#include <functional>

namespace tavelmor {

struct TConnParam;

/// Where a query stands after it was opened, and after it wrote a row.
enum TAfterOpenOpr { aoInsert, aoFirst, aoLast };
enum TAfterInsertOpr { aiInsert, aiFirst, aiLast, aiNone };
enum TAfterUpdateOpr { auNext, auFirst, auNone, auLast, auPrior, auInsert };
enum TAfterDeleteOpr { adInsert, adLast, adFirst, adNone, adNext, adPrior };

/// Each is a comment line in the statement, so that it travels with the text.
enum TXQOption { xqoNone, xqoExternalDeleteSupport, xqoNoDovizConvert, xqoSelectedFields };

struct TXLastErr {
    QString ErrMes;
    QString ErrSQL;
};

/// The half of `TXQuery` that knows its statement and its login. Changing either closes the data set.
class TXKovSet : public TDataSet {
public:
    const QString& SQL() const { return sql_; }
    /// The statement, and the values of its `:name`s.
    void SetSQL(const QString& sql, Params params = {});
    /// Appends a line.
    void AddSQL(const QString& line);
    /// Sets one `:name` for the next open.
    void SetParam(Param param);
    /// Sets a numbered parameter: `$0` takes the text quoted, `#0` takes it as it is, provided that it is a number or
    /// a list of literals. Prefer `:name`.
    void SetParams(int index, const QString& text);
    QString GetParams(int index) const;
    /// The statement with its numbered parameters filled.
    QString SetParamsValues() const;
    bool GetOptions(TXQOption option) const;
    void SetOptions(TXQOption option, bool on);

    /// Leaves the session's login for another company, by its name.
    void SwitchMultiLogin(const QString& company);
    /// An empty host is the session's server.
    void SwitchMultiLogin(int product, TDataBaseType type, const QString& database, const QString& user,
                          const QString& password, const QString& host = {});
    /// `SwitchMultiLogin`, on the connection that belongs to that application id.
    void SwitchIPS(int product, TDataBaseType type, const QString& database, const QString& user,
                   const QString& password, const QString& ipsSessionId);
    /// Takes over another data set's login.
    void CopyLoginFrom(const TXKovSet& other);

    const QString& DataBaseName() const { return dataBaseName_; }
    TDataBaseType DataBaseType() const { return dataBaseType_; }
    const QString& DBHostName() const { return hostName_; }
    const QString& UserName() const { return userName_; }
    const QString& PassWord() const { return passWord_; }
    int KovrelProgram() const { return product_; }
    const QString& IPSSessionId() const { return ipsSessionId_; }
    void SetDataBaseName(const QString& name);
    void SetDataBaseType(TDataBaseType type);
    void SetDBHostName(const QString& host);
    void SetUserName(const QString& user);
    void SetPassWord(const QString& password);
    /// The product line whose password rule the login follows.
    void SetKovrelProgram(int product);
    /// Another id than the session's gives a connection of its own.
    void SetIPSSessionId(const QString& id);

    /// The connection in use; null before the first open.
    const ConnectionPtr& DataBase() const { return connection_; }
    /// Connects, to learn whether the login works.
    void OpenForTestConnection();
    /// A further connection with this login, outside the connection table.
    ConnectionPtr CreateNewBlobConnection(bool openForTest = false);

    /// Sets `Log`, provided that the session logs.
    void SetDirectLog(bool log);
    const TXLastErr& LastErr() const { return lastErr_; }

    /// Takes the session's login at every open.
    bool DefaultDataBase = true;
    /// Opens on a connection of its own where large values need one (Oracle).
    bool UseBlobConnection = false;
    /// Asks before deleting. On with an owner.
    bool DeleteWarning;
    /// Its changes are logged. On with an owner.
    bool Log;
    /// Heeded with an owner only; a query without one opens on its first row.
    TAfterOpenOpr AfterOpenOpr = aoInsert;
    TAfterInsertOpr AfterInsertOpr = aiInsert;
    TAfterUpdateOpr AfterUpdateOpr = auNext;
    TAfterDeleteOpr AfterDeleteOpr = adInsert;

protected:
    explicit TXKovSet(QObject* owner);

    const Params& NamedParams() const { return params_; }
    /// Settles the login for this statement and holds its connection.
    void AcquireConnection();
    /// Runs `work`, and remembers a database error of it in `LastErr`.
    void RememberingErrors(const std::function<void()>& work);
    /// Raises a database error of the layer's own, and remembers it.
    [[noreturn]] void RaiseDBError(const Caption& text);
    void ConfirmDelete() const;

private:
    template <class T>
    void ChangeLogin(T& setting, const T& value);
    TConnParam Login() const;
    void TakeSessionLogin();

    QString sql_;
    Params params_;
    QStringList numbered_;
    QString dataBaseName_;
    TDataBaseType dataBaseType_ = dtMsSQL;
    QString hostName_;
    QString userName_;
    QString passWord_;
    int product_ = 0;
    QString ipsSessionId_;
    ConnectionPtr connection_;
    TXLastErr lastErr_;
};

} // namespace tavelmor
