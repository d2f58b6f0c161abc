#include "platform/services.h"
#include "support/company_fixture.h"
#include "ui/forms/data_module.h"
#include "ui/links/form_link.h"

namespace tavelmor {
namespace {

struct RecordingBridge : FormLinkBridge {
    void DoExecuteKovrelForm(int module, int program, const QString&) override
    {
        opened += QString("%1/%2").arg(module).arg(program);
    }

    QStringList opened;
    ScopedService<FormLinkBridge> scope{*this};
};

using VoucherLinks = CompanyTest;

// However the link names the voucher, an IFRS one opens in the IFRS window and any other in the statutory one; where
// the menu does not offer the IFRS window, the statutory one opens as before.
TEST_F(VoucherLinks, LeadToTheWindowOfTheVouchersLedger)
{
    Sql(R"(INSERT INTO TAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, YEDEK6)
           VALUES (2025, 3, '000000000000001', NULL), (2025, 3, '000000000000002', 'U'), (2025, 3, '000000000000003', 'X'))");
    TBasGFrmDM module(12, false);
    module.TuzoMenu.Items = {{.Name = "UFRSFiGirii1__12__275"}};
    RecordingBridge bridge;
    const auto follow = [] {
        OpenLink(ActYevmiyeFis, {"2025", "3", "000000000000002"});
        OpenLink(ActYevmiyeFis, {"2025", "03", "2"});
        GetKovCustomLink(
            12, 4,
            R"({"Data": [{"CtrlName": "MAS_FISNO", "CtrlValue": "2"}, {"CtrlName": "AYKODU", "CtrlValue": "3"},
                                      {"CtrlName": "yilkodu", "CtrlValue": "2025"}]})")
            ->LinkExecute();
        OpenLink(ActYevmiyeFis, {"2025", "3", "000000000000001"});
        OpenLink(ActYevmiyeFis, {"2025", "3", "000000000000003"});
        OpenLink(ActYevmiyeFis, {"2025", "4", "000000000000002"});
        OpenLink(ActYevmiyeFis, {"2025", "3"});
        OpenLink(ActYevmiyeFis, {"yıl", "3", "000000000000002"});
    };
    follow();
    EXPECT_EQ(bridge.opened.join(", "), "12/275, 12/275, 12/275, 12/4, 12/4, 12/4, 12/4, 12/4");

    bridge.opened.clear();
    module.TuzoMenu.Items.front().Enabled = false;
    follow();
    EXPECT_EQ(bridge.opened.join(", "), "12/4, 12/4, 12/4, 12/4, 12/4, 12/4, 12/4, 12/4");
}

} // namespace
} // namespace tavelmor
