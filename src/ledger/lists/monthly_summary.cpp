// One account's amounts and quantities, month by month and running.

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/standard_lookups.h"
#include "core/session/session.h"
#include "ledger/accounts/balance_reader.h"
#include "ledger/lists/list_criteria.h"
#include "ledger/reports/accounting_report_form.h"
#include "reporting/result/result_form.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Hesap{604};
}

/// The months' names follow this message.
constexpr int kMonthTitle = 900;
constexpr int kMonthWidth = 10;

struct SummaryOptions {
    QString account;
    QString nameColumn;
    int year;
    int firstMonth;
    bool allBranches;
    bool adjusted;
};

QString SummaryStatement(const SummaryOptions& options)
{
    Conditions where;
    where.Equal("HESAP_KODU", options.account).Equal("YIL_KODU", options.year);
    if (!options.allBranches)
        where.In("SUBE_KODU", {Session().GetSubeKodu(), -1});
    return QString("SELECT * FROM MUPLANSUBE%1%2 WHERE %3")
        .arg(options.adjusted ? "MIZAN" : "", options.allBranches ? "TOPLAM" : "OTR", where.Sql());
}

void WriteMonthlySummary(const SummaryOptions& options, ReportWriter& report)
{
    report.SetColumns({TextColumn(kMonthTitle).Exceptional(), AmountColumn(729), AmountColumn(730), AmountColumn(731),
                       AmountColumn(732), AmountColumn(772), QuantityColumn(735), QuantityColumn(736),
                       QuantityColumn(737), QuantityColumn(738), QuantityColumn(772)});
    BalanceReader balances;
    const BalanceOptions reading{.allBranches = options.allBranches, .companyCurrency = options.adjusted};
    report.Sheet().SetColWidth(1, kMonthWidth);
    report.Blank();
    for (const DbRow& row : Select(SummaryStatement(options))) {
        report.Heading({msg::Hesap.Text() + " : " + options.account + ' ' + row[options.nameColumn].AsString()});
        report.Titles();
        AccountTotals running;
        for (int passed = 0; passed < 12; ++passed) {
            const int month = (options.firstMonth - 1 + passed) % 12 + 1;
            const AccountTotals moved = balances.HesapAyBakiyesi(options.year, month, row, reading);
            running += moved;
            report.Line({ReportCell(Message{kMonthTitle + month}).With(look::Title), moved.debit, moved.credit,
                         running.debit, running.credit, running.Difference(), moved.debitQuantity, moved.creditQuantity,
                         running.debitQuantity, running.creditQuantity,
                         running.debitQuantity - running.creditQuantity});
        }
    }
}

class TRap_Aylikicmal : public TTavOnSorguFrm {
public:
    explicit TRap_Aylikicmal(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        LayOutCriteria({Field{1428, Yil_kodu}, Field{503, Bas_hesKodu, Reh_Tav1}, HesapAdi, EnfDuzBas});
        Bas_hesKodu.OnExit += [this] { CheckCode(Bas_hesKodu, AccountCodes()); };
        const bool adjusts = QString("IB").contains(Session().DovizliTavelmorVar);
        EnfDuzBas.SetVisible(adjusts);
        EnfDuzBas.SetEnabled(adjusts);
        PreferCompanyYear(Yil_kodu);
    }

private:
    void RaporBtn1Click() override
    {
        const int firstMonth = TavSettings().TavBasAy;
        const SummaryOptions options{.account = Bas_hesKodu.Text(),
                                     .nameColumn = HesapAdi.ItemIndex() == 1 ? "HS_YD_ADI" : "HS_ADI",
                                     .year = TypedYearOrZero(Yil_kodu),
                                     .firstMonth = firstMonth >= 1 && firstMonth <= 12 ? firstMonth : 1,
                                     .allBranches = SubeDahil.Checked(),
                                     .adjusted = EnfDuzBas.Checked()};
        if (options.year < 1)
            return;
        const DbRow account = SelectRow("SELECT * FROM MUPLAN WHERE HESAP_KODU = :kod", {{"kod", options.account}});
        TRaporForm& result = StartReport(std::bind_front(WriteMonthlySummary, options));
        if (account) {
            const QString name = account[options.nameColumn].AsString();
            result.SetCaption(QString("%1 ( %2 %3 )").arg(GetCaption(), options.account, name));
        }
    }

    TKovrelYilKodu& Yil_kodu = Add<TKovrelYilKodu>("Yil_kodu");
    TKovEdit& Bas_hesKodu = Add<TKovEdit>("Bas_hesKodu", {.MaxLength = 35, .Width = 20});
    TRehberBtn& Reh_Tav1 = Add<TRehberBtn>("Reh_Tav1", Bas_hesKodu, AccountLookup());
    TRadioGroup& HesapAdi = Add<TRadioGroup>("HesapAdi", {.Caption = 706, .Items = {707, 708}});
    TKovCheckBox& EnfDuzBas = Add<TKovCheckBox>("EnfDuzBas", "Düzeltilmiş Değerler Basılsın");
};
REGISTER_FORM(TRap_Aylikicmal);

} // namespace
} // namespace tavelmor
