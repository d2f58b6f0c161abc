// The programs of the menu that open no window.

#include "core/db/internal_log.h"
#include "core/db/sql.h"
#include "core/lib/text_checks.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/forms/form_registry.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message IslemBasladi{454};
constexpr Message IslemTamamlandi{657};
constexpr Message IslemTamamlanamadi{668};
constexpr Message CalismaTipleriBelirlensinMi{682};
constexpr Message FaaliyetKoduUzun{2480};
constexpr Message EDefterOnayinaGecilsinMi{2481};
constexpr Message FaaliyetKodundaRakamYok{2483};
constexpr Message FaaliyetKoduYok{2484};
} // namespace msg

/// Assets and costs work on the debit side; the reflection accounts among the costs (7x1) and all others on the credit.
void SetWorkingTypes(const ProgramContext& context)
{
    if (!Ask(msg::CalismaTipleriBelirlensinMi))
        return;
    const auto log = [&context](Message stage) {
        if (Session().LogSystemActive)
            WriteInternalLog("Tavelmor", context.caption + " " + stage.Text());
    };
    log(msg::IslemBasladi);
    try {
        Execute(R"(UPDATE MUPLAN SET CALIS_TIP =
                       CASE WHEN HESAP_KODU LIKE '1%' OR HESAP_KODU LIKE '2%' THEN 'B'
                            WHEN HESAP_KODU LIKE '7%' AND HESAP_KODU NOT LIKE '7_1%' THEN 'B'
                            ELSE 'A' END)");
    } catch (const Exception& error) {
        log(msg::IslemTamamlanamadi);
        PresentNotice(
            {.text = msg::IslemTamamlanamadi.Text(), .source = msg::IslemTamamlanamadi, .details = error.Message});
        return;
    }
    log(msg::IslemTamamlandi);
    Tell(msg::IslemTamamlandi);
}

/// The approval itself is the work of the suite's e-ledger component, which this installation does not have.
void ApproveELedger(const ProgramContext& context)
{
    constexpr int longestActivityCode = 64;
    if (!Ask(msg::EDefterOnayinaGecilsinMi))
        return;
    const QString activity = SelectValue("SELECT MKFAALIYET FROM BFORMMAS").AsString();
    if (activity.isEmpty())
        RaiseWarning(msg::FaaliyetKoduYok);
    if (activity.size() > longestActivityCode)
        RaiseWarning(msg::FaaliyetKoduUzun.Format(activity.size(), longestActivityCode));
    if (!TTavUtilsOprLib::AtLeastOneNumeric(activity))
        RaiseWarning(msg::FaaliyetKodundaRakamYok.Format(activity));
    RaiseUnavailable(context.caption);
}

/// Old hosts print two declarations from modules of their own; the argument is the message that says it is missing.
void ReportOlderDeclarationModule(const ProgramContext& context)
{
    Tell(context.argument.toInt());
}

} // namespace

REGISTER_PROGRAM(AccountWorkingTypes, SetWorkingTypes);
REGISTER_PROGRAM(ELedgerApproval, ApproveELedger);
REGISTER_PROGRAM(OlderDeclarationModule, ReportOlderDeclarationModule);

} // namespace tavelmor
