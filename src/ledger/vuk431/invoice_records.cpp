#include "ledger/vuk431/invoice_records.h"

#include "core/db/sql.h"
#include "core/lib/invoice_parameters.h"
#include "core/lib/sql_text.h"
#include "ledger/vuk431/e_record_columns.h"
#include "ledger/vuk431/e_record_restrictions.h"
#include "reporting/parameters/report_fields.h"

#include <optional>
#include <string_view>
#include <tuple>

namespace tavelmor {
namespace {

// The invoice posting writes "01", the kind, the number padded to 15 and the account code as a line's integration
// key. The rows come ordered by the document's key, so that the lines of one document arrive together. %2 is the
// journal join; %1, %3 and %4 are the columns, joins and condition that foreign trade adds.
constexpr const char* kInvoiceSql = R"(
SELECT COALESCE(E.D_YEDEK1, FATUIRS.TARIH) BELGETARIHI, E.FTSERI_NO, E.FTFIS_NO,
       COALESCE(E.CARIUNVAN, FATUIRS.CARI_ISIM) CARIUNVAN,
       COALESCE(E.CARIKIMLIKVERGI_NO, CE.TCKIMLIKNO, C.VERGI_NUMARASI) CARIKIMLIKVERGI_NO,
       FATUIRS.KDV, FATUIRS.FATIRS_NO, FATUIRS.FTIRSIP, FATUIRS.CARI_KODU, FATUIRS.SIRANO,
       FATUIRS.F_YEDEK3 OTV, FATUIRS.SAT_ISKT, FATUIRS.MFAZ_ISKT, FATUIRS.GEN_ISK1T, FATUIRS.GEN_ISK2T,
       FATUIRS.GEN_ISK3T, FATUIRS.FAT_ALTM1, FATUIRS.FAT_ALTM2, FATUIRS.GENELTOPLAM,
       MF.TARIH YEVMIYETARIH, MF.FISNO YEVMIYEFISNO,
       S.OLCU_BR1, H.INCKEYNO STHAR_ID, H.STOK_KODU, S.STOK_ADI, H.STHAR_NF, H.STHAR_GCMIK * H.STHAR_NF KALEM_TUTAR,
       E.MALCINS, H.STHAR_GCMIK MALMIKTAR%1
  FROM STHAR H
  JOIN STSABIT S ON S.STOK_KODU = H.STOK_KODU
  JOIN FATUIRS ON H.STHAR_FTIRSIP = FATUIRS.FTIRSIP AND H.FISNO = FATUIRS.FATIRS_NO
              AND H.STHAR_ACIKLAMA = FATUIRS.CARI_KODU AND H.SUBE_KODU = FATUIRS.SUBE_KODU%2
  LEFT JOIN CASABIT C ON C.CARI_KOD = FATUIRS.CARI_KODU
  LEFT JOIN CASABITEK CE ON CE.CARI_KOD = FATUIRS.CARI_KODU
  LEFT JOIN FATUIRSEK E ON E.FATIRS_NO = FATUIRS.FATIRS_NO AND E.CARI_KODU = FATUIRS.CARI_KODU
                       AND E.FTIRSIP = FATUIRS.FTIRSIP AND E.SUBE_KODU = FATUIRS.SUBE_KODU%3
 WHERE FATUIRS.FTIRSIP = :kind AND FATUIRS.TARIH BETWEEN :start AND :end%4)";

constexpr const char* kInvoiceJournal = R"(
  LEFT JOIN (SELECT DISTINCT FISNO, TARIH, ENTEGREFKEY FROM TAVFIS WHERE ENTEGREFKEY LIKE :prefix) MF
         ON MF.ENTEGREFKEY = '01' || FATUIRS.FTIRSIP || RPAD(FATUIRS.FATIRS_NO, 15) || FATUIRS.CARI_KODU)";

// An import is posted on the expense voucher of its file, which names the file and the supplier.
constexpr const char* kImportJournal = R"(
  LEFT JOIN (SELECT DISTINCT EXPORTREFNO, KOD, ENTEGREFKEY FROM DEKOTRA WHERE EXEXPENSETYPE = 1) DEK
         ON DEK.EXPORTREFNO = FATUIRS.EXPORTREFNO AND DEK.KOD = FATUIRS.CARI_KODU
  LEFT JOIN LATERAL (SELECT DISTINCT FISNO, TARIH FROM TAVFIS WHERE ENTEGREFKEY = DEK.ENTEGREFKEY) MF ON TRUE)";

constexpr const char* kForeignTradeColumns = R"(,
       C.ULKE_KODU, ULKESBT.ULKEADI CLC_ULKEADI, BEYANNAME.GUMRUK_KODU GUMRUK_IDARESI, FATUIRS.TOPLAM_MIK,
       BEYANNAME.GB_TARIHI, BEYANNAME.GB_NUMARA, KD.STHAR_GTIP, KD.BRUTKG, KD.NETKG,
       HES.BANKAHESNO, HES.IBANNO, BNK.BANKAADI, BNKSUBE.SUBEADI)";

// %1 the country table, %2 the customs declarations, %3 the payment row of the document's bank.
constexpr const char* kForeignTradeJoins = R"(
  LEFT JOIN %1 ULKESBT ON ULKESBT.ULKEKODU = C.ULKE_KODU
  LEFT JOIN %2 BEYANNAME ON BEYANNAME.DOSYANO = FATUIRS.EXPORTREFNO
  LEFT JOIN KALEMDETAY KD ON KD.TABLOTIPI = '1' AND KD.REFINCKEYNO = H.INCKEYNO
  LEFT JOIN LATERAL (%3 ORDER BY INCKEYNO LIMIT 1) DISTICBANKA ON TRUE
  LEFT JOIN BNKHESSABIT HES ON HES.KOVHESKODU = DISTICBANKA.HESAP_KODU
  LEFT JOIN BNKSABIT BNK ON BNK.KOVBANKAKODU = HES.KOVBANKAKODU
  LEFT JOIN BNKSUBESABIT BNKSUBE ON BNKSUBE.KOVBANKAKODU = HES.KOVBANKAKODU AND BNKSUBE.KOVSUBEKODU = HES.KOVSUBEKODU)";

// The bank of an import is that of its file's first payment, of an export that of the invoice's first bank row.
constexpr const char* kImportBank =
    "SELECT BANKA_KODU, HESAP_KODU FROM ITHODEMETRA WHERE DOSYANO = FATUIRS.EXPORTREFNO";
constexpr const char* kExportBank = "SELECT BANKAKODU, HESAP_KODU FROM IHRBANKA WHERE FATIRS_NO = FATUIRS.FATIRS_NO "
                                    "AND CARI_KOD = FATUIRS.CARI_KODU AND FTIRSIP = FATUIRS.FTIRSIP";

/// Where a foreign-trade kind finds its journal voucher, its customs declaration and its bank.
struct ForeignTradeSource {
    TVUK431DetayKayitTipi kind;
    const char* journal;
    const char* customs;
    const char* bank;
};

constexpr ForeignTradeSource kForeignTradeSources[]{
    {vuk431detIthalat, kImportJournal, "ITHGUMRUKBEYANNAME", kImportBank},
    {vuk431detIhracat, kInvoiceJournal, "IHRGUMRUKBEYANNAME", kExportBank},
};

const ForeignTradeSource* ForeignTradeSourceOf(TVUK431DetayKayitTipi kind)
{
    for (const ForeignTradeSource& source : kForeignTradeSources) {
        if (source.kind == kind)
            return &source;
    }
    return nullptr;
}

QString StatementOf(const ForeignTradeSource* foreign)
{
    const QString sql = QString::fromLatin1(kInvoiceSql);
    if (!foreign)
        return sql.arg(QString(), QString::fromLatin1(kInvoiceJournal), QString(), QString());
    // A file number that is empty is no file number.
    return sql.arg(QString::fromLatin1(kForeignTradeColumns), QString::fromLatin1(foreign->journal),
                   QString::fromLatin1(kForeignTradeJoins)
                       .arg(GetDBTableName("KOVREL", "ULKESABIT"), QString::fromLatin1(foreign->customs),
                            QString::fromLatin1(foreign->bank)),
                   "\n   AND COALESCE(FATUIRS.EXPORTREFNO, '') <> ''");
}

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

/// What a foreign-trade document adds: the country, the customs declaration, the actual date and quantity (those of
/// the document) and the bank.
void ForeignTradeHeader(const DbRow& row, TVUKEKayitBelgeMas& document)
{
    document.UlkeKodu = row["ULKE_KODU"].AsString();
    document.UlkeAd = row["CLC_ULKEADI"].AsString();
    document.GumrukIdare = row["GUMRUK_IDARESI"].AsString();
    document.FiiliTarih = document.BelgeTarih;
    document.FiiliMiktar = row["TOPLAM_MIK"].AsDouble();
    document.GumrukBeyanTescilTar = row["GB_TARIHI"].AsDate();
    document.GumrukBeyanTescilNo = row["GB_NUMARA"].AsString();
    document.Banka = row["BANKAADI"].AsString();
    document.Sube = row["SUBEADI"].AsString();
    document.Hesap = row["BANKAHESNO"].AsString();
    document.Iban = row["IBANNO"].AsString();
}

void ForeignTradeLine(const DbRow& row, TVUKEKayitBelgeTra& line)
{
    line.GTIPNo = row["STHAR_GTIP"].AsString();
    line.MalBrutMiktar = row["BRUTKG"].AsDouble();
    line.MalVudMiktar = row["NETKG"].AsDouble();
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
    const SeriesRule rule{
        (row.parameterTable == std::string_view("AFATUPRM") ? parameters.purchase : parameters.sales)
            .Is("FATURADA_SERI_VARMI")};
    const ForeignTradeSource* foreign = ForeignTradeSourceOf(kind);
    const EKayitRestriction restriction = LoadRestriction(kind, FieldsOf("FATUIRS", {}, {}, "FATUIRS"));

    QString sql = StatementOf(foreign) + restriction.Conditions(row) +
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
    Params params{{"kind", ftirsip}, {"start", filter.StartDateTime}, {"end", filter.EndDateTime}};
    if (!foreign || foreign->journal == kInvoiceJournal)
        params.append({"prefix", "01" + ftirsip + '%'});
    for (const DbRow& found : SelectStream(sql, params)) {
        if (auto current = key(found); current != previousKey) {
            previousKey = std::move(current);
            previousLine = -1;
            pool.documents.push_back(Header(found, kind, rule));
            if (foreign)
                ForeignTradeHeader(found, pool.documents.back());
        }
        // A join that repeats a movement adds no line.
        if (const int line = found["STHAR_ID"].AsInteger(); line != previousLine) {
            previousLine = line;
            pool.documents.back().BelgeTraList.push_back(Line(found));
            if (foreign)
                ForeignTradeLine(found, pool.documents.back().BelgeTraList.back());
        }
    }
}

} // namespace tavelmor
