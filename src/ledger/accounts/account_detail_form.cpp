/*
 * Shows one account's place in the chart and its branch balance in a read-only modal window. The
 * constructor sums the monthly totals first, and whether it finds any decides if the level rows
 * and the figures are filled or left blank. The level rows come from cutting the code at its
 * dashes. Amounts and quantities then pass through the same routine, which turns each pair into
 * debit, credit and balance.
 */
#include "ledger/accounts/account_detail_form.h"

#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/accounts/account_rules.h"
#include "ledger/accounts/balance_columns.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HesapKodu{503};
constexpr Message HesapIsmi{504};
constexpr Message Ana{510};
constexpr Message Grup{511};
constexpr Message Muavin{512};
constexpr Message HesapPlaniDetayIzleme{624};
constexpr Message BorcBakiye{645};
constexpr Message AlacakBakiye{646};
constexpr Message Bakiye{647};
constexpr Message KumuleBorc{1288};
constexpr Message KumuleAlacak{1289};
constexpr Message BorcMiktari{1290};
constexpr Message AlacakMiktari{1291};
} // namespace msg

// A deeper code shows just its first eight levels, and the eighth is captioned as Muavin whatever
// its AGM.
constexpr int kMostLevels = 8;

/// The amounts since the fiscal year began, and the quantities of the month alone. As in the branch's trial balance,
/// the lines of no particular branch count under it.
std::optional<AccountTotals> BranchTotals(const QString& account, Period period, int firstMonth)
{
    // A first month of 0 or less counts as 1. When the fiscal year starts in month 7 and the
    // period is month 3, the stretches begin in the year before, which is why the query takes a
    // range of years.
    const QList<MonthStretch> months = MonthsUpTo(period.year, std::max(firstMonth, 1), period.month);
    const DbRows years =
        Select("SELECT * FROM MUPLANSUBEOTR WHERE HESAP_KODU = :kod AND YIL_KODU BETWEEN :ilk AND :son AND" +
                   Session().WhereXValue(),
               {{"kod", account}, {"ilk", months.first().year}, {"son", period.year}});
    // No row is told apart from totals of zero: the window then stays blank instead of showing 0.
    if (years.IsEmpty())
        return std::nullopt;
    AccountTotals sinceStart;
    AccountTotals month;
    for (const DbRow& row : years) {
        const int year = row["YIL_KODU"].AsInteger();
        // A row of the period's own year takes the last stretch, an earlier one the first. Within
        // a single calendar year both are the same stretch.
        sinceStart += MonthlyColumns(row, {year == period.year ? months.last() : months.first()});
        if (year == period.year)
            month = MonthlyColumns(row, {{year, period.month, period.month}});
    }
    return AccountTotals{sinceStart.debit, sinceStart.credit, month.debitQuantity, month.creditQuantity};
}

} // namespace

void HesapPlanDetayGoster(const QString& account, int year, int month, int firstMonth)
{
    TTavHesDtForm(account, {year, ToDBMonth(month)}, ToDBMonth(firstMonth)).ShowModal();
}

TTavHesDtForm::TTavHesDtForm(const QString& account, Period period, int firstMonth)
    : TKovForm({.module = 12, .program = 4})
{
    SetCaption(WithoutAccelerator(msg::HesapPlaniDetayIzleme.Text()));
    SetCanDoSaveFormLayout(false); // Its height follows the account's depth.
    std::optional<std::pair<Decimal, Decimal>> amounts;
    std::optional<std::pair<Decimal, Decimal>> quantities;
    // Both pairs are set together or not at all, so the level rows can go by the amounts alone.
    if (const std::optional<AccountTotals> totals = BranchTotals(account, period, firstMonth)) {
        amounts = {totals->debit, totals->credit};
        quantities = {totals->debitQuantity, totals->creditQuantity};
    }
    Form{
        Levels(account, amounts.has_value()),
        Row{Figures("tutar", ndstTutar, msg::KumuleBorc, msg::KumuleAlacak, amounts),
            Figures("miktar", ndstMiktar, msg::BorcMiktari, msg::AlacakMiktari, quantities)},
        Buttons{tamambtn},
    }
        .AttachTo(*this);
    tamambtn.OnClick += [this] { Close(ModalResult::Ok); };
}

LayoutItem TTavHesDtForm::Levels(const QString& account, bool filled)
{
    LayoutItems rows;
    // For 120-01-005 the passes look up 120, 120-01 and 120-01-005. Without totals the rows are
    // still laid out, but no query runs.
    for (int level = 1; level <= std::min(AccountDepth(account), kMostLevels); ++level) {
        const DbRow row = filled ? SelectRow("SELECT HESAP_KODU, HS_ADI, AGM FROM MUPLAN WHERE HESAP_KODU = :kod",
                                             {{"kod", account.section(u'-', 0, level - 1)}})
                                 : DbRow();
        const bool detail = level == kMostLevels || row["AGM"].AsString() == "M";
        const QString number = QString::number(level);
        // The first level is Ana even if its AGM is M, because that test comes first.
        auto& caption = Add<TLabel>("baslik" + number, level == 1 ? msg::Ana : detail ? msg::Muavin : msg::Grup);
        auto& code =
            Add<TKovEdit>("kod" + number, {.Width = 24, .ReadOnly = true, .Text = row["HESAP_KODU"].AsString()});
        auto& name = Add<TKovEdit>("isim" + number, {.Width = 44, .ReadOnly = true, .Text = row["HS_ADI"].AsString()});
        rows.push_back(Field{caption, code, name});
    }
    return Group{msg::HesapKodu.Text() + " / " + msg::HesapIsmi.Text(), Column(rows)};
}

LayoutItem TTavHesDtForm::Figures(const QString& name, TNDSType kind, const Caption& debitCaption,
                                  const Caption& creditCaption,
                                  std::optional<std::pair<Decimal, Decimal>> debitAndCredit)
{
    const auto figure = [&](const char* suffix, const Caption& caption, Decimal value, bool even = false) {
        // An even balance is a bare "0", as in the voucher's totals, in an edit as wide as an amount's.
        EditOptions options = even ? EditOptions{.Width = 17, .Text = "0"} : AmountEdit(kind);
        options.ReadOnly = true;
        // The two groups need different names to keep their edits apart: the names join group and
        // suffix, as in "tutarborc".
        auto& edit = Add<TKovEdit>(name + suffix, options);
        if (even)
            edit.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        else
            edit.SetValue(debitAndCredit ? Variant(value) : Variant());
        return Field{caption, edit};
    };
    // Missing figures become zeros merely so that the comparisons work. The edits test the
    // optional itself, so they stay blank rather than show 0.
    const auto [debit, credit] = debitAndCredit.value_or(std::pair<Decimal, Decimal>());
    // Debit 150 against credit 100 gives BorcBakiye with 50, and the reverse gives AlacakBakiye,
    // also with 50: the caption tells the side, not a sign.
    const Message side = debit > credit ? msg::BorcBakiye : debit < credit ? msg::AlacakBakiye : msg::Bakiye;
    return Column{figure("borc", debitCaption, debit), figure("alacak", creditCaption, credit),
                  figure("bakiye", side, (debit - credit).Abs(), debitAndCredit && debit == credit)};
}

} // namespace tavelmor
