#include "core/lib/other_company_rights.h"

#include "core/db/sql.h"
#include "core/lib/login_password.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"

namespace tavelmor {

namespace {

/// The column of TBLKULLANPROGP that grants the access.
const char* RightColumn(Access access)
{
    switch (access) {
    case Access::Add: return "KAYIT";
    case Access::Change: return "DUZELTME";
    case Access::Delete: return "SILME";
    case Access::Query: break;
    }
    return "SORGU";
}

} // namespace

bool IsCompanyOfInstallation(const QString& company)
{
    return Exists("SELECT 1 FROM " + GetDBTableName("KOVREL", "SIRKETLER30") +
                      " WHERE SIRKET = :sirket AND to_regclass(:kullanicilar) IS NOT NULL",
                  {{"sirket", company}, {"kullanicilar", GetDBTableName(company, "TBLKULLANP")}});
}

bool MayWorkInOtherCompany(const QString& company, const QString& password, int modul, int program, Access access)
{
    bool allowed = false;
    bool tried = false;
    for (const DbRow& user : Select("SELECT SUBE_KODU, KULLANICI_NO, GRUPKODU, ADMINMI, SIFRE_HASH FROM " +
                                        GetDBTableName(company, "TBLKULLANP") +
                                        " WHERE upper(KULLANICI_ISIM) = upper(:ad) ORDER BY SUBE_KODU",
                                    {{"ad", Session().GetKullaniciAdi()}})) {
        tried = true;
        if (!PasswordMatches(password, user["SIFRE_HASH"].AsString()))
            continue;
        allowed = user["ADMINMI"].AsString() == "E" ||
                  Exists("SELECT 1 FROM " + GetDBTableName(company, "TBLKULLANPROGP") +
                             " WHERE SUBE_KODU = :sube AND KULLANICI_NO IN (:no, :grup) AND MODUL_NO = :modul"
                             " AND PROGRAM_NO = :program AND " +
                             RightColumn(access) + " = 'E'",
                         {{"sube", user["SUBE_KODU"]},
                          {"no", user["KULLANICI_NO"]},
                          {"grup", user["GRUPKODU"].IsNull() ? Variant(0) : user["GRUPKODU"]},
                          {"modul", modul},
                          {"program", program}});
        if (allowed)
            break;
    }
    if (!tried)
        PasswordMatches(password, {});
    return allowed;
}

bool MayAddInOtherCompany(const QString& company, const QString& password, int modul, int program)
{
    return MayWorkInOtherCompany(company, password, modul, program, Access::Add);
}

} // namespace tavelmor
