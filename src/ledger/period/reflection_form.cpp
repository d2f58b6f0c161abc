// Asks for a reflection voucher.

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/rights.h"
#include "core/lib/standard_lookups.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/period/reflection_run.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher_numbers.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "ui/controls/changed_since_entered.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/period_edits.h"
#include "ui/controls/status_bar.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"

#include <memory>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message IslemBasladi{454};
constexpr Message LogFisNo{456};
constexpr Message LogFisTarihi{475};
constexpr Message FisNo{532};
constexpr Message ReferansKodu{539};
constexpr Message Aciklama{541};
constexpr Message HesapKoduAraligi{745};
constexpr Message ProjeKodu{1222};
constexpr Message FisGeriAlindi{1724};
constexpr Message YansitilacakBakiyeYok{14611};
constexpr Message BitisDonemiOnce{14766};
} // namespace msg

/// The rights of all three groups are those of this program.
constexpr int kReflectionProgram = 26;
constexpr int kFirstYear = 1901;
/// The least room of a reference's or project's name beside its code.
constexpr int kShortestName = 24;

QString TwoDigits(int month)
{
    return QString::number(month).rightJustified(2, u'0');
}

void Refuse(TCustomEdit& edit)
{
    edit.SetFocus();
    edit.SelectAll();
}

int CheckedMonth(TKovEdit& edit)
{
    const int month = edit.Text().trimmed().toInt();
    if (month < 1 || month > 12)
        AbortAt(edit);
    return month;
}

class TYanFisForm : public TKovForm {
public:
    explicit TYanFisForm(const ProgramContext& context)
        : TKovForm(context), group_(ReflectionGroup::Of(context.argument.toInt()))
    {
        SetCaption(group_.voucherCaption);
        Form{
            Field{"Fiş Tarihi", tarih},
            Field{msg::FisNo, fisno, HesapRehber},
            Field{msg::Aciklama, aciklamax},
            Field{msg::HesapKoduAraligi, hesapkod1, RhbrTavkod1, hesapkod2, RhbrTavkod2},
            Field{"Başlangıç Yılı / Ayı", yilkoduBaslangic, ayBaslangic},
            Field{"Bitiş Yılı / Ayı", yilkoduBitis, ayBitis},
            Field{msg::ReferansKodu, ref_kod, RefRehber, ref_kod_ack},
            Field{msg::ProjeKodu, proje_kodu, ProjeRehber, proje_kodu_ack},
            cbSubeDahil,
            OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn", [this] { CancelClick(); }},
            StatusBarInfo,
        }
            .AttachTo(*this);
        for (Control* part : std::initializer_list<Control*>{&ref_kod, &RefRehber, &ref_kod_ack})
            part->SetVisible(Session().RefKullanim);
        for (Control* part : std::initializer_list<Control*>{&proje_kodu, &ProjeRehber, &proje_kodu_ack})
            part->SetVisible(Session().ProjeUygulamasi);
        cbSubeDahil.SetVisible(Session().MerkezMi && Session().SubeliTavelmor);
        ProposeFiscalYear();

        OnLeaving(tarih, [this] { return ProposeNumber(); });
        OnLeaving(fisno, [this] { return AcceptNumber(); });
        for (TKovEdit* bound : {&hesapkod1, &hesapkod2})
            OnLeaving(*bound, [this, bound] { return bound->Text().isEmpty() || group_.MayBound(bound->Text()); });
        for (TKovrelYilKodu* year : {&yilkoduBaslangic, &yilkoduBitis})
            OnLeaving(*year, [year] { return year->Text().toInt() > 0 && year->AsYearCode() >= kFirstYear; });
        for (TKovEdit* month : {&ayBaslangic, &ayBitis})
            month->OnExit += [month] { month->SetText(AyKoduDuzelt(month->Text())); };
        ShowNameOf(ref_kod, ref_kod_ack, "SELECT GRUP_ISIM FROM TAVAREF WHERE GRUP_KOD = :kod");
        ShowNameOf(proje_kodu, proje_kodu_ack, "SELECT PROJE_ACIKLAMA FROM PROJE WHERE PROJE_KODU = :kod AND TUR = 'M'",
                   &ProjeRehber);
        if (Session().RefKullanim)
            KeepRoomForNames(ref_kod_ack, "SELECT MAX(CHAR_LENGTH(GRUP_ISIM)) FROM TAVAREF");
        if (Session().ProjeUygulamasi)
            KeepRoomForNames(proje_kodu_ack, "SELECT MAX(CHAR_LENGTH(PROJE_ACIKLAMA)) FROM PROJE WHERE TUR = 'M'");
    }

private:
    /// The edit keeps the focus while `accept` is false, but never from the cancel button.
    void OnLeaving(TCustomEdit& edit, std::function<bool()> accept)
    {
        edit.OnExit += [this, &edit, accept = std::move(accept)] {
            if (ActiveControl() != Find<Control>("iptalbtn") && !accept())
                Refuse(edit);
        };
    }

    /// A name is only known once its code is typed: its box asks for room for the longest that may come, which the
    /// window gives it where the screen has room, and gives way to a narrower screen as a growing field does.
    static void KeepRoomForNames(TKovEdit& name, const QString& longestSql)
    {
        name.SetWidth(std::max(SelectValue(longestSql).AsInteger(), kShortestName));
        name.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    /// The name shows as the code is left; a code chosen from `lookup` shows it at once.
    void ShowNameOf(TKovEdit& code, TKovEdit& name, const QString& sql, TRehberBtn* lookup = nullptr)
    {
        OnLeaving(code, [&code, &name, sql] {
            const QString typed = code.Text().trimmed();
            const DbRow row = SelectRow(sql, {{"kod", typed}});
            name.SetText(row ? row[0].AsString() : QString());
            return typed.isEmpty() || row;
        });
        if (lookup) {
            lookup->OnClick += [lookup, &name, sql] {
                if (!lookup->ResultStr.isEmpty())
                    name.SetText(SelectValue(sql, {{"kod", lookup->ResultStr}}).AsString());
            };
        }
    }

    void ProposeFiscalYear()
    {
        const int stored = TavSettings().TavBasAy;
        const int MaliBasAy = stored >= 1 && stored <= 12 ? stored : 1;
        const QDate start = Today().month() >= MaliBasAy ? Today() : Today().addYears(-1);
        yilkoduBaslangic.SetDateValue(start);
        yilkoduBitis.SetDateValue(MaliBasAy == 1 ? start : start.addYears(1));
        ayBaslangic.SetText(TwoDigits(MaliBasAy));
        ayBitis.SetText(TwoDigits(OncekiAy(MaliBasAy)));
    }

    Period VoucherPeriod() const { return Period::Of(tarih.AsDate()); }

    /// For the date's month; a number that was typed stays while the date is only passed through.
    bool ProposeNumber()
    {
        if (!tarih.AsDate().isValid())
            return false;
        if (tarihChanged_() || fisno.Text().isEmpty())
            fisno.SetText(GetNextMasFisNo(VoucherPeriod(), tarih.AsDate()));
        return true;
    }

    bool AcceptNumber()
    {
        bool isNumber = false;
        const qint64 number = fisno.Text().toLongLong(&isNumber);
        if (!isNumber || number < 0)
            return false;
        fisno.SetText(SayidanFisNo(number));
        // Only proposed: a description that was typed stays, though the number is passed through again.
        if (aciklamax.Text().trimmed().isEmpty())
            aciklamax.SetText("YANSITMA FİŞİ");
        return !VoucherExists({VoucherPeriod(), fisno.Text()});
    }

    LookupRequest VoucherLookup() const
    {
        return {.Table = "TAVMAS",
                .Columns = {{"MAS_FISNO", msg::FisNo}, {"MASACIK1", msg::Aciklama}, {"MASACIK3", 1813}},
                .Title = 652,
                .Restriction = QString("YIL_KODU = :yil AND AY_KODU = :ay") +
                               (Session().SubeliTavelmor ? " AND " + Session().WhereXValue() : QString()),
                .Parameters = VoucherKey{VoucherPeriod(), {}}.ToParams()};
    }

    QList<MonthStretch> CheckedMonths()
    {
        const int firstMonth = CheckedMonth(ayBaslangic);
        const int lastMonth = CheckedMonth(ayBitis);
        const Period first{yilkoduBaslangic.AsYearCode(), firstMonth};
        const Period last{yilkoduBitis.AsYearCode(), lastMonth};
        if (last < first) {
            Tell(msg::BitisDonemiOnce);
            AbortAt(yilkoduBitis);
        }
        // Every month between the two, however many years they lie apart.
        QList<MonthStretch> months;
        for (int year = first.year; year <= last.year; ++year)
            months.push_back({year, year == first.year ? first.month : 1, year == last.year ? last.month : 12});
        return months;
    }

    ReflectionRequest CheckedRequest()
    {
        const QDate date = tarih.AsDate();
        if (!date.isValid() || !HakVeTarihKilidiKontrol(nmTavelmor, kReflectionProgram, Access::Add, date))
            AbortAt(tarih);
        if (!EDefterTarihKontrol(Session().GetModulNo(), Session().GetProgramNo(), true, date))
            Abort();
        const QList<MonthStretch> months = CheckedMonths();
        if (fisno.Text().isEmpty())
            AbortAt(fisno);

        QList<int> branches{Session().GetSubeKodu()};
        if (Session().SubeliTavelmor && cbSubeDahil.Checked())
            branches += Session().SubelerListesi;
        return {.group = group_,
                .date = date,
                .number = NumberScheme::Current().prefixed ? QString() : fisno.Text(),
                .description = aciklamax.Text(),
                .firstAccount = hesapkod1.Text(),
                .lastAccount = hesapkod2.Text(),
                .months = months,
                .project = proje_kodu.Text().trimmed(),
                .reference = ref_kod.Text().trimmed(),
                .branches = branches};
    }

    /// The voucher is written on a thread of its own, so that the window answers and shows how far the run is;
    /// `iptalbtn` and closing the window stop it, which undoes the voucher. The options wait for the run, which took
    /// them as they were at its start.
    void tamambtnClick()
    {
        const ReflectionRequest request = CheckedRequest();
        const QString start =
            msg::IslemBasladi.Text() + msg::LogFisTarihi.Text() + tarih.Text() + msg::LogFisNo.Text() + fisno.Text();
        Find<Control>("tamambtn")->SetEnabled(false);
        // A run that found nothing to reflect wrote no voucher: it says so, and the window stays for another date or
        // period, as a run in the new year over the year just ended would otherwise pass for done.
        const auto written = std::make_shared<bool>(false);
        run_.Start(
            {.run =
                 [this, request, written] {
                     *written =
                         !YanFisOlustur(request, [this](const QString& account) { run_.Progress(account); }).isEmpty();
                 },
             .done = [written] { return *written ? Caption(WindowRun::Done) : Caption(msg::YansitilacakBakiyeYok); },
             .stopped = msg::FisGeriAlindi,
             .after =
                 [written, close = WindowRun::ClosingOnceWorked(*this)](bool worked) {
                     if (*written)
                         close(worked);
                 },
             .logLine =
                 [start, written](Message stage) {
                     if (stage == WindowRun::Started)
                         return start;
                     // The log says what the window says of a run that wrote nothing.
                     return stage == WindowRun::Done && !*written ? msg::YansitilacakBakiyeYok.Text() : stage.Text();
                 },
             .ended = [this] { Find<Control>("tamambtn")->SetEnabled(true); }});
    }

    void CancelClick() { run_.StopOrClose(); }

    /// Only once a second, for painting costs more than a line does.
    void ShowProgress(const QString& account)
    {
        if (account.isEmpty()) {
            StatusBarInfo.SetText({});
            return;
        }
        // A wait for the month's numbers is said at once, and as it reads.
        if (account == kVoucherNumbersAwaited.Text()) {
            StatusBarInfo.SetText(account);
            return;
        }
        const QString time = FormatTime(TimeOfDay());
        if (StatusBarInfo.Text().startsWith(time))
            return;
        StatusBarInfo.SetText(time + " " + account);
    }

    const ReflectionGroup& group_;
    TDateEdit& tarih = Add<TDateEdit>("tarih", Today());
    const ChangedSinceEntered tarihChanged_{tarih};
    TKovEdit& fisno = Add<TKovEdit>("fisno", {.MaxLength = 15});
    TRehberBtn& HesapRehber =
        Add<TRehberBtn>("HesapRehber", fisno, TRehberBtn::RequestMaker([this] { return VoucherLookup(); }));
    TKovEdit& aciklamax = Add<TKovEdit>("aciklamax", {.MaxLength = 100});
    TKovEdit& hesapkod1 = Add<TKovEdit>("hesapkod1", {.MaxLength = 35, .Width = 16});
    TRehberBtn& RhbrTavkod1 = Add<TRehberBtn>("RhbrTavkod1", hesapkod1, AccountLookup());
    TKovEdit& hesapkod2 = Add<TKovEdit>("hesapkod2", {.MaxLength = 35, .Width = 16});
    TRehberBtn& RhbrTavkod2 = Add<TRehberBtn>("RhbrTavkod2", hesapkod2, AccountLookup());
    TKovrelYilKodu& yilkoduBaslangic = Add<TKovrelYilKodu>("yilkoduBaslangic");
    TKovEdit& ayBaslangic = Add<TKovEdit>("ayBaslangic", {.MaxLength = 2});
    TKovrelYilKodu& yilkoduBitis = Add<TKovrelYilKodu>("yilkoduBitis");
    TKovEdit& ayBitis = Add<TKovEdit>("ayBitis", {.MaxLength = 2});
    TKovEdit& ref_kod = Add<TKovEdit>("ref_kod", {.MaxLength = 15});
    TRehberBtn& RefRehber = Add<TRehberBtn>(
        "RefRehber", ref_kod,
        LookupRequest{.Table = "TAVAREF", .Columns = {{"GRUP_KOD", 537}, {"GRUP_ISIM", 538}}, .Title = 650});
    TKovEdit& ref_kod_ack = Add<TKovEdit>("ref_kod_ack", {.Width = 24, .ReadOnly = true});
    TKovEdit& proje_kodu = Add<TKovEdit>("proje_kodu", {.MaxLength = 15});
    TRehberBtn& ProjeRehber = Add<TRehberBtn>("ProjeRehber", proje_kodu, ProjectLookup());
    TKovEdit& proje_kodu_ack = Add<TKovEdit>("proje_kodu_ack", {.Width = 24, .ReadOnly = true});
    TKovCheckBox& cbSubeDahil = Add<TKovCheckBox>("cbSubeDahil", "Şubeler Dahil");
    TKovStatusBar& StatusBarInfo = Add<TKovStatusBar>("StatusBarInfo");
    WindowRun run_{*this, [this](const QString& account) { ShowProgress(account); }};
};

} // namespace

REGISTER_FORM(TYanFisForm);

} // namespace tavelmor
