#include "ledger/controls/electronic_control.h"

#include "core/db/db_errors.h"
#include "core/db/read_only_scope.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/controls/cash_balance.h"
#include "ledger/controls/summary_captions.h"
#include "ledger/vat/outlier_bridge.h"
#include "platform/data/field_type.h"
#include "platform/decimal.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "reporting/result/report_writer.h"
#include "ui/links/link_action.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Kontrol{5942, kGeneralMessageModule};
constexpr Message KontrolAdi{1879};
constexpr Message OzetSayfasi{3039};
constexpr Message EFatura{3034};
constexpr Message EArsiv{3035};
constexpr Message EIrsaliye{3036};
constexpr Message EMustahsil{3037};
constexpr Message BelgeTuru{3038};
constexpr Message BelgeNo{2103};
constexpr Message Tarih{533};
constexpr Message CariKodu{961};
constexpr Message CariIsim{7154, kGeneralMessageModule};
constexpr Message Durum{5194, kGeneralMessageModule};
constexpr Message Aciklama{1386};
constexpr Message EksikNumara{3049};
constexpr Message ListeSiniri{3050};
constexpr Message TicariBelgeYok{7155, kGeneralMessageModule};
constexpr Message EDefterBilgisiYok{7156, kGeneralMessageModule};
constexpr Message EDefterBilgisiEksik{7157, kGeneralMessageModule};
constexpr Message Giden{7158, kGeneralMessageModule};
constexpr Message Gelen{7159, kGeneralMessageModule};
constexpr Message AyKodu{529};
constexpr Message YilKodu{1428};
constexpr Message FisNo{532};
constexpr Message SiraNo{1876};
constexpr Message HesapKodu{503};
constexpr Message ProjeKodu{1222};
constexpr Message ReferansKodu{1244};
constexpr Message Tutar{632};
constexpr Message HesapAdi{706};
constexpr Message Bakiye{3057};
constexpr Message DovizTipi{580};
constexpr Message DovizTutari{637};
constexpr Message ServisYok{6498, 14};
constexpr Message ServisDenetleyemedi{15085};
constexpr Message ServisDenetleyemediKod{15086};
constexpr Message KullaniciKontroluYok{3165};
} // namespace msg

/// The title of each check, also on the summary.
constexpr std::array<int, kReportCount> kTitles{3031, 3042, 3048, 3061, 3060, 3072, 3166, 3065};
/// The title on the check's own sheet, where it differs.
int SheetTitle(TReport check)
{
    return check == repContraAccountControl ? 3054 : kTitles[check];
}
/// The second half of the status text, beside the check's first, for each kind of e-document.
constexpr std::array<int, 4> kKindStatus{3044, 3045, 3044, 3046};

/// The most numbers that the sequential check lists for one kind; past it the user is told.
constexpr size_t kMostMissingNumbers = 100000;

/// One check's findings, gathered before any sheet is written, so that a check that finds nothing leaves none.
struct CheckSheet {
    TReport check;
    std::vector<ReportColumn> columns;
    std::vector<ReportRow> rows;
};

void Status(ReportWriter& report, int first, int second)
{
    report.SetStatus(Message{first}.Text() + " " + Message{second}.Text());
}

Params PeriodOf(const TEDocParams& params)
{
    return {{"bas", params.startDate}, {"bit", params.endDate}};
}

ReportCell Customer(const DbRow& row)
{
    return ReportCell(row["CARI_KODU"].AsString()).Linked(ActCasabit);
}

/// The program of a commercial document of the kind (`FTIRSIP`): a purchase invoice's, a sales dispatch note's, a
/// warehouse document's (the issues, whose spare code is "X", apart from the transfers), else a sales invoice's.
TKovLinkAction DocumentAction(const QString& kind, const QString& spare = {})
{
    if (kind == "2")
        return ActAlisFat;
    if (kind == "3")
        return ActSatIrs;
    if (kind == "8")
        return spare == "X" ? ActAmbarCikis : ActDAT;
    return ActSatFat;
}

/// The invoice that an e-document of the kind stands for, else the voucher, else no link.
ReportCell SourceLinked(const QString& shown, const DbRow& row, const QString& kind = "1")
{
    if (const QString invoice = row["KOVRELFATIRS_NO"].AsString(); !invoice.isEmpty())
        return ReportCell(shown).Linked(DocumentAction(kind), {invoice, row["CARI_KODU"].AsString()});
    if (const QString series = row["SERI_NO"].AsString(); !series.isEmpty())
        return ReportCell(shown).Linked(ActGenelDekont, {series, row["DEKONT_NO"].AsString()});
    return shown;
}

// Check 1: the e-documents that the services have not accepted. Each kind is a row of the table.

struct StatusQuery {
    std::vector<TEDocType> kinds;
    QString sql;
    TKovLinkAction documentLink;
};

const std::vector<StatusQuery>& StatusQueries()
{
    static const std::vector<StatusQuery> queries{
        {{dtEInvoice, dtEDispatch},
         R"(SELECT EFAT.FTIRSIP, EFAT.FATIRS_NO, ZARF.TARIH, EFAT.CARI_KODU, CARI.CARI_ISIM, ZARF.DURUM AS KOD,
                   ZARF.ACIKLAMA,
                   (SELECT MAX(F.YEDEK) FROM FATUIRS F WHERE F.FTIRSIP = EFAT.FTIRSIP AND F.FATIRS_NO = EFAT.FATIRS_NO
                      AND F.CARI_KODU = EFAT.CARI_KODU) AS YEDEK
            FROM EFATURA EFAT
            JOIN EFATZARF ZARF ON ZARF.ZARFID = EFAT.ZARFID
            LEFT JOIN CASABIT CARI ON CARI.CARI_KOD = EFAT.CARI_KODU
            WHERE ZARF.TIP = 1 AND ZARF.DURUM <> 1300 AND EFAT.FTIRSIP IN (:tipler)
              AND ZARF.TARIH BETWEEN :bas AND :bit ORDER BY EFAT.FTIRSIP, EFAT.FATIRS_NO)",
         ActSatFat},
        {{dtEArchive},
         R"(SELECT A.FTIRSIP, A.FATIRS_NO, A.TARIH, A.CARI_KODU, CARI.CARI_ISIM, A.RESPONSECODE AS KOD,
                   A.RESPONSEDESC AS ACIKLAMA FROM EARSIV A LEFT JOIN CASABIT CARI ON CARI.CARI_KOD = A.CARI_KODU
            WHERE COALESCE(A.RESPONSECODE, 0) NOT IN (30, 40, 0) AND A.TARIH BETWEEN :bas AND :bit
            ORDER BY A.FTIRSIP, A.FATIRS_NO)",
         ActSatFat},
        {{dtEProducer},
         R"(SELECT M.FTIRSIP, M.FATIRS_NO, M.TARIH, M.CARI_KODU, CARI.CARI_ISIM, M.RESPONSECODE AS KOD,
                   M.RESPONSEDESC AS ACIKLAMA FROM EMUSTAHSIL M LEFT JOIN CASABIT CARI ON CARI.CARI_KOD = M.CARI_KODU
            WHERE M.RESPONSEDESC <> 'Başarılı' AND M.TARIH BETWEEN :bas AND :bit
            ORDER BY M.FTIRSIP, M.FATIRS_NO)",
         ActMustahsil},
    };
    return queries;
}

Message KindName(TEDocType kind, const QString& invoiceType)
{
    switch (kind) {
    case dtEArchive: return msg::EArsiv;
    case dtEProducer: return msg::EMustahsil;
    default: return invoiceType == "3" || invoiceType == "8" ? msg::EIrsaliye : msg::EFatura;
    }
}

CheckSheet EDocStatus(const TEDocParams& params, ReportWriter& report)
{
    CheckSheet sheet{repEDocStatus,
                     {TextColumn(msg::BelgeTuru), TextColumn(msg::BelgeNo), DateColumn(msg::Tarih),
                      TextColumn(msg::CariKodu), TextColumn(msg::CariIsim), TextColumn(msg::Durum),
                      TextColumn(msg::Aciklama).Cut(250)}};
    for (const StatusQuery& query : StatusQueries()) {
        QStringList types;
        for (const TEDocType kind : query.kinds) {
            if (!params.selectedDocTypes.contains(kind))
                continue;
            if (kind == dtEInvoice)
                types << "1"
                      << "P";
            if (kind == dtEDispatch)
                types << "3"
                      << "8";
        }
        const bool invoices = query.kinds.front() == dtEInvoice;
        if (invoices ? types.isEmpty() : !params.selectedDocTypes.contains(query.kinds.front()))
            continue;
        Status(report, 3041, invoices ? 3047 : kKindStatus[query.kinds.front()]);
        Params bound = PeriodOf(params);
        if (invoices)
            bound.push_back({"tipler", types});
        for (const DbRow& row : Select(query.sql, bound)) {
            const QString number = row["FATIRS_NO"].AsString();
            // A dispatch note, a warehouse document or a purchase invoice opens in its own program, not among the
            // sales invoices.
            const bool commercial = query.documentLink == ActSatFat;
            const TKovLinkAction action =
                commercial ? DocumentAction(row["FTIRSIP"].AsString(), invoices ? row["YEDEK"].AsString() : QString())
                           : query.documentLink;
            sheet.rows.push_back(
                {KindName(query.kinds.front(), row["FTIRSIP"].AsString()),
                 ReportCell(number).Linked(action, commercial ? QStringList{number, row["CARI_KODU"].AsString()}
                                                              : QStringList{number}),
                 row["TARIH"].AsDate(), Customer(row), row["CARI_ISIM"].AsString(), row["KOD"].AsString(),
                 row["ACIKLAMA"].AsString()});
        }
    }
    return sheet;
}

// Check 2: the e-documents without complete e-ledger information on a journal line.

struct ConnectionQuery {
    TEDocType kind;
    QString sql;
};

const std::vector<ConnectionQuery>& ConnectionQueries()
{
    // A line's document information is whole with its number, type and date. A type left empty on the voucher's
    // line is kept as an empty text, and is as missing as one never given; so is a number, which an e-document that
    // has none yet must not find on every line kept without one. An e-document is one finding however many of its
    // lines lack what: a line found by its number tells that its information is there but incomplete.
    static const QString missing = "(EK.BELGE_NO IS NULL OR COALESCE(EK.BELGE_TIPI, '') = '' OR EK.TARIH IS NULL)";
    static const std::vector<ConnectionQuery> queries{
        {dtEInvoice,
         R"(SELECT DISTINCT E.FTIRSIP, E.GIB_FATIRS_NO AS BELGE, E.FATIRS_NO, F.FATIRS_NO AS KOVRELFATIRS_NO,
                               D.SERI_NO, D.DEKONT_NO, E.TARIH, E.CARI_KODU, CARI.CARI_ISIM, EK.BELGE_NO
                        FROM EFATURA E
                        LEFT JOIN FATUIRS F ON F.FATIRS_NO = E.FATIRS_NO AND F.FTIRSIP = E.FTIRSIP
                        LEFT JOIN DEKOMAS D ON CONCAT(D.SERI_NO, D.DEKONT_NO) = E.FATIRS_NO
                        LEFT JOIN TAVFISEK EK ON EK.BELGE_NO = E.GIB_FATIRS_NO AND EK.BELGE_NO <> ''
                        LEFT JOIN CASABIT CARI ON CARI.CARI_KOD = E.CARI_KODU
                        WHERE E.FTIRSIP IN ('1', '2') AND )" +
             missing + R"( AND E.TARIH BETWEEN :bas AND :bit ORDER BY E.FTIRSIP, 2)"},
        {dtEArchive,
         R"(SELECT DISTINCT A.FTIRSIP, A.GIB_FATIRS_NO AS BELGE, A.FATIRS_NO, F.FATIRS_NO AS KOVRELFATIRS_NO,
                               CAST(NULL AS varchar) AS SERI_NO, CAST(NULL AS varchar) AS DEKONT_NO, A.TARIH,
                               A.CARI_KODU, CARI.CARI_ISIM, EK.BELGE_NO
                        FROM EARSIV A
                        LEFT JOIN FATUIRS F ON F.FATIRS_NO = A.FATIRS_NO AND F.FTIRSIP = A.FTIRSIP
                        LEFT JOIN TAVFISEK EK ON EK.BELGE_NO = F.GIB_FATIRS_NO AND EK.BELGE_NO <> ''
                        LEFT JOIN CASABIT CARI ON CARI.CARI_KOD = A.CARI_KODU
                        WHERE A.FTIRSIP IN ('1', '2') AND )" +
             missing + R"( AND A.TARIH BETWEEN :bas AND :bit ORDER BY A.FTIRSIP, 2)"},
        {dtEProducer, R"(SELECT DISTINCT M.FTIRSIP, M.FATIRS_NO AS BELGE, M.FATIRS_NO AS KOVRELFATIRS_NO,
                                CAST(NULL AS varchar) AS SERI_NO, CAST(NULL AS varchar) AS DEKONT_NO, M.TARIH,
                                M.CARI_KODU, CARI.CARI_ISIM, EK.BELGE_NO
                         FROM EMUSTAHSIL M
                         LEFT JOIN TAVFISEK EK ON EK.BELGE_NO = M.FATIRS_NO AND EK.BELGE_NO <> ''
                         LEFT JOIN CASABIT CARI ON CARI.CARI_KOD = M.CARI_KODU
                         WHERE M.FTIRSIP = '1' AND )" +
                          missing + R"( AND M.TARIH BETWEEN :bas AND :bit ORDER BY 2)"},
    };
    return queries;
}

Message ConnectionStatus(const DbRow& row, TEDocType kind)
{
    const QString source = row["KOVRELFATIRS_NO"].AsString().isEmpty() && kind == dtEInvoice
                               ? row["SERI_NO"].AsString()
                               : row["KOVRELFATIRS_NO"].AsString();
    if (source.isEmpty())
        return msg::TicariBelgeYok;
    if (row["BELGE_NO"].AsString().isEmpty())
        return msg::EDefterBilgisiYok;
    return msg::EDefterBilgisiEksik;
}

CheckSheet ELedgerConnection(const TEDocParams& params, ReportWriter& report)
{
    CheckSheet sheet{repELedgerConnection,
                     {TextColumn(msg::BelgeTuru), TextColumn(msg::BelgeNo), DateColumn(msg::Tarih),
                      TextColumn(msg::CariKodu), TextColumn(msg::CariIsim), TextColumn(msg::Aciklama)}};
    for (const ConnectionQuery& query : ConnectionQueries()) {
        if (!params.selectedDocTypes.contains(query.kind))
            continue;
        Status(report, 3043, kKindStatus[query.kind]);
        for (const DbRow& row : Select(query.sql, PeriodOf(params))) {
            QString kind = KindName(query.kind, "1").Text();
            if (query.kind == dtEInvoice)
                kind += " (" + (row["FTIRSIP"].AsString() == "1" ? msg::Giden : msg::Gelen).Text() + ")";
            const QString number = row["BELGE"].AsString();
            const ReportCell document =
                query.kind == dtEProducer ? ReportCell(number).Linked(ActMustahsil, {row["KOVRELFATIRS_NO"].AsString()})
                                          : SourceLinked(number, row, row["FTIRSIP"].AsString());
            sheet.rows.push_back({kind, document, row["TARIH"].AsDate(), Customer(row), row["CARI_ISIM"].AsString(),
                                  ConnectionStatus(row, query.kind)});
        }
    }
    return sheet;
}

// Check 3: the numbers that a series lacks.

struct NumberQuery {
    std::vector<TEDocType> kinds;
    QString sql;
};

const std::vector<NumberQuery>& NumberQueries()
{
    static const std::vector<NumberQuery> queries{
        // The dispatch notes of a sale (3) and of a transfer (8) share one series: they are read in the order of
        // their numbers, after the invoices, or each would seem to lack the numbers of the other.
        {{dtEInvoice, dtEDispatch}, R"(SELECT E.FTIRSIP, F.FATIRS_NO FROM EFATURA E
                                       JOIN FATUIRS F ON F.FATIRS_NO = E.FATIRS_NO AND F.FTIRSIP = E.FTIRSIP
                                       WHERE E.FTIRSIP IN (:tipler) AND E.TARIH BETWEEN :bas AND :bit
                                       ORDER BY CASE WHEN E.FTIRSIP IN ('3', '8') THEN 1 ELSE 0 END, E.FATIRS_NO)"},
        {{dtEArchive}, R"(SELECT A.FTIRSIP, A.FATIRS_NO FROM EARSIV A
                          JOIN FATUIRS F ON F.FATIRS_NO = A.FATIRS_NO AND F.FTIRSIP = A.FTIRSIP
                          WHERE A.FTIRSIP = '1' AND A.TARIH BETWEEN :bas AND :bit ORDER BY A.FTIRSIP, A.FATIRS_NO)"},
        {{dtEProducer}, R"(SELECT M.FTIRSIP, M.FATIRS_NO FROM EMUSTAHSIL M
                           JOIN MUSTAHSI R ON R.FATIRS_NO = M.FATIRS_NO
                           WHERE M.FTIRSIP = '1' AND M.TARIH BETWEEN :bas AND :bit ORDER BY M.FTIRSIP, M.FATIRS_NO)"},
    };
    return queries;
}

CheckSheet SequentialNumbers(const TEDocParams& params, ReportWriter& report)
{
    CheckSheet sheet{repSequentialNumber, {TextColumn(msg::BelgeTuru), TextColumn(msg::EksikNumara)}};
    for (const NumberQuery& query : NumberQueries()) {
        QStringList types;
        for (const TEDocType kind : query.kinds) {
            if (params.selectedDocTypes.contains(kind))
                types << (kind == dtEDispatch ? QStringList{"3", "8"} : QStringList{"1"});
        }
        if (types.isEmpty())
            continue;
        const TEDocType kind = query.kinds.front();
        Status(report, 3048, kKindStatus[kind]);
        Params bound = PeriodOf(params);
        if (kind == dtEInvoice)
            bound.push_back({"tipler", types});
        // Invoices and dispatch notes of one prefix are one series, as they come from one ordered read.
        SequentialNumberWalker walker(kind);
        std::vector<MissingNumber> missing;
        for (const DbRow& row : Select(query.sql, bound)) {
            const QString number = row["FATIRS_NO"].AsString(), invoiceType = row["FTIRSIP"].AsString();
            if (walker.Add(number, invoiceType, missing, kMostMissingNumbers))
                continue;
            Tell(msg::ListeSiniri);
            // The invoices' listing ends at its limit. The e-archive invoices and producer receipts are walked on
            // afresh from the number at which it stopped, but within the same limit: the listing of a kind stays
            // bounded, and each further gap of theirs tells the user again that it went unlisted.
            if (kind == dtEInvoice)
                break;
            walker = SequentialNumberWalker(kind);
            walker.Add(number, invoiceType, missing, kMostMissingNumbers);
        }
        for (const MissingNumber& number : missing)
            sheet.rows.push_back({KindName(number.kind, number.invoiceType), number.number});
    }
    return sheet;
}

// Check 4: the chosen accounts whose balance over the days lies against their working type.

CheckSheet ContraAccounts(const TContraAccountParams& params, ReportWriter& report)
{
    CheckSheet sheet{
        repContraAccountControl,
        {TextColumn(msg::HesapKodu).Linked(ActMuplan), TextColumn(msg::HesapAdi), AmountColumn(msg::Bakiye)}};
    Status(report, 3055, 3056);
    // The chosen accounts by their code: one statement, and one look-up for each row.
    QHash<QString, const TChosenAccount*> chosen;
    for (const TChosenAccount& account : params.SelectedAccDataList)
        chosen.insert(account.HesapKod, &account);
    // Where each branch keeps books of its own, the head office's are those of its own branch; the lines in sight
    // are those of its whole unit.
    const bool ownBranch = Session().SubeliTavelmor && Session().MerkezMi;
    Params bound{{"bas", params.StartDate},
                 {"bit", params.EndDate},
                 {"kodlar", QStringList(chosen.keyBegin(), chosen.keyEnd())}};
    if (ownBranch)
        bound.push_back({"sube", Session().GetSubeKodu()});
    for (const DbRow& row :
         Select(QString(R"(SELECT HES_KOD, SUM(CASE WHEN BA = '1' THEN TUTAR ELSE -TUTAR END) AS TOPTUTAR
                           FROM TAVFIS WHERE TARIH BETWEEN :bas AND :bit AND HES_KOD IN (:kodlar) %1
                           GROUP BY HES_KOD ORDER BY HES_KOD)")
                    .arg(ownBranch ? "AND SUBE_KODU = :sube" : ""),
                bound)) {
        const TChosenAccount* account = chosen.value(row["HES_KOD"].AsString());
        const Decimal balance = row["TOPTUTAR"].AsDecimal();
        if (account && ((account->CalismaTip == u'B' && balance < 0) || (account->CalismaTip == u'A' && balance > 0)))
            sheet.rows.push_back({account->HesapKod, account->HesapAd, balance});
    }
    return sheet;
}

// Check 5: rejected e-invoices that a journal line of the months still holds as an invoice.

CheckSheet RejectedInvoices(const TRejectionInvoiceParams& params, ReportWriter& report)
{
    CheckSheet sheet{
        repRejectionInvoiceControl,
        {TextColumn(msg::BelgeNo), DateColumn(msg::Tarih), TextColumn(msg::CariKodu), TextColumn(msg::CariIsim)}};
    Status(report, 3062, 3063);
    // The months are compared as numbers, whatever zeros their text had. An e-invoice is listed once for each day
    // that its number is booked on: a commercial document or voucher of its number in more than one branch, or of
    // more than one customer, is one source, not a finding more. The lines are those of the books that the session
    // keeps: another business unit that booked the invoice as its own purchase holds it in books of its own.
    for (const DbRow& row :
         Select(QString(R"(SELECT DISTINCT E.GIB_FATIRS_NO, F.FATIRS_NO AS KOVRELFATIRS_NO, D.SERI_NO, D.DEKONT_NO,
                                             E.TARIH, E.CARI_KODU, M.CARI_ISIM, EK.TARIH AS BELGE_TARIHI
                                      FROM TBLEFATYANIT Y
                                      JOIN EFATURA E ON E.UUID = Y.REFZARFID AND E.ZARFID = Y.ZARFID
                                                    AND COALESCE(E.%1, 0) <> 3
                                      LEFT JOIN TBLEFATMAS M ON M.EFATINCKEYNO = E.INCKEYNO
                                      LEFT JOIN DEKOMAS D ON CONCAT(D.SERI_NO, D.DEKONT_NO) = E.FATIRS_NO
                                      LEFT JOIN FATUIRS F ON F.FATIRS_NO = E.FATIRS_NO AND F.FTIRSIP = E.FTIRSIP
                                      JOIN (SELECT BELGE_NO, TARIH FROM TAVFISEK WHERE BELGE_TIPI = 'Fatura'
                                            GROUP BY BELGE_NO, TARIH) EK ON EK.BELGE_NO = E.GIB_FATIRS_NO
                                      WHERE Y.DURUM = 1
                                        AND EXTRACT(YEAR FROM EK.TARIH) * 100 + EXTRACT(MONTH FROM EK.TARIH) IN (:aylar)
                                      ORDER BY E.GIB_FATIRS_NO, BELGE_TARIHI)")
                    .arg(spare::efatura::ZarfKodu),
                {{"aylar", params.SelectedDateList}}))
        sheet.rows.push_back({SourceLinked(row["GIB_FATIRS_NO"].AsString(), row), row["TARIH"].AsDate(), Customer(row),
                              row["CARI_ISIM"].AsString()});
    return sheet;
}

// Check 6: the cash movements after which a register's balance breaks its limits.

CheckSheet CashBalance(const TCashBalanceParams& params, ReportWriter& report)
{
    const auto cash = [](int number) { return Message{number, 6}; };
    ReportColumn currency = AmountColumn(msg::DovizTutari);
    currency.kind = ndstDovTutar;
    CheckSheet sheet{repCashBalanceControl,
                     {TextColumn(cash(318)).Linked(ActKasaTanimlama), TextColumn(cash(319)), AmountColumn(3057),
                      AmountColumn(3074), AmountColumn(3075), DateColumn(cash(328)), TextColumn(cash(337)),
                      TextColumn(cash(329)), TextColumn(cash(420)).Cut(80), AmountColumn(cash(421)),
                      AmountColumn(cash(422)), TextColumn(msg::DovizTipi).Linked(ActDovizIsim), currency}};
    Status(report, 3070, 3071);
    QHash<CashRegisterKey, TCashData> registers = PrepareCashData(params.SelectedCashList, params.StartDate);
    // On one day receipts come before payments. A movement is its branch's register's. A void row and its reversal
    // never moved the register's money, so neither is judged against its limits.
    for (const DbRow& row :
         Select(R"(SELECT K.SUBE_KODU, K.KSMAS_KOD, K.TARIH, K.FISNO, K.IO, K.TIP, K.ACIKLAMA, K.ENTEGREFKEY,
                                             K.TUTAR, K.DOVIZTUT, K.KREDI_KART_NO, K.ZAMAN
                                      FROM KASA K WHERE K.TARIH BETWEEN :bas AND :bit AND K.KSMAS_KOD IN (:kasalar)
                                        AND COALESCE(K.GECERLI, 'E') <> 'H'
                                      ORDER BY K.KSMAS_KOD, K.SUBE_KODU, K.TARIH, K.IO DESC, K.SIRA)",
                {{"bas", params.StartDate}, {"bit", params.EndDate}, {"kasalar", params.SelectedCashList}})) {
        const auto found = registers.find({row["SUBE_KODU"].AsInteger(), row["KSMAS_KOD"].AsString()});
        if (found == registers.end())
            continue;
        TCashData& register_ = *found;
        const QString io = row["IO"].AsString();
        const Decimal amount = row["TUTAR"].AsDecimal();
        if (register_.CheckCashBalanceStatus(io, amount, row["DOVIZTUT"].AsDecimal()))
            continue;
        const CashMovement movement{row["ENTEGREFKEY"].AsString(),
                                    row["TIP"].AsString(),
                                    row["KREDI_KART_NO"].AsString(),
                                    row["FISNO"].AsString(),
                                    io,
                                    row["ZAMAN"].AsString(),
                                    row["ACIKLAMA"].AsString(),
                                    row["TARIH"].AsDate()};
        // A movement whose key names no document shows its number without a link.
        const ReportCell number = MovementLink(movement)
                                      ? ReportCell(movement.FISNO).Linked(OpenCashMovement, movement.Keys())
                                      : ReportCell(movement.FISNO);
        sheet.rows.push_back({register_.KsKod, register_.KsAd, register_.KasaBakiye, register_.GiderLimTutar,
                              register_.GelirLimTutar, movement.TARIH, number, movement.TIP, movement.ACIKLAMA,
                              io == "G" ? amount : Decimal(), io == "G" ? Decimal() : amount,
                              QString::number(register_.DovizTip), row["DOVIZTUT"].AsDecimal()});
    }
    return sheet;
}

// Check 7: the company's own check, whatever its columns.

std::optional<CheckSheet> UserDefined(ReportWriter& report)
{
    CheckSheet sheet{repUserDefinedControl, {}};
    Status(report, 3167, 3168);
    // A company that has not defined its check is told so, as the outlier check is of its service; the other checks
    // of the run still find what they find. Only the object itself is missing where the catalogue lacks it: a table
    // that the company's object reads and that is gone is a fault of that object, and its error reaches the user as
    // it is.
    // The object is the company's, and may have been made after its books were loaded: it is read with the books'
    // rights, in a unit that changes nothing, so that a view that would write is refused.
    DbRows rows;
    try {
        const ReadOnlyScope probe;
        rows = Select("SELECT * FROM KULTANIMDENETLEME");
    } catch (const EKovDataBaseError& error) {
        if (!ExceptionIsDBErrorKind(error, DbErrorKind::TableMissing) || RelationExists("KULTANIMDENETLEME"))
            throw;
        Tell(msg::KullaniciKontroluYok);
        return {};
    }
    for (int column = 0; column < rows.Columns().Count(); ++column)
        sheet.columns.push_back(TextColumn(rows.Columns()[column].Name));
    for (const DbRow& row : rows) {
        ReportRow cells;
        for (int column = 0; column < int(sheet.columns.size()); ++column) {
            const Variant value = row[column];
            if (value.IsDate() && rows.Columns()[column].DataType == ftTime) {
                // A time of day has no day to be empty: it is shown as the time it is.
                cells.push_back(FormatTime(value.AsTime()));
            } else if (value.IsDate()) {
                // A day on or before 1 January 1900 is no date; a time other than midnight is shown with its day.
                const QDateTime moment = value.AsDateTime();
                if (!moment.date().isValid() || moment.date() <= QDate(1900, 1, 1))
                    cells.push_back(QString());
                else if (moment.time() != QTime(0, 0))
                    cells.push_back(value.AsString());
                else
                    cells.push_back(moment.date());
            } else {
                cells.push_back(value.AsString());
            }
        }
        sheet.rows.push_back(std::move(cells));
    }
    return sheet;
}

// Check 8: the lines that the outlier-detection service marks.

std::optional<CheckSheet> Outliers(const TOutlierDetectionParams& params, ReportWriter& report)
{
    // A check that could not run is warned of: its count of 0 is no clean period.
    if (!AIHealthCheck()) {
        Warn(msg::ServisYok);
        return {};
    }
    TPythonOutlierInput input;
    input.fSubelerDahil = params.SubeDahil;
    input.fRefKodBazinda = params.refCodeControl;
    input.fProjeKodBazinda = params.projectCodeControl;
    input.fBastar = params.startDate.startOfDay();
    input.fBittar = params.endDate.startOfDay();
    TPythonOutlierEngine engine;
    engine.RunOutlierDetection(input);
    // A service that did not do the work has found nothing: its reason is told, as an unreachable service is, and
    // the check counts no line rather than a clean period.
    if (!engine.fAIResult.fIsSuccess) {
        if (engine.fAnswered)
            Warn(engine.fAIResult.fErrorMessage.trimmed().isEmpty()
                     ? msg::ServisDenetleyemediKod.Format(engine.fAIResult.fErrorCode)
                     : msg::ServisDenetleyemedi.Format(engine.fAIResult.fErrorMessage.trimmed()));
        return {};
    }
    CheckSheet sheet{repOutlierDetectionControl,
                     {TextColumn(msg::AyKodu), TextColumn(msg::YilKodu), TextColumn(msg::FisNo),
                      TextColumn(msg::SiraNo), TextColumn(msg::HesapKodu),
                      TextColumn(msg::ProjeKodu).When(params.projectCodeControl),
                      TextColumn(msg::ReferansKodu).When(params.refCodeControl), AmountColumn(msg::Tutar)}};
    report.SetStatus(Message{3068}.Text());
    for (const TPythonOutlierResult& line : engine.fResultList) {
        const QString year = QString::number(line.fYIL_KODU), month = QString::number(line.fAY_KODU);
        sheet.rows.push_back({month, year, ReportCell(line.fFISNO).Linked(ActYevmiyeFis, {year, month, line.fFISNO}),
                              QString::number(line.fSIRA), line.fHES_KOD, line.fPROJE_KODU, line.fREF_KOD,
                              Decimal::FromDouble(line.fTUTAR)});
    }
    return sheet;
}

void WriteSummary(const TReportParams& params, const std::array<std::optional<int>, kReportCount>& counts,
                  ReportWriter& report)
{
    Q_UNUSED(params);
    report.NewSheet(msg::OzetSayfasi.Text());
    // The numbers are written as texts, and stand right as numbers do.
    const auto counted = [](const Caption& title) {
        ReportColumn column = TextColumn(title);
        column.alignedRight = true;
        return column;
    };
    report.SetColumns(
        {counted(summary_captions::Kod), TextColumn(msg::KontrolAdi), counted(summary_captions::KayitSayisi)});
    report.Titles(Bolum(1, 0));
    // A check that found something stands out in the header's look, as the e-ledger pre-check marks its counts; one
    // that found nothing is a plain detail row.
    for (int check = 0; check < kReportCount; ++check) {
        if (!counts[check])
            continue;
        report.Line({ReportCell(QString::number(check + 1)).With(look::Right), Message{kTitles[check]},
                     ReportCell(QString::number(*counts[check])).With(look::Right)},
                    *counts[check] != 0 ? Bolum(1, 0) : Bolum(0, 1));
    }
}

} // namespace

bool SequentialNumberWalker::Add(const QString& text, const QString& invoiceType, std::vector<MissingNumber>& missing,
                                 size_t limit)
{
    if (text == previousText_)
        return true;
    previousText_ = text;
    bool valid = false;
    qint64 current = 0;
    int length = prefixLength_;
    // The whole number is digits alone: a sign or a blank after the series, as in ABC-000001, belongs to the series,
    // or its numbers would read as falling and no gap of it would be found.
    const auto digits = [](QStringView rest) {
        return std::all_of(rest.begin(), rest.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    for (; length < text.size(); ++length) {
        const QStringView rest = QStringView(text).mid(length);
        current = rest.toLongLong(&valid);
        if (valid && digits(rest))
            break;
        valid = false;
    }
    // A number that holds no whole number at all has no place in a series, and leaves the prefix as it was.
    if (!valid)
        return true;
    prefixLength_ = length;
    const QString prefix = text.left(prefixLength_);
    if (previous_ && prefix == prefix_ && current > *previous_ + 1) {
        const qsizetype width = text.size();
        for (qint64 gap = *previous_ + 1; gap < current; ++gap) {
            if (missing.size() >= limit)
                return false;
            const QString digits = QString::number(gap);
            missing.push_back({kind_, invoiceType, prefix.leftJustified(width - digits.size(), u'0') + digits});
        }
    }
    // Also a number below the one expected: the comparison starts anew there.
    previous_ = current;
    prefix_ = prefix;
    return true;
}

void WriteElektronikDenetleme(const TReportParams& params, ReportWriter& report)
{
    std::vector<CheckSheet> sheets;
    std::array<std::optional<int>, kReportCount> counts;
    const auto add = [&](CheckSheet sheet) {
        counts[sheet.check] = int(sheet.rows.size());
        if (!sheet.rows.empty())
            sheets.push_back(std::move(sheet));
    };
    if (params.eDocStatusParams)
        add(EDocStatus(*params.eDocStatusParams, report));
    if (params.eLedgerConnectionParams)
        add(ELedgerConnection(*params.eLedgerConnectionParams, report));
    if (params.seqNumberParams)
        add(SequentialNumbers(*params.seqNumberParams, report));
    if (params.ContraAccountParams)
        add(ContraAccounts(*params.ContraAccountParams, report));
    if (params.RejectionInvoiceParams)
        add(RejectedInvoices(*params.RejectionInvoiceParams, report));
    if (params.CashBalanceParams)
        add(CashBalance(*params.CashBalanceParams, report));
    if (params.userDefined) {
        if (std::optional<CheckSheet> sheet = UserDefined(report))
            add(std::move(*sheet));
        else
            counts[repUserDefinedControl] = 0;
    }
    if (params.outlierDetectionParams) {
        if (std::optional<CheckSheet> sheet = Outliers(*params.outlierDetectionParams, report))
            add(std::move(*sheet));
        else
            counts[repOutlierDetectionControl] = 0;
    }

    WriteSummary(params, counts, report);
    for (const CheckSheet& sheet : sheets) {
        report.NewSheet(msg::Kontrol.Text() + QString::number(sheet.check + 1));
        report.SetColumns(sheet.columns);
        report.Heading({Message{SheetTitle(sheet.check)}}, look::Title);
        report.Titles(Bolum(1, 0));
        for (const ReportRow& row : sheet.rows)
            report.Line(row);
    }
    report.SelectSheet(1);
}

} // namespace tavelmor
