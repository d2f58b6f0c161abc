// The e-ledger pre-check of a month.

#include "core/session/session.h"
#include "ledger/controls/e_ledger_precheck.h"
#include "ledger/reports/accounting_report_form.h"
#include "ui/controls/period_edits.h"

namespace tavelmor {

namespace {
namespace msg {
constexpr Message EDefterKontrolRaporu{3006};
// The first of twelve month names with consecutive numbers: the constructor adds month - 1, so
// March is 901 + 2 = 903.
constexpr Message Ocak{901};
} // namespace msg
} // namespace

class TfrmEDefterKontrol : public TTavOnSorguFrm {
public:
    explicit TfrmEDefterKontrol(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        SetCaption(msg::EDefterKontrolRaporu.Text());
        SetReportTitle(msg::EDefterKontrolRaporu.Text());
        LayOutCriteria({Field{"Ay Kodu", cmbAylar}, Field{"Yıl Kodu", Yil_kodu}});
        SubeDahil.SetVisible(false);
        Choices months;
        QStringList values;
        // Names and values are filled in step, so that the click reads the month's number, 1 to
        // 12, whatever its name's text.
        for (int month = 1; month <= 12; ++month) {
            months << Message{msg::Ocak.number + month - 1}.Text();
            values << QString::number(month);
        }
        cmbAylar.SetItems(months, values);
        cmbAylar.SetItemIndex(0);
        Yil_kodu.SetText(QString::number(Session().GetSirketYili()));
    }

private:
    void RaporBtn1Click() override
    {
        // The report's lambda copies these two, so editing the window later leaves a started run's
        // period alone.
        const int month = cmbAylar.Value().toInt();
        const int year = Yil_kodu.AsYearCode();
        // Text that is no number gives month 0, which ends here before the caption changes.
        if (month < 1 || year < 1)
            return;
        // Built anew from the message, so a second run replaces the month's name instead of adding
        // another.
        SetCaption(msg::EDefterKontrolRaporu.Text() + " - " + cmbAylar.Text());
        // The window stays, so that the next month can be checked from it.
        StartReport([year, month](ReportWriter& report) { WriteEDefterKontrol(year, month, report); });
    }

    // Both controls are initialised before the constructor's body, which lays them out.
    TKovComboBox& cmbAylar = Add<TKovComboBox>("cmbAylar");
    TKovrelYilKodu& Yil_kodu = Add<TKovrelYilKodu>("Yil_kodu");
};
REGISTER_FORM(TfrmEDefterKontrol);

} // namespace tavelmor
