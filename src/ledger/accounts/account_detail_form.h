#pragma once

#include "ledger/posting/voucher.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {

/// Shows where a voucher line's account stands in the chart, and its balance in the session's branch up to the
/// voucher's month. `month` and `firstMonth`, that of the fiscal year, are of the session's calendar.
void HesapPlanDetayGoster(const QString& account, int year, int month, int firstMonth);

/// The window of `HesapPlanDetayGoster`. It stays empty for an account without a balance in the branch.
class TTavHesDtForm : public TKovForm {
public:
    TTavHesDtForm(const QString& account, Period period, int firstMonth);

private:
    LayoutItem Levels(const QString& account, bool filled);
    LayoutItem Figures(const QString& name, TNDSType kind, const Caption& debitCaption, const Caption& creditCaption,
                       std::optional<std::pair<Decimal, Decimal>> debitAndCredit);

    TKovBitButton& tamambtn = Add<TKovBitButton>("tamambtn", 402, nbtnOk);
};

} // namespace tavelmor
