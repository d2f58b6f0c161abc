// The journal check: builds a year's account balances anew from its lines.

#include "core/db/procedure_call.h"
#include "core/db/sql.h"
#include "core/lib/database_checks.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/period_edits.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"
#include "ui/services/window_services.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message YilKodu{1428};
constexpr Message KontrolEdiliyor{1550};
constexpr Message KontrolDurduruldu{1732};
constexpr Message ToplamlarHesaplaniyor{2093};
constexpr Message HataOlustu{-439};
constexpr Message SubelerDahil{-1951};
constexpr Message DengesizFisler{1733};
} // namespace msg

constexpr int kNoBranch = -1;

/// The vouchers of the year that hold lines of the checked branches, or of no particular branch, whose balances the
/// totals build and every branch's trial balance counts, and whose debit and credit differ, as a voucher that a program
/// left half written does: how many, and the first by month and number. A voucher is summed over all its lines, also
/// those of a branch not checked, so that a head office's voucher with a line of a branch is not told as one that does
/// not balance. The list of unbalanced vouchers shows them month by month.
std::pair<qint64, QString> UnbalancedVouchers(int year, const QList<int>& branches)
{
    const DbRows rows = Select(R"(SELECT AY_KODU, trim(FISNO) AS FISNO, COUNT(*) OVER () AS SAYI
                                  FROM TBLTAVFIS
                                  WHERE YIL_KODU = :yil
                                  GROUP BY AY_KODU, FISNO
                                  HAVING MAX(CASE WHEN SUBE_KODU IN (:subeler) THEN 1 ELSE 0 END) = 1
                                     AND ABS(SUM(CASE BA WHEN '1' THEN TUTAR ELSE -TUTAR END)) > 0.001
                                  ORDER BY AY_KODU, FISNO
                                  LIMIT 1)",
                               {{"yil", year}, {"subeler", QList<int>(branches) << kNoBranch}});
    if (rows.IsEmpty())
        return {0, {}};
    const DbRow first = rows[0];
    return {first["SAYI"].AsInt64(), QString("%1/%2").arg(first["AY_KODU"].AsInteger()).arg(first["FISNO"].AsString())};
}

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
            // The task is the run's other choice, after it: Enter from the fields reaches Tamam first.
            Row{OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn", [this] { CancelClick(); }}, mniGorevekle},
        }
            .AttachTo(*this);
        YilKodu.SetDateValue(QDate(Session().GetSirketYili(), 1, 1));
        cbSubeDahil.SetEnabled(Session().MerkezMi);
        cbSubeDahil.SetChecked(Session().MerkezMi && !Session().SubeliTavelmor);
        mniGorevekle.SetVisible(isSchedulerForm(*this));
        mniGorevekle.OnClick += [this] { Schedule(); };
    }

private:
    /// The check goes on a thread of its own: the window answers, and `iptalbtn` or closing the window stops it within
    /// a second. Each call is a transaction of its own: the branches checked before a stop stay so, and the one at hand
    /// stays as it was.
    void tamambtnClick()
    {
        if (run_.Running())
            return;
        QList<int> branches{Session().GetSubeKodu()};
        if (cbSubeDahil.Checked()) {
            for (const int branch : Session().SubelerListesi)
                branches << branch;
        }
        run_.Start({.run = [this, year = YilKodu.AsYearCode(), branches] { CheckYear(year, branches); },
                    .stopped = msg::KontrolDurduruldu,
                    .after =
                        [this](bool worked) {
                            if (worked && unbalanced_.first > 0)
                                Warn(msg::DengesizFisler.Format(unbalanced_.first, unbalanced_.second));
                            Close(ModalResult::Ok);
                        },
                    .failed = msg::HataOlustu,
                    .logged = false});
    }

    /// On the run's thread.
    void CheckYear(int year, const QList<int>& branches)
    {
        for (const int branch : branches) {
            run_.Progress(QString("%1 - %2 %3").arg(year).arg(branch).arg(msg::KontrolEdiliyor.Text()));
            TKSPCall("KSP_TAVFISKONT").Run({year, branch});
        }
        run_.Progress(msg::ToplamlarHesaplaniyor.Text());
        TKSPCall("KSP_TAVFISKONT_TOPLAM").Run({year});
        unbalanced_ = UnbalancedVouchers(year, branches);
    }

    void CancelClick() { run_.StopOrClose(); }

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
    /// Written by the run, read after it.
    std::pair<qint64, QString> unbalanced_;
    WindowRun run_{*this, Info};
};
REGISTER_FORM(TTavYevKoForm);

} // namespace tavelmor
