/*
 * Shows an account's debits, credits and balances month by month, for one year or for all, and
 * opens the sub-ledger report for the same account. ShowAccount keeps the code and fills the year
 * list on first use. From then on, a new account or another year rereads the balances and rewrites
 * the grid in ShowTotals. The report button turns the same account and year choice into a date
 * range and passes both to the report as named control values.
 */
#include "ledger/accounts/account_balance_panel.h"

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/accounts/balance_columns.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "ui/forms/kov_form.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Toplam{644};
constexpr Message Ay{900};
constexpr Message Yil{1428};
constexpr Message TumYillar{3083};
} // namespace msg

constexpr int kTotalRow = 13;
constexpr int kSubLedgerProgram = 106;
constexpr const char* kSubLedgerReportId = "30E6F954-1739-4562-91C9-3F0AA6B5EAB2";

} // namespace

// Only the month of `today` counts. With firstMonth 7 and year 2024, a day in March gives 1 July
// 2023 to 30 June 2024, and a day in August gives 1 July 2024 to 30 June 2025. A firstMonth of 0
// is taken as January.
std::pair<QDate, QDate> FiscalYearAround(int year, int firstMonth, QDate today)
{
    const QDate first(firstMonth > today.month() ? year - 1 : year, std::max(firstMonth, 1), 1);
    return {first, first.addYears(1).addDays(-1)};
}

AccountBalancePanel::AccountBalancePanel()
{
    Column{Row{Field{msg::Yil, cbYillar}, Stretch{}, btnmuavin}, sgToplamlar}.AttachTo(*this);
    sgToplamlar.SetColumns({{"BORC", 522, 130, ndstTutar},
                            {"ALACAK", 523, 130, ndstTutar},
                            {"BAKIYE", 1305, 130, ndstTutar},
                            {"BORC_MIKTAR", 524, 110, ndstMiktar},
                            {"ALACAK_MIKTAR", 525, 110, ndstMiktar},
                            {"BAKIYE_MIKTAR", 1306, 110, ndstMiktar}});
    sgToplamlar.SetCells(0, 0, msg::Ay.Text());
    // Records count from 0 and grid rows from 1, below the captions, so record 12 is the total in
    // row 13.
    sgToplamlar.OnCellStyle += [](int, int record, CellStyle& style) { style.bold = record + 1 == kTotalRow; };
    cbYillar.OnChange += [this] { ShowTotals(); };
    btnmuavin.OnClick += [this] { btnmuavinClick(); };
}

void AccountBalancePanel::ShowAccount(const QString& account)
{
    account_ = account;
    // Filled once, so the chosen year stays when another account is shown.
    if (cbYillar.Count() == 0)
        FillYears();
    ShowTotals();
}

void AccountBalancePanel::FillYears()
{
    // The balances know the years that have lines, without a walk through those.
    QStringList years = SelectTexts("SELECT DISTINCT YIL_KODU FROM MUPLANSUBETOPLAM ORDER BY YIL_KODU");
    const int companyYear = Session().GetSirketYili();
    const QString offered = QString::number(companyYear > 0 ? companyYear : Today().year());
    // Years without balances are appended after the sorted ones. With 2021 and 2022 stored, today
    // in 2024 and a company year of 2023, the list is all years, 2021, 2022, 2024, 2023, and index
    // 4 is selected.
    years << QString::number(Today().year()) << offered;
    years.removeDuplicates();
    years.prepend(msg::TumYillar.Text());
    cbYillar.SetItems(years);
    cbYillar.SetItemIndex(static_cast<int>(years.indexOf(offered)));
}

void AccountBalancePanel::ShowTotals()
{
    QString sql = "SELECT * FROM MUPLANSUBE WHERE HESAP_KODU = :kod";
    // As the branch's trial balance, the lines of no particular branch count under it.
    if (!Session().MerkezMi || Session().SubeliTavelmor)
        sql += " AND (" + Session().WhereXValue() + " OR SUBE_KODU = -1)";
    // Index 0 is the all-years entry that FillYears puts first. It adds no condition, so the loop
    // below sums the rows of every year.
    if (cbYillar.ItemIndex() > 0)
        sql += " AND YIL_KODU = :yil";
    const DbRows balances = Select(sql, {{"kod", account_}, {"yil", cbYillar.Text().toInt()}});

    const TableUpdate update(sgToplamlar);
    for (int row = 1; row <= kTotalRow; ++row) {
        const MonthStretch months = row == kTotalRow ? MonthStretch{} : MonthStretch{0, row, row};
        AccountTotals totals;
        for (const DbRow& balance : balances)
            totals += MonthlyColumns(balance, {months});
        int column = 0;
        sgToplamlar.SetCells(column, row, row == kTotalRow ? msg::Toplam.Text() : AyAdiGetir(row));
        // The order must match the columns set in the constructor; column 0 holds the month's
        // name.
        for (const Decimal figure : {totals.debit, totals.credit, totals.Difference(), totals.debitQuantity,
                                     totals.creditQuantity, totals.debitQuantity - totals.creditQuantity})
            sgToplamlar.SetCells(++column, row, figure);
    }
}

void AccountBalancePanel::btnmuavinClick()
{
    // The card opens the report itself, past the menu: a user who may not read the sub-ledger is refused it here as
    // the menu would refuse it.
    if (!HakVeTarihKilidiKontrol(nmTavelmor, kSubLedgerProgram, Access::Query))
        return;
    const int year = cbYillar.ItemIndex() > 0 ? cbYillar.Text().toInt() : Today().year();
    // The integration date, not the clock, decides which fiscal year is meant.
    const auto [first, last] = FiscalYearAround(year, TavSettings().TavBasAy, Session().GetEntegrasyonTarihi());

    ProgramContext context = ContextOfProgram(kSubLedgerProgram);
    context.reportId = kSubLedgerReportId;
    const ProgramRegistration* subLedger = ProgramRegistration::Find("TRMuavin");
    if (!subLedger)
        RaiseUnavailable(btnmuavin.GetCaption());
    const auto control = [](const char* name, const QString& value) {
        return QJsonObject{{"Name", name}, {"Value", value}};
    };
    // The account is both ends of the code range, so the report covers it alone.
    const QJsonArray controls{control("hesKodu__1", account_), control("hesKodu__2", account_),
                              control("trh__1", FormatDate(first)), control("trh__2", FormatDate(last))};
    subLedger->Run(context, false)->ApplyLink(QJsonDocument(QJsonObject{{"Controls", controls}}).toJson());
}

} // namespace tavelmor
