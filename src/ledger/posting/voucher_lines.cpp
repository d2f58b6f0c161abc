#include "ledger/posting/voucher_lines.h"

#include "core/db/bulk_writer.h"
#include "core/db/connection.h"
#include "core/db/spare_columns.h"
#include "core/session/later_work.h"
#include "core/session/session.h"
#include "ledger/posting/currency_rules.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/whole_characters.h"

namespace tavelmor {

namespace {

/// ISLEM_TIPI of a row that holds the e-ledger's data only.
constexpr int kELedgerRow = 1;

Params DocumentParams(const TavfisekRec& document, Period period)
{
    return VoucherKey{period, document.TAVFISNO}.ToParams({{"sira", document.TAVSIRA},
                                                           {"aysira", document.AYSIRA},
                                                           {"tip", FirstCharacters(document.BELGE_TIPI.trimmed(), 50)},
                                                           {"no", document.BELGE_NO.left(50)},
                                                           {"tarih", DateOrNull(document.TARIH)},
                                                           {"odeme", FirstCharacters(document.OdemeTuru, 50)},
                                                           {"kur", document.KAYNAKDOVKUR.left(100)}});
}

const QString kUpdateFailed = "Tavfisek tablosunu güncelleme işleminde hata\n";

void InsertDocumentRowAs(const TavfisekRec& document, Period period, int branch)
{
    Execute(
        QString(
            R"(INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, AYSIRA, BELGE_TIPI, BELGE_NO, TARIH,
                                        ISLEM_TIPI, SUBE_KODU, %1, KAYNAKDOVKUR)
               VALUES (:yil, :ay, :fisno, :sira, :aysira, :tip, :no, :tarih, :islem, :sube, :odeme, :kur))")
            .arg(spare::tavfisek::OdemeTuru),
        DocumentParams(document, period) + Params{{"islem", kELedgerRow}, {"sube", branch}});
}

/// From how many lines the server's guess of a voucher's size makes its lines' reading slow enough to be felt.
constexpr qsizetype kManyLines = 1000;

void CountLines()
{
    Transaction transaction;
    try {
        // A vacuum of the tables holds them for as long as it takes: the count is left to the server then.
        Execute("SET LOCAL lock_timeout = 200");
        Execute("ANALYZE TBLTAVFIS, TBLTAVFISEK");
        transaction.Commit();
    } catch (const EKovDataBaseError&) {
        transaction.Rollback();
    } catch (const EStatementCancelled&) {
        // A stop that comes while the server counts, of the run or of the session that ends, finds the lines stored:
        // they stand, and the count is left.
        transaction.Rollback();
    }
}

/// Whether `count` is to run now: it waits for the commit of a caller's unit, as a document's save that posts the
/// voucher, since inside it the count would hold the tables until that ends, and see nothing yet for the other
/// stations. A unit that writes several such vouchers has them counted once.
bool CountsNow(qsizetype written, const std::function<void()>& count)
{
    if (written < kManyLines || ThreadConnection()->DBType() != dtPostgreSQL)
        return false;
    if (!InTransaction())
        return true;
    ThreadConnection()->AfterCommit(count, "voucher line counts");
    return false;
}

} // namespace

void CountManyLines(qsizetype written)
{
    if (CountsNow(written, [written] { CountManyLines(written); }))
        CountLines();
}

void CountManyLinesLater(qsizetype written)
{
    if (CountsNow(written, [written] { CountManyLinesLater(written); }))
        DoLater("voucher line counts", CountLines);
}

void InsertLines(std::span<const TavFis_rec> lines, const LineOptions& options)
{
    static const QStringList lineColumns =
        QString("YIL_KODU AY_KODU FISNO SIRA HES_KOD TARIH BA SUBE_KODU SUBELI "
                "TUTAR MIKTAR DOVIZTIP DOVIZTUT FIRMADOVTIP FIRMADOVTUT "
                "ACIKLAMA ACIKLAMA2 HESAPISMI REF_KOD PROJE_KODU EVRAKTARIHI %1 %2 "
                "UPDATEKODU YONTEM ENTEGREFKEY GUID ISLEMSIRANO KAYITSEKLI MGECDK ISLEMTIPI "
                "KULL_ID KAYITYAPANKUL KAYITTARIHI")
            .arg(spare::tavfis::VadeGunu, spare::tavfis::YuvarlamaSatiri)
            .split(u' ');
    BulkWriter rows("TBLTAVFIS", lineColumns);
    const int ownBranch = options.branch.value_or(Session().GetSubeKodu());
    const SessionUser user = Session().User();
    const Variant now = Now();

    for (const TavFis_rec& l : lines) {
        const int branch = l.SubeGirilecek ? l.SubeKodu : ownBranch;
        // clang-format off
        rows.Add({l.YIL_KODU, l.AY_KODU, l.FISNO, l.SIRA, l.HES_KOD, l.TARIH, l.BA, branch, options.SUBELI ? "E" : "H",
                  l.TUTAR, l.MIKTAR, l.DOVIZTIP, l.DOVIZTUT, l.FIRMADOVTIP, l.FIRMADOVTUT,
                  TextOrNull(l.ACIKLAMA, 100), TextOrNull(l.ACIKLAMA2, 35), TextOrNull(l.HESAPISMI, 50),
                  TextOrNull(l.REF_KOD, 15), TextOrNull(l.PROJE_KODU, 15), DateOrNull(l.EVRAKTARIHI), l.VadeGunu,
                  options.roundingLines ? Variant(1) : Variant(),
                  TextOrNull(l.UPDATEKODU, 1), TextOrNull(l.YONTEM, 1), TextOrNull(l.ENTEGREFKEY, 50),
                  TextOrNull(l.GUID, 50), l.ISLEMSIRANO, TextOrNull(l.KAYITSEKLI, 1), TextOrNull(l.MGECDK, 2),
                  TextOrNull(l.IslemTipi, 8), user.number, user.name, now});
        // clang-format on
    }
    Transaction transaction;
    rows.Finish();
    if (options.documentRows)
        InsertDocumentRows(lines, ownBranch);
    transaction.Commit();
}

void InsertDocumentRows(std::span<const TavFis_rec> lines, int branch)
{
    BulkWriter rows("TBLTAVFISEK",
                    {"TAVYIL_KODU", "TAVAY_KODU", "TAVFISNO", "TAVSIRA", "SUBE_KODU", "ISLEM_TIPI", "AYSIRA",
                     "BELGE_TIPI", "BELGE_NO", "TARIH", spare::tavfisek::OdemeTuru, "KAYNAKDOVKUR"});
    for (const TavFis_rec& l : lines)
        rows.Add({l.YIL_KODU, l.AY_KODU, l.FISNO, l.SIRA, l.SubeGirilecek ? l.SubeKodu : branch, kELedgerRow, l.AySira,
                  TextOrNull(l.BelgeTipi, 50), TextOrNull(l.BelgeNumarasi, 50), DateOrNull(l.BelgeTarihi),
                  TextOrNull(l.OdemeTuru, 50), TextOrNull(l.KaynakDovKur, 100)});
    rows.Finish();
}

bool TavFisSatirKaydet(TavFis_rec& line)
{
    std::vector<TavFis_rec> lines = CurrencyRules::ForImport().Apply(line);
    line.SIRA = lines.back().SIRA;
    std::erase_if(lines, [](const TavFis_rec& each) { return !each.HasAmount(); });
    const int decimals = VoucherDecimals::Read().amount;
    for (TavFis_rec& each : lines)
        each.TUTAR = each.TUTAR.Round(decimals);
    InsertLines(lines);
    return !lines.empty();
}

void TavfisekKaydet(const TavfisekRec& document, Period period, bool lineIsNew, std::optional<int> branch)
{
    if (!lineIsNew && UpdateDocumentRow(document, period, false))
        return;
    // The e-ledger's preparation gives the row its place in the month.
    TavfisekRec unplaced = document;
    unplaced.AYSIRA = 0;
    try {
        InsertDocumentRowAs(unplaced, period, branch.value_or(Session().GetSubeKodu()));
    } catch (const EKovDataBaseError& error) {
        // Saving a line's document reports either half's failure alike.
        throw Exception(kUpdateFailed + error.Message);
    }
}

void InsertDocumentRow(const TavfisekRec& document, Period period, int branch)
try {
    InsertDocumentRowAs(document, period, branch);
} catch (const EKovDataBaseError& error) {
    throw Exception("Tavfisek tablosuna kayıt ekleme işleminde hata\n" + error.Message);
}

bool UpdateDocumentRow(const TavfisekRec& document, Period period, bool withAySira, const QString& condition)
try {
    return Execute(QString("UPDATE TBLTAVFISEK SET ") + (withAySira ? "AYSIRA = :aysira, " : "") +
                       "BELGE_TIPI = :tip, BELGE_NO = :no, TARIH = :tarih, " + spare::tavfisek::OdemeTuru +
                       " = :odeme, KAYNAKDOVKUR = :kur" + kWhereDocuments + "AND TAVSIRA = :sira " + condition,
                   DocumentParams(document, period)) > 0;
} catch (const EKovDataBaseError& error) {
    throw Exception(kUpdateFailed + error.Message);
}

QList<int> StoredLineBranches(const VoucherKey& key, std::optional<int> line)
{
    QList<int> branches;
    for (const Variant& branch : SelectValues(QString("SELECT DISTINCT SUBE_KODU FROM TBLTAVFIS") + kWhereLines +
                                                  (line ? "AND SIRA = :sira" : ""),
                                              key.ToParams({{"sira", line}})))
        branches << branch.AsInteger();
    return branches;
}

} // namespace tavelmor
