/*
 * Turns rows of RAPORTASLAK and its joined tables into draft objects, and saves and deletes those
 * objects. One statement builder serves the list fills and the single lookups alike.
 * RaporTaslakBilgiDoldur makes a draft from its first row, then AddAuthorised takes one user or
 * group from each of its rows. The engine's list owns what a fill found, so a pointer from Listed
 * dies when the draft is deleted without being handed back, or when the list is filled again.
 * Saving and deletion go through InTransaction, which turns exceptions into results, and change
 * the list only after the database work succeeded.
 */
#include "reporting/drafts/report_draft_engine.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "core/lib/sql_text.h"
#include "core/lib/user_list.h"
#include "core/session/session.h"
#include "reporting/drafts/report_form_data.h"

#include <QSet>
#include <vector>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message KaydedilemediHata{606, 43};
constexpr Message Kaydedilemedi{607, 43};
constexpr Message SilinemediHata{-6166};
constexpr Message BaskasininTaslagi{6470, 14};
} // namespace msg

using enum TRaporTaslakBilgiKayitResultType;
using enum TTaslakBilgiKayitResultMessageReasonType;
using enum TRaporTaslakTipi;

struct ProductTables {
    int productType;
    const char* modules;
    const char* programs;
    int nameModule;
};
// The first entry is also the fallback of TablesOfProductLine, so it has to stay first. In the
// list, type 3 shares its table names with type 0 but takes its texts from another message module.
constexpr ProductTables kProductTables[] = {
    {0, "MODUL", "PROGRAM", 0},   {1, "DMODUL", "DPROGRAM", 204},     {2, "PMODUL", "PPROGRAM", 304},
    {3, "MODUL", "PROGRAM", 403}, {5, "KDIMODUL", "KDIPROGRAM", 452},
};

// Type 2 gives PMODUL, PPROGRAM and 304, while a type that is not in the table, such as 4, gets
// the entry of type 0.
const ProductTables& TablesOfProductLine()
{
    const int type = Session().GetUrunTipi();
    for (const ProductTables& tables : kProductTables) {
        if (tables.productType == type)
            return tables;
    }
    return kProductTables[0];
}

bool CommercialLine()
{
    return Session().GetUrunTipi() == ptCommercial;
}

/// The statement that lists drafts with their users or groups, a row for each; `condition` may be empty.
QString RaporTaslakListSQL(const QString& condition)
{
    const bool commercial = CommercialLine();
    const ProductTables& tables = TablesOfProductLine();
    // The default is kept per user: RAPORTASLAKVARSAYILAN is joined on the session's user inside
    // the ON clause, so a draft without such a row still comes, with 'H'. Moving that test to
    // WHERE would drop those drafts. A draft with three authorised entries comes as three rows
    // that differ only in the RTY columns.
    QString sql =
        QString(R"(SELECT RT.KULNO RAPORTASLAK_KULNO, RT.INCKEYNO, RT.YETKI_TIPI, %1(RTV.VARSAYILAN, 'H') VARSAYILAN,
                                    RT.MODUL_NO, RT.PROGRAM_NO, RT.TASLAK_TIPI,
                                    RT.MODUL_RAPORUNA_EKLE, RT.RAPORUNA_EKLENEN_MODULNO, RT.RAPORUNA_EKLENEN_PROGNO,
                                    RFD.SIRANO, RFD.PRGNO, RFD.SIRKET, RFD.SUBE, RFD.RAPNO, RFD.KULNO, RFD.TARIH,
                                    RFD.ACIKLAMA, RFD.YTL1, RFD.YTL2, RFD.YTL3, RFD.YTL4,
                                    RTY.YETKILI, RTY.%5 SUBEISYERI, RT.%6, RT.%7, RT.DBOBJECT_NAME,
                                    M.MODUL_AD, P.PROGRAM_AD, RT.DINAMIKTARIH, RT.SUBE_KODU, RT.RAPVIEWTYPE,
                                    RT.GRIDLAYOUT, RT.PIVOTLAYOUT
                             FROM RAPORTASLAK RT
                             JOIN %2 RFD ON RFD.SIRANO = RT.RAPFORDATA_SIRANO
                             LEFT JOIN RAPORTASLAKYETKILILER RTY ON RTY.RAPORTASLAKBILGI_ID = RT.INCKEYNO
                             LEFT JOIN RAPORTASLAKVARSAYILAN RTV ON RTV.RAPORTASLAKBILGI_ID = RT.INCKEYNO
                                                                AND RTV.KULNO = :kullanici
                             LEFT JOIN %3 M ON RT.MODUL_NO = M.MODUL_NO
                             LEFT JOIN %4 P ON RT.MODUL_NO = P.MODUL_NO AND RT.PROGRAM_NO = P.PROGRAM_NO)")
            .arg(GetIsNullFunc().trimmed(), RapForDataTable(), GetDBTableName("KOVREL", tables.modules),
                 GetDBTableName("KOVREL", tables.programs), spare::raportaslakyetkili::Sube, spare::raportaslak::Grup,
                 spare::raportaslak::WebRaporu);
    // KL is the owner in the draft's branch and KL2 is the session's user in the session's branch;
    // VisibilityCondition compares their names. A draft with SUBE_KODU 5 looks in branch 5, while
    // one with -1 and RFD.SUBE "3" looks in branch 3. Both joins are LEFT, so that a draft open to
    // others is not lost when its owner is not found.
    if (commercial)
        sql += R"(
                             LEFT JOIN KULLANP KL ON KL.KULLANICI_NO = RT.KULNO
                                   AND CAST(KL.SUBE_KODU AS varchar) = CASE WHEN RT.SUBE_KODU = -1 THEN RFD.SUBE
                                                                       ELSE CAST(RT.SUBE_KODU AS varchar) END
                             LEFT JOIN KULLANP KL2 ON KL2.KULLANICI_NO = :kullanici AND KL2.SUBE_KODU = :subekodu)";
    if (!condition.isEmpty())
        sql += "\nWHERE " + condition;
    // Ordering by the serial brings the rows of a draft together, which
    // FillUserRaporTaslakBilgiList relies on to tell where the next draft begins. The second key
    // keeps the authorised entries in a steady order.
    return sql + "\nORDER BY RT.RAPFORDATA_SIRANO, RTY.INCKEYNO";
}

// Values for the names that the list statement and VisibilityCondition may use. They are passed
// with every list statement, though not each one names them all: an administrator's has no :sube,
// for instance.
Params ListParams()
{
    const TBasisClass& session = Session();
    return {{"kullanici", session.GetKullaniciNo()},
            {"subekodu", session.GetValue().toInt()},
            {"sube", session.GetValue()},
            // YETKILI holds the number as text.
            {"yetkilikullanici", QString::number(session.GetKullaniciNo())},
            {"yetkiligrup", QString::number(session.GetKullaniciGrupNo())}};
}

/// Own drafts, drafts for everybody, and those that list the user or the user's group. `branchPart` keeps the
/// entries to the session's branch.
QString VisibilityCondition(bool branchPart)
{
    // An administrator gets no filter at all. Otherwise the text begins with AND, so callers have
    // to put a condition of their own before it.
    if (Session().GetAdminKullanici())
        return {};
    const QString branch = branchPart ? QString(" AND RTY.%1 = :sube").arg(spare::raportaslakyetkili::Sube) : QString();
    // A user's number names another person in another branch, so the owner is matched by name too, in the branch of
    // the draft; one shared by all branches is matched in the branch where it was made.
    const QString own =
        CommercialLine() ? "KL.KULLANICI_ISIM = KL2.KULLANICI_ISIM AND RT.KULNO = :kullanici" : "RT.KULNO = :kullanici";
    // For user 12 of group 4, a draft of type 3 needs an entry "12" and one of type 2 an entry
    // "4"; type 1 needs none. With any other type only the owner sees the draft. The outer
    // brackets keep the ORs from loosening the conditions joined on either side.
    return QString(" AND ((%1) OR (RT.YETKI_TIPI = 1)"
                   " OR (RT.YETKI_TIPI = 3 AND RTY.YETKILI = :yetkilikullanici%2)"
                   " OR (RT.YETKI_TIPI = 2 AND RTY.YETKILI = :yetkiligrup%2))")
        .arg(own, branch);
}

// Flags are stored as text, and whatever is not "E" counts as no, such as the 'H' that the list
// statement gives for a missing default.
bool IsYes(const DbRow& row, const QString& column)
{
    return DBSameText(row[column].AsString(), "E");
}

// Fills everything but the authorised entries, which are spread over several rows and are left to
// AddAuthorised. `users` must already be switched to ktUser, as both callers do before they read.
std::unique_ptr<TRaporTaslakBilgi> RaporTaslakBilgiDoldur(const DbRow& row, TKullanPEngine& users)
{
    const bool commercial = CommercialLine();
    // Only the number of rttRaporModulu gives that kind; any other number is read as
    // rttModulRaporlari.
    const int kind = row["TASLAK_TIPI"].AsInteger();
    auto draft = std::make_unique<TRaporTaslakBilgi>(kind == int(rttRaporModulu) ? rttRaporModulu : rttModulRaporlari);
    // The flag stays up while the fields are being filled and is taken down just before the
    // return. A new early return in between would hand out a draft still marked as in preparation.
    draft->TaslakBilgiFlags |= fgPrepare;
    draft->KullaniciNo = row["RAPORTASLAK_KULNO"].AsInteger();
    // The range is checked before the cast, so an unknown number in the table becomes tytBanaOzel
    // and never an enum value without a name.
    const int authorisation = row["YETKI_TIPI"].AsInteger();
    draft->YetkilendirmeTipi = authorisation >= 0 && authorisation < kYetkilendirmeTipiCount
                                   ? TRaporTaslakYetkilendirmeTipi(authorisation)
                                   : TRaporTaslakYetkilendirmeTipi::tytBanaOzel;
    draft->VarsayilanTaslak = IsYes(row, "VARSAYILAN");
    draft->Inckeyno = row["INCKEYNO"].AsInteger();
    draft->SubelerOrtak = commercial && row["SUBE_KODU"].AsInteger() == -1;
    draft->ModulNo = row["MODUL_NO"].AsInteger();
    draft->ProgramNo = row["PROGRAM_NO"].AsInteger();
    // MODUL_AD and PROGRAM_AD hold message numbers, not texts. On product type 1, a MODUL_AD of 15
    // is looked up as message 15 of module 204. The LEFT JOINs may find no module or program, and
    // the name then stays as the draft was made with it.
    const int nameModule = TablesOfProductLine().nameModule;
    if (!row["MODUL_AD"].IsNull())
        draft->ModulAd = Message(row["MODUL_AD"].AsInteger(), nameModule).Text();
    if (!row["PROGRAM_AD"].IsNull())
        draft->ProgramAd = Message(row["PROGRAM_AD"].AsInteger(), nameModule).Text();
    draft->RapForDataSirano = row["SIRANO"].AsInteger();
    draft->RapForDataPrgno = row["PRGNO"].AsInteger();
    draft->RapForDataSirket = row["SIRKET"].AsString();
    draft->RapForDataSube = row["SUBE"].AsString();
    draft->RapForDataRapno = row["RAPNO"].AsString();
    draft->RapForDataKulno = row["KULNO"].AsInteger();
    draft->RapForDataTarih = row["TARIH"].AsDateTime();
    draft->RapForDataAciklama = row["ACIKLAMA"].AsString();
    draft->RapForDataYtl1 = IsYes(row, "YTL1");
    draft->RapForDataYtl2 = IsYes(row, "YTL2");
    draft->RapForDataYtl3 = IsYes(row, "YTL3");
    draft->RapForDataYtl4 = IsYes(row, "YTL4");
    draft->ModulRaporunaEkle = IsYes(row, "MODUL_RAPORUNA_EKLE");
    draft->ModulRaporunaEklenecekModulNo = row["RAPORUNA_EKLENEN_MODULNO"].AsInteger();
    draft->ModulRaporunaEklenecekProgNo = row["RAPORUNA_EKLENEN_PROGNO"].AsInteger();
    draft->GrupAciklama = row[spare::raportaslak::Grup].AsString();
    draft->WebNavigatorRaportId = row[spare::raportaslak::WebRaporu].AsInteger();
    draft->SetDbObjectName(row["DBOBJECT_NAME"].AsString());
    // Outside the commercial line the column is ignored and the draft is always a sheet, so no
    // layout is loaded for it below.
    const int view = commercial ? row["RAPVIEWTYPE"].AsInteger() : 0;
    draft->RaporViewType = view == 1   ? TRaporViewType::rvtGrid
                           : view == 2 ? TRaporViewType::rvtPivot
                                       : TRaporViewType::rvtSheet;
    if (const QString rules = row["DINAMIKTARIH"].AsString(); !rules.isEmpty())
        draft->DinamikTarih = TRaporTaslakDinamikTarihList::Deserialize(rules);
    // The two layouts have a column each, and only the one that matches the view is read: a pivot
    // draft ignores whatever GRIDLAYOUT holds.
    if (draft->RaporViewType == TRaporViewType::rvtGrid && !row["GRIDLAYOUT"].IsNull())
        draft->Layout = row["GRIDLAYOUT"].AsBytes();
    if (draft->RaporViewType == TRaporViewType::rvtPivot && !row["PIVOTLAYOUT"].IsNull())
        draft->Layout = row["PIVOTLAYOUT"].AsBytes();
    // Each branch numbers its users: the owner is the one of that number in the branch where the draft was made.
    const QString branch = draft->RapForDataSube.isEmpty() ? Session().GetValue() : draft->RapForDataSube;
    // When no user of that number is found in the branch, the draft is still returned and
    // KullaniciAdi is left unset here.
    if (const TKullanP* owner = users.FindUserByKulNo(ktUser, draft->KullaniciNo, branch))
        draft->KullaniciAdi = owner->KULLANICI_ISIM;
    draft->TaslakBilgiFlags &= ~fgPrepare;
    return draft;
}

// Called once for each row of a draft. YETKILI "12" with branch "3" is added as "12;3". A draft
// without entries still has one row from the LEFT JOIN, with YETKILI empty, and that adds nothing.
void AddAuthorised(TRaporTaslakBilgi& draft, const DbRow& row)
{
    const QString entry = row["YETKILI"].AsString();
    if (draft.YetkilendirmeTipiListelimi() && !entry.isEmpty())
        draft.YetkiliKullanicilar += entry + ';' + row["SUBEISYERI"].AsString();
}

/// The users of every branch, a row for each branch of a user.
TKullanPEngine SessionUsers()
{
    return TKullanPEngine({.perBranch = true, .dataPrepared = true, .branches = skutDontUseSubeKoduRestriction});
}

// The condition must pick a single draft: only the first row makes one, and the rows after it just
// add their authorised entries to it. No visibility is applied, and the result is null when no row
// comes.
std::unique_ptr<TRaporTaslakBilgi> RaporTaslakBilgiOku(const QString& condition, const Params& params)
{
    TKullanPEngine users = SessionUsers();
    users.Switch(ktUser);
    std::unique_ptr<TRaporTaslakBilgi> draft;
    for (const DbRow& row : Select(RaporTaslakListSQL(condition), ListParams() + params)) {
        if (!draft)
            draft = RaporTaslakBilgiDoldur(row, users);
        AddAuthorised(*draft, row);
    }
    return draft;
}

TRaporTaslakBilgiKayitResult Failure(TTaslakBilgiKayitResultMessageReasonType reason, const QString& text)
{
    return {krtNotOK, text, reason};
}

// Tells whether two drafts compete for the same default. Module reports are compared by RAPNO
// alone. For the other kind module and program decide, so 5/10 and 5/11 are different reports even
// with equal RAPNO.
bool SameReport(const TRaporTaslakBilgi& a, const TRaporTaslakBilgi& b)
{
    if (a.RaporTaslakTipi != b.RaporTaslakTipi)
        return false;
    if (a.RaporTaslakTipi == rttModulRaporlari)
        return a.RapForDataRapno == b.RapForDataRapno;
    return a.ModulNo == b.ModulNo && a.ProgramNo == b.ProgramNo;
}

/// Runs `work` in a transaction when asked; a failure or an exception rolls it back.
template <class Work>
TRaporTaslakBilgiKayitResult InTransaction(bool transaction, Message onException, Work work)
{
    // Without a transaction `work` runs directly, and undoing partial writes is then up to whoever
    // set KovTransaction to false. With one, a result that is not Ok skips the Commit and is
    // rolled back as `unit` goes out of scope. A Commit that throws is reported as a failure as
    // well.
    std::optional<Transaction> unit;
    try {
        if (transaction)
            unit.emplace();
        TRaporTaslakBilgiKayitResult result = work();
        if (result.Ok() && unit)
            unit->Commit();
        return result;
    } catch (const std::exception& error) {
        return Failure(rmrtError, onException.Text() + '\n' + ExceptionMessage());
    }
}

} // namespace

void TRaporTaslakEngine::FillUserRaporTaslakBilgiListForModulRaporlari(const QString& rapNo)
{
    // The NOT NULL tests stand outside the visibility text, so they hold for administrators too,
    // for whom that text is empty.
    FillUserRaporTaslakBilgiList(
        "RT.TASLAK_TIPI = 0 AND RFD.RAPNO = CAST(:rapno AS varchar)",
        VisibilityCondition(true) + " AND RT.MODUL_NO IS NOT NULL AND RT.PROGRAM_NO IS NOT NULL", {{"rapno", rapNo}});
}

void TRaporTaslakEngine::FillUserRaporTaslakBilgiListForRaporModulu()
{
    FillUserRaporTaslakBilgiList("RT.TASLAK_TIPI = 1", VisibilityCondition(true), {});
}

void TRaporTaslakEngine::FillUserRaporTaslakBilgiListForJustModulNoProgNo(int modulNo, int programNo, bool justModul)
{
    // The branch of an entry is not compared here. A session in branch 3 also gets a draft whose
    // entry names its user number with branch 1, which the two fills above would leave out.
    FillUserRaporTaslakBilgiList(justModul ? "RT.MODUL_NO = :modul"
                                           : "RT.MODUL_NO = :modul AND RT.PROGRAM_NO = :program",
                                 VisibilityCondition(false), {{"modul", modulNo}, {"program", programNo}});
}

void TRaporTaslakEngine::FillUserRaporTaslakBilgiList(const QString& condition, const QString& visibility,
                                                      const Params& params)
{
    // This destroys the drafts of the previous fill, so pointers taken from Listed must not be
    // kept across a fill.
    UserRaporTaslakBilgiList.clear();
    TKullanPEngine users = SessionUsers();
    users.Switch(ktUser);
    const bool commercial = CommercialLine();
    // Zero stands for no draft yet, hence the extra test for it below. With serials 7, 7, 9 the
    // first row makes a draft, the second only adds its entry, and the third makes the next draft.
    int serial = 0;
    TRaporTaslakBilgi* current = nullptr;
    for (const DbRow& row : Select(RaporTaslakListSQL(condition + visibility), ListParams() + params)) {
        // The rows of a draft come together; one that may not be run is passed over with all its rows.
        if (row["SIRANO"].AsInteger() != serial || serial == 0) {
            serial = row["SIRANO"].AsInteger();
            auto draft = RaporTaslakBilgiDoldur(row, users);
            // The right to query is checked only on the commercial line and only for
            // rttRaporModulu; other drafts are listed without it.
            const bool listed = !commercial || draft->RaporTaslakTipi != rttRaporModulu ||
                                HakVeTarihKilidiKontrol(draft->ModulNo, draft->ProgramNo, Access::Query, {}, false);
            // The pointer is to the draft itself, not to the list's slot, so it stays good when
            // the vector grows.
            current = listed ? UserRaporTaslakBilgiList.emplace_back(std::move(draft)).get() : nullptr;
        }
        if (current)
            AddAuthorised(*current, row);
    }
}

std::unique_ptr<TRaporTaslakBilgi> TRaporTaslakEngine::FindRaporTaslakBilgi(int rapForDataSirano)
{
    return RaporTaslakBilgiOku("RT.RAPFORDATA_SIRANO = :sirano", {{"sirano", rapForDataSirano}});
}

TRaporTaslakSecimResult TRaporTaslakEngine::RaporTaslakSecimResultOlustur(int rapForDataSirano)
{
    TRaporTaslakSecimResult result;
    result.SecimResultTipi = TRaporTaslakSecimResultTipi::srtFromDatabase;
    result.RaporTaslakBilgi = RaporTaslakBilgiOku("RFD.SIRANO = :sirano", {{"sirano", rapForDataSirano}});
    return result;
}

// The list keeps ownership of the draft it returns; null when the serial is not in the last fill.
TRaporTaslakBilgi* TRaporTaslakEngine::Listed(int rapForDataSirano) const
{
    for (const auto& draft : UserRaporTaslakBilgiList) {
        if (draft->RapForDataSirano == rapForDataSirano)
            return draft.get();
    }
    return nullptr;
}

bool TRaporTaslakEngine::KullaniciListesindeVarMi(int rapForDataSirano) const
{
    return Listed(rapForDataSirano) != nullptr;
}

// `draft` must not be null. It is saved before it joins the list, so after a failure it is not
// listed and is destroyed with the parameter.
TRaporTaslakBilgiKayitResult TRaporTaslakEngine::RaporTaslakBilgiKaydet(std::unique_ptr<TRaporTaslakBilgi> draft)
{
    TRaporTaslakBilgiKayitResult result = RaporTaslakBilgiKaydet(*draft);
    const bool listed = std::ranges::any_of(UserRaporTaslakBilgiList, [&](const auto& each) { return each == draft; });
    if (result.Ok() && !listed)
        UserRaporTaslakBilgiList.push_back(std::move(draft));
    return result;
}

TRaporTaslakBilgiKayitResult TRaporTaslakEngine::RaporTaslakBilgiKaydet(TRaporTaslakBilgi& draft)
{
    // Entries that the draft does not keep are dropped before the save, and they stay dropped in
    // the object even when the save fails.
    draft.YetkiliKullanicilar.removeIf([&](const QString& entry) { return !draft.KeepsAuthorisedEntry(entry); });
    TRaporTaslakBilgiKayitResult result = InTransaction(KovTransaction, msg::KaydedilemediHata, [&] {
        return draft.SaveToDB() ? TRaporTaslakBilgiKayitResult()
                                : Failure(rmrtUnsuccessfulDBOpr, msg::Kaydedilemedi.Text());
    });
    // This changes only the objects in memory, and only after a successful save. If drafts 7 and 9
    // share a RAPNO and 9 is saved as the default, 7 loses its mark in the list.
    if (result.Ok() && draft.VarsayilanTaslak) {
        for (const auto& other : UserRaporTaslakBilgiList) {
            if (other.get() != &draft && SameReport(*other, draft))
                other->VarsayilanTaslak = false;
        }
    }
    return result;
}

TRaporTaslakBilgiKayitResult TRaporTaslakEngine::RaporTaslakBilgiSil(TRaporTaslakBilgi& draft,
                                                                     std::unique_ptr<TRaporTaslakBilgi>* deleted)
{
    QString refusal;
    // Both checks come before the transaction, so a refused deletion does not touch the database.
    // The right to delete is needed by administrators too; only the ownership test is waived for
    // them.
    if (!HakVeTarihKilidiKontrolMesajli(draft.ModulNo, draft.ProgramNo, Access::Delete, {}, false, refusal))
        return Failure(rmrtEksikYetki, refusal);
    if (!Session().GetAdminKullanici() && !draft.OwnedBySessionUser())
        return Failure(rmrtEksikYetki, msg::BaskasininTaslagi.Text());
    TRaporTaslakBilgiKayitResult result = InTransaction(KovTransaction, msg::SilinemediHata, [&] {
        return draft.DeleteFromDB() ? TRaporTaslakBilgiKayitResult()
                                    : Failure(rmrtUnsuccessfulDBOpr, msg::Kaydedilemedi.Text());
    });
    if (result.Ok()) {
        // Searched by address, because the draft may come from FindRaporTaslakBilgi and not be
        // listed. In that case `deleted` is left as it was.
        const auto found =
            std::ranges::find_if(UserRaporTaslakBilgiList, [&](const auto& each) { return each.get() == &draft; });
        if (found != UserRaporTaslakBilgiList.end()) {
            // The draft has to be moved out before the erase. When `deleted` is null, the erase
            // destroys the draft and the caller's reference must not be used again.
            if (deleted)
                *deleted = std::move(*found);
            UserRaporTaslakBilgiList.erase(found);
        }
    }
    return result;
}

TRaporTaslakBilgiKayitResult TRaporTaslakEngine::TumRaporTaslakBilgileriniSil()
{
    TRaporTaslakBilgiKayitResult outcome;
    // Runs backwards because a deletion erases its element and shifts only those after it, which
    // are done already. If the middle one of three is refused, index 0 is still the first draft.
    // Each deletion has its own transaction, so earlier ones stand when a later one fails.
    for (auto index = UserRaporTaslakBilgiList.size(); index-- > 0;) {
        TRaporTaslakBilgiKayitResult result = RaporTaslakBilgiSil(*UserRaporTaslakBilgiList[index]);
        // The others are still deleted; the answer says that one was not.
        if (!result.Ok() && outcome.Ok())
            outcome = result;
    }
    return outcome;
}

const TReportExectionList& TReportExectionList::Instance()
{
    // Built on the first call and shared from then on; nothing changes it afterwards.
    static const TReportExectionList list;
    return list;
}

TReportExectionList::TReportExectionList()
{
    // Lists that own their numbers: the array behind an initializer list in a pair ends with the pair's initializer.
    const std::pair<int, std::vector<int>> programs[] = {
        {1, {24, 123}},
        {4, {244, 246}},
        {5, {44}},
        {6, {10, 12}},
        {7, {35}},
        {8, {35}},
        {9, {35}},
        {10, {35}},
        {12, {100, 238, 240, 250, 253, 256, 267, 278, 279, 280, 283, 287, 289, 293, 296}},
        {14, {90}},
        {16, {90, 97}},
        {21, {8}},
        {27, {3, 7}},
        {28, {34}},
        {30, {1, 78, 81, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98}},
        {35, {36}},
        {40, {22}},
        {43, {17, 18, 19, 20, 21, 25, 27, 30}},
        {48, {46}},
    };
    for (const auto& [module, numbers] : programs) {
        for (const int program : numbers)
            pairs_.insert(qint64(module) << 32 | program);
    }
}

bool TReportExectionList::IsInExectionList(int modulNo, int programNo) const
{
    // The cast to quint32 keeps a negative program from spreading its sign over the module half:
    // without it, 4 and -1 would give -1, whatever the module.
    return pairs_.contains(qint64(modulNo) << 32 | quint32(programNo));
}

} // namespace tavelmor
