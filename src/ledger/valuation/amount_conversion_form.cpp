// Program 12/22: fills the company-currency amounts of a period's journal lines, now or as a scheduled task.

#include "core/lib/database_checks.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/voucher.h"
#include "ledger/valuation/amount_conversion.h"
#include "ledger/valuation/month_span.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/period_edits.h"
#include "ui/controls/status_bar.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"
#include "ui/services/window_services.h"

#include <QJsonArray>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Ay{455};
constexpr Message IlkAy{578};
constexpr Message SonAy{579};
constexpr Message DovizAlis{583};
constexpr Message DovizSatis{584};
constexpr Message EfektifAlis{585};
constexpr Message EfektifSatis{586};
constexpr Message BazTarihi{423};
constexpr Message IsletmelerDahil{1399};
constexpr Message SubelerDahil{1368};
constexpr Message YilKodu{1428};
constexpr Message Donem{1348};
constexpr Message DegisiklikGeriAlindi{1725};
constexpr Message IslemTamamlanamadi{668};
constexpr Message FirmaDoviziSilinecek{14737};
} // namespace msg

constexpr int kConversionProgram = 22;

class TTavDovHsForm : public TKovForm, public IKovrelScheduleTask {
public:
    explicit TTavDovHsForm(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("Döviz/Enflasyona Göre Çevrim");
        Form{
            Field{msg::YilKodu, YilKodu},
            Field{msg::Donem, Ay__1, Ay__2},
            Field{"Firma Döviz Tipi", Dov_Tip},
            Field{"Çevrim Türü", DovTur},
            Field{msg::BazTarihi, BazTarihi},
            SubeDahil,
            // The task is the run's other choice, after it: Enter from the fields reaches Tamam first.
            Row{OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn", [this] { run_.StopOrClose(); }},
                mniGorevekle},
            StatusBarInfo,
        }
            .AttachTo(*this);
        YilKodu.SetDateValue(Today());
        Ay__1.SetText(QString::number(Today().month()).rightJustified(2, u'0'));
        Ay__2.SetText(Ay__1.Text());
        Ay__2.OnEnter += [this] { Ay__2.SetText(Ay__1.Text()); };
        Dov_Tip.SetText(QString::number(Session().Firma_Dov_Tipi));
        Dov_Tip.SetEnabled(false);
        const int conversion = Session().Doviz_Cevrim;
        DovTur.SetItemIndex(conversion >= 1 && conversion <= 4 ? conversion - 1 : 0);
        DovTur.SetEnabled(false);
        BazTarihi.SetValue(Today());
        SubeDahil.SetCaption(Session().HoldingMi() ? msg::IsletmelerDahil : msg::SubelerDahil);
        SubeDahil.SetVisible(Session().MerkezMi);
        mniGorevekle.SetVisible(isSchedulerForm(*this));
        mniGorevekle.OnClick += [this] { ZamanlanmisGorevOlustur(); };
    }

private:
    /// The values of the window, or the focus on the first that is wrong.
    AmountConversion ParametreleriAl()
    {
        const auto [year, first, last] = CheckedMonthSpan(YilKodu, Ay__1, Ay__2);
        const QDate base = BazTarihi.AsDate();
        if (!base.isValid())
            AbortAt(BazTarihi);
        const QDate end = LastDayOfMonth(year, last);
        if (!HakVeTarihKilidiKontrol(nmTavelmor, kConversionProgram, Access::Change, end))
            AbortAt(Ay__2);
        if (!HakVeTarihKilidiKontrol(nmTavelmor, kConversionProgram, Access::Change, QDate(year, first, 1)))
            AbortAt(Ay__1);
        return {.year = year,
                .firstMonth = ToDBMonth(first),
                .lastMonth = ToDBMonth(last),
                .baseDate = base,
                .allBranches = SubeDahil.Visible() && Session().MerkezMi && SubeDahil.Checked(),
                .conversionType = DovTur.ItemIndex()};
    }

    /// The conversion is one transaction on a thread of its own; Iptbtn or closing the window undoes it.
    void tamambtnClick()
    {
        if (run_.Running())
            return;
        const AmountConversion request = ParametreleriAl();
        // Without a company currency, or a kind of rate to convert at, there is nothing to fill: the run would say
        // that it was done having done nothing.
        if (Session().Firma_Dov_Tipi == 0 || Session().Doviz_Cevrim == 0)
            return;
        const QStringList subject{msg::Ay.Text(), Ay__1.Text(), "-", Ay__2.Text()};
        run_.Start({.subject = subject,
                    .run =
                        [this, request] {
                            run_.Progress("Satırların firma dövizi tutarları hesaplanıyor...");
                            DovCevrimCalistir(request, [this](qint64 lines) { return AskToClear(lines); });
                        },
                    .stopped = msg::DegisiklikGeriAlindi,
                    .logLine =
                        [subject](Message stage) {
                            if (stage == WindowRun::Started)
                                return (QStringList{stage.Text()} + subject).join(u' ');
                            if (stage == msg::IslemTamamlanamadi)
                                return (QStringList{"işlem başarısız."} + subject).join(u' ');
                            return stage.Text();
                        }});
    }

    /// On the run's thread.
    bool AskToClear(qint64 lines)
    {
        bool yes = false;
        run_.OnWindowThread([&] { yes = Ask(msg::FirmaDoviziSilinecek.Format(lines)); });
        return yes;
    }

    /// The task that runs this conversion later, with the window's values as its parameters.
    void ZamanlanmisGorevOlustur()
    {
        const AmountConversion values = ParametreleriAl();
        const auto GorevParametresiEkle = [](const QString& key, const QString& value, const char* type,
                                             Message caption) {
            return QJsonObject{{"KEY", "TavelmorDovizCevrim." + key},
                               {"VALUE", value},
                               {"ValueType", type},
                               {"Description", caption.Text()},
                               {"ENABLED", true}};
        };
        const QJsonArray parameters{
            GorevParametresiEkle("YilKodu", QString::number(values.year), "valinteger", msg::YilKodu),
            GorevParametresiEkle("AyKoduBas", QString::number(values.firstMonth), "valinteger", msg::IlkAy),
            GorevParametresiEkle("AyKoduBit", QString::number(values.lastMonth), "valinteger", msg::SonAy),
            GorevParametresiEkle("BazTarihi", BazTarihi.Text(), "valDate", msg::BazTarihi),
            GorevParametresiEkle("SubelerDahil", values.allBranches ? "True" : "False", "valBoolean",
                                 msg::SubelerDahil)};
        const QString now = Now().toString(Qt::ISODate);
        GenerateSchedulerTask(
            *this, {{"TASKTYPE", "sttPreDefined"},
                    {"SETTINGS", QJsonObject{{"LANGUAGE", "PredefinedScript"}, {"TASKNO", kConversionProgram}}},
                    {"STARTTIME", now},
                    {"ENDTIME", now},
                    {"RECURRENCETYPE", "rtnone"},
                    {"RECURRENCE", 1},
                    {"DESCRIPTION", GetCaption()},
                    {"SSOUSERID", GetSSOUserId()},
                    {"RECIPENTS", QJsonArray{GetSSOUserId()}},
                    {"PARAMETERS", parameters}});
    }

    TKovrelYilKodu& YilKodu = Add<TKovrelYilKodu>("YilKodu");
    TKovEdit& Ay__1 = Add<TKovEdit>("Ay__1", {.TypeOfField = taInteger, .MaxLength = 2});
    TKovEdit& Ay__2 = Add<TKovEdit>("Ay__2", {.TypeOfField = taInteger, .MaxLength = 2});
    TKovEdit& Dov_Tip = Add<TKovEdit>("Dov_Tip", {.TypeOfField = taInteger, .MaxLength = 3});
    TKovComboBox& DovTur =
        Add<TKovComboBox>("DovTur", {.Items = {msg::DovizAlis, msg::DovizSatis, msg::EfektifAlis, msg::EfektifSatis}});
    TDateEdit& BazTarihi = Add<TDateEdit>("BazTarihi");
    TKovCheckBox& SubeDahil = Add<TKovCheckBox>("SubeDahil", msg::SubelerDahil);
    TKovBitButton& mniGorevekle = Add<TKovBitButton>("mniGorevekle", "Zamanlanmış Görevlere Ekle");
    TKovStatusBar& StatusBarInfo = Add<TKovStatusBar>("StatusBarInfo");
    WindowRun run_{*this, [this](const QString& text) { StatusBarInfo.SetText(text); }};
};
REGISTER_FORM(TTavDovHsForm);

} // namespace

} // namespace tavelmor
