#include "ledger/reports/sub_ledger_data.h"

#include "core/db/list_condition.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/database_checks.h"
#include "core/lib/date_helpers.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sql_text.h"

namespace tavelmor {
namespace {

QString AccountCondition(const SubLedgerSelection& selection, const QString& column)
{
    Conditions where;
    // A bound takes in the accounts under its code; a code under which the chart has none, as an account deleted since
    // a draft kept it, is a bound of its own rather than one that nothing passes.
    const auto bound = [&](const char* comparison, const char* extreme, const QString& code) {
        if (!code.isEmpty())
            where.Add(QString("%1 %2 COALESCE((SELECT %3(HESAP_KODU) FROM MUPLAN WHERE %4), %5)")
                          .arg(column, comparison, extreme, Conditions().Like("HESAP_KODU", code + '%').Sql(),
                               SQLQuotedStr(code)));
    };
    if (GetPrgParamBool("TAVELMOR", "MUAVINHESAPKISIT")) {
        where.Range(column, selection.accounts);
    } else {
        bound(">=", "MIN", selection.accounts.first);
        bound("<=", "MAX", selection.accounts.last);
    }
    return where.Outside(column, selection.accountsLeftOut).Like(column, selection.accountMask).Sql();
}

/// A line that only evens out the company's currency: the sub-ledger passes over it, in what an account brings forward
/// as in its period, so that a month brings forward what the month before ended with.
QString Reflection()
{
    // A line without a description is none, and must not drop out of what is brought forward as unknown.
    return "(F.TUTAR = 0 AND F.FIRMADOVTUT <> 0 AND F.FIRMADOVTIP <> 0 AND COALESCE(F.ACIKLAMA, '') = " +
           SqlLiteral(QString("YANSITMA FİŞİ")) + ")";
}

/// What the lines of the period and those before it have in common, on the alias "F".
Conditions LineConditions(const SubLedgerSelection& selection)
{
    Conditions where;
    where.Add(AccountCondition(selection, "F.HES_KOD")).Like("F.REF_KOD", selection.referenceMask);
    if (selection.currency)
        where.Equal("F.DOVIZTIP", *selection.currency);

    // Leaving projects out must not lose the lines that have none.
    QStringList sides;
    if (!selection.projectsLeftOut.first.isEmpty())
        sides << "F.PROJE_KODU < " + SqlLiteral(selection.projectsLeftOut.first);
    if (!selection.projectsLeftOut.last.isEmpty())
        sides << "F.PROJE_KODU > " + SqlLiteral(selection.projectsLeftOut.last);
    if (!sides.isEmpty())
        where.Add("COALESCE(F.PROJE_KODU, '') = '' OR " + sides.join(" OR "));
    return where;
}

/// Where the year before was continued in this company, its balances are already in this year's opening voucher.
QString BroughtForwardCondition(const SubLedgerSelection& selection)
{
    const QString date = "F." + selection.DateColumn();
    Conditions where;
    where.Add(date + " < " + SqlLiteral(selection.from));
    if (!DevirSirketiBul(selection.from).inThisCompany)
        return where.Sql();
    const int firstMonth = TavSettings().TavBasAy;
    if (firstMonth > 1)
        return where.Range(date, MaliBaslangicTarihi(firstMonth, selection.from, selection.from), QDate()).Sql();
    return where.Equal("F.YIL_KODU", selection.from.year()).Sql();
}

} // namespace

QString SubLedgerSelection::DateColumn() const
{
    return byDocumentDate ? "EVRAKTARIHI" : "TARIH";
}

/// What an account brings forward takes in the opening and closing vouchers that its period may leave out.
BoundCondition EveryVoucher(const SubLedgerSelection& selection)
{
    JournalFilter everyVoucher = selection.lines;
    everyVoucher.withoutOpening = everyVoucher.withoutClosing = false;
    return everyVoucher.Where("F");
}

DbRows ReadSubLedgerAccounts(const SubLedgerSelection& selection, const TNDSVal& places)
{
    const BoundCondition filter = EveryVoucher(selection);
    const QString date = "F." + selection.DateColumn();
    const Conditions lines = LineConditions(selection).Add(filter.sql).Range(date, QDate(), selection.to);
    Conditions accounts;
    accounts.Equal("P.AGM", "M").Add(AccountCondition(selection, "P.HESAP_KODU")).Add(selection.criteria.Where());

    const QString earlier = BroughtForwardCondition(selection) + " AND NOT " + Reflection();
    // Each line as its row shows it, so that a period brings forward what the period before ended with.
    const auto rounded = [&](const char* column, TNDSType kind) {
        return QString("ROUND(F.%1, %2)").arg(column).arg(places[kind]);
    };
    const std::pair<QString, QString> figures[] = {{"F.TUTAR", ""},
                                                   {rounded("MIKTAR", ndstMiktar), "_MIKTAR"},
                                                   {rounded("DOVIZTUT", ndstDovTutar), "_DOVIZTUT"},
                                                   {rounded("FIRMADOVTUT", ndstFirmaDovTut), "_FIRMADOVTUT"}};
    QStringList sums;
    for (const auto& [figure, suffix] : figures) {
        sums << QString("SUM(%1) FILTER (WHERE F.BA = '1' AND %2) AS DEVIR_BORC%3").arg(figure, earlier, suffix)
             << QString("SUM(%1) FILTER (WHERE F.BA <> '1' AND %2) AS DEVIR_ALACAK%3").arg(figure, earlier, suffix);
    }

    return Select(QString(R"(SELECT P.HESAP_KODU, P.HS_ADI, P.HS_YD_ADI, P.OLCU_BIRIM, T.*
                             FROM MUPLAN P
                             LEFT JOIN MUPLANEK EK ON EK.KOD = P.HESAP_KODU
                             LEFT JOIN (SELECT F.HES_KOD, %1 FROM TAVFIS F WHERE %2 GROUP BY F.HES_KOD) T
                                    ON T.HES_KOD = P.HESAP_KODU
                             WHERE %3 ORDER BY P.HESAP_KODU)")
                      .arg(sums.join(", "), lines.Sql(), accounts.Sql()),
                  filter.params);
}

DbRows ReadSubLedgerCurrenciesBroughtForward(const SubLedgerSelection& selection, const TNDSVal& places, bool company)
{
    const BoundCondition filter = EveryVoucher(selection);
    const Conditions where =
        LineConditions(selection).Add(filter.sql).Add(BroughtForwardCondition(selection)).Add("NOT " + Reflection());
    const QString type = company ? "FIRMADOVTIP" : "DOVIZTIP";
    const QString amount = QString("ROUND(F.%1, %2)")
                               .arg(company ? "FIRMADOVTUT" : "DOVIZTUT")
                               .arg(places[company ? ndstFirmaDovTut : ndstDovTutar]);
    return Select(QString(R"(SELECT F.HES_KOD, COALESCE(F.%1, 0) AS DOVIZTIP,
                                    COALESCE(SUM(%2) FILTER (WHERE F.BA = '1'), 0) AS BORC,
                                    COALESCE(SUM(%2) FILTER (WHERE F.BA <> '1'), 0) AS ALACAK
                             FROM TAVFIS F WHERE %3 GROUP BY F.HES_KOD, COALESCE(F.%1, 0)
                             HAVING SUM(ABS(%2)) <> 0)")
                      .arg(type, amount, where.Sql()),
                  filter.params);
}

DbStream ReadSubLedgerLines(const SubLedgerSelection& selection, bool byVoucher, bool withDocuments)
{
    const BoundCondition filter = selection.lines.Where("F");
    const QString date = "F." + selection.DateColumn();
    Conditions where = LineConditions(selection).Add(filter.sql).Range(date, selection.from, selection.to);
    if (!selection.transactionTypes.isEmpty())
        where.Add(ListOrValueCondition("F.ISLEMTIPI", selection.transactionTypes));

    const QString sql =
        QString(R"(SELECT F.HES_KOD, F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA, F.BA, F.TARIH, F.EVRAKTARIHI, F.TUTAR,
                          F.MIKTAR, F.REF_KOD, F.DOVIZTIP, F.DOVIZTUT, F.FIRMADOVTIP, F.FIRMADOVTUT, F.HESAPISMI,
                          F.ACIKLAMA, F.ACIKLAMA2, F.ENTEGREFKEY, F.PROJE_KODU, F.SUBE_KODU, F.ISLEMTIPI%3,
                          M.RES_YEVM_NO, M.FISTIP, M.MASACIK1, M.MASACIK3,
                          CASE WHEN %4 THEN 1 ELSE 0 END AS YANSITMA
                   FROM TAVFISEKR F
                   JOIN TBLTAVMAS M ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO)
                   WHERE %1 ORDER BY F.HES_KOD, %2, F.FISNO, F.SIRA)")
            .arg(where.Sql(), byVoucher ? "F.YIL_KODU, F.AY_KODU, F.TARIH" : date,
                 // Without a document column the server leaves the lines' document rows unread.
                 withDocuments ? QString(", F.BELGE_TIPI, F.BELGE_NO, F.") + spare::tavfisek::OdemeTuru : QString(),
                 Reflection());
    return SelectStream(sql, filter.params);
}

} // namespace tavelmor
