/*
 * Turns a fixed-width line into a chart account and writes that account with its group and extra
 * row. ParseChartLine judges the line by itself; InsertImportedAccount judges the result against
 * the accounts already in the chart. Both append their faults to the caller's list instead of
 * raising them, so the caller can go on to the next line. The lines have to be handled one after
 * another in the file's order, because an account may depend on one written just before it.
 */
#include "ledger/imports/chart_text_import.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/accounts/account_rules.h"
#include "ledger/imports/fixed_width_file.h"
#include "ledger/posting/voucher.h"
#include "platform/clock.h"
#include "platform/errors.h"

namespace tavelmor {

namespace {

constexpr int kUserNameWidth = 12;
/// The import's name is kept in the first extra field, which holds no more.
constexpr int kImportNameWidth = 100;

/// A field that takes one of some capital letters, and the one it takes when it is empty.
struct Letter {
    // Counted from one: the account code fills columns 1 to 35, so the first letter stands in 36.
    int column;
    const char* letters;
    const char* fallback;
    const char* error;
};

// These six letters and the text fields fill the line without a gap: code 1 to 35, letter 36,
// names 37 to 86 and 87 to 136, group 137 to 144, letters 145 to 149. Widening one field moves all
// that follow.
constexpr Letter kAgm{36, "AGM", "M", "HESAP TURU (A/G/M) DOGRU DEGIL"};
constexpr Letter kBlkz{145, "APGIN", "A", "HESAP TIPI (A/P/G/I/N) DOGRU DEGIL"};
constexpr Letter kCalisTip{146, "BA", "B", "CALISMA TIPI (B/A) DOGRU DEGIL"};
constexpr Letter kYedek5{147, "EH", "H", "DOVIZLE DEGERLENSIN (E/H) DOGRU DEGIL"};
constexpr Letter kYedek6{148, "EH", "H", "PARASAL HESAP (E/H) DOGRU DEGIL"};
constexpr Letter kHesaplamaTuru{149, "KOV", "K", "HESAPLAMA TURU (K/O/V) DOGRU DEGIL"};

} // namespace

std::optional<MuPlanRec> ParseChartLine(const QString& line, int number, QStringList& errors)
{
    // The list may already hold the faults of earlier lines, so this line is judged by whether the
    // list grows beyond this size.
    const qsizetype before = errors.size();
    const FixedWidthLine fields(line);
    // An empty column takes the fallback without a fault. A wrong letter is noted but still
    // returned, so that the rest of the line is checked too.
    const auto letter = [&](const Letter& field) {
        const QString text = fields.Cut(field.column, 1);
        if (text.isEmpty())
            return QString(field.fallback);
        if (!QString(field.letters).contains(text))
            errors << FieldError(field.error, number, field.column, 1);
        return text;
    };
    MuPlanRec account{.HesapKodu = fields.Cut(1, 35),
                      .Agm = letter(kAgm),
                      .HS_Adi = fields.Cut(37, 50),
                      .Hs_Yd_Adi = fields.Cut(87, 50),
                      .Hs_GrKod = fields.Cut(137, 8),
                      .KayitYapanKul = Session().GetKullaniciAdi().left(kUserNameWidth),
                      .KayitTarihi = Today()};
    // The letter in column 36 has been checked by now and may have left a fault. Inserting at the
    // old size puts the fault of the code in column 1 ahead of it.
    if (account.HesapKodu.isEmpty())
        errors.insert(before, FieldError("HESAP KODU DOGRU DEGIL", number, 1, 35));
    // Main accounts are the chart's first level: one below another would count its accounts' lines twice in the
    // trial balance of main accounts, and a first-level account of another level would count them in none.
    const bool firstLevel = AccountDepth(account.HesapKodu) == 1;
    // So "100-01" may not be A, and "100" may be neither G nor M. An empty column 36 counts as M,
    // which refuses "100" as well. The second test skips an empty code, already reported above.
    if (account.Agm == "A" && !firstLevel)
        errors << FieldError("ALT HESAP ANA HESAP OLAMAZ", number, kAgm.column, 1);
    else if (!account.HesapKodu.isEmpty() && firstLevel && (account.Agm == "G" || account.Agm == "M"))
        errors << FieldError("ILK SEVIYEDEKI HESAP ANA HESAP OLMALI", number, kAgm.column, 1);
    if (account.Hs_GrKod.isEmpty())
        errors << FieldError("HESAP GRUP KODU DOGRU DEGIL", number, 137, 8);
    account.Hs_Blkz = letter(kBlkz);
    account.Calis_Tip = letter(kCalisTip);
    account.Yedek5 = letter(kYedek5);
    account.Yedek6 = letter(kYedek6);
    account.HesaplamaTuru = letter(kHesaplamaTuru);
    return errors.size() == before ? std::optional(account) : std::nullopt;
}

// Returns true only when the account has been written. Each early return leaves the transaction
// without a commit, so nothing of a refused account remains.
bool InsertImportedAccount(const MuPlanRec& account, const ChartOwner& owner, const QString& importName, int number,
                           QStringList& errors)
{
    Transaction transaction;
    // An account already in the chart is neither changed nor reported, so importing a file again
    // adds just what is absent.
    if (Exists("SELECT 1 FROM TBLMUPLAN WHERE HESAP_KODU = :kod", {{"kod", account.HesapKodu}}))
        return false;
    // The added "-" limits the match to whole levels: "120-01" lies above "120-01-005" but not
    // above "120-010".
    if (Exists("SELECT 1 FROM TBLMUPLAN WHERE AGM = 'M' AND starts_with(CAST(:kod AS text), HESAP_KODU || '-')",
               {{"kod", account.HesapKodu}})) {
        errors << FieldError("UST HESAP MUAVIN HESAP OLDUGU ICIN ALTINA HESAP ACILAMAZ", number, 1, 35);
        return false;
    }
    // The opposite case: accounts below this code may be in the chart before the code itself is.
    if (account.Agm == "M" && Exists("SELECT 1 FROM TBLMUPLAN WHERE starts_with(HESAP_KODU, CAST(:kod AS text) || '-')",
                                     {{"kod", account.HesapKodu}})) {
        errors << FieldError("ALTINDA HESAP OLAN HESAP MUAVIN OLAMAZ", number, kAgm.column, 1);
        return false;
    }
    // The main accounts' totals take an account's lines through its main account; below none, they would be left out
    // of them, and the trial balance of main accounts would not balance.
    if (const QString main = MainAccountCode(account.HesapKodu);
        main != account.HesapKodu && !Exists("SELECT 1 FROM TBLMUPLAN WHERE HESAP_KODU = :kod", {{"kod", main}})) {
        // A file therefore has to give "120" before "120-01", unless the chart already has it.
        errors << FieldError("ANA HESAP TANIMLI DEGIL", number, 1, 35);
        return false;
    }
    if (!Exists("SELECT 1 FROM TBLMUGRUP WHERE GRUP_KOD = :grup", {{"grup", account.Hs_GrKod}})) {
        // Whatever keeps the group from being added keeps the account from nothing.
        try {
            // An inner transaction of its own: when the insert fails, for example because another
            // user has just added the group, only this step is undone and the account can still be
            // written.
            Transaction group;
            InsertRow("TBLMUGRUP", {{"ISLETME_KODU", owner.unit}, {"GRUP_KOD", account.Hs_GrKod}});
            group.Commit();
        } catch (const Exception&) {
        }
    }
    InsertRow("TBLMUPLAN", {{"SUBE_KODU", owner.branch},
                            {"ISLETME_KODU", owner.unit},
                            {"HESAP_KODU", account.HesapKodu},
                            {"AGM", account.Agm},
                            {"HS_ADI", account.HS_Adi},
                            {"HS_YD_ADI", account.Hs_Yd_Adi},
                            {"HS_GRKOD", account.Hs_GrKod},
                            {"HS_BLKZ", account.Hs_Blkz},
                            {"CALIS_TIP", account.Calis_Tip},
                            {"CALIS_BAG", account.CALIS_BAG},
                            {"DOVIZLIMI", account.Dovizlimi},
                            {"DOVIZKONTROL", account.DovizKontrol},
                            {"DOVIZ_TIPI", account.Doviz_Tipi},
                            {"HESAPLAMATURU", account.HesaplamaTuru},
                            {spare::muplan::Duzeltilecek, account.Yedek5},
                            {spare::muplan::Parasal, account.Yedek6},
                            {"UPDATE_KODU", account.Update_Kodu},
                            {"KAYITYAPANKUL", account.KayitYapanKul},
                            {"KAYITTARIHI", account.KayitTarihi}});
    // Written in the same transaction as the account, so that neither row exists without the
    // other.
    InsertRow("TBLMUPLANEK", {{"KOD", account.HesapKodu},
                              {"KULL1S", TextOrNull(importName, kImportNameWidth)},
                              {"KAYITYAPANKUL", account.KayitYapanKul},
                              {"KAYITTARIHI", account.KayitTarihi}});
    transaction.Commit();
    return true;
}

} // namespace tavelmor
