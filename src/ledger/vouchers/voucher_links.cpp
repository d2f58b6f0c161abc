// A link to a voucher leads to the window of the ledger that holds it.

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/session/modules.h"
#include "ledger/vouchers/voucher_guards.h"
#include "ui/forms/data_module.h"
#include "ui/forms/program_menu.h"
#include "ui/links/form_link.h"

namespace tavelmor {
namespace {

constexpr int kNumberLength = 15;

QString ValueOf(const TKovFormLink& link, const char* control)
{
    for (const TKovFormLinkControl& each : link.Controls) {
        if (each.CtrlName.compare(control, Qt::CaseInsensitive) == 0)
            return each.CtrlValue.trimmed();
    }
    return {};
}

/// The menu offers it only with IFRS books, and to a user who may open it.
bool IfrsWindowOffered()
{
    const TBasGFrmDM* menu = TBasGFrmDM::Current();
    return menu && FindProgramMenuItem(menu->TuzoMenu, {nmTavelmor, kIfrsVoucherProgram});
}

// The reports list IFRS vouchers among the others, and name them by year, month and number alone; the statutory
// window refuses such a number without a word, which left the user before an empty voucher. Where the IFRS window is
// not offered, the statutory one still opens as before, rather than a program that the menu lacks.
const LinkRoute route{ActYevmiyeFis, [](TKovFormLink& link) {
                          bool isYear = false;
                          bool isMonth = false;
                          const int year = ValueOf(link, "yilkodu").toInt(&isYear);
                          const int month = ValueOf(link, "aykodu").toInt(&isMonth);
                          const QString number = ValueOf(link, "MAS_FISNO");
                          if (!isYear || !isMonth || number.isEmpty() || !IfrsWindowOffered())
                              return;
                          const VoucherKey key{{year, month}, number.rightJustified(kNumberLength, '0')};
                          const QString ledger =
                              SelectValue(QString("SELECT %1 FROM TAVMAS").arg(spare::tavmas::Defter) + kWhereHeader,
                                          key.ToParams())
                                  .AsString();
                          if (ledger == "U")
                              link.ProgramNo = kIfrsVoucherProgram;
                      }};

} // namespace
} // namespace tavelmor
