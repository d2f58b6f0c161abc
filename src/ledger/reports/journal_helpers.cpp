/*
 * Holds small rules on amounts, decimals and the project break-down, which ask the settings and
 * the session at each call and keep nothing here, and the notice of a printed book. Text words the
 * notice from the fields, and both the SMS and the notification send that wording, so the fields
 * have to be filled before either is sent.
 */
#include "ledger/reports/journal_helpers.h"

#include "core/db/spare_columns.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/operation_notices.h"
#include "core/lib/special_parameters.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/voucher.h"
#include "platform/formats.h"
#include "platform/messages.h"
#include "platform/services.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message YevmiyeDefteri{140};
constexpr Message DefteriKebir{228};
constexpr Message SayfaNo{1540};
constexpr Message TarihleriArasi{2058};
constexpr Message Basildi{2059};
constexpr Message Resmi{2060};
} // namespace msg

} // namespace

QString FormatBcdTutar(Decimal amount)
{
    return TavSettings().Is(spare::tavaprm::TutarlarKurussuz) ? FormatNumber(amount, 0) : FormatPlain(amount);
}

int TavOndalikAyari(int program, DecimalsOf kind)
{
    const VoucherDecimals decimals = VoucherDecimals::Read(nmTavelmor, program);
    switch (kind) {
    case DecimalsOf::Amount: return decimals.amount;
    case DecimalsOf::Currency: return decimals.currency;
    case DecimalsOf::CompanyCurrency: return decimals.companyCurrency;
    case DecimalsOf::Quantity: return decimals.quantity;
    }
    // Reached only by a value outside the enum, as each named kind returns above.
    return 0;
}

bool ProjeKirilimAktif()
{
    // The parameter is read only where the session works with projects; without them it cannot
    // switch the break-down on.
    return Session().ProjeUygulamasi && GetPrgParamBool("ENFTAV", "PROJEKIRILIM");
}

QString ProjeKoduAlani()
{
    return ProjeKirilimAktif() ? ",PROJE_KODU" : "";
}

QString BookPrintedNotice::Text() const
{
    // Dates and pages go in just as the caller wrote them. The word for a certified book brings
    // its own space, so that leaving it out does not leave two.
    return firstDate + " - " + lastDate + " " + msg::TarihleriArasi.Text() + " " +
           (journal ? msg::YevmiyeDefteri : msg::DefteriKebir).Text() + " " +
           (certified ? msg::Resmi.Text() + " " : QString()) + msg::Basildi.Text() + " " + msg::SayfaNo.Text() + " " +
           firstPage + " - " + lastPage;
}

void BookPrintedNotice::DefterBasimSMSGonder() const
{
    auto* notices = FindService<OperationNotices>();
    // Without the service the list stays empty, so the test below also keeps the null pointer from
    // being used.
    const QStringList recipients =
        notices ? notices->GetIslemAlicilari(NoticeOperation::BookPrinted).sms : QStringList();
    if (!recipients.isEmpty())
        notices->SMSGonder(recipients, Text(), {firstDate + " - " + lastDate, Session().GetKullaniciAdi()});
}

void BookPrintedNotice::DefterBasimBildirimGonder() const
{
    if (auto* notices = FindService<OperationNotices>()) {
        notices->SendIslemNotification(msg::DefteriKebir.Text(), Text(), NoticeOperation::BookPrinted,
                                       kAccountingNoticeCategory, false);
    }
}

} // namespace tavelmor
