// Program 12/31: the non-monetary lines of a month's transfer vouchers restated by inflation.

#include "core/session/session.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/valuation/month_run_dialog.h"
#include "ledger/valuation/non_monetary_transfer.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message AyKodu{529};
constexpr Message YilKodu{1428};
} // namespace msg

class TfrmPODekDeg : public MonthRunDialog {
public:
    explicit TfrmPODekDeg(const ProgramContext& context)
        : MonthRunDialog(context, "Parasal Olmayan Virman Dekontları Değerleme", {.year = "Yil_kodu"},
                         Session().GetSirketYili())
    {
    }

private:
    /// Every pass in one transaction; an error or a stop leaves nothing.
    void OkbtnClick() override
    {
        const QDate date = CheckedDate(adjustment::NonMonetaryTransfer);
        const NonMonetaryTransfer request{.year = Year(), .month = ToDBMonth(Month()), .date = date};
        Start({msg::YilKodu.Text() + ": " + QString::number(request.year) + "-" + msg::AyKodu.Text() + ": " +
               QString::number(Month()).rightJustified(2, u'0')},
              [this, request] {
                  return ParasalOlmayanVirmanDegerle(request, [this](const QString& text) { Progress(text); }).size();
              });
    }
};

} // namespace

REGISTER_FORM(TfrmPODekDeg);

} // namespace tavelmor
