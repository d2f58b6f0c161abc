/*
 * Builds a window's record link and record log call, both from its module, program and log keys,
 * and handles scheduling, design overrides and the sign-on check for any window passed in. Two
 * static handlers join the link and the log to the window's commands. Scheduling requires its
 * service, while the design override does without one and leaves the asked state as it is. The
 * sign-on check lets the window go on unless it applies and CheckUserSession answers no.
 */
#include "ui/services/window_services.h"

#include "core/lib/environment.h"
#include "core/lib/sso.h"
#include "core/lib/text_helpers.h"
#include "core/session/session.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "ui/forms/base_form.h"
#include "ui/forms/form_data.h"
#include "ui/forms/form_extensions.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message BaglantiKopyalandi{-6156};
constexpr Message BuEkranaBaglanti{14789};
} // namespace msg

/// The suite's unattended programs carry a copy of the module, and have no user's session.
bool RunsWithoutSignOn()
{
    const QString fragments = Settings::User().Read("Kurulum/SsoHaricProgramlar").AsString();
    // Empty parts must be skipped, for every path contains an empty text: "a;;b" would otherwise
    // exempt every program. An empty setting exempts none.
    return std::ranges::any_of(fragments.split(u';', Qt::SkipEmptyParts), [](const QString& fragment) {
        return GetModuleFileNameStr().contains(fragment, Qt::CaseInsensitive);
    });
}

const FormCommandHandler linkButton(FormCommand::RecordLink, [](TBasisKovForm& window) { GenerateLink(window, true); });
const FormCommandHandler logButton(FormCommand::RecordLog, [](TBasisKovForm& window) { LogAc(window); });

} // namespace

TKovFormLink GenerateLink(TBasisKovForm& window, bool toClipboard)
{
    TKovFormLink link = GetKovLink(GetLinkAction(window.KovMdlNo(), window.KovPrgNo()), window.GetLogKeyData());
    link.Description = window.GetCaption();
    if (!toClipboard || !link.isValid())
        return link;
    // The message below reads the first control, so a link without controls must not get that far.
    if (link.Controls.empty())
        RaiseUnavailable(msg::BuEkranaBaglanti);
    QGuiApplication::clipboard()->setText("kovrelapp://" + Base64Encode(link.ToJsonFull().toLatin1()));
    Tell(msg::BaglantiKopyalandi.Format(link.Controls.front().CtrlValue));
    return link;
}

void LogAc(TBasisKovForm& window)
{
    LogAc(window, window.KovMdlNo(), window.KovPrgNo());
}

void LogAc(TBasisKovForm& window, int module, int program)
{
    const QStringList keys = window.GetLogKeyData();
    // The last criterion is "0" as soon as one key is empty: keys "A" and "" give "0", "A" and "B"
    // give "1". The keys follow the criteria, so the order here is fixed.
    const QStringList criteria{
        FormatDate(QDate(1900, 1, 1)), FormatDate(QDate(2079, 1, 1)), "1",
        QString::number(module),       QString::number(program),      keys.contains(QString()) ? "0" : "1"};
    OpenLink(ActBelgeBazindaLogRaporu, criteria + keys);
}

bool isSchedulerForm(const TBasisKovForm& window)
{
    return dynamic_cast<const IKovrelScheduleTask*>(&window) && IsVersionAtLeast(9, 0, 27);
}

void GenerateSchedulerTask(TBasisKovForm& window, const QJsonObject& task)
{
    // The service is asked for only once the window is known to qualify. A task that was not
    // stored leaves the window open.
    if (isSchedulerForm(window) && RequireService<TaskScheduler>().AddTask(window, task))
        window.Close();
}

bool SetKovrelVCLEnabled(const TBasisKovForm& window, const Control& control, bool active)
{
    auto* designs = FindService<FormDesigns>();
    if (!designs || !window.Context().designer || !window.FormData().GetData(formdata::NFDUygulanacak).AsBool())
        return active;
    // The design wins in both directions: it can also enable a control for which `active` is
    // false.
    return designs->DesignedEnabled(window, control.Name()).value_or(active);
}

bool CheckUserSessionActive(TBasisKovForm& window)
{
    // HasSession has to be asked before Session() is used below.
    if (window.IsRaporModu() || !HasSession() || !IsVersionAtLeast(5, 0, 12) || RunsWithoutSignOn())
        return true;
    const TBasisClass& session = Session();
    // Only on Oracle is a company a database user.
    const QString company = session.GetDBType() == dtOracle ? session.GetDBUser() : session.GetSirket();
    // The user is looked up under a name such as "ABC\3", and with the low 16 bits of the product
    // number: 0x10005 is sent as 5.
    if (CheckUserSession(SsoAddress().host(), company + "\\" + QString::number(session.GetSubeKodu()),
                         session.GetKullaniciNo(), session.UrunNumarasi & 0xFFFF))
        return true;
    Warn("Kullanıcı oturumu aktif değildir.Lütfen tüm programlardan ve ana menüden çıkıp tekrar giriniz!");
    window.Close();
    return false;
}

} // namespace tavelmor
