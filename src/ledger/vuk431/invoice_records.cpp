#include "ledger/vuk431/invoice_records.h"

#include "core/db/sql.h"
#include "core/lib/invoice_parameters.h"
#include "ledger/vuk431/e_record_columns.h"
#include "ledger/vuk431/e_record_restrictions.h"
#include "reporting/parameters/report_fields.h"

#include <optional>
#include <tuple>

namespace tavelmor {
namespace {

// The invoice posting writes "01", the kind, the number padded to 15 and the account code as a line's integration
// key. The rows come ordered by the document's key, so that the lines of one document arrive together.
constexpr const char* kInvoiceSql = R"(
SELECT COALESCE(E.D_YEDEK1, FATUIRS.TARIH) BELGETARIHI, E.FTSERI_NO, E.FTFIS_NO,
       COALESCE(E.CARIUNVAN, FATUIRS.CARI_ISIM) CARIUNVAN,
       COALESCE(E.CARIKIMLIKVERGI_NO, CE.TCKIMLIKNO, C.VERGI_NUMARASI) CARIKIMLIKVERGI_NO,
       FATUIRS.KDV, FATUIRS.FATIRS_NO, FATUIRS.FTIRSIP, FATUIRS.CARI_KODU, FATUIRS.SIRANO,
       FATUIRS.F_YEDEK3 OTV, FATUIRS.SAT_ISKT, FATUIRS.MFAZ_ISKT, FATUIRS.GEN_ISK1T, FATUIRS.GEN_ISK2T,
       FATUIRS.GEN_ISK3T, FATUIRS.FAT_ALTM1, FATUIRS.FAT_ALTM2, FATUIRS.GENELTOPLAM,
       MF.TARIH YEVMIYETARIH, MF.FISNO YEVMIYEFISNO,
       S.OLCU_BR1, H.INCKEYNO STHAR_ID, H.STOK_KODU, S.STOK_ADI, H.STHAR_NF, H.STHAR_GCMIK * H.STHAR_NF KALEM_TUTAR,
       E.MALCINS, H.STHAR_GCMIK MALMIKTAR
  FROM STHAR H
  JOIN STSABIT S ON S.STOK_KODU = H.STOK_KODU
  JOIN FATUIRS ON H.STHAR_FTIRSIP = FATUIRS.FTIRSIP AND H.FISNO = FATUIRS.FATIRS_NO
              AND H.STHAR_ACIKLAMA = FATUIRS.CARI_KODU AND H.SUBE_KODU = FATUIRS.SUBE_KODU
  LEFT JOIN (SELECT DISTINCT FISNO, TARIH, ENTEGREFKEY FROM TAVFIS WHERE ENTEGREFKEY LIKE :prefix) MF
         ON MF.ENTEGREFKEY = '01' || FATUIRS.FTIRSIP || RPAD(FATUIRS.FATIRS_NO, 15) || FATUIRS.CARI_KODU
  LEFT JOIN CASABIT C ON C.CARI_KOD = FATUIRS.CARI_KODU
  LEFT JOIN CASABITEK CE ON CE.CARI_KOD = FATUIRS.CARI_KODU
  LEFT JOIN FATUIRSEK E ON E.FATIRS_NO = FATUIRS.FATIRS_NO AND E.CARI_KODU = FATUIRS.CARI_KODU
                       AND E.FTIRSIP = FATUIRS.FTIRSIP AND E.SUBE_KODU = FATUIRS.SUBE_KODU
 WHERE FATUIRS.FTIRSIP = :kind AND FATUIRS.TARIH BETWEEN :start AND :end)";

struct SeriesRule {
    bool seriesInNumber;

    QString Series(const DbRow& row) const
    {
        if (!row["FTSERI_NO"].IsNull())
            return row["FTSERI_NO"].AsString();
        return seriesInNumber ? row["FATIRS_NO"].AsString().left(1) : QString();
    }
    QString Sequence(const DbRow& row) const
    {
        if (!row["FTFIS_NO"].IsNull())
            return row["FTFIS_NO"].AsString();
        const QString number = row["FATIRS_NO"].AsString();
        return seriesInNumber ? number.mid(1) : number;
    }
};

TVUKEKayitBelgeMas Header(const DbRow& row, TVUK431DetayKayitTipi kind, const SeriesRule& rule)
{
    return {
        .kind = kind,
        .YevmiyeTarih = row["YEVMIYETARIH"].AsDate(),
        .YevmiyeNo = row["YEVMIYEFISNO"].AsString(),
        .BelgeTarih = row["BELGETARIHI"].AsDate(),
        .BelgeSeriNo = rule.Series(row),
        .BelgeSiraNo = rule.Sequence(row),
        .CariUnvan = row["CARIUNVAN"].AsString(),
        .CariSoyad = row["CARIUNVAN"].AsString(),
        .CariVergiTCKNo = row["CARIKIMLIKVERGI_NO"].AsString(),
        .KDV = row["KDV"].AsDouble(),
        .OTV = row["OTV"].AsDouble(),
        .SatIsk = row["SAT_ISKT"].AsDouble(),
        .MFazIsk = row["MFAZ_ISKT"].AsDouble(),
        .GenIsk1T = row["GEN_ISK1T"].AsDouble(),
        .GenIsk2T = row["GEN_ISK2T"].AsDouble(),
        .GenIsk3T = row["GEN_ISK3T"].AsDouble(),
        .FatAltM1 = row["FAT_ALTM1"].AsDouble(),
        .FatAltM2 = row["FAT_ALTM2"].AsDouble(),
        .GenelToplam = row["GENELTOPLAM"].AsDouble(),
        .KovFTIRSIP = row["FTIRSIP"].AsString().left(1),
        .KovFatirsNo = row["FATIRS_NO"].AsString(),
        .KovCariKod = row["CARI_KODU"].AsString(),
        .KovSiraNo = row["SIRANO"].AsInteger(),
    };
}

TVUKEKayitBelgeTra Line(const DbRow& row)
{
    const double quantity = row["MALMIKTAR"].AsDouble();
    return {
        .UrunKodu = row["STOK_KODU"].AsString(),
        .UrunAd = row["STOK_ADI"].AsString(),
        .MalCins = row["MALCINS"].AsString(),
        .MalMiktar = quantity,
        .MalMiktarStr = NumberText(quantity),
        .OlcuBrm = row["OLCU_BR1"].AsString(),
        .BirimFiyat = row["STHAR_NF"].AsDouble(),
        .MalTutar = row["KALEM_TUTAR"].AsDouble(),
        .KovIncKeyNo = row["STHAR_ID"].AsInteger(),
    };
}

} // namespace

void GatherInvoices(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind, EKayitPool& pool)
{
    const EKayitKind& row = KindOf(kind);
    const FaturaParametreleri parameters = GetFaturaParametreleri();
    const SeriesRule rule{(kind == vuk431detAlisFat ? parameters.purchase : parameters.sales).Is("FATURADA_SERI_VARMI")};
    const EKayitRestriction restriction = LoadRestriction(kind, FieldsOf("FATUIRS", {}, {}, "FATUIRS"));

    QString sql = QString::fromLatin1(kInvoiceSql) + restriction.Conditions(row) +
                  "\n ORDER BY BELGETARIHI, FATUIRS.FATIRS_NO, FATUIRS.CARI_KODU, YEVMIYETARIH, YEVMIYEFISNO";
    if (!restriction.order.trimmed().isEmpty())
        sql += ", " + restriction.order;
    sql += ", H.INCKEYNO";

    const QString ftirsip = QString::fromLatin1(row.ftirsip);
    // A row starts a document when its voucher, number, account or dates differ from the row before.
    const auto key = [](const DbRow& found) {
        return std::tuple{found["YEVMIYEFISNO"].AsString(), found["FATIRS_NO"].AsString(),
                          found["CARI_KODU"].AsString(), found["BELGETARIHI"].AsDate(),
                          found["YEVMIYETARIH"].AsDate()};
    };
    std::optional<decltype(key(DbRow()))> previousKey;
    int previousLine = -1;
    for (const DbRow& found : SelectStream(sql, {{"kind", ftirsip},
                                                 {"prefix", "01" + ftirsip + '%'},
                                                 {"start", filter.StartDateTime},
                                                 {"end", filter.EndDateTime}})) {
        if (auto current = key(found); current != previousKey) {
            previousKey = std::move(current);
            previousLine = -1;
            pool.documents.push_back(Header(found, kind, rule));
        }
        // A join that repeats a movement adds no line.
        if (const int line = found["STHAR_ID"].AsInteger(); line != previousLine) {
            previousLine = line;
            pool.documents.back().BelgeTraList.push_back(Line(found));
        }
    }
}

} // namespace tavelmor
