#pragma once

#include "core/session/company_parameters.h"
#include "core/session/connection_settings.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <typeindex>

namespace tavelmor {

class IHost;
class TOzelPrgParam;
struct Installation;

/// Product types (`UrunTipi`, the PAKETNO of the shared tables).
enum ProductType { ptCommercial = 0, ptFixedAssets = 1, ptPayroll = 2, ptBusiness = 3, ptUserDefined = 5 };

/// Days from `start` to `end`, both included. A null date is an open bound.
struct DateLock {
    QDate start;
    QDate end;

    bool Contains(QDate date) const;
    bool operator==(const DateLock&) const = default;
};

struct SessionUser {
    int number = 0;
    QString name;
    int group = 0;
    bool admin = false;
    DateLock dateLock; ///< The days on which the user may work where a program has no range of its own.
};

/// One login: who works, in which company, branch and year, on which server, with which parameters.
///
/// Identity is read through functions; the company's parameters are the fields of the two base structs. They are
/// written on the main thread, at login or when parameters are saved, and read from any thread. The module and
/// program numbers, the special parameters and `Owned` objects may be used from any thread.
class TBasisClass : public GeneralParameters, public CommercialParameters {
public:
    /// A session without a company yet. It touches no database; `OpenSession` gives a filled one.
    explicit TBasisClass(int urunTipi = ptCommercial, const ConnectionSettings& connection = {});
    virtual ~TBasisClass();
    TBasisClass(const TBasisClass&) = delete;
    TBasisClass& operator=(const TBasisClass&) = delete;

    // The database.

    const ConnectionSettings& Connection() const;
    void SetConnection(const ConnectionSettings& connection);
    TDataBaseType GetDBType() const;
    QString GetDBHostName() const;
    QString GetDBUser() const;
    QString GetDBPassword() const;
    /// The password with which `user` connects: `given`, unless the installation's key file derives one.
    QString CalcDBPassword(const QString& user, const QString& given) const;
    QString CalcNPDBPassWord(int kind, const QString& user, const QString& given) const;
    /// Differs between the sessions of a process, so that they never share a connection.
    QString GetApplicationId() const;
    /// The tables that live in the shared database KOVREL, in upper case.
    const QStringList& KovrelTableNames() const;
    /// The format of date literals; empty on PostgreSQL unless the installation sets one.
    QString GetDBDateFormat() const;
    QChar GetSayiAyirac() const;
    /// The XML that tells the database which program and user a statement comes from.
    QString GetExecutedSQLInfo(bool log) const;

    /// Runs, through `execute`, the statements that tell a PostgreSQL connection who works on it. Never raises.
    virtual void SetSessionVariablesPostgreSQLServer(const std::function<void(const QString&)>& execute) const;
    /// Changes whenever those variables may have: a connection prepared at another stamp is prepared again.
    quint64 VariablesStamp() const;
    /// To be called after writing a parameter that the database reads (business unit, `SubeliTavelmor`, ...).
    void VariablesChanged();

    struct InitInstructions {
        QString text;
        QList<std::pair<QString, QString>> parameters;
    };
    /// What the product line runs on every new connection, on servers other than PostgreSQL.
    virtual InitInstructions GetSessInitPckInstructionSet() const;

    // The company.

    int GetUrunTipi() const;
    /// The company's "database name", which on PostgreSQL selects its schema.
    QString GetSirket() const;
    void SetSirket(const QString& name);
    /// The company as SIRKETLER30 knows it: its name (on Oracle the database user), trimmed, in upper case.
    QString CompanyKey() const;
    /// The company's title.
    QString GetSirketAdi() const;
    void SetSirketAdi(const QString& title);
    int GetSirketYili() const;
    void SetSirketYili(int year);
    bool IsYTLDonemi() const;
    bool Ver302() const;
    int GetKDIPaketNo() const;

    // The logical segment: the branch, or in the other product lines the workplace or company code.

    int GetSubeKodu() const;
    void SetSubeKodu(int branch);
    /// "SUBE_KODU"
    virtual QString GetLogicalSegmentName() const;
    /// The segment's value as plain text, and as an SQL literal.
    QString GetValue() const;
    QString GetValueState() const;
    /// " (SUBE_KODU = 0) "
    QString WhereXValue() const;
    /// The columns, with their values, that restrict the rows of the shared parameter tables.
    const QList<std::pair<QString, QString>>& GetParamScopeList() const;

    // The user.

    const SessionUser& User() const;
    void SetUser(const SessionUser& user);
    int GetKullaniciNo() const;
    QString GetKullaniciAdi() const;
    int GetKullaniciGrupNo() const;
    bool GetAdminKullanici() const;
    void SetAdminKullanici(bool admin);
    bool ScriptDesignSystem() const;

    // The running program, against which rights are checked. A worker keeps the one it was created under.

    int GetModulNo() const;
    int GetProgramNo() const;
    void SetModulNo(int modul);
    void SetProgramNo(int program);
    QString GetAktifMenuBaslik() const;
    void SetAktifMenuBaslik(const QString& caption);
    /// While they are locked, setting the numbers does nothing.
    void LockModProgNumbers();
    void UnLockModProgNumbers();

    // Settings and services.

    QDate GetEntegrasyonTarihi() const;
    void SetEntegrasyonTarihi(QDate date);
    void BackupAndChangeEpostaUygulamasi(bool present);
    void RestoreEpostaUygulamasi();
    /// The special parameters; see core/lib/special_parameters.h.
    TOzelPrgParam& GetCustomParams() const;
    /// Folders, machine and account; see core/session/installation.h.
    const Installation& GetInstallation() const;
    /// For a process without a host: takes server and company from the installation, and its language.
    void UseInstallationSettings();
    /// The language, working culture and character conversion that the installation names.
    void UseInstallationLanguage();
    bool IsRightToLeft() const;
    /// The program that shows this session's windows; see core/session/host.h. `host` must outlive its use here.
    IHost& Host() const;
    void SetHost(IHost* host);

    /// The login's one object of type T, made on first use and freed with the session: for caches and registries
    /// that outlive a window. A constructor that throws leaves nothing behind.
    template <class T>
    T& Owned()
    {
        return *static_cast<T*>(OwnedObject(typeid(T), [] { return std::shared_ptr<void>(new T()); }));
    }

protected:
    void SetLogicalSegmentValue(const QString& text);
    void SetParamScopeList(const QList<std::pair<QString, QString>>& scope);
    void AddKovrelTableNames(const QStringList& names);

private:
    void* OwnedObject(std::type_index type, std::shared_ptr<void> (*make)());

    struct State;
    std::unique_ptr<State> state_;
};

/// The calling thread's session. Throws `std::logic_error` when it has none.
TBasisClass& Session();
/// The calling thread's session, or null.
TBasisClass* CurrentSession();
bool HasSession();

/// Makes `session` the calling thread's until another is attached. The module's entry points start with it.
void AttachSession(TBasisClass* session);

/// Makes a session (or none) the calling thread's, and puts the earlier one back when it ends. Scopes nest.
class SessionScope {
public:
    explicit SessionScope(TBasisClass* session);
    explicit SessionScope(TBasisClass& session);
    ~SessionScope();
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

private:
    TBasisClass* previous_;
};

/// Runs a block as another program, on the calling thread only: for rights, logs and audit texts.
class ProgramScope {
public:
    ProgramScope(int modul, int program, const QString& caption = {});
    ~ProgramScope();
    ProgramScope(const ProgramScope&) = delete;
    ProgramScope& operator=(const ProgramScope&) = delete;

private:
    friend class TBasisClass;
    int modul_;
    int program_;
    QString caption_;
    ProgramScope* previous_;
};

} // namespace tavelmor
