#include "ledger/posting/deductible_vat.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/posting/deductible_vat_dialog.h"
#include "platform/clock.h"

#include <algorithm>

namespace tavelmor {

namespace {

using R = TIndKDVRec;

/// The longest goods and quantity texts that the tables keep: as long as the lists gather them of an invoice's lines.
constexpr int kGoodsWidth = 4000;

/// The texts that all four tables have.
constexpr struct {
    const char* column;
    QString R::*field;
    int width;
} kTexts[] = {
    {"FTSERI_NO", &R::FtSeri, 3},
    {"CARIUNVAN", &R::SaticiUnvan, 100},
    {"CARIKIMLIKVERGI_NO", &R::SaticiVKNo, 15},
    {"VERGI_DAIRESI", &R::VergiDaire, 50},
    {"MALCINS", &R::MalCins, kGoodsWidth},
    {"MALMIKTAR", &R::MalMiktar, kGoodsWidth},
    {"GGB_NO", &R::GGBNo, 18},
    {"ARACIKIMLIKVERGI_NO", &R::AraciVKNo, 15},
    {"KDVDONEMI", &R::KDVDonem, 6},
    {"IADEISLEMTURU", &R::IadeIslemTuru, 50},
    {"ZEMINSISTEMNO", &R::ZeminSistemNo, 50},
    {"TAPUKAYITYEVNUM", &R::TapuKayitYevNum, 50},
    {"SEKTORNUM", &R::SektorNum, 50},
    {"ALTSEKTORNUM", &R::AltSektorNum, 50},
    {"KONUTTESLIMIYAPILAN", &R::KonutTeslimiYapilanKisi, 50},
};

/// ISLEM_TIPI by which the lists know a voucher line's row that has VAT data.
constexpr int kVatRow = 0;

/// A row of one of the tables: what finds it, what else it takes, and what it takes only when it is new.
struct VatRow {
    QString table;
    Params key;
    Params own;
    Params whenNew;
};

QString Equations(const Params& columns, const QString& separator)
{
    QStringList equations;
    for (const Param& column : columns)
        equations << column.Name + " = :" + column.Name;
    return equations.join(separator);
}

void Write(const R& record, const VatRow& row)
{
    Params values = row.own + Params{{spare::indkdv::AlisTarihi, DateOrNull(record.AlisTarihi)}};
    for (const auto& text : kTexts)
        values.append({text.column, TextOrNull(record.*text.field, text.width)});
    const QString user = Session().GetKullaniciAdi();

    const Params changed = values + Params{{"DUZELTMEYAPANKUL", user}, {"DUZELTMETARIHI", Now()}};
    if (Execute("UPDATE " + row.table + " SET " + Equations(changed, ", ") + " WHERE " + Equations(row.key, " AND "),
                changed + row.key) == 0)
        InsertRow(row.table, row.key + values + row.whenNew + Params{{"KAYITYAPANKUL", user}, {"KAYITTARIHI", Now()}});
}

/// Copying or sorting a voucher gives each line a row, a blank one where the line had none.
bool HoldsVatData(const DbRow& stored)
{
    if (!stored[spare::indkdv::AlisTarihi].IsEmpty() || !stored["FTFIS_NO"].AsString().trimmed().isEmpty())
        return true;
    return std::ranges::any_of(kTexts,
                               [&](const auto& text) { return !stored[text.column].AsString().trimmed().isEmpty(); });
}

/// What is stored takes the place of what was offered. A row that only the e-ledger has filled, or a blank one,
/// changes nothing.
void Read(R& record, const VatRow& row)
{
    const DbRow stored = SelectRow("SELECT * FROM " + row.table + " WHERE " + Equations(row.key, " AND "), row.key);
    if (!stored || (stored.Has("ISLEM_TIPI") && stored["ISLEM_TIPI"].AsInteger() != kVatRow) || !HoldsVatData(stored))
        return;
    record.AlisTarihi = stored[spare::indkdv::AlisTarihi].AsDate();
    record.FtFisNo = stored["FTFIS_NO"].AsString();
    for (const auto& text : kTexts)
        record.*text.field = stored[text.column].AsString();
}

/// A row of the document's branch, where it is given, becomes that branch's also where it was stored under another:
/// else the session's when it is new.
void SetBranch(VatRow& row, std::optional<int> branch)
{
    (branch ? row.own : row.whenNew).append({"SUBE_KODU", branch.value_or(Session().GetSubeKodu())});
}

VatRow VoucherRow(const R& record, const VoucherKey& voucher, int line, std::optional<int> branch = std::nullopt)
{
    VatRow row{"TBLTAVFISEK",
               {{"TAVYIL_KODU", voucher.period.year},
                {"TAVAY_KODU", voucher.period.month},
                {"TAVFISNO", voucher.number},
                {"TAVSIRA", line}},
               {{"FTFIS_NO", TextOrNull(record.FtFisNo, 20)}, {"ISLEM_TIPI", kVatRow}}};
    SetBranch(row, branch);
    return row;
}

VatRow InvoiceRow(const R& record, const InvoiceKey& invoice)
{
    // The row is the invoice's branch's, whichever branch's session writes it: another branch's invoice of the number
    // and account keeps its own.
    VatRow row{"TBLFATUIRSEK",
               {{"SUBE_KODU", invoice.SUBE_KODU.value_or(Session().GetSubeKodu())},
                {"FTIRSIP", invoice.FTIRSIP},
                {"FATIRS_NO", invoice.FATIRS_NO},
                {"CARI_KODU", invoice.CARI_KODU}},
               {{"FTFIS_NO", TextOrNull(record.FtFisNo, 20)}},
               {{"ISLETME_KODU", Session().Isletme_Kodu}}};
    (record.IndTip == itAlacak ? row.key : row.whenNew).append({"KDV", record.KDVOran});
    if (record.KDVEkDeger != 0)
        row.own.append({spare::fatuirsek::KdvEkDeger, record.KDVEkDeger});
    if (record.KDVMatrahEkDeger != 0)
        row.own.append({spare::fatuirsek::KdvMatrahEkDeger, record.KDVMatrahEkDeger});
    return row;
}

} // namespace

bool IndKDVPrmVarMi(VatSource source, TIndTip side, bool exportRegistered)
{
    const bool exportsOnly = exportRegistered && source == VatSource::Invoice && side == itAlacak;
    return Exists(QString("SELECT 1 FROM INDKDVPRM WHERE MODULTIPI = :modul AND INDTIP = :tip AND %1 = 'E'")
                          .arg(spare::indkdvprm::BelgeSorulur) +
                      (exportsOnly ? " AND IHRKAYITLIGETIR = 'E'" : ""),
                  {{"modul", source}, {"tip", side}});
}

void TavFisEkIndKDVYaz(const TIndKDVRec& record, const VoucherKey& voucher, int line, std::optional<int> branch)
{
    Write(record, VoucherRow(record, voucher, line, branch));
}

void FatUirsEkIndKDVYaz(const TIndKDVRec& record, const InvoiceKey& invoice)
{
    Write(record, InvoiceRow(record, invoice));
}

void DekOtraEkIndKDVYaz(const TIndKDVRec& record, const ReceiptLineKey& line, const QString& text)
{
    VatRow row{"TBLDEKOTRAEK",
               {{"SUBE_KODU", line.SUBE_KODU},
                {"B_A", record.IndTip},
                {"DEKSERI_NO", line.DEKSERI_NO},
                {"DEKDEKONT_NO", line.DEKDEKONT_NO},
                {"DEKSIRA_NO", line.DEKSIRA_NO}},
               {{spare::dekontek::BelgeTipi, TextOrNull(text, 50)}}};
    (record.IndTip == itAlacak ? row.key : row.whenNew) +=
        Params{{"KDV", record.KDVOran}, {"FISNO", record.FtFisNo.left(20)}};
    Write(record, row);
}

void KasaEkIndKDVYaz(const TIndKDVRec& record, const QString& cashRegister, QDate date, int line,
                     std::optional<int> branch)
{
    VatRow row{.table = "TBLKASAEK",
               .key = {{"KSMAS_KOD", cashRegister},
                       {"KASAIO", record.IndTip == itBorc ? "C" : "G"},
                       {"KASATARIH", date},
                       {"KASASIRA", line}}};
    SetBranch(row, branch);
    Write(record, row);
}

bool IndKDVTavGirisCagir(const VoucherKey& voucher, int line, TIndKDVRec& record, std::optional<int> branch)
{
    Read(record, VoucherRow(record, voucher, line));
    return EditVatDocument(record, [&](const R& entered) { TavFisEkIndKDVYaz(entered, voucher, line, branch); });
}

bool IndKDVFatGirisCagir(const InvoiceKey& invoice, TIndKDVRec& record)
{
    Read(record, InvoiceRow(record, invoice));
    return EditVatDocument(record, [&](const R& entered) { FatUirsEkIndKDVYaz(entered, invoice); });
}

} // namespace tavelmor
