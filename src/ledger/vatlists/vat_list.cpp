#include "ledger/vatlists/vat_list.h"

#include "core/db/bounded_lock.h"
#include "core/db/connection.h"
#include "core/db/snapshot_reader.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/messages.h"

#include <algorithm>

namespace tavelmor {

namespace msg {
constexpr Message ListeninSekmesi{14763};
} // namespace msg

namespace {

QString Flag(const DbRow& row, const char* column)
{
    return row[column].AsString().trimmed().toUpper();
}

} // namespace

std::optional<VatListGeneralChoices> ReadVatListGeneralChoices(TIndTip kind)
{
    // Every unit's invoice row holds the options, which each save writes into all of them; a unit without a row of
    // its own reads another's, the session's own coming first and one common to all units next.
    const DbRow row =
        SelectRow(R"(SELECT KDVLIMATRAH, MALCINSISINIRI, MALCINSSTR, MALMIKTARSINIRI, TEVTUTARGETIR, STOK_ADI_SAHASI
                     FROM TBLINDKDVPRM WHERE MODULTIPI = 'F' AND INDTIP = :tip
                     ORDER BY CASE WHEN ISLETME_KODU = :isletme THEN 0 WHEN ISLETME_KODU = -1 THEN 1 ELSE 2 END,
                              ISLETME_KODU)",
                  {{"tip", QString(QChar(kind))}, {"isletme", Session().Isletme_Kodu}});
    if (!row)
        return std::nullopt;
    return VatListGeneralChoices{.options = {.sadeceKdvliMatrah = Flag(row, "KDVLIMATRAH") == "E",
                                             .malCinsiSinir = Flag(row, "MALCINSISINIRI") == "E",
                                             .malHizmetSinir = Flag(row, "MALMIKTARSINIRI") == "E",
                                             .malCinsiStr = row["MALCINSSTR"].AsString(),
                                             .tevkifatTutarGetir = Flag(row, "TEVTUTARGETIR") == "E"},
                                 .stokAdiSahasi = row["STOK_ADI_SAHASI"].AsString().trimmed()};
}

VatListOptions ReadVatListOptions(TIndTip kind)
{
    const std::optional<VatListGeneralChoices> general = ReadVatListGeneralChoices(kind);
    return general ? general->options : VatListOptions{};
}

std::optional<VatListSourceParameters> ReadVatListSourceParameters(VatSource source, TIndTip kind)
{
    // The session's own unit first; a row common to all units (-1) otherwise.
    const DbRow row =
        SelectRow(QString(R"(SELECT GENELKISIT, KDVTUTARKISIT, KDVMATRAHKISIT, GRUP, STOK_ADI_SAHASI, MALCINSSTR,
                                          %1, IHRKAYITLIGETIR, SIRA, %2
                                   FROM INDKDVPRM WHERE MODULTIPI = :modul AND INDTIP = :tip
                                   ORDER BY ISLETME_KODU DESC)")
                      .arg(spare::indkdvprm::IsimSiniri, spare::indkdvprm::BelgeSorulur),
                  {{"modul", QString(QChar(char(source)))}, {"tip", QString(QChar(kind))}});
    if (!row)
        return std::nullopt;
    return VatListSourceParameters{.genel = row["GENELKISIT"].AsString(),
                                   .tutar = row["KDVTUTARKISIT"].AsString(),
                                   .matrah = row["KDVMATRAHKISIT"].AsString(),
                                   .grup = row["GRUP"].AsString(),
                                   .stokAdiSahasi = row["STOK_ADI_SAHASI"].AsString().trimmed(),
                                   .malCinsStr = row["MALCINSSTR"].AsString(),
                                   .nameLimit = row[spare::indkdvprm::IsimSiniri].AsInteger(),
                                   .exportRegistered = Flag(row, "IHRKAYITLIGETIR") == "E",
                                   .sira = row["SIRA"].AsString(),
                                   .bilgiAl = Flag(row, spare::indkdvprm::BelgeSorulur) == "E"};
}

namespace {

Variant NullWhenEmpty(const QString& text)
{
    return text.trimmed().isEmpty() ? Variant() : Variant(text);
}

QString YesNo(bool flag)
{
    return flag ? "E" : "H";
}

} // namespace

void SaveVatListParameters(TIndTip kind, const QList<std::pair<VatSource, VatListSourceChoices>>& sources,
                           const VatListGeneralChoices& general)
{
    Transaction transaction;
    for (const auto& [source, choices] : sources) {
        Execute(QString(R"(INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, %1, GENELKISIT, KDVTUTARKISIT,
                                            KDVMATRAHKISIT, SIRA, GRUP, IHRKAYITLIGETIR, KAYITYAPANKUL, KAYITTARIHI)
                   VALUES (:isletme, :modul, :tip, :bilgi, CAST(:genel AS text), CAST(:tutar AS text),
                           CAST(:matrah AS text), CAST(:sira AS varchar), CAST(:grup AS varchar), :ihracat,
                           :kullanici, :tarih)
                   ON CONFLICT (ISLETME_KODU, MODULTIPI, INDTIP) DO UPDATE
                   SET %1 = EXCLUDED.%1, GENELKISIT = EXCLUDED.GENELKISIT,
                       KDVTUTARKISIT = EXCLUDED.KDVTUTARKISIT, KDVMATRAHKISIT = EXCLUDED.KDVMATRAHKISIT,
                       SIRA = EXCLUDED.SIRA, GRUP = EXCLUDED.GRUP, IHRKAYITLIGETIR = EXCLUDED.IHRKAYITLIGETIR,
                       DUZELTMEYAPANKUL = EXCLUDED.KAYITYAPANKUL, DUZELTMETARIHI = EXCLUDED.KAYITTARIHI)")
                    .arg(spare::indkdvprm::BelgeSorulur),
                {{"isletme", Session().Isletme_Kodu},
                 {"modul", QString(QChar(char(source)))},
                 {"tip", QString(QChar(kind))},
                 {"bilgi", YesNo(choices.bilgiAl)},
                 {"genel", NullWhenEmpty(choices.genel)},
                 {"tutar", NullWhenEmpty(choices.tutar)},
                 {"matrah", NullWhenEmpty(choices.matrah)},
                 {"sira", NullWhenEmpty(choices.sira)},
                 {"grup", NullWhenEmpty(choices.grup)},
                 {"ihracat", YesNo(choices.exportRegistered)},
                 {"kullanici", Session().GetKullaniciAdi()},
                 {"tarih", Today()}});
    }
    // The general options hold for every business unit's invoice row of the list kind.
    const VatListOptions& options = general.options;
    QString sql = R"(UPDATE TBLINDKDVPRM SET MALCINSSTR = CAST(:malcins AS varchar), KDVLIMATRAH = :kdvli,
                            MALCINSISINIRI = :cinssiniri, MALMIKTARSINIRI = :miktarsiniri)";
    Params params{{"malcins", NullWhenEmpty(options.malCinsiStr)},
                  {"kdvli", YesNo(options.sadeceKdvliMatrah)},
                  {"cinssiniri", YesNo(options.malCinsiSinir)},
                  {"miktarsiniri", YesNo(options.malHizmetSinir)},
                  {"tip", QString(QChar(kind))}};
    if (kind == itBorc) {
        sql += ", TEVTUTARGETIR = :tevkifat";
        params.append({"tevkifat", YesNo(options.tevkifatTutarGetir)});
    }
    if (!general.stokAdiSahasi.isEmpty()) {
        sql += ", STOK_ADI_SAHASI = :stokadi";
        params.append({"stokadi", general.stokAdiSahasi});
    }
    Execute(sql + " WHERE MODULTIPI = 'F' AND INDTIP = :tip", params);
    transaction.Commit();
}

QString VatListPeriod(int year, int month)
{
    return QString("%1%2").arg(year, 4, 10, QChar('0')).arg(month, 2, 10, QChar('0'));
}

const QList<VatListSource>& VatListSources()
{
    static const QList<VatListSource> sources{
        {VatSource::Invoice, "Fatura Kayıtları", FetchInvoiceLines, true, InvoiceReadersBeside},
        {VatSource::Voucher, "Tavelmor Kayıtları", FetchJournalLines},
        {VatSource::Cash, "Kasa Kayıtları", FetchCashLines},
        {VatSource::Receipt, "Dekont Kayıtları", FetchReceiptLines},
    };
    return sources;
}

const VatListSource& VatListSourceOf(VatSource source)
{
    const QList<VatListSource>& sources = VatListSources();
    return *std::find_if(sources.begin(), sources.end(),
                         [&](const VatListSource& row) { return row.source == source; });
}

namespace {

/// The transaction that the connection's writes belong to; empty where it has written nothing.
QString OwnTransaction()
{
    return SelectValue("SELECT CAST(pg_current_xact_id_if_assigned() AS text)").AsString();
}

} // namespace

QList<VatListLine> FetchVatList(VatSource source, const VatListRequest& request, const VatListOptions& options)
{
    const VatListSource& row = VatListSourceOf(source);
    if (!row.fetch)
        RaiseUnavailable(msg::ListeninSekmesi.Format(row.tab));
    // The marks of a source and what is read by them belong together; two fetches of one unit wait for each other.
    const bool outermost = !InTransaction();
    VatListRequest own = request;
    for (int reader = 0; row.readsOnly && outermost && row.readersBeside && reader < row.readersBeside(request.kind);
         ++reader)
        own.beside << std::make_shared<SnapshotReader>();
    Transaction transaction;
    if (row.readsOnly && outermost && ThreadConnection()->DBType() == dtPostgreSQL)
        Execute("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    const QString lock = QString("indkdv.%1").arg(Session().Isletme_Kodu);
    if (!request.waiting) {
        LockUntilTransactionEnds(lock);
    } else if (!LockUntilTransactionEndsWithin(lock, std::chrono::milliseconds(0))) {
        request.waiting(true);
        LockUntilTransactionEnds(lock);
        request.waiting(false);
    }
    // Taken before the reading: a row written after it counts as written since the fetch.
    const bool versioned = ThreadConnection()->DBType() == dtPostgreSQL;
    const QString seenAsOf =
        versioned ? SelectValue("SELECT CAST(pg_current_snapshot() AS text)").AsString() : QString();
    QList<VatListLine> lines = row.fetch(own, options);
    QStringList ownWrites;
    if (versioned) {
        if (const QString written = OwnTransaction(); !written.isEmpty())
            ownWrites << written;
    }
    for (VatListLine& line : lines) {
        line.seenAsOf = seenAsOf;
        line.ownWrites = ownWrites;
    }
    transaction.Commit();
    return lines;
}

namespace {

/// The texts and amounts that `SetListEntries` reads, by the columns of the list statements.
constexpr std::pair<const char*, QString TIndKDVRec::*> kListTexts[] = {
    {"CARIUNVAN", &TIndKDVRec::SaticiUnvan},
    {"CARIKIMLIKVERGI_NO", &TIndKDVRec::SaticiVKNo},
    {"MALCINS", &TIndKDVRec::MalCins},
    {"MALMIKTAR", &TIndKDVRec::MalMiktar},
    {"GGB_NO", &TIndKDVRec::GGBNo},
    {"KDVDONEMI", &TIndKDVRec::KDVDonem},
    {"ARACIKIMLIKVERGI_NO", &TIndKDVRec::AraciVKNo},
    {"VERGI_DAIRESI", &TIndKDVRec::VergiDaire},
    {"IADEISLEMTURU", &TIndKDVRec::IadeIslemTuru},
    {"ZEMINSISTEMNO", &TIndKDVRec::ZeminSistemNo},
    {"TAPUKAYITYEVNUM", &TIndKDVRec::TapuKayitYevNum},
    {"SEKTORNUM", &TIndKDVRec::SektorNum},
    {"ALTSEKTORNUM", &TIndKDVRec::AltSektorNum},
    {"KONUTTESLIMIYAPILAN", &TIndKDVRec::KonutTeslimiYapilanKisi},
};
constexpr std::pair<const char*, Decimal TIndKDVRec::*> kListAmounts[] = {
    {"KDVMATRAH", &TIndKDVRec::KDVMatrah},
    {"KDV", &TIndKDVRec::KDV},
};
static_assert(std::size(kListTexts) == std::tuple_size_v<decltype(ListEntryColumns::texts)>);
static_assert(std::size(kListAmounts) == std::tuple_size_v<decltype(ListEntryColumns::amounts)>);

} // namespace

ListEntryColumns::ListEntryColumns(const DbColumns& columns)
{
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = columns.PlaceOf(kListTexts[i].first);
    for (size_t i = 0; i < amounts.size(); ++i)
        amounts[i] = columns.PlaceOf(kListAmounts[i].first);
}

void SetListEntries(TIndKDVRec& rec, const DbRow& row, const ListEntryColumns& columns)
{
    for (size_t i = 0; i < columns.texts.size(); ++i)
        rec.*kListTexts[i].second = row[columns.texts[i]].AsString();
    for (size_t i = 0; i < columns.amounts.size(); ++i)
        rec.*kListAmounts[i].second = row[columns.amounts[i]].AsDecimal();
}

void SetListEntries(TIndKDVRec& rec, const DbRow& row)
{
    SetListEntries(rec, row, ListEntryColumns(row.Columns()));
}

void SetTevkifatOdenen(VatListLine& line, Decimal amount)
{
    TIndKDVRec& rec = line.rec;
    const Decimal paidSoFar = rec.ToplamTevOdenenTut - rec.Beyan2OdenKdvTut + amount;
    rec.Beyan2OdenKdvTut = amount;
    rec.TopIndKdvTut = amount + rec.TevOlmIndKdvTut;
    rec.ToplamTevOdenenTut = paidSoFar;
    rec.OdenTevKdvTut = amount;
}

namespace {

QString PaidTable(VatSource source)
{
    return source == VatSource::Receipt ? "TBLDEKOTRAEKTEVKIFAT" : "TBLFATUIRSEKTEVKIFAT";
}

/// The rows of paid withholding that stand for a line's document, that of the extension row `key`: a receipt line's
/// are its group's, which the list pays as one document.
std::pair<QString, Params> PaidRows(VatSource source, const VatListLine& line, qint64 key)
{
    if (source == VatSource::Receipt)
        return ReceiptPaidRows(line, key);
    return {"REFINCKEYNO = :inckey", {{"inckey", key}}};
}

/// What is recorded as paid of a line's withholding in the periods after `period`.
Decimal PaidLater(VatSource source, const VatListLine& line, const QString& period)
{
    const auto [rows, params] = PaidRows(source, line, line.incKey);
    return SelectValue("SELECT COALESCE(SUM(ODENENTEVKIFAT), 0) FROM " + PaidTable(source) + " WHERE " + rows +
                           " AND DONEM > :donem",
                       params + Params{{"donem", period}})
        .AsDecimal();
}

} // namespace

PaidAmountCheck EnterPaidAmount(VatListLine& line, Decimal amount, VatSource source, const QString& period)
{
    line.changed = true;
    if (PaidLater(source, line, period) > 0)
        return PaidAmountCheck::LaterPeriodPaid;
    const TIndKDVRec& rec = line.rec;
    if (rec.ToplamTevOdenenTut - rec.Beyan2OdenKdvTut + amount > rec.TevKdvTut)
        return PaidAmountCheck::AboveWithholding;
    SetTevkifatOdenen(line, amount);
    return PaidAmountCheck::Accepted;
}

QList<VatListLine*> WithoutLaterPayments(QList<VatListLine*> lines, VatSource source, const QString& period)
{
    // A receipt line's payments may stand under any line of its group: where any later period holds a payment, each
    // line with withholding to share to asks.
    if (source == VatSource::Receipt) {
        if (!Exists("SELECT 1 FROM " + PaidTable(source) + " WHERE DONEM > :donem AND ODENENTEVKIFAT > 0",
                    {{"donem", period}}))
            return lines;
        lines.removeIf(
            [&](const VatListLine* line) { return line->rec.TevKdvTut > 0 && PaidLater(source, *line, period) > 0; });
        return lines;
    }
    QStringList keys;
    for (const VatListLine* line : lines) {
        if (line->incKey > 0)
            keys << QString::number(line->incKey);
    }
    if (keys.isEmpty())
        return lines;
    QSet<qint64> later;
    for (const DbRow& row :
         Select("SELECT REFINCKEYNO FROM " + PaidTable(source) + " WHERE REFINCKEYNO IN (" + keys.join(", ") +
                    ") AND DONEM > :donem GROUP BY REFINCKEYNO HAVING SUM(ODENENTEVKIFAT) > 0",
                {{"donem", period}}))
        later << row["REFINCKEYNO"].AsInteger();
    lines.removeIf([&](const VatListLine* line) { return line->incKey > 0 && later.contains(line->incKey); });
    return lines;
}

Decimal DistributeFifo(QList<VatListLine*> lines, Decimal amount)
{
    if (amount <= 0)
        return amount;
    QList<VatListLine*> open;
    for (VatListLine* line : lines) {
        const TIndKDVRec& rec = line->rec;
        // The amount typed is what the period pays, shared out anew: a document takes part while its withholding
        // exceeds what earlier periods paid of it, also one that an earlier press paid in full. Left with the amount
        // it had, that one would be paid beside a smaller amount typed again: 700 typed after 800 would record 900.
        if (rec.AlisTarihi.isValid() && rec.TevKdvTut > 0 &&
            rec.TevKdvTut > rec.ToplamTevOdenenTut - rec.Beyan2OdenKdvTut)
            open << line;
    }
    std::stable_sort(open.begin(), open.end(),
                     [](const VatListLine* a, const VatListLine* b) { return a->rec.AlisTarihi < b->rec.AlisTarihi; });
    Decimal left = amount;
    for (VatListLine* line : open) {
        const TIndKDVRec& rec = line->rec;
        // A document that the amount no longer reaches pays nothing in the period, whatever a press before gave it.
        if (left <= 0) {
            if (rec.Beyan2OdenKdvTut != 0) {
                SetTevkifatOdenen(*line, 0);
                line->changed = true;
            }
            continue;
        }
        const Decimal need = rec.TevKdvTut - rec.ToplamTevOdenenTut + rec.Beyan2OdenKdvTut;
        const Decimal paid = std::min(need, left);
        left -= need;
        SetTevkifatOdenen(*line, paid);
        line->changed = true;
    }
    return left < 0 ? Decimal(0) : left;
}

namespace {

constexpr Message kSonrakiDonemdeOdenmis{14471};
constexpr Message kOncekiDonemlerDegismis{14472};
constexpr Message kBelgeArtikYok{14473};
constexpr Message kTevkifatDegismis{14476};
constexpr Message kBuDonemdeOdenmis{14479};
constexpr Message kBuDonemdeOdenmisTutarAyni{14560};
constexpr Message kBelgeBilgileriDegismis{14979};

/// The document of a line as its user knows it.
QString DocumentNumber(VatSource source, const VatListLine& line)
{
    switch (source) {
    case VatSource::Invoice: return line.fatirsNo;
    case VatSource::Receipt: return QString("%1-%2").arg(line.seri).arg(line.belgeNo);
    case VatSource::Cash: return line.kasa + " " + FormatDate(line.kasaTarih);
    case VatSource::Voucher: return line.rec.TavFisNo;
    }
    return {};
}

/// Another station may have deleted a listed document since the list was fetched, or moved it to another number: its
/// corrections would then be kept for a document that is not there, or that is another one once its number is taken
/// again. The document is held until the save ends.
void RefuseDocumentGone(VatSource source, const VatListLine& line, TIndTip kind)
{
    QString sql;
    Params params;
    switch (source) {
    case VatSource::Invoice:
        sql = "TBLFATUIRS WHERE SUBE_KODU = :sube AND FTIRSIP = :ftirsip AND FATIRS_NO = :no AND CARI_KODU = :cari";
        params = {{"sube", line.sube}, {"ftirsip", line.ftirsip}, {"no", line.fatirsNo}, {"cari", line.cariKod}};
        break;
    case VatSource::Receipt:
        sql = "TBLDEKOTRA WHERE SUBE_KODU = :sube AND SERI_NO = :seri AND DEKONT_NO = :no AND SIRA_NO = :sira";
        params = {{"sube", line.sube}, {"seri", line.seri}, {"no", line.belgeNo}, {"sira", line.sira}};
        break;
    case VatSource::Cash:
        sql = "TBLKASA WHERE KSMAS_KOD = :kasa AND TARIH = :tarih AND IO = :io AND SIRA = :sira";
        params = {
            {"kasa", line.kasa}, {"tarih", line.kasaTarih}, {"io", kind == itBorc ? "C" : "G"}, {"sira", line.sira}};
        break;
    case VatSource::Voucher:
        sql = "TBLTAVFIS WHERE YIL_KODU = :yil AND AY_KODU = :ay AND FISNO = :fisno AND SIRA = :sira";
        params = {{"yil", line.yil}, {"ay", line.ay}, {"fisno", line.rec.TavFisNo}, {"sira", line.sira}};
        break;
    }
    if (!Exists("SELECT 1 FROM " + sql + " FOR KEY SHARE", params))
        throw EVatListOutdated(kBelgeArtikYok.Format(DocumentNumber(source, line)));
}

bool KeepsPaidWithholding(VatSource source)
{
    return source == VatSource::Invoice || source == VatSource::Receipt;
}

/// Another station may have changed a listed purchase's or receipt line's withholding since the list was fetched: the
/// paid amount was checked against the withholding as it was then, and the line's totals were worked out from it.
void RefuseWithholdingChanged(VatSource source, const VatListLine& line, TIndTip kind, int amountDecimals)
{
    if (!KeepsPaidWithholding(source) || kind != itBorc || !line.withholding)
        return;
    const Decimal now =
        source == VatSource::Invoice ? PurchaseWithholding(line, amountDecimals) : ReceiptWithholding(line);
    if (now != line.rec.TevKdvTut)
        throw EVatListOutdated(kTevkifatDegismis.Format(DocumentNumber(source, line)));
}

/// The extension rows that a changed line's save writes.
std::pair<QString, Params> ExtensionRows(VatSource source, const VatListLine& line, TIndTip kind)
{
    switch (source) {
    case VatSource::Invoice:
        return {
            "TBLFATUIRSEK WHERE SUBE_KODU = :sube AND FTIRSIP = :ftirsip AND FATIRS_NO = :no AND CARI_KODU = :cari" +
                QString(kind == itAlacak ? " AND KDV = :kdv" : ""),
            {{"sube", line.sube},
             {"ftirsip", line.ftirsip},
             {"no", line.fatirsNo},
             {"cari", line.cariKod},
             {"kdv", line.rec.KDVOran}}};
    case VatSource::Receipt:
        return {"TBLDEKOTRAEK WHERE SUBE_KODU = :sube AND DEKSERI_NO = :seri AND DEKDEKONT_NO = :no "
                "AND DEKSIRA_NO = :sira AND B_A = :tip" +
                    QString(kind == itAlacak ? " AND KDV = :kdv AND FISNO = :fisno" : ""),
                {{"sube", line.sube},
                 {"seri", line.seri},
                 {"no", line.belgeNo},
                 {"sira", line.sira},
                 {"tip", QString(QChar(kind))},
                 {"kdv", line.rec.KDVOran},
                 {"fisno", line.rec.FtFisNo.left(20)}}};
    case VatSource::Cash:
        return {
            "TBLKASAEK WHERE KSMAS_KOD = :kasa AND KASAIO = :io AND KASATARIH = :tarih AND KASASIRA = :sira",
            {{"kasa", line.kasa}, {"io", kind == itBorc ? "C" : "G"}, {"tarih", line.kasaTarih}, {"sira", line.sira}}};
    case VatSource::Voucher:
        return {"TBLTAVFISEK WHERE TAVYIL_KODU = :yil AND TAVAY_KODU = :ay AND TAVFISNO = :fisno AND TAVSIRA = :sira",
                {{"yil", line.yil}, {"ay", line.ay}, {"fisno", line.rec.TavFisNo}, {"sira", line.sira}}};
    }
    return {};
}

/// Transactions that began after the asking one and wrote a row before it reads the row: no more than this many
/// come meanwhile. Any other row's writer came before it, also that of a row frozen long ago, whose id is read as it
/// was given.
constexpr qint64 kWritersAhead = 1 << 20;

} // namespace

QString RowWriterSql(const QString& written, const QString& current)
{
    // The row keeps the low 32 bits of its writer's id: the full id is the one with those bits nearest below
    // `current` plus the writers that may come ahead, as the server counts ids across a wrap of the low bits.
    const QString now = QString("CAST(CAST(%1 AS text) AS bigint)").arg(current);
    const QString low = QString("CAST(CAST(%1 AS text) AS bigint)").arg(written);
    return QString("CAST(CAST(%1 + %3 - mod(mod(%1, 4294967296) + %3 + 4294967296 - %2, 4294967296) AS text) AS xid8)")
        .arg(now, low)
        .arg(kWritersAhead);
}

namespace {

/// Whether another station saved the line's texts since the list was fetched: the line holds them as they were then,
/// and its save would write them back over what that station saved. A row that this save wrote for a line before
/// this one is its own. Another station's save of a row that is still going on is waited for, and counts once done.
bool WrittenSince(VatSource source, const VatListLine& line, TIndTip kind)
{
    if (line.seenAsOf.isEmpty())
        return false;
    const auto [rows, params] = ExtensionRows(source, line, kind);
    // The rows are locked before their writers are compared, each as it then stands: a condition beside the lock
    // would pass over a row that another station is writing, as it stood before.
    const QString sql = QString("WITH R AS MATERIALIZED (SELECT %1 W FROM %2 FOR UPDATE) SELECT 1 FROM R "
                                "WHERE NOT pg_visible_in_snapshot(W, CAST(:gorulen AS pg_snapshot)) "
                                "AND CAST(W AS text) <> ALL (CAST(:kendi AS text[])) AND W <> pg_current_xact_id() "
                                "LIMIT 1")
                            .arg(RowWriterSql("xmin", "pg_current_xact_id()"), rows);
    return Exists(sql, params + Params{{"gorulen", line.seenAsOf}, {"kendi", line.ownWrites}});
}

/// The key of the first extension row that a line's save wrote, by which the period's paid withholding finds it.
qint64 WrittenRowKey(VatSource source, const VatListLine& line, TIndTip kind)
{
    const auto [rows, params] = ExtensionRows(source, line, kind);
    return SelectValue("SELECT INCKEY_NO FROM " + rows + " ORDER BY INCKEY_NO", params).AsInteger();
}

/// Writes a changed line's extension row, and returns its key where the period's paid withholding hangs on it.
qint64 WriteLine(VatSource source, const VatListLine& line, TIndKDVRec rec, TIndTip kind)
{
    rec.IndTip = kind;
    switch (source) {
    case VatSource::Invoice: {
        const InvoiceKey key{line.ftirsip.isEmpty() ? QChar() : line.ftirsip[0], line.fatirsNo, line.cariKod,
                             line.sube};
        FatUirsEkIndKDVYaz(rec, key);
        return WrittenRowKey(source, line, kind);
    }
    case VatSource::Receipt: {
        const ReceiptLineKey key{line.sube, line.seri, line.belgeNo, line.sira};
        DekOtraEkIndKDVYaz(rec, key, rec.FtFisNo);
        return WrittenRowKey(source, line, kind);
    }
    case VatSource::Cash:
        // The movement's own date finds its row again, whatever date the list shows.
        KasaEkIndKDVYaz(rec, line.kasa, line.kasaTarih, line.sira, line.sube);
        return 0;
    case VatSource::Voucher: {
        TavFisEkIndKDVYaz(rec, VoucherKey{{line.yil, line.ay}, rec.TavFisNo}, line.sira, line.sube);
        // The journal lines give a group's base and VAT; what the user typed in their place is kept with the line.
        QStringList typed;
        if (line.typedBase)
            typed << "KDVMATRAH = :matrah";
        if (line.typedVat)
            typed << "KDV = :kdv";
        if (!typed.isEmpty())
            Execute("UPDATE TBLTAVFISEK SET " + typed.join(", ") + R"(
                     WHERE TAVYIL_KODU = :yil AND TAVAY_KODU = :ay AND TAVFISNO = :fisno AND TAVSIRA = :sira)",
                    {{"matrah", rec.KDVMatrah},
                     {"kdv", rec.KDV},
                     {"yil", line.yil},
                     {"ay", line.ay},
                     {"fisno", rec.TavFisNo},
                     {"sira", line.sira}});
        return 0;
    }
    }
    return 0;
}

/// A paid amount was checked against the other periods as the list was fetched. Another station may have saved one of
/// them since: a changed amount of the period that would now pay the withholding twice is refused, as typing it
/// would have been. Returns whether rows other than `key`'s hold a payment of the period: those of a receipt line's
/// group, whose amount of the period the line's own row then takes whole.
bool RefusePaidElsewhere(VatSource source, const VatListLine& line, qint64 key, const QString& period)
{
    const auto [rows, params] = PaidRows(source, line, key);
    const DbRow paid = SelectRow(R"(SELECT COALESCE(SUM(CASE WHEN DONEM < :donem THEN ODENENTEVKIFAT END), 0),
                                           COALESCE(SUM(CASE WHEN DONEM > :donem THEN ODENENTEVKIFAT END), 0),
                                           COALESCE(SUM(CASE WHEN DONEM = :donem THEN ODENENTEVKIFAT END), 0),
                                           COALESCE(SUM(CASE WHEN DONEM = :donem AND REFINCKEYNO <> :inckey
                                                             THEN ABS(ODENENTEVKIFAT) END), 0) > 0
                                    FROM )" +
                                     PaidTable(source) + " WHERE " + rows,
                                 params + Params{{"donem", period}});
    const bool othersHold = paid[3].AsBool();
    const Decimal amount = line.rec.Beyan2OdenKdvTut;
    if (amount == paid[2].AsDecimal())
        return othersHold;
    // A payment of the period that another station saved since the list was fetched is not overwritten with what
    // this list holds: the user fetches again and sees it first, and types the amount again where it was changed.
    if (paid[2].AsDecimal() != line.periodPaidAsRead)
        throw EVatListOutdated((amount == line.periodPaidAsRead ? kBuDonemdeOdenmisTutarAyni : kBuDonemdeOdenmis)
                                   .Format(DocumentNumber(source, line)));
    if (paid[1].AsDecimal() > 0)
        throw EVatListOutdated(kSonrakiDonemdeOdenmis.Format(DocumentNumber(source, line)));
    if (paid[0].AsDecimal() + amount > line.rec.TevKdvTut)
        throw EVatListOutdated(kOncekiDonemlerDegismis.Format(DocumentNumber(source, line)));
    return othersHold;
}

} // namespace

bool SaveVatList(VatSource source, TIndTip kind, const QString& period, QList<VatListLine>& lines, int amountDecimals,
                 const VatListSaveTurn& turn)
{
    QList<qint64> keys;
    QString ownWrite;
    {
        Transaction transaction;
        // Saves of one unit's lists take their turn, so that two of one document's paid withholding in two periods
        // check each other's. A fetch is not waited for: what it read of them, the save checks again.
        const QString lock = QString("indkdv save.%1").arg(Session().Isletme_Kodu);
        if (!turn.giveWay && !turn.waiting) {
            LockUntilTransactionEnds(lock);
        } else if (!LockUntilTransactionEndsWithin(lock, std::chrono::milliseconds(0))) {
            if (turn.giveWay)
                return false;
            turn.waiting(true);
            LockUntilTransactionEnds(lock);
            turn.waiting(false);
        }
        for (const VatListLine& line : lines) {
            qint64 key = line.incKey;
            if (!line.changed) {
                keys << key;
                continue;
            }
            RefuseDocumentGone(source, line, kind);
            // Read before the line is written; told after what its paid withholding refuses, in those words.
            const bool writtenSince = WrittenSince(source, line, kind);
            RefuseWithholdingChanged(source, line, kind, amountDecimals);
            const qint64 written = WriteLine(source, line, line.rec, kind);
            if (KeepsPaidWithholding(source))
                key = written;
            keys << key;
            if (KeepsPaidWithholding(source) && kind == itBorc && line.rec.TevKdvTut > 0 && key > 0) {
                const bool othersHold = RefusePaidElsewhere(source, line, key, period);
                // One row per document and period, whatever the window believed was stored.
                Execute("INSERT INTO " + PaidTable(source) + R"( (REFINCKEYNO, DONEM, ODENENTEVKIFAT)
                        VALUES (:inckey, :donem, :odenen)
                        ON CONFLICT (REFINCKEYNO, DONEM) DO UPDATE SET ODENENTEVKIFAT = EXCLUDED.ODENENTEVKIFAT)",
                        {{"inckey", key}, {"donem", period}, {"odenen", line.rec.Beyan2OdenKdvTut}});
                // A receipt line's amount is its group's for the period: what the group's other lines held of the
                // period is in it, and is not paid again beside it.
                if (othersHold) {
                    const auto [rows, params] = PaidRows(source, line, key);
                    Execute("UPDATE " + PaidTable(source) + " SET ODENENTEVKIFAT = 0 WHERE " + rows +
                                " AND REFINCKEYNO <> :inckey AND DONEM = :donem AND ODENENTEVKIFAT <> 0",
                            params + Params{{"donem", period}});
                }
            }
            if (writtenSince)
                throw EVatListOutdated(kBelgeBilgileriDegismis.Format(DocumentNumber(source, line)));
        }
        if (!lines.isEmpty() && !lines.front().seenAsOf.isEmpty())
            ownWrite = OwnTransaction();
        transaction.Commit();
    }
    // Only what is stored is clean. Every line may share a row with one that was saved.
    if (!ownWrite.isEmpty()) {
        for (VatListLine& line : lines)
            line.ownWrites << ownWrite;
    }
    for (int index = 0; index < lines.size(); ++index) {
        VatListLine& line = lines[index];
        if (!line.changed)
            continue;
        line.changed = false;
        line.incKey = keys[index];
        if (kind == itBorc && line.rec.TevKdvTut > 0 && line.incKey > 0) {
            line.storedPeriod = period;
            line.periodPaidAsRead = line.rec.Beyan2OdenKdvTut;
        }
    }
    return true;
}

} // namespace tavelmor
