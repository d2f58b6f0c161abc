// Vouchers from a spreadsheet: each row is typed into the voucher window as one line.

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/voucher_lines.h"
#include "ledger/vouchers/voucher_excel_data.h"
#include "ledger/vouchers/voucher_form.h"
#include "platform/dates.h"
#include "ui/forms/data_import_error.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message SiraKucuk{2929};
constexpr Message HesapYok{2930};
constexpr Message ReferansYok{2931};
constexpr Message ProjeYok{2932};
constexpr Message BorcAlacakGecersiz{1963, nmDekont};
} // namespace msg

// KeyOf pads shorter numbers to this width but leaves longer ones uncut, so StartImportedVoucher
// can still see and refuse them.
constexpr int kNumberLength = 15;

// The period comes from the voucher date, not from the row's YilKod and AyKod. Padding makes "42"
// and "0042" the same voucher. An empty number becomes fifteen zeros, which pass for digits, so
// emptiness has to be tested on FisNo itself.
VoucherKey KeyOf(const TTavYevExcelData& row)
{
    return {Period::Of(row.FisTarih), row.FisNo.trimmed().rightJustified(kNumberLength, '0')};
}

/// Read once for each value while the checks of many rows last; without them, for each row.
template <class Value>
Value Remembered(QHash<QString, Value>* seen, const QString& key, const std::function<Value()>& read)
{
    if (!seen)
        return read();
    const auto found = seen->constFind(key);
    // A negative answer is kept too, so an unknown code repeated on many rows is looked up once.
    return found != seen->cend() ? *found : *seen->insert(key, read());
}

} // namespace

// Answers shared by the rows checked between BeginRowChecks and EndRowChecks. They are not
// refreshed in between, so they must not outlive the outermost pair; depth counts the nested
// calls.
struct TTavYevForm::ImportRowChecks {
    int depth = 0;
    QHash<QString, int> lastLines;
    QHash<QString, LineAccount> accounts;
    QHash<QString, bool> references;
    QHash<QString, bool> projects;
};

namespace {

// Gives the first objection found, or an empty caption where the row passes. Without checks, each
// answer is read afresh.
Caption Objection(const TTavYevExcelData& row, TTavYevForm::ImportRowChecks* checks)
{
    const VoucherKey key = KeyOf(row);
    const int lastLine = Remembered<int>(checks ? &checks->lastLines : nullptr, key.ToString(), [&] {
        return SelectValue(QString("SELECT MAX(SIRA) FROM TAVFIS") + kWhereLines, key.ToParams()).AsInteger();
    });
    if (lastLine > row.Sira)
        return msg::SiraKucuk;
    // Spaces around the code are dropped first, so "100" and "100 " share one remembered account.
    const QString code = row.HesapKodu.trimmed();
    const LineAccount account =
        Remembered<LineAccount>(checks ? &checks->accounts : nullptr, code, [&] { return LineAccount::Read(code); });
    if (!account.isDetail)
        return msg::HesapYok;
    // The reference is looked up only where the account needs one, so a row of another account
    // passes whatever its RefKod holds.
    if (account.needsReference && !Remembered<bool>(checks ? &checks->references : nullptr, row.RefKod,
                                                    [&] { return ReferenceExists(row.RefKod); }))
        return msg::ReferansYok;
    if (Session().ProjeUygulamasi && !Remembered<bool>(checks ? &checks->projects : nullptr, row.ProjeKodu,
                                                       [&] { return ProjectExists(row.ProjeKodu); }))
        return msg::ProjeYok;
    // An empty side passes. Any other text must be exactly 1 or 2, so "1 " with a space is
    // refused.
    if (!row.BA.isEmpty() && row.BA != "1" && row.BA != "2")
        return {msg::BorcAlacakGecersiz.Text() + "  [1-2]", msg::BorcAlacakGecersiz};
    return {};
}

} // namespace

ImportColumns TTavYevExcelData::Columns()
{
    using Row = TTavYevExcelData;
    // Some columns have an empty fourth value, among them FFisTarih, FDovTip, FDovTut and
    // FKaynakBelgeTarih: ImportLine puts these into the line itself.
    return {
        {"FYilKod", &Row::YilKod, 1428, {}, OptionalColumn},
        {"FAyKod", &Row::AyKod, 529},
        {"FFisNo", &Row::FisNo, 532},
        {"FFisTip", &Row::FisTip, 714},
        {"FFisTarih", &Row::FisTarih, 533},
        {"FSira", &Row::Sira, 628},
        {"FHesapKodu", &Row::HesapKodu, 503, "HES_KOD"},
        {"FBA", &Row::BA, 635, "BA"},
        {"FAciklama1", &Row::Aciklama1, 535, "ACIKLAMA1", OptionalColumn},
        {"FAciklama2", &Row::Aciklama2, 536, "ACIKLAMA2", OptionalColumn},
        {"FEvrakTarih", &Row::EvrakTarih, 629, "EVRAKTARIHI", OptionalColumn},
        {"FRefKod", &Row::RefKod, 630, "REF_KOD", OptionalColumn},
        {"FProjeKodu", &Row::ProjeKodu, 1222, "proje_kodu"},
        {"FMiktar", &Row::Miktar, 609, "MIKTAR", OptionalColumn, ndstMiktar},
        {"FTutar", &Row::Tutar, 632, "TUTAR", RequiredColumn, ndstTutar},
        {"FFirmaDovTut", &Row::FirmaDovTut, 1496, "FirmaDovTut", OptionalColumn, ndstFirmaDovTut},
        {"FDovTip", &Row::DovTip, 580, {}, OptionalColumn},
        {"FDovTut", &Row::DovTut, 637, {}, OptionalColumn, ndstDovTutar},
        {"FAciklama3", &Row::Aciklama3, 1553, "ACIKLAMA3", OptionalColumn},
        {"FKaynakBelgeTuru", &Row::KaynakBelgeTuru, 2468, "cbBelgeTuru", OptionalColumn},
        {"FKaynakBelgeNo", &Row::KaynakBelgeNo, 2103, "neBelgeNo", OptionalColumn},
        {"FKaynakBelgeTarih", &Row::KaynakBelgeTarih, 2369, {}, OptionalColumn},
        {"FKaynakOdemeTur", &Row::KaynakOdemeTur, -5115, "neOdemeTur", OptionalColumn},
        {"FKaynakDovKurTarih", &Row::KaynakDovKurTarih, 2624, "neDovKurTarih", OptionalColumn},
        {"FKaynakDovKur", &Row::KaynakDovKur, 2627, "neKaynakDovKur", OptionalColumn},
    };
}

// The IFRS columns are derived from the statutory ones, so a column added there appears here too
// unless it is listed below. FDovTut stays in its place but takes another caption number and the
// decimals of ndstTutar. The search for it is not checked, so the statutory list must keep a
// column of that name.
ImportColumns TTavYevUFRSExcelData::Columns()
{
    static const QStringList statutoryOnly{"FTutar",          "FFirmaDovTut",       "FDovTip",
                                           "FKaynakOdemeTur", "FKaynakDovKurTarih", "FKaynakDovKur"};
    ImportColumns columns = TTavYevExcelData::Columns();
    std::erase_if(columns, [](const TKovFieldProperties& column) { return statutoryOnly.contains(column.Name); });
    *std::ranges::find(columns, "FDovTut", &TKovFieldProperties::Name) = {
        "FDovTut", &TTavYevExcelData::DovTut, 2443, {}, OptionalColumn, ndstTutar};
    return columns;
}

void TTavYevForm::DataImportWizardShow(const QString& fileName)
{
    if (IsIfrs())
        ShowExcelImport<TTavYevUFRSExcelData>(fileName);
    else
        ShowExcelImport<TTavYevExcelData>(fileName);
}

void TTavYevForm::DataImportAttriubteChange(TKovFieldProperties& column)
{
    // The base goes first, so that the settings below have the last word. The project column is
    // required and shown while ProjeUygulamasi is on, optional and hidden while it is off.
    DataImportTarget::DataImportAttriubteChange(column);
    if (column.Name == "FBA")
        column.Title = "B/A (1/2)";
    else if (column.Name == "FFisTip")
        column.Title = "Fiş Tip (M/T/E/A/K)";
    else if (column.Name == "FProjeKodu")
        column.Optional = column.Hidden = !Session().ProjeUygulamasi;
    else if (column.Name == "FRefKod")
        column.Hidden = !TavSettings().Is("REF");
}

void TTavYevForm::DataImportValidation(TBaseExcel& row)
{
    DataImportTarget::DataImportValidation(row);
    // An objection replaces the status the base has set; without one, that status stays. The cast
    // throws if the row is not a TTavYevExcelData or derived from it.
    if (const Caption objection = Objection(dynamic_cast<TTavYevExcelData&>(row), rowChecks_.get());
        !objection.IsEmpty())
        row.SetStatus(dsFail, objection);
}

void TTavYevForm::BeginRowChecks()
{
    if (!rowChecks_)
        rowChecks_ = std::make_shared<ImportRowChecks>();
    ++rowChecks_->depth;
}

void TTavYevForm::EndRowChecks()
{
    // After two nested begins, the first end leaves depth at 1 and keeps the answers; the second
    // drops them. An end without a begin does nothing.
    if (rowChecks_ && --rowChecks_->depth == 0)
        rowChecks_.reset();
}

// Neighbouring rows with the same key go into one voucher. Rows for A, A, B, A open A, then B,
// then A again, so an unsorted sheet costs extra openings.
void TTavYevForm::DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done)
{
    std::optional<VoucherKey> current;
    qsizetype imported = 0;
    // Left checked, the box would make SplitVat take VAT out of each imported amount, and a
    // question about a VAT line would follow each post.
    kdvcheckbox.SetChecked(false);
    ImportEachRow<TTavYevExcelData>(rows, done, [&](TTavYevExcelData& row) {
        // The sheet's key is compared, not the window's: if saving the header moves the voucher to
        // a free number, the following rows still go into that voucher.
        if (const VoucherKey key = KeyOf(row); key != current) {
            StartImportedVoucher(key, row);
            // Set only once the voucher is open, so a refused voucher is not taken for the current
            // one.
            current = key;
        }
        ImportLine(row);
        ++imported;
    });
    // Before the voucher's lines are read again, as the window does at once.
    CountManyLines(imported);
    if (TavFis_Inq.Active()) {
        SetQueries();
        PlaceFocus(HES_KOD);
    }
}

// Checks the voucher's general data, leaves the previous voucher and opens this one on its lines
// page. Only the first row of a run supplies the type.
void TTavYevForm::StartImportedVoucher(const VoucherKey& key, const TTavYevExcelData& row)
{
    const auto refuse = [this] { throw EDataImportException("Fiş genel bilgilerinde hata!", MAS_FISNO.Name()); };
    // Only the first letter counts: " tx" gives "T", and an empty type gives "M".
    const QString type = row.FisTip.trimmed().isEmpty() ? "M" : row.FisTip.trimmed().first(1).toUpper();
    const bool isNumber = std::ranges::all_of(key.number, [](QChar c) { return c >= '0' && c <= '9'; });
    if (IsEmptyDate(row.FisTarih) || row.FisNo.trimmed().isEmpty() || !isNumber || key.number.size() > kNumberLength ||
        !QStringView(u"MTEAK").contains(type))
        refuse();

    // The voucher before is left as a user leaves its lines: its difference is rounded, and where vouchers must
    // balance, one that does not keeps the import in it.
    if (YevPageControl.ActivePage() == &YevSheet2 && !MayLeaveVoucher(false))
        refuse();
    ShowHeaderPage();
    ShowDate(row.FisTarih);
    OpenHeaders(key.period);
    if (!OpenVoucher(key))
        refuse();
    // A stored voucher keeps its own type, whatever the row says.
    if (!stored_)
        TavMas_Inq["FISTIP"] = type;
    YevPageControl.SetActivePage(YevSheet2);
    YevPageControlChange();
}

void TTavYevForm::ImportLine(TTavYevExcelData& row)
{
    // Insert fills in the line's defaults, so the row's values must come after it.
    TavFis_Inq.Insert();
    TavFis_Inq["TARIH"] = row.FisTarih;
    // For IFRS, StampLine writes the company currency into DOVIZTIP when the line is posted.
    if (!IsIfrs())
        TavFis_Inq["DOVIZTIP"] = row.DovTip;
    TavFis_Inq["DOVIZTUT"] = row.DovTut;
    pnlbelgebilgi.ShowRate(date_);
    pnlbelgebilgi.SetDocumentDate(IsEmptyDate(row.KaynakBelgeTarih) ? row.FisTarih : row.KaynakBelgeTarih);
    SetControlValues(row.JsonData(), false);
    TavFis_Inq.Post();
}

} // namespace tavelmor
