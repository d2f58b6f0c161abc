// The account card's side of a spreadsheet import.

#include "ledger/accounts/account_import.h"

#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/accounts/account_card.h"
#include "ledger/accounts/account_rules.h"
#include "ledger/posting/account_codes.h"
#include "platform/turkish_text.h"

#include <QScopeGuard>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message FarkHesabiGecersiz{3274};
constexpr Message EnvanterHesabiDegil{3446};
constexpr Message IsletmeKodu{1588, 4};
constexpr Message SubeKodu{1907, 4};
constexpr Message BaskaIsletme{3002, 5};
constexpr Message IsletmeYaDaSubeGecersiz{3003, 5};
constexpr Message DegerEvetHayirOlmali{-6781};
constexpr Message DegerGecersiz{-7440};
constexpr Message DovizTipiYok{-209};
} // namespace msg

// Stands for a unit or branch code that belongs to no single one; the branch check below has the
// same -1 in its SQL.
constexpr int kCommon = -1;

} // namespace

// Ties each spreadsheet column to a member of the row and to the card's control that takes its
// value. The account code is the one column not marked optional.
ImportColumns TMuplanExcelData::Columns()
{
    using Data = TMuplanExcelData;
    // A column without a title takes its control's.
    ImportColumns columns{{"fHesapKodu", &Data::fHesapKodu, {}, "HESAP_KODU"}};
    const auto optional = [&](const QString& name, auto member, const QString& control, const Caption& title = {}) {
        columns.emplace_back(name, member, title, control, OptionalColumn);
    };
    optional("fHesapTur", &Data::fHesapTur, "agm");
    optional("fHesapAdi", &Data::fHesapAdi, "HS_ADI");
    optional("fHesapTipi", &Data::fHesapTipi, "HS_BLKZ");
    optional("fYabanciHesapAdi", &Data::fYabanciHesapAdi, "HS_YD_ADI");
    optional("fGrupKodu", &Data::fGrupKodu, "HS_GRKOD");
    optional("fCalismaTip", &Data::fCalismaTip, "CALIS_TIP");
    optional("fCariBaglanti", &Data::fCariBaglanti, "Calis_Bag");
    optional("FEnvanterDefterindeRaporlansin", &Data::FEnvanterDefterindeRaporlansin,
             "chkEnvanterDefterindeRaporlansin");
    optional("fDovizli", &Data::fDovizli, "yedek5");
    optional("fParasalHesap", &Data::fParasalHesap, "yedek6");
    optional("fDovizTip", &Data::fDovizTip, "DOVIZ_TIPI");
    optional("fHesaplamaTuru", &Data::fHesaplamaTuru, "HESAPLAMATURU");
    optional("fEnfFHesKod", &Data::fEnfFHesKod, "EnfFHesKod");
    int index = 0;
    for (const auto member :
         {&Data::fkull1s, &Data::fkull2s, &Data::fkull3s, &Data::fkull4s, &Data::fkull5s, &Data::fkull6s,
          &Data::fkull7s, &Data::fkull8s, &Data::fkull1n, &Data::fkull2n, &Data::fkull3n, &Data::fkull4n,
          &Data::fkull5n, &Data::fkull6n, &Data::fkull7n, &Data::fkull8n}) {
        // The index must follow the order of the member list: 0 to 7 give kull1s to kull8s, and 8
        // to 15 give kull1n to kull8n. A member moved in the list would be filled from another
        // control's column.
        const QString control = QString("kull%1%2").arg(index % 8 + 1).arg(index < 8 ? "s" : "n");
        optional("f" + control, member, control);
        ++index;
    }
    // The unit comes first, since it decides which branches there are.
    optional("FIsletmeKodu", &Data::FIsletmeKodu, "IsletmeKodu", msg::IsletmeKodu);
    optional("FSubeKodu", &Data::FSubeKodu, "SubeKodu", msg::SubeKodu);
    return columns;
}

// Callers ask this before they use the unit or branch number, since both members hold 0 when the
// sheet has no such column, and 0 alone does not tell a missing value from a given one.
bool TMuplanExcelData::Fills(const Control& control) const
{
    const auto isItsColumn = [&](const TKovFieldProperties& column) {
        return column.InculededField && !column.Hidden && column.RefControlName == control.Name();
    };
    return std::any_of(layout_->Columns.begin(), layout_->Columns.end(), isItsColumn);
}

void TTavHesapForm::DataImportWizardShow(const QString& fileName)
{
    ShowExcelImport<TMuplanExcelData>(fileName, EkSahalar.Fields.Serialize());
}

void TTavHesapForm::DataImportAttriubteChange(TKovFieldProperties& column)
{
    DataImportTarget::DataImportAttriubteChange(column);
    // For these columns the control's state replaces whatever the base class decided about hiding.
    // A hidden column also makes Fills answer false, so a disabled unit or branch box keeps the
    // sheet's value out of the record.
    if (column.Name.startsWith("fkull") || column.Name == "FIsletmeKodu" || column.Name == "FSubeKodu")
        column.Hidden = !column.Control->Enabled();
}

// Checks one row before it is imported, and may also rewrite its inventory flag. The base class
// and the extra fields go first, and a failure in the extra fields ends the check. Some later
// failures return at once, while the checks of choices and of the inventory account only set the
// status and let the rest run.
void TTavHesapForm::DataImportValidation(TBaseExcel& imported)
{
    DataImportTarget::DataImportValidation(imported);
    auto& row = dynamic_cast<TMuplanExcelData&>(imported);
    if (!EkSahalar.Fields.DataImportValidation(row))
        return;
    CheckImportedChoices(row);

    // Lower case is accepted here: "e" becomes "E". An empty flag passes as not given.
    const QString inventory = TurkishUpper(row.FEnvanterDefterindeRaporlansin);
    if (!inventory.isEmpty() && inventory != "E" && inventory != "H")
        return row.SetStatus(dsFail,
                             msg::DegerEvetHayirOlmali.Format(chkEnvanterDefterindeRaporlansin.GetCaption(), "E-H"));
    // The check box takes the flag in capitals, as the check reads it.
    row.FEnvanterDefterindeRaporlansin = inventory;
    // The account's fitness is tested only when the row gives both code and level. With "E", code
    // 153 at level A passes, while the same code at level M fails.
    if (inventory == "E" && !row.fHesapKodu.isEmpty() && !row.fHesapTur.isEmpty() &&
        !CanBeInInventoryBook(row.fHesapKodu, row.fHesapTur))
        row.SetStatus(dsFail, msg::EnvanterHesabiDegil);

    // The card forgets a currency that it does not know as it is typed; a sheet's row says so instead.
    if (row.fDovizTip != 0 && !(row.fDovizTip > 0 && CurrencyName(row.fDovizTip)))
        return row.SetStatus(dsFail, msg::DovizTipiYok);

    // A code with its "-" is looked up as it stands, as the card takes it typed: an account opened before the levels
    // were changed keeps its code, which the levels may no longer write.
    if (!row.fEnfFHesKod.isEmpty() &&
        !(AccountCodeAsKept(row.fEnfFHesKod) && IsInflationDifferenceAccount(row.fEnfFHesKod)))
        return row.SetStatus(dsFail, msg::FarkHesabiGecersiz);
    CheckImportedOwner(row);
}

void TTavHesapForm::CheckImportedChoices(TMuplanExcelData& row) const
{
    // Compares the value exactly with the parts between the dashes, so "M" passes for "A-G-M" but
    // "m" does not. An empty value is left alone. The same string of choices is shown in the
    // message.
    const auto check = [&](const QString& value, const Control& control, const QString& allowed) {
        if (!value.isEmpty() && !allowed.split(u'-').contains(value))
            row.SetStatus(dsFail, msg::DegerGecersiz.Format(control.CompanionLabel()->GetCaption(), allowed));
    };
    check(row.fHesapTipi, HS_BLKZ, "A-P-G-I-N");
    check(row.fHesapTur, agm, "A-G-M");
    check(row.fCalismaTip, CALIS_TIP, "B-A");
    check(row.fCariBaglanti, Calis_Bag, "E-B-H-F");
    check(row.fHesaplamaTuru, HESAPLAMATURU, "K-O-V");
}

// Checks the unit and branch as a pair. With the session in unit 1, a sheet that gives unit 2
// needs a branch column as well, or the row fails. When only the branch is given, it must belong
// to the session's unit.
void TTavHesapForm::CheckImportedOwner(TMuplanExcelData& row) const
{
    const bool hasUnit = row.Fills(SubeIsl.IsletmeKodu);
    const bool hasBranch = row.Fills(SubeIsl.SubeKodu);
    const Params owner{{"isletme", hasUnit ? row.FIsletmeKodu : Session().Isletme_Kodu}, {"sube", row.FSubeKodu}};
    // The common unit skips the unit checks, but a branch given beside it is still checked below.
    if (hasUnit && row.FIsletmeKodu != kCommon) {
        if (!hasBranch && row.FIsletmeKodu != Session().Isletme_Kodu)
            row.SetStatus(dsFail, msg::BaskaIsletme);
        else if (hasBranch &&
                 !Exists("SELECT 1 FROM TBLISLETMELER WHERE ISLETME_KODU = :isletme AND AKTIF = 'E'", owner))
            row.SetStatus(dsFail, msg::IsletmeYaDaSubeGecersiz);
    }
    // Branch -1 is accepted under whichever unit is given, provided its own row is active.
    if (hasBranch && !Exists(R"(SELECT 1 FROM TBLSUBELER
                                WHERE SUBE_KODU = :sube AND (SUBE_KODU = -1 OR ISLETME_KODU = :isletme) AND AKTIF = 'E')",
                             owner))
        row.SetStatus(dsFail, msg::IsletmeYaDaSubeGecersiz);
}

// Under the policy of new records only, marks the rows whose account already exists so that they
// are passed over. Other policies leave the rows as the base class prepared them.
void TTavHesapForm::BeforeDataImportProgress(ImportRows& rows, const TOnImportProgressDone& done,
                                             TDataImportPolicyFlags policy)
{
    DataImportTarget::BeforeDataImportProgress(rows, done, policy);
    if (policy != fgOnlyNewRecord)
        return;
    // All codes are read once into a set, which spares a query for each row of the sheet.
    const QStringList codes = SelectTexts("SELECT HESAP_KODU FROM MUPLAN");
    const QSet<QString> known(codes.begin(), codes.end());
    for (size_t i = 0; i < rows.size(); ++i) {
        // A copy, because the formatting changes the code in place. The row keeps its own
        // spelling, while the comparison uses the formatted one.
        QString code = dynamic_cast<TMuplanExcelData&>(*rows[i]).fHesapKodu;
        HesapKoduFormatla(code);
        if (!known.contains(code))
            continue;
        rows[i]->SetStatus(dsIgnore);
        rows[i]->StatusMessage.clear();
        rows[i]->Ignore = true;
        // Reports the skipped row by its index in the list, if the caller gave a callback.
        if (done)
            done(static_cast<int>(i));
    }
}

void TTavHesapForm::DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done)
{
    // Names looked up are kept for this one run. The guard drops them on every way out, exceptions
    // included, so that later work on the card does not meet old names.
    groupNames_.emplace();
    SubeIsl.KeepNames(true);
    const auto forget = qScopeGuard([this] {
        groupNames_.reset();
        SubeIsl.KeepNames(false);
    });
    ImportEachRow<TMuplanExcelData>(rows, done, [this](TMuplanExcelData& row) { ImportAccount(row); });
    // Refreshed once after the last row, not after each.
    list_.Refresh();
}

void TTavHesapForm::ImportAccount(const TMuplanExcelData& row)
{
    // From a fresh row: a save leaves the next account on show, which a row without a code would change.
    Muplan_inq.Insert();
    SetControlValues(row.JsonData(), false);
    // Brings the control values into the record before the direct assignments below. Done after
    // them, it could put the controls' contents over the sheet's unit and branch.
    Muplan_inq.UpdateRecord();
    EkSahalar.Fields.ImportValues(row);
    if (row.Fills(SubeIsl.SubeKodu))
        Muplan_inq["SUBE_KODU"] = row.FSubeKodu;
    if (row.Fills(SubeIsl.IsletmeKodu)) {
        Muplan_inq["ISLETME_KODU"] = row.FIsletmeKodu;
        // A common account cannot keep a branch of its own by default: unit -1 without a branch
        // column is stored with branch -1 too.
        if (row.FIsletmeKodu == kCommon && !row.Fills(SubeIsl.SubeKodu))
            Muplan_inq["SUBE_KODU"] = kCommon;
    }
    Save();
}

} // namespace tavelmor
