// The journal source of the VAT lists: journal lines that no other module posted, debit lines for the deductible list
// and credit lines for the reduced-rate list. Lines of the range are marked by whether they name a counterparty; each
// group of listed lines (by the grouping columns of the parameters, else each line alone) shows the sum of its marked
// lines of the list's side as the base and the sum of its lines that pass the VAT restriction as the VAT. One marking
// statement and one list statement, however many lines there are.

#include "core/db/internal_log.h"
#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/vat/vat_summary_parameters.h"
#include "ledger/vatlists/vat_list.h"
#include "platform/errors.h"
#include "reporting/parameters/view_filter.h"

namespace tavelmor {

namespace {

/// The key of a journal line, which stands for the grouping when the parameters name none.
const QStringList kLineKey{"YIL_KODU", "AY_KODU", "FISNO", "SIRA"};

/// The lines of the session's business unit.
const char* kOfUnit = "SUBE_KODU IN (SELECT SUBE_KODU FROM TBLSUBELER WHERE ISLETME_KODU = :isletme)";

/// A journal line of the range gets E when it names a counterparty and H when not; a decided line keeps its mark.
void MarkJournalLines(const VatListRequest& request)
{
    Execute(QString(R"(UPDATE TBLTAVFIS SET INDKDV = CASE WHEN COALESCE(BFORMCARIKODU, '') <> '' THEN 'E' ELSE 'H' END
                       WHERE INDKDV IS NULL AND TARIH BETWEEN :bas AND :bit AND %1)")
                .arg(kOfUnit),
            {{"bas", request.from}, {"bit", request.to}, {"isletme", Session().Isletme_Kodu}});
    WriteInternalLog("TBLTAVFIS", "INDIRILECEK KDV SAHALARI GUNCELLENDI");
}

/// The grouping columns that the journal lines have, as the parameters name them (TAVFIS.ACIKLAMA,TAVFIS.FISNO).
QStringList GroupingColumns(const QString& stored)
{
    QStringList offered;
    for (const ReportField& field : VatSourceFields(kTavfisKaynagi, {}))
        offered << field.column.toUpper();
    QStringList columns;
    for (QString item : stored.split(',', Qt::SkipEmptyParts)) {
        item = item.trimmed().toUpper();
        if (item.startsWith("TAVFIS."))
            item = item.mid(7);
        if (!item.isEmpty() && !columns.contains(item)) {
            if (!offered.contains(item))
                RaiseWarning(QString("İndirilecek KDV Listesi: TAVFIS.%1 alanı yok.").arg(item));
            columns << item;
        }
    }
    return columns;
}

QString Joined(const QStringList& columns, const QString& pattern, const QString& separator)
{
    QStringList parts;
    for (const QString& column : columns)
        parts << QString(pattern).replace("%c", "\"" + column.toLower() + "\"");
    return parts.join(separator);
}

/// The grouping columns of the listed line, to compare with the line before: GROUP_1, GROUP_2...
QString GroupValues(const QStringList& columns)
{
    QString text;
    for (int column = 0; column < columns.size(); ++column)
        text += QString(", TAVFIS.\"%1\" GROUP_%2").arg(columns[column].toLower()).arg(column + 1);
    return text;
}

QString Or(const QString& condition, const QString& otherwise)
{
    return condition.isEmpty() ? otherwise : "(" + condition + ")";
}

QString Text(const DbRow& row, QAnyStringView column)
{
    return row[column].AsString();
}

} // namespace

QList<VatListLine> FetchJournalLines(const VatListRequest& request, const VatListOptions& options)
{
    MarkJournalLines(request);
    std::optional<VatListSourceParameters> parameters = ReadVatListSourceParameters(VatSource::Voucher, request.kind);
    if (!parameters) {
        if (!request.goOnWithoutParameters || !request.goOnWithoutParameters())
            Abort();
        parameters.emplace();
    }
    const QString general = StoredCondition(parameters->genel, VatSourceFields(kTavfisKaynagi, "TAVFIS"));
    const QString generalOfSums = StoredCondition(parameters->genel, VatSourceFields(kTavfisKaynagi, "ASIL"));
    const QString vatOfSums = StoredCondition(parameters->tutar, VatSourceFields(kTavfisKaynagi, "ASIL"));
    QString order;
    if (parameters->genel.contains("<?xml")) {
        ViewFilter filter{.fields = VatSourceFields(kTavfisKaynagi, "TAVFIS")};
        filter.SetFullData(parameters->genel);
        order = filter.OrderTxt();
    }
    const QStringList grouping = GroupingColumns(parameters->grup);
    // Without grouping columns each line is a group of its own.
    const QStringList group = grouping.isEmpty() ? kLineKey : grouping;

    const QString statement =
        QString(R"(
        WITH listed AS (
            SELECT TAVFIS.* FROM TAVFIS
            JOIN CASABIT ON CASABIT.CARI_KOD = TAVFIS.BFORMCARIKODU
            JOIN TBLCASABITEK CASABITEK ON CASABITEK.CARI_KOD = CASABIT.CARI_KOD
            WHERE TAVFIS.INDKDV = 'E' AND TAVFIS.BA = :ba AND TAVFIS.ENTEGREFKEY IS NULL
              AND TAVFIS.TARIH BETWEEN :bas AND :bit AND TAVFIS.%1 AND %2),
        sums AS (
            SELECT %3,
                   SUM(CASE WHEN ASIL.INDKDV = 'E' AND ASIL.BA = :ba AND %4 THEN ASIL.TUTAR END) KDVMATRAH,
                   SUM(CASE WHEN %5 THEN ASIL.TUTAR END) KDV
            FROM TAVFIS ASIL JOIN (SELECT DISTINCT %6 FROM listed) K ON %7
            GROUP BY %3)
        SELECT COALESCE(TAVFISEK.D_YEDEK1, TAVFIS.TARIH) ALISTARIHI, TAVFISEK.FTSERI_NO,
               COALESCE(TAVFISEK.FTFIS_NO, TAVFIS.BFORMBELGENO, '') FTFIS_NO,
               COALESCE(TAVFISEK.CARIUNVAN, CASABIT.CARI_ISIM) CARIUNVAN,
               COALESCE(TAVFISEK.CARIKIMLIKVERGI_NO, CASABITEK.TCKIMLIKNO, CASABIT.VERGI_NUMARASI) CARIKIMLIKVERGI_NO,
               COALESCE(TAVFISEK.MALCINS, '') MALCINS,
               COALESCE(TAVFISEK.MALMIKTAR, CAST(CAST(ROUND(TAVFIS.MIKTAR, :miktar) AS float8) AS varchar(40))) MALMIKTAR,
               COALESCE(S.KDVMATRAH, 0) KDVMATRAH, COALESCE(S.KDV, 0) KDV,
               TAVFISEK.GGB_NO, TAVFISEK.KDVDONEMI, TAVFISEK.ARACIKIMLIKVERGI_NO, TAVFISEK.IADEISLEMTURU,
               TAVFISEK.ZEMINSISTEMNO, TAVFISEK.TAPUKAYITYEVNUM, TAVFISEK.SEKTORNUM, TAVFISEK.ALTSEKTORNUM,
               TAVFISEK.KONUTTESLIMIYAPILAN, COALESCE(TAVFISEK.VERGI_DAIRESI, CASABIT.VERGI_DAIRESI) VERGI_DAIRESI,
               TAVFIS.YIL_KODU, TAVFIS.AY_KODU, TAVFIS.FISNO, TAVFIS.SIRA, TAVFIS.SUBE_KODU,
               TAVFIS.BFORMCARIKODU%8
        FROM listed TAVFIS
        JOIN CASABIT ON CASABIT.CARI_KOD = TAVFIS.BFORMCARIKODU
        JOIN TBLCASABITEK CASABITEK ON CASABITEK.CARI_KOD = CASABIT.CARI_KOD
        LEFT JOIN TAVFISEK ON TAVFISEK.TAVFISNO = TAVFIS.FISNO AND TAVFISEK.TAVYIL_KODU = TAVFIS.YIL_KODU
                          AND TAVFISEK.TAVAY_KODU = TAVFIS.AY_KODU AND TAVFISEK.TAVSIRA = TAVFIS.SIRA
                          AND COALESCE(TAVFISEK.ISLEM_TIPI, 0) = 0
        LEFT JOIN sums S ON %9
        %10
        ORDER BY %11)")
            .arg(kOfUnit, Or(general, "true"), Joined(group, "ASIL.%c", ", "), Or(generalOfSums, "true"),
                 Or(vatOfSums, "true"), Joined(group, "%c", ", "), Joined(group, "K.%c = ASIL.%c", " AND "),
                 GroupValues(grouping),
                 Joined(group, "S.%c = TAVFIS.%c", " AND "), options.sadeceKdvliMatrah ? "WHERE S.KDV > 0" : "",
                 (grouping.isEmpty() ? QString() : Joined(grouping, "TAVFIS.%c", ", ") + ", ") +
                     (order.isEmpty() ? QString() : order + ", ") + "TAVFIS.TARIH, " +
                     Joined(kLineKey, "TAVFIS.%c", ", "));
    const DbRows rows = Select(statement, {{"ba", request.kind == itBorc ? "1" : "2"},
                                           {"bas", request.from},
                                           {"bit", request.to},
                                           {"isletme", Session().Isletme_Kodu},
                                           {"miktar", request.quantityDecimals}});

    QList<VatListLine> lines;
    QStringList previous;
    for (const DbRow& row : rows) {
        // Adjacent lines of one group make one list line, with the texts of the first.
        if (!grouping.isEmpty()) {
            QStringList values;
            for (int column = 1; column <= grouping.size(); ++column)
                values << row[QString("GROUP_%1").arg(column)].AsString().toUpper();
            if (!lines.isEmpty() && values == previous)
                continue;
            previous = values;
        }
        VatListLine line;
        TIndKDVRec& rec = line.rec;
        rec.IndTip = request.kind;
        rec.AlisTarihi = row["ALISTARIHI"].AsDate();
        rec.FtSeri = Text(row, "FTSERI_NO");
        rec.FtFisNo = Text(row, "FTFIS_NO");
        SetListEntries(rec, row);
        rec.TavFisNo = Text(row, "FISNO");
        if (rec.AlisTarihi >= kTevkifatSinirTarihi) {
            line.deductedTotals = true;
            rec.TevOlmIndKdvTut = 0;
            rec.TopIndKdvTut = rec.KDV;
        }
        line.cariKod = Text(row, "BFORMCARIKODU");
        line.sube = row["SUBE_KODU"].AsInteger();
        line.yil = row["YIL_KODU"].AsInteger();
        line.ay = row["AY_KODU"].AsInteger();
        line.sira = row["SIRA"].AsInteger();
        lines << line;
    }
    return lines;
}

} // namespace tavelmor
