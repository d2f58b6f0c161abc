// The reference codes as a tree.

#include "ledger/controls/reference_tree.h"
#include "ledger/reports/accounting_report_form.h"

namespace tavelmor {

class TFrmReferansHiyerarsiRapor : public TTavOnSorguFrm {
public:
    explicit TFrmReferansHiyerarsiRapor(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        LayOutCriteria({cbKirilimsizGoster});
        SubeDahil.SetVisible(false);
        OfferFields("TAVREFERANSOTR", {1244, 3023, 3011, 1164, 1369, 3018, 3019, 3021});
    }

private:
    void RaporBtn1Click() override
    {
        // The box asks for a list without levels, so ticking it turns the indent off.
        const ReferenceTreeOptions options{.indented = !cbKirilimsizGoster.Checked(), .criteria = GetCriteria()};
        // The options are captured by value: the run keeps the choices made at the click, whatever
        // is changed in the form afterwards.
        StartReport([options](ReportWriter& report) { WriteReferenceTree(options, report); });
    }

    TKovCheckBox& cbKirilimsizGoster = Add<TKovCheckBox>("cbKirilimsizGoster", "Kırılımsız Gösterilsin");
};
REGISTER_FORM(TFrmReferansHiyerarsiRapor);

} // namespace tavelmor
