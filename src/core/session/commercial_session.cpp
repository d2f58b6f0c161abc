/*
 * Ties a commercial session to its database: it loads account conversions and user programs, and
 * registers the login either by a stored procedure or by variables set on a PostgreSQL connection.
 * Both forms of registration draw on the one list from RegisteredValues, so a change to it reaches
 * both. The list reads the session's fields at the moment of the call, so parameters should be
 * loaded first.
 */
#include "core/session/commercial_session.h"

#include "core/db/sql.h"
#include "core/lib/environment.h"
#include "core/lib/sql_text.h"
#include "core/lib/trace.h"
#include "core/session/installation.h"
#include "core/session/registration.h"
#include "core/session/transaction_accounts.h"
#include "core/session/user_programs.h"

#include <QCoreApplication>

namespace tavelmor {
namespace {

/// Members of this group are registered by a procedure of their own.
constexpr int externalGroup = -999;

/// The values that the database keeps of a login, in the order of the registration's arguments.
QList<RegisteredValue> RegisteredValues(const TG_VClass& s)
{
    const QString name = s.GetKullaniciAdi();
    // The names also become PostgreSQL variables, as KOVUSERID does in KOVCONTEXT.V$KOVUSERID, so
    // renaming an entry renames a variable.
    return {
        {"KOVUSERID", s.GetKullaniciNo()},
        {"KOVUSERNAME", s.GetDBType() == dtOracle ? RegisteredName(name) : name},
        {"ISLETME_KODU", s.Isletme_Kodu},
        {"SUBE_KODU", s.GetSubeKodu()},
        {"MERKEZMI", YesNoLetter(s.MerkezMi)},
        {"LOGTUTULACAK", YesNoLetter(s.LogSystemActive)},
        {"ILERIGUVENLIKSISTEMI", s.IleriGuvenlikSistemi},
        {"KOVUSERGRPID", s.GetKullaniciGrupNo()},
        {"WORKPLACEVARMI", YesNoLetter(s.WorkplaceVarMi)},
        {"CARIKULTIPI", s.CariKulTipi},
        {"TAVKULTIPI", int{s.SubeliTavelmor}},
        {"ESNEKYAPVARMI", YesNoLetter(s.EsnekYapVarMi)},
        {"KOVKEY", BuildSessionVudKey()},
    };
}

QString SetVariable(const QString& name, const Variant& value)
{
    // Every value is quoted, numbers too: a branch of 3 gives "set KOVCONTEXT.V$SUBE_KODU = '3';"
    // and a line end, which lets statements be joined.
    return "set " + name + " = " + SQLQuotedStr(value.AsInvariantString()) + ";\n";
}

} // namespace

TG_VClass::TG_VClass(const ConnectionSettings& connection) : TBasisClass(ptCommercial, connection)
{
    AddKovrelTableNames({"PROGRAM", "SIRKETLER30"});
}

bool TG_VClass::ParamLoaded() const
{
    // ReadPosting stores -1 when the row is missing. The field starts at 0, so the answer means
    // something only after ParamDoldur.
    return YuvarlamaBazi != -1;
}

void TG_VClass::FillIslemHesKodlari()
{
    const SessionScope scope(this);
    Owned<TIslemHesKodlari>().Load({.unit = Isletme_Kodu, .branch = GetSubeKodu(), .headOffice = MerkezMi},
                                   [](const QString& sql) { return Select(sql); });
}

void TG_VClass::FillKDIPrograms()
{
    const SessionScope scope(this);
    // The branch's own connection comes before its unit's, and that before the company's.
    Owned<TKDIPrgObj>().Load(SelectRow(R"(SELECT * FROM KDIBAGLANTI
                                          WHERE (ISLETME_KODU = :isletme AND SUBE_KODU IN (:sube, -1))
                                             OR (ISLETME_KODU = -1 AND SUBE_KODU = -1)
                                          ORDER BY ISLETME_KODU DESC, SUBE_KODU DESC)",
                                       {{"isletme", Isletme_Kodu}, {"sube", GetSubeKodu()}}),
                             [](const QString& stored) { return DecodeKDIPassword(stored); });
}

void TG_VClass::KovSessionAyarla(bool set)
{
    const SessionScope scope(this);
    Execute(RegistrationStatement(set));
}

QString TG_VClass::RegistrationStatement(bool set) const
{
    if (!set)
        return ProcedureCall("KSP_KOVSESSIL", {});
    // PostgreSQL gets the ordinary procedure even for the external group; elsewhere that group
    // gets the _EX one with the same arguments.
    const bool external = GetKullaniciGrupNo() == externalGroup && GetDBType() != dtPostgreSQL;
    return ProcedureCall(external ? "KSP_FRKOVSESGUNCELLE_EX" : "KSP_FRKOVSESGUNCELLE", RegisteredValues(*this));
}

void TG_VClass::SetSessionVariablesPostgreSQLServer(const std::function<void(const QString&)>& execute) const
{
    try {
        QString statements = SetVariable("KOVCONTEXT.V$HOLDINGMI", int{HoldingMi()});
        // MERKEZMI is sent as 1 or 0 here, while the procedure receives it as a letter; the other
        // values are the same in both.
        for (const auto& [name, value] : RegisteredValues(*this))
            statements += SetVariable("KOVCONTEXT.V$" + name, name == "MERKEZMI" ? Variant(int{MerkezMi}) : value);
        statements += SetVariable("KOVREL.ClientName", GetInstallation().BilgisayarAdi);
        statements += SetVariable("KOVREL.ClientProcessID", QCoreApplication::applicationPid());
        // All the statements go out in one call, after the whole text has been built.
        execute(statements);
    } catch (const std::exception& error) {
        // Without its variables a connection sees no row of any scoped view, so going on is safe.
        WriteDebugInfo(error.what(), "SetSessionVariablesPostgreSQLServer");
    }
}

} // namespace tavelmor
