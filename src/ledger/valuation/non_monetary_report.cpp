/*
 * Lists the accounts that the criteria leave, with the unit values that the letter calls for. The
 * letter is turned into two flags, which decide both the columns shown and the database functions
 * called, so the two must stay in step. The database computes the values within the one SELECT,
 * and the loop only hands its rows to the writer.
 */
#include "ledger/valuation/non_monetary_report.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/session/session.h"
#include "reporting/result/report_writer.h"
#include "ui/links/link_action.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HesapKodu{1100};
constexpr Message HesapAdi{1102};
constexpr Message BirimDegerFirmaDovizi{1525};
constexpr Message BirimDegerTL{1526};
constexpr Message RaporHazirlaniyor{1027};
constexpr Message RaporTamamlandi{1028};
} // namespace msg

} // namespace

UnitValueBranch UnitValueBranch::OfSession()
{
    if (!Session().SubeliTavelmor)
        return {};
    return {.branch = Session().GetSubeKodu(), .only = true};
}

void WriteNonMonetaryReport(const NonMonetaryReport& options, ReportWriter& report)
{
    const QChar letter = options.letter.toUpper();
    const bool company = letter == u'I' || letter == u'B';
    const bool local = letter == u'E' || letter == u'N' || letter == u'B';
    // The columns stand in the order of the cells that Detail gets below, so a change to one list
    // needs the same change in the other.
    report.SetColumns({TextColumn(msg::HesapKodu).Linked(ActMuplan), TextColumn(msg::HesapAdi),
                       NumberColumn(msg::BirimDegerFirmaDovizi, ndstFirmaDovTut).When(company),
                       NumberColumn(msg::BirimDegerTL, ndstTutar).When(local)});
    report.Titles();

    // A null monetary flag counts as 'H', so an account on which it was never set is listed; a
    // null in the other flag leaves the account out.
    Conditions where;
    where
        .Add(QString("M.AGM = 'M' AND M.%1 = 'E' AND COALESCE(M.%2, 'H') = 'H'")
                 .arg(spare::muplan::Duzeltilecek, spare::muplan::Parasal))
        .Range("M.HESAP_KODU", options.accounts)
        .Outside("M.HESAP_KODU", options.leftOut)
        .Like("M.HESAP_KODU", options.mask)
        .Range("M.HS_GRKOD", options.groups);
    // A unit value that the letter does not show is not asked for: its index need not exist.
    const QString arguments = "(M.HESAP_KODU, :ay, :basay, 'H', :sube, :yil";
    // A value not asked for is selected as the constant 0, so the row keeps its four fields. The
    // texts go in through a single arg call, so a "%1" within a condition would not be replaced in
    // its turn.
    const DbRows rows =
        Select(QString(R"(SELECT M.HESAP_KODU, M.%1 AS ADI, %2 AS BRIMENFIAS, %3 AS BRIMENFTL
                                          FROM MUPLAN M WHERE %4 ORDER BY M.HESAP_KODU)")
                   .arg(options.otherLanguage ? "HS_YD_ADI" : "HS_ADI",
                        company ? "TAVAGIRLIKLIORTALAMA" + arguments + ", :yalniz)" : "0",
                        local ? "TAVAGIRLIKLIORTALAMATL" + arguments + ", :endeks, :yalniz)" : "0", where.Sql()),
               {{"ay", options.month},
                {"basay", options.startMonth},
                {"yil", options.year},
                {"endeks", options.indexCurrency},
                {"sube", options.branch.branch},
                {"yalniz", options.branch.only}});
    for (const DbRow& row : rows) {
        report.SetStatus(msg::RaporHazirlaniyor.Text() + row["HESAP_KODU"].AsString());
        report.Detail({row["HESAP_KODU"], row["ADI"], row["BRIMENFIAS"], row["BRIMENFTL"]});
    }
    // Where no account meets the conditions, the loop is passed over and the titles are followed
    // by this status alone.
    report.SetStatus(msg::RaporTamamlandi);
}

} // namespace tavelmor
