/*
 * Holds the payroll side of a session: it loads the workplace's parameters, settles the currency
 * names, and registers or clears the login in the database. ParamDoldur needs IsYeri and
 * Isletme_Kodu set beforehand, as it builds its scope list from them, and KovSessionAyarla passes
 * on what ParamDoldur has loaded, such as LogSystemActive and IleriGuvenlikSistemi. The entry
 * points that query open a SessionScope first, so that the queries work on this session.
 */
#include "core/session/payroll_session.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/cipher.h"
#include "core/lib/environment.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sql_text.h"
#include "core/lib/trace.h"
#include "core/session/custom_parameters.h"
#include "core/session/parameter_columns.h"
#include "core/session/registration.h"
#include "core/session/user_programs.h"
#include "platform/clock.h"
#include "platform/message_box.h"

namespace tavelmor {
namespace {

constexpr int firstNewLiraYear = 2005;
// A value of InitNDSVals's flag, not a year.
constexpr int keepYear = 100;

} // namespace

TPG_VClass::TPG_VClass(const ConnectionSettings& connection) : TBasisClass(ptPayroll, connection)
{
    SetLogicalSegmentValue({});
}

QString TPG_VClass::IsYeri() const
{
    return GetValue();
}

void TPG_VClass::SetIsYeri(const QString& workplace)
{
    // ISYERI is VARCHAR(8) in the ##PERLOGIN table made below; a ninth character and what follows
    // it are dropped here.
    SetLogicalSegmentValue(workplace.left(8));
}

QString TPG_VClass::GetLogicalSegmentName() const
{
    return "ISYERI";
}

void TPG_VClass::ParamDoldur()
{
    const SessionScope scope(this);
    // Stays false when a query below raises, so ParamLoaded reports true just for a load that ran
    // to its end.
    paramLoaded_ = false;
    SetParamScopeList({{"ISYERI", IsYeri()}, {"ISLETME_KODU", QString::number(Isletme_Kodu)}});
    // Without a row for the workplace, the title, the year and MerkezMi keep their earlier values.
    if (const DbRow workplace = SelectRow("SELECT * FROM TBLSIRKET WHERE" + WhereXValue())) {
        SetSirketAdi(workplace["UNVAN"].AsString());
        SetSirketYili(workplace["SIMDIKIYIL"].AsInteger());
        ReadColumns(workplace, {{"MERKEZ", &MerkezMi}});
    }
    // LoadCurrencyNames depends on the custom parameters and on the year set above, so both come
    // before it.
    GetCustomParams().LoadPrgItems();
    SetEntegrasyonTarihi(Today());

    const DbRow row = SelectRow("SELECT * FROM TBLKODPRM WHERE" + WhereXValue());
    ReadCommonColumns(row, *this);
    ReadColumns(row, {
                         {"ENTER_SUPPORT", &EnterTusDestegi},
                         {"SESLIUYARI", &MessageBeep},
                         {"AKTIFRENK", Colour(AktifRenk)},
                         {"PROJEUYGULAMASI", &ProjeUygulamasi},
                         {spare::kodprm::KullaniciProgramlari, &KDIAktif},
                     });
    // A table without TAMSAYIPARABR makes both names empty, which clears those of an earlier load
    // and lets LoadCurrencyNames choose.
    ReadColumns(row.Has("TAMSAYIPARABR") ? row : DbRow(),
                {{"TAMSAYIPARABR", &TamParaBr}, {"ONDALIKPARABR", &OndalikliParaBr}});
    LoadCurrencyNames();
    LoadLogParameters(*this);
    LoadSmsParameter(*this);
    IslemHesKodAktif = false;
    paramLoaded_ = true;
}

bool TPG_VClass::ParamLoaded() const
{
    return paramLoaded_;
}

// Picks the names in three steps: those just read from TBLKODPRM, then the custom PERSONEL
// parameters, then fixed ones. Versions before 3.0.10 go straight to the fixed names, whatever was
// read, and get an empty fraction name outside the YTL period.
void TPG_VClass::LoadCurrencyNames()
{
    const bool configurable = OnayliVer >= TOnayliVer{3, 0, 10};
    // Only the whole unit is tested; when it is filled, the fraction name stays as read, even if
    // empty.
    if (configurable && !TamParaBr.trimmed().isEmpty())
        return;
    // The year must be above 2005, so 2005 itself goes on to the fixed names.
    if (configurable && GetSirketYili() > firstNewLiraYear && GetPrgParamBool("PERSONEL", "TAMSAYIPARABR") &&
        GetPrgParamBool("PERSONEL", "ONDALIKPARABR")) {
        TamParaBr = GetCustomParamValue("PERSONEL", "TAMSAYIPARABR").trimmed();
        OndalikliParaBr = GetCustomParamValue("PERSONEL", "ONDALIKPARABR").trimmed();
        return;
    }
    TamParaBr = IsYTLDonemi() ? "YTL" : "TL";
    OndalikliParaBr = IsYTLDonemi() ? "YKr" : configurable ? "Kr" : "";
}

void TPG_VClass::FillKDIPrograms()
{
    const SessionScope scope(this);
    Owned<TKDIPrgObj>().Load(SelectRow("SELECT * FROM KDIBAGLANTI WHERE" + WhereXValue()), UnprotectText);
}

// For year 2003 with flag 0 the list becomes 0, 2, 2, 0, 2, 8, 0, 5, 2 and the session's year
// 2004; with flag 100 the list stays whole and the year is 2003.
void TPG_VClass::InitNDSVals(int year, int flag)
{
    NDSVals = {0, 2, 2, 2, 2, 8, 5, 5, 2};
    if (year < firstNewLiraYear && flag != keepYear)
        NDSVals[3] = NDSVals[6] = 0;
    SetSirketYili(flag == keepYear ? year : firstNewLiraYear - 1);
}

void TPG_VClass::KovSessionAyarla(bool set, bool integration)
{
    const SessionScope scope(this);
    try {
        // The commercial registration comes first and keeps its own failure to itself, so payroll
        // is registered even when that company cannot be reached. A payroll failure is shown to
        // the user and not passed to the caller.
        if (integration)
            RegisterInCommercialCompany(set);
        RegisterInPayroll(set);
    } catch (const Exception& error) {
        Tell("Veritabanı bilgilerini kontrol ediniz.\n" + error.Message);
    }
}

void TPG_VClass::RegisterInCommercialCompany(bool set)
{
    try {
        const DbRow link = SelectRow(R"(SELECT P.*, S.SUBE_KODU FROM TBLKODPRM P JOIN TBLSIRKET S ON S.ISYERI = P.ISYERI
                                        WHERE P.ISYERI = :isyeri)",
                                     {{"isyeri", IsYeri()}});
        const QString company = link["ENTEGRE_DB_NAME"].AsString().trimmed();
        if (company.isEmpty() || GetPrgParamBool("ENTEGRASYON", "KOVOPENX"))
            return;
        // From here to the end of the block, queries go to the commercial company, so the link is
        // read before this scope opens and RegisterInPayroll runs after it has ended.
        const ConnectionScope commercial(OtherCompanyConnection(GetDBType(), company,
                                                                link["ENTEGRE_DB_USERNAME"].AsString(),
                                                                UnprotectText(link["ENTEGRE_DB_PASSWORD"].AsString())));
        const DbRow branch =
            SelectRow("SELECT * FROM TBLSUBELER WHERE SUBE_KODU = :sube", {{"sube", link["SUBE_KODU"].AsInteger()}});
        const QList<RegisteredValue> values = {
            {"KOVUSERID", GetKullaniciNo()},
            {"KOVUSERNAME", RegisteredName(GetKullaniciAdi())},
            {"ISLETME_KODU", branch["ISLETME_KODU"].AsInteger()},
            {"SUBE_KODU", link["SUBE_KODU"].AsInteger()},
            {"MERKEZMI", YesNoLetter(branch["MERKEZMI"].AsString() == "E")},
            {"LOGTUTULACAK", YesNoLetter(LogSystemActive)},
            {"ILERIGUVENLIKSISTEMI", IleriGuvenlikSistemi},
            {"KOVUSERGRPID", GetKullaniciGrupNo()},
            {"WORKPLACEVARMI", YesNoLetter(WorkplaceVarMi)},
            {"CARIKULTIPI", 0},
            {"TAVKULTIPI", 0},
            {"ESNEKYAPVARMI", "H"},
            {"KOVKEY", BuildSessionVudKey()},
        };
        Execute(set ? ProcedureCall("KSP_FRKOVSESGUNCELLE", values) : ProcedureCall("KSP_KOVSESSIL", {}));
    } catch (const Exception& error) {
        // Payroll works without its commercial company; posting to it will say what is wrong.
        WriteDebugInfo(error.Message, "KovSessionAyarla");
    }
}

void TPG_VClass::RegisterInPayroll(bool set)
{
    if (!set) {
        if (GetDBType() != dtOracle)
            Execute(ProcedureCall("KSP_PERKOVSESSIL", {}));
        Execute(ProcedureCall("KSP_KOVSESSIL", {}));
        return;
    }
    const DbRow unit = SelectRow(QString("SELECT %1, %2 FROM TBLISLETMELER WHERE")
                                     .arg(spare::isletmeler::BordroBayragi3, spare::isletmeler::BordroBayragi4) +
                                 WhrIsletmeVal());
    const QList<RegisteredValue> values = {
        {"KOVUSERID", GetKullaniciNo()},
        {"KOVUSERNAME", RegisteredName(GetKullaniciAdi())},
        {"ISYERI", IsYeri()},
        {"ISLETME_KODU", Isletme_Kodu},
        {"LOGTUTULACAK", YesNoLetter(LogSystemActive)},
        {"ILERIGUVENLIKSISTEMI", IleriGuvenlikSistemi},
        {"KOVUSERGRPID", GetKullaniciGrupNo()},
        {"WORKPLACEVARMI", YesNoLetter(WorkplaceVarMi)},
        {"MERKEZMI", YesNoLetter(MerkezMi)},
        {"KOVKEY", BuildSessionVudKey()},
        {spare::isletmeler::BordroBayragi3, unit[spare::isletmeler::BordroBayragi3].AsString()},
        {spare::isletmeler::BordroBayragi4, unit[spare::isletmeler::BordroBayragi4].AsString()},
    };
    Execute(ProcedureCall("KSP_FRKOVSESGUNCELLE", values));
}

void TPG_VClass::personelLoginInsert(bool insert)
{
    const SessionScope scope(this);
    try {
        for (const QString& statement : LoginStatements(insert))
            Execute(statement);
    } catch (const Exception& error) {
        // A failed login entry is only told to the user, while a failed removal is raised to the
        // caller; either way the statements left are not run.
        if (!insert)
            throw;
        Tell(error.Message);
    }
}

QStringList TPG_VClass::LoginStatements(bool insert) const
{
    // Workplace A1 and user 12 give 'A1',12, which goes into each INSERT below.
    const QString who = SQLQuotedStr(IsYeri()) + ',' + QString::number(GetKullaniciNo());
    switch (GetDBType()) {
    case dtMsSQL:
        if (!insert)
            return {
                "IF OBJECT_ID('tempdb..##PERLOGIN') IS NOT NULL\r\nDELETE FROM ##PERLOGIN WHERE PROCESSID=DBO.KOVPROCESSID()"};
        // One batch makes the table if needed, removes the process's earlier row and adds the new
        // one, so repeating a login leaves one row per process.
        return {"IF OBJECT_ID('tempdb..##PERLOGIN') IS NULL \r\n BEGIN \r\n"
                "  CREATE TABLE ##PERLOGIN(PROCESSID VARCHAR(75),ISYERI VARCHAR(8), USERID SMALLINT)\r\n END;\r\n"
                "DELETE FROM ##PERLOGIN WHERE PROCESSID = DBO.KOVPROCESSID();\r\n"
                "INSERT INTO ##PERLOGIN VALUES(DBO.KOVPROCESSID()," +
                who + ')'};
    case dtOracle:
        if (!insert)
            return {"DELETE FROM PERLOGIN WHERE PROCESSID=KOVPROCESSID"};
        return {"DELETE FROM PERLOGIN WHERE TARIH < SYSDATE",
                "INSERT INTO PERLOGIN VALUES(KOVPROCESSID," + who + ",SYSDATE)"};
    case dtPostgreSQL:
        if (!insert)
            return {"SELECT KSP_PERKOVSESSIL()"};
        return {"SELECT KSP_PERKOVSESSIL()", "INSERT INTO PERLOGIN VALUES (KOVPROCESSID()," + who + ')'};
    default: return {};
    }
}

TBasisClass::InitInstructions TPG_VClass::GetSessInitPckInstructionSet() const
{
    if (GetDBType() != dtOracle || DBEncSifre.isEmpty())
        return {};
    // The value is bound as :X, so quotes in it need no escaping. The handler has no RAISE, so an
    // error it catches does not reach the caller.
    return {"Begin\r\n  setsifre(:X);\r\nEXCEPTION\r\n  WHEN OTHERS THEN\r\n    if SQLCODE='-6550' then\r\n"
            "      Null;\r\n    End if;\r\nEnd;",
            {{"X", DBEncSifre}}};
}

} // namespace tavelmor
