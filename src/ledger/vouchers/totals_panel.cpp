/*
 * Builds the strip of totals under a voucher's lines and refills it on request. The constructor
 * turns each chosen row of a fixed table into a column of read-only edits and keeps references to
 * them, together with the pointer to the sums they show. ShowTotals then walks that kept list, so
 * it touches just the figures that were built for the ledger.
 */
#include "ledger/vouchers/totals_panel.h"

#include "core/lib/conversions.h"
#include "core/lib/number_settings.h"
#include "ui/controls/caption_room.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message BorcBakiye{645};
constexpr Message AlacakBakiye{646};
constexpr Message Bakiye{772};
} // namespace msg

// The member pointer ties a row to its sums in VoucherTotals, so one loop serves quantity and
// money alike.
struct Design {
    SideSums VoucherTotals::*sums;
    TNDSType kind;
    const char* debit;
    Message debitCaption;
    const char* credit;
    Message creditCaption;
    const char* balance;
    const char* side;
};

// clang-format off
constexpr Design kDesigns[] = {
    {&VoucherTotals::quantity, ndstMiktar, "BorcMiktari", Message{524}, "AlacakMiktari", Message{525}, "MiktarBakiye", "bakiye1btn"},
    {&VoucherTotals::amount, ndstTutar, "BorcToplami", Message{522}, "AlacakToplami", Message{523}, "Bakiye", "bakiye2btn"},
    {&VoucherTotals::currency, ndstDovTutar, "BorcDoviz", Message{633}, "AlacakDoviz", Message{634}, "DovizBakiye", "bakiye3btn"},
    {&VoucherTotals::companyCurrency, ndstDovTutar, "BorcFirmaDov", Message{3370}, "AlacakFirmaDov", Message{3371}, "FirmaDovBakiye", "bakiye4btn"},
};
// clang-format on

} // namespace

TotalsPanel::TotalsPanel(Ledger ledger)
{
    const auto display = [this](const char* name) -> TKovEdit& {
        TKovEdit& edit = Add<TKovEdit>(name, {.Width = 15, .ReadOnly = true, .Text = "0"});
        edit.setAlignment(Qt::AlignRight);
        return edit;
    };
    LayoutItems columns;
    // The IFRS ledger takes the first two rows, quantity and amount, so the order of kDesigns
    // matters: a row put before them would change what that ledger shows.
    for (const Design& design : std::span(kDesigns).first(ledger == Ledger::Ifrs ? 2 : 4)) {
        figures_.push_back({design.sums, design.kind, display(design.debit), display(design.credit),
                            display(design.balance), Add<TLabel>(design.side, msg::Bakiye)});
        // This reference holds until the next push_back, which may move the elements.
        const Figures& figures = figures_.back();
        figures.side.SetBold(design.sums == &VoucherTotals::amount);
        // The caption names the larger side as lines are typed.
        KeepRoomForCaptions(figures.side, {msg::Bakiye, msg::BorcBakiye, msg::AlacakBakiye});
        columns.push_back(Column{Field{design.debitCaption, figures.debit}, Field{design.creditCaption, figures.credit},
                                 Field{figures.side, figures.balance}});
    }
    columns.push_back(Stretch{});
    Row(columns).AttachTo(*this);
}

void TotalsPanel::ShowTotals(const VoucherTotals& totals)
{
    // Read again on each call, so the decimal places follow the settings in force at that moment.
    const TNDSVal places = GetControlNDSVal(this);
    const bool trim = GetControlNDSOndalikTipi(this) == notSifirGosterme;
    for (const Figures& figures : figures_) {
        const auto text = [&](Decimal value) { return FloatToNumberStr(places[figures.kind], trim, value); };
        const SideSums& sums = totals.*figures.sums;
        const Decimal difference = sums.Difference();
        figures.debit.SetText(text(sums.debit));
        figures.credit.SetText(text(sums.credit));
        // The balance carries no sign; the caption beside it tells the side. A difference of -50
        // shows as 50 with AlacakBakiye, and zero as a bare "0" whatever the decimal places.
        figures.balance.SetText(difference.IsZero() ? "0" : text(difference.Abs()));
        figures.side.SetCaption(difference.IsZero() ? msg::Bakiye
                                : difference > 0    ? msg::BorcBakiye
                                                    : msg::AlacakBakiye);
        // The tone marks whether the voucher balances in amount; a difference in quantity or
        // currency leaves its label's tone alone.
        if (figures.sums == &VoucherTotals::amount)
            figures.side.SetTone(difference.IsZero() ? Tone::Success : Tone::Error);
    }
}

} // namespace tavelmor
