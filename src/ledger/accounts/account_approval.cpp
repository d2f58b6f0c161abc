/*
 * Ties the saving and deleting of an account record to the approval workflow. BeforePost and
 * BeforeDelete run ahead of the write and, where the workflow is concerned, open a transaction and
 * leave a last step in lastStep_. Finish comes after the write, runs that step and commits;
 * without a step it does nothing. A step that throws rolls the transaction back and the exception
 * goes on to the caller.
 */
#include "ledger/accounts/account_approval.h"

#include "core/db/connection.h"
#include "core/lib/text_helpers.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/services.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HesapPlaniKayitlari{35};
constexpr Message HesapKodu{503};
constexpr Message YeniKayit{-2714};
constexpr Message Duzeltme{-541};
} // namespace msg

constexpr int kModule = 12;
constexpr int kProgram = 2;
constexpr int kSubmitStep = 3;

// ONAYTIPI
constexpr QChar kApproved = u'A';
// Submit writes one of these two; later edits of such a record go to FollowPendingStep if ONAYNUM
// is above 0.
constexpr QChar kAwaitsInsert = u'I';
constexpr QChar kAwaitsUpdate = u'U';

} // namespace

void AccountApproval::BeforePost()
{
    lastStep_ = {};
    accounts_.KovTransac = false;
    auto* workflow = FindService<ApprovalWorkflow>();
    if (!Session().WorkplaceVarMi || !workflow)
        return;
    // An empty ONAYTIPI falls back to approved, so editing such a record submits it anew.
    const QChar type = FirstChar(accounts_["ONAYTIPI"].AsString(), kApproved);
    if (accounts_.State() == dsInsert || type == kApproved)
        Submit(*workflow);
    else if (accounts_["ONAYNUM"].AsInteger() > 0)
        FollowPendingStep(*workflow, type);
}

void AccountApproval::Submit(ApprovalWorkflow& workflow)
{
    const QString path =
        workflow.WorkFlowPathGoster(Session().GetKullaniciNo(), kModule, kProgram, accounts_, accounts_.State());
    // Without a path the record is saved with no approval and no transaction from here.
    if (path.trimmed().isEmpty())
        return;
    const bool isNew = accounts_.State() == dsInsert;
    // Zero asks for a new approval number: an ONAYNUM of -1 becomes 0, while 57 is used again.
    const TWorkFlowTra transaction{.number = isNew ? 0 : std::max(accounts_["ONAYNUM"].AsInteger(), 0),
                                   .path = path,
                                   .module = kModule,
                                   .program = kProgram,
                                   .isNew = isNew,
                                   .description = QString("[%1] [%2] %3:%4")
                                                      .arg((isNew ? msg::YeniKayit : msg::Duzeltme).Text(),
                                                           msg::HesapPlaniKayitlari.Text(), msg::HesapKodu.Text(),
                                                           accounts_["HESAP_KODU"].AsString()),
                                   .table = "Tblmuplan"};
    // The workflow's part is done before the write here, so nothing is left for later. The step is
    // still a callable one, because Finish would not commit on a null function.
    Begin([] {});
    OrRollBack([&] {
        const int number = workflow.ExecMainProcess(transaction, kSubmitStep);
        // Both fields are set before the record is written, so they are saved with it.
        if (transaction.number == 0)
            accounts_["ONAYNUM"] = number;
        accounts_["ONAYTIPI"] = QString(isNew ? kAwaitsInsert : kAwaitsUpdate);
    });
}

void AccountApproval::FollowPendingStep(ApprovalWorkflow& workflow, QChar type)
{
    const int number = accounts_["ONAYNUM"].AsInteger();
    const ApprovalWorkflow::PendingStep step = workflow.PrepareUserWorkPath(number);
    if (step.user == 0)
        return;
    // The workflow asks a record that awaits the approval of its insert as a change, and one that awaits the approval
    // of a change as new.
    const QString path =
        workflow.WorkFlowPathGoster(step.user, kModule, kProgram, accounts_, type == kAwaitsInsert ? dsEdit : dsInsert);
    // Runs in Finish, after the write. The values are captured by copy, but the workflow by
    // reference, so it must live until then.
    if (!path.isEmpty())
        Begin([=, this, &workflow] { workflow.CheckAndUpdatePath(path, number, step, accounts_, type); });
}

void AccountApproval::BeforeDelete()
{
    lastStep_ = {};
    accounts_.KovTransac = false;
    // Read now, as the record will have been deleted by the time the step runs.
    const int number = accounts_["ONAYNUM"].AsInteger();
    // The service is fetched before Begin is entered, so a failure to get it leaves no transaction
    // open.
    if (Session().WorkplaceVarMi && number > 0)
        Begin([number, &workflow = RequireService<ApprovalWorkflow>()] { workflow.DeleteCondition(number); });
}

void AccountApproval::Finish()
{
    // Taken out of the member first, so that a second call finds nothing to do and OrRollBack can
    // clear lastStep_ without destroying the function it is running.
    const std::function<void()> lastStep = std::exchange(lastStep_, {});
    if (!lastStep)
        return;
    OrRollBack(lastStep);
    accounts_.KovTransac = false;
    DBCommitTrans();
}

void AccountApproval::Begin(std::function<void()> lastStep)
{
    if (!DBBeginTrans())
        Abort();
    accounts_.KovTransac = true;
    // Finish takes a stored step as the sign of an open transaction, so it is set only after
    // DBBeginTrans has succeeded.
    lastStep_ = std::move(lastStep);
}

void AccountApproval::OrRollBack(const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
        // Cleared so that a later Finish does not run the step or commit after the rollback.
        lastStep_ = {};
        accounts_.KovTransac = false;
        DBRollBackTrans();
        throw;
    }
}

} // namespace tavelmor
