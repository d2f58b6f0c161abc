// The journal check: builds a year's account balances anew from its lines.

#include "core/db/procedure_call.h"
#include "core/lib/database_checks.h"
#include "core/lib/exception_engine.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/period_edits.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_services.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message IslemTamamlandi{657};
constexpr Message YilKodu{1428};
constexpr Message KontrolEdiliyor{1550};
constexpr Message ToplamlarHesaplaniyor{2093};
constexpr Message HataOlustu{-439};
constexpr Message SubelerDahil{-1951};
} // namespace msg

enum TaskParameterKind { kIntegerParameter = 2, kBooleanParameter = 3 };

QJsonObject TaskParameter(const QString& name, const QString& value, TaskParameterKind kind, Message caption)
{
    return {{"Name", name}, {"Value", value}, {"Kind", kind}, {"Caption", caption.Text()}};
}

} // namespace

class TTavYevKoForm : public TKovForm, public IKovrelScheduleTask {
public:
    explicit TTavYevKoForm(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("Yevmiye Kontrol");
        Form{
            Field{msg::YilKodu, YilKodu},
            cbSubeDahil,
            Info,
            Row{mniGorevekle, OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn"}},
        }
            .AttachTo(*this);
        YilKodu.SetDateValue(QDate(Session().GetSirketYili(), 1, 1));
        cbSubeDahil.SetEnabled(Session().MerkezMi);
        cbSubeDahil.SetChecked(Session().MerkezMi && !Session().SubeliTavelmor);
        mniGorevekle.SetVisible(isSchedulerForm(*this));
        mniGorevekle.OnClick += [this] { Schedule(); };
    }

private:
    void tamambtnClick()
    {
        try {
            CheckYear(YilKodu.AsYearCode());
            Tell(msg::IslemTamamlandi);
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& error) {
            TellFailure(msg::HataOlustu, error);
        }
        Close(ModalResult::Ok);
    }

    void CheckYear(int year)
    {
        CheckBranch(year, Session().GetSubeKodu());
        if (cbSubeDahil.Checked()) {
            for (const int branch : Session().SubelerListesi)
                CheckBranch(year, branch);
        }
        ShowProgress(msg::ToplamlarHesaplaniyor.Text());
        TKSPCall("KSP_TAVFISKONT_TOPLAM").Run({year});
    }

    void CheckBranch(int year, int branch)
    {
        ShowProgress(QString("%1 - %2 %3").arg(year).arg(branch).arg(msg::KontrolEdiliyor.Text()));
        TKSPCall("KSP_TAVFISKONT").Run({year, branch});
    }

    void ShowProgress(const QString& text)
    {
        Info.SetCaption(text);
        Info.repaint();
    }

    void Schedule()
    {
        const QJsonArray parameters{
            TaskParameter("YevmiyeKontrol.SubeDahil", cbSubeDahil.Checked() ? "True" : "False", kBooleanParameter,
                          msg::SubelerDahil),
            TaskParameter("YevmiyeKontrol.YilKodu", YilKodu.Text(), kIntegerParameter, msg::YilKodu)};
        GenerateSchedulerTask(*this, {{"Name", GetCaption()},
                                      {"Owner", GetSSOUserId()},
                                      {"Start", Now().toString(Qt::ISODate)},
                                      {"Parameters", parameters}});
    }

    TKovrelYilKodu& YilKodu = Add<TKovrelYilKodu>("YilKodu");
    TKovCheckBox& cbSubeDahil = Add<TKovCheckBox>("cbSubeDahil", "Şubeler Dahil Yapılsın");
    TLabel& Info = Add<TLabel>("Info");
    TKovBitButton& mniGorevekle = Add<TKovBitButton>("mniGorevekle", "Görev Ekle");
};
REGISTER_FORM(TTavYevKoForm);

} // namespace tavelmor
