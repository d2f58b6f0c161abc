// Program 12/244: the expenses of the month's import closings restated by inflation.

#include "ledger/posting/voucher_numbers.h"
#include "ledger/valuation/import_closing.h"
#include "ledger/valuation/month_run_dialog.h"
#include "platform/clock.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Ay{455};
} // namespace msg

class TithdovTavForm : public MonthRunDialog {
public:
    explicit TithdovTavForm(const ProgramContext& context)
        : MonthRunDialog(context, "İthalat Kapatma İşlemleri Enflasyon Düzeltmeleri", {}, Today().year())
    {
    }

private:
    /// Every closing in one transaction; an error or a stop leaves nothing. The vouchers are filed in the month, so
    /// their date must lie in it.
    void OkbtnClick() override
    {
        const QDate date = CheckedDate(adjustment::ImportClosing);
        const ImportClosing request{.year = Year(), .month = ToDBMonth(Month()), .date = date};
        Start({msg::Ay.Text(), QString::number(Month()).rightJustified(2, u'0')}, [this, request] {
            return IthalatKapatmaDuzelt(request, [this](const QString& file) { Progress(file); }).size();
        });
    }
};

} // namespace

REGISTER_FORM(TithdovTavForm);

} // namespace tavelmor
