// Corrections of one saved voucher: another number within its month, or another date for all its lines.

#include "core/db/internal_log.h"
#include "core/db/procedure_call.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/local_calendar.h"
#include "core/lib/lookup.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher_numbers.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/link_label.h"
#include "ui/controls/period_edits.h"
#include "ui/forms/kov_form.h"
#include "ui/links/form_link.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message FisTarihiDegisikligi{81};
constexpr Message IslemBasladi{454};
constexpr Message Ay{455};
constexpr Message FisNo{456};
constexpr Message YeniFisNo{457};
constexpr Message YeniTarih{458};
constexpr Message AyKodu{529};
constexpr Message FisNoCaption{532};
constexpr Message Tarih{533};
constexpr Message IslemTamamlandi{657};
constexpr Message NumaradaFisVar{658};
constexpr Message IslemTamamlanamadi{668};
constexpr Message BaskaSubeninFisi{1371};
constexpr Message FisTipleriFarkli{1711};
constexpr Message TarihAyDisinda{2085};
constexpr Message EvrakTarihiAyDisinda{2402};
constexpr Message TarihDegisikligiYil{2973};
constexpr Message AktarimKoduFarkli{3169};
constexpr Message EvrakTarihiYilDisinda{3265};
constexpr Message TarihYilDisinda{3266};
} // namespace msg

constexpr int kNumberChangeProgram = 8;
constexpr int kDateChangeProgram = 9;

[[noreturn]] void RefuseAt(Control& control)
{
    if (control.Enabled())
        control.SetFocus();
    if (auto* edit = dynamic_cast<TCustomEdit*>(&control))
        edit->SelectAll();
    Abort();
}

QString Padded(TKovEdit& edit)
{
    const QString typed = edit.Text().trimmed();
    edit.SetText(typed.isEmpty() ? typed : typed.rightJustified(15, u'0'));
    return edit.Text();
}

/// What the voucher edits of both dialogs share: their lookup and their link to voucher entry.
struct VoucherField {
    TKovrelYilKodu& year;
    TKovrelAyKodu& month;
    TKovEdit& number;

    Period ThePeriod() const { return {year.AsYearCode(), month.AsDBMonthCode()}; }
    VoucherKey Key() const { return {ThePeriod(), number.Text()}; }

    LookupRequest Lookup() const
    {
        return {.Table = "TAVMAS",
                .Columns = {{"MAS_FISNO", 652}, {"MASACIK1", 541}, {"MASACIK3", 1813}},
                .Title = 651,
                .Restriction = "YIL_KODU = :yil AND AY_KODU = :ay",
                .Parameters = Key().ToParams()};
    }

    void Link(TKovLabel& label) const
    {
        label.SetKovFormLinkEnabled(true);
        label.OnKovlinkExecute += [this, &label] {
            const VoucherKey key = Key();
            label.KovFormLink = [key] {
                OpenLink(ActYevmiyeFis,
                         {QString::number(key.period.year), QString::number(key.period.month), key.number});
            };
        };
    }

    /// The first line of the voucher, as the session sees it.
    DbRow FirstLine(const QString& columns) const
    {
        return SelectRow("SELECT " + columns + " FROM TAVFIS" + kWhereLines + "ORDER BY SIRA LIMIT 1",
                         Key().ToParams());
    }
};

} // namespace

/// Gives a voucher another number within its month.
class TTavHiz1Form : public TKovForm {
public:
    explicit TTavHiz1Form(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("Fiş Numara Değişikliği");
        Form{
            Row{Field{1428, yilkodu}, Field{msg::AyKodu, Ay}},
            Row{fisno_l, fisno, HesapRehber},
            Field{"Yeni Fiş No", yfisno},
            OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn"},
        }
            .AttachTo(*this);
        voucher_.Link(fisno_l);
        yilkodu.SetDateValue(Session().GetEntegrasyonTarihi());
        Ay.SetDateValue(Session().GetEntegrasyonTarihi());
        fisno.OnExit += [this] { ReadCurrent(); };
        yfisno.OnExit += [this] { ReadNew(); };
    }

private:
    void ReadCurrent()
    {
        if (Padded(fisno).isEmpty())
            return;
        const DbRow line = voucher_.FirstLine("FISNO, TARIH, MGECDK");
        if (!line)
            RefuseAt(fisno);
        EskiTar = line["TARIH"].AsDate();
        EskiMgecdk = line["MGECDK"].AsString();
    }

    void ReadNew()
    {
        if (Padded(yfisno).isEmpty())
            return;
        const VoucherKey target{voucher_.ThePeriod(), yfisno.Text()};
        if (const DbRow line = SelectRow(QString("SELECT MGECDK FROM TAVFIS") + kWhereLines + "ORDER BY SIRA LIMIT 1",
                                         target.ToParams()))
            YeniMgecdk = line["MGECDK"].AsString();
    }

    void tamambtnClick()
    {
        if (!HakVeTarihKilidiKontrol(nmTavelmor, kNumberChangeProgram, Access::Change, EskiTar))
            RefuseAt(Ay);
        if (Session().SubeliTavelmor && !FisNoSubeKontrol(Padded(yfisno), TavSettings().Is("YEDEK3")))
            RefuseAt(yfisno);
        if (Padded(fisno).isEmpty() || Padded(yfisno).isEmpty()) {
            (fisno.Text().isEmpty() ? fisno : yfisno).SetFocus();
            Clear();
            return;
        }
        if (fisno.Text() == yfisno.Text())
            RefuseAt(yfisno);
        if (Session().EntegrasyonSecenegi && TavSettings().Is("GUNBAZAKTARIM") && EskiMgecdk != YeniMgecdk) {
            Tell(msg::AktarimKoduFarkli);
            RefuseAt(fisno);
        }
        const Period period = voucher_.ThePeriod();
        if (!EDefterTarihKontrol(nmTavelmor, kNumberChangeProgram, true, QDate(period.year, period.month, 1)))
            Abort();
        ConfirmExistingTarget({period, yfisno.Text()});
        Change(period);
        Clear();
    }

    void ConfirmExistingTarget(const VoucherKey& target)
    {
        const DbRow existing = SelectRow(QString("SELECT FISTIP FROM TAVMAS") + kWhereHeader, target.ToParams());
        if (!existing)
            return;
        if (!Ask(msg::NumaradaFisVar))
            RefuseAt(yfisno);
        const DbRow current = SelectRow(QString("SELECT FISTIP FROM TAVMAS") + kWhereHeader, voucher_.Key().ToParams());
        if (current && current["FISTIP"].AsString() != existing["FISTIP"].AsString() && !Ask(msg::FisTipleriFarkli))
            RefuseAt(yfisno);
    }

    void Change(Period period)
    {
        WriteInternalLog("Tavelmor", msg::IslemBasladi.Text() + msg::Ay.Text() + Ay.Text() + msg::FisNo.Text() +
                                         fisno.Text() + msg::YeniFisNo.Text() + yfisno.Text());
        try {
            Transaction transaction;
            LockVoucherNumbers(period);
            TKSPCall("KSP_FNO_UPDATE")
                .Run({QString::number(period.month).rightJustified(2, u'0'), fisno.Text(), yfisno.Text(),
                      EskiTar.isValid() ? Variant(EskiTar) : Variant(), period.year});
            WriteInternalLog("Tavelmor", msg::IslemTamamlandi.Text());
            transaction.Commit();
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& error) {
            Guarded([] { WriteInternalLog("Tavelmor", msg::IslemTamamlanamadi.Text()); });
            Tell(msg::IslemTamamlanamadi.Text() + "\r\n" + error.Message);
            return;
        }
        Tell(msg::IslemTamamlandi);
    }

    void Clear()
    {
        fisno.Clear();
        yfisno.Clear();
        Ay.SetFocus();
    }

    TKovrelYilKodu& yilkodu = Add<TKovrelYilKodu>("yilkodu");
    TKovrelAyKodu& Ay = Add<TKovrelAyKodu>("Ay");
    TKovLabel& fisno_l = Add<TKovLabel>("fisno_l", msg::FisNoCaption);
    TKovEdit& fisno = Add<TKovEdit>("fisno", {.MaxLength = 15});
    const VoucherField voucher_{yilkodu, Ay, fisno};
    TRehberBtn& HesapRehber =
        Add<TRehberBtn>("HesapRehber", fisno, TRehberBtn::RequestMaker([this] { return voucher_.Lookup(); }));
    TKovEdit& yfisno = Add<TKovEdit>("yfisno", {.MaxLength = 15});

    QDate EskiTar;
    QString EskiMgecdk;
    QString YeniMgecdk;
};
REGISTER_FORM(TTavHiz1Form);

/// Gives all lines of a voucher another date, and on request another document date, within the voucher's month.
class TTavHiz2Form : public TKovForm {
public:
    explicit TTavHiz2Form(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption(msg::FisTarihiDegisikligi);
        const QString newDate = msg::YeniTarih.Text().remove(u':');
        Form{
            Row{Field{1428, yilkodu}, Field{msg::AyKodu, Ay}},
            Row{fisno_l, fisno, HesapRehber},
            Field{msg::Tarih, Tarih},
            Field{newDate, ytarih},
            cbEvrakTarDeg,
            Field{"Yeni Evrak Tarihi", yEvrTarih},
            OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn"},
        }
            .AttachTo(*this);
        voucher_.Link(fisno_l);
        Tarih.SetEnabled(false);
        yEvrTarih.SetEnabled(false);
        yilkodu.SetDateValue(Today());
        fisno.OnExit += [this] { ReadVoucher(); };
        cbEvrakTarDeg.OnClick += [this] { DocumentDateChoice(); };
    }

private:
    void ReadVoucher()
    {
        if (Padded(fisno).isEmpty())
            return;
        const DbRow line = voucher_.FirstLine("TARIH, EVRAKTARIHI, SUBE_KODU");
        if (!line)
            RefuseAt(fisno);
        if (Session().SubeliTavelmor && line["SUBE_KODU"].AsInteger() != Session().GetValue().toInt()) {
            Tell(fisno.Text() + msg::BaskaSubeninFisi.Text());
            RefuseAt(fisno);
        }
        found_ = line["TARIH"].AsDate();
        foundDocument_ = line["EVRAKTARIHI"].AsDate();
        Tarih.SetValue(found_);
        ytarih.SetValue(LocalizationConvert::GetLastDayDateOfMonth(found_));
    }

    void DocumentDateChoice()
    {
        yEvrTarih.SetEnabled(cbEvrakTarDeg.Checked());
        const QDate month = foundDocument_.isValid() ? foundDocument_ : found_;
        if (cbEvrakTarDeg.Checked() && month.isValid())
            yEvrTarih.SetValue(LocalizationConvert::GetLastDayDateOfMonth(month));
        else
            yEvrTarih.Clear();
    }

    static bool SameLocalYear(QDate a, QDate b)
    {
        return LocalizationConvert::GetLocalYearFromDateTime(a) == LocalizationConvert::GetLocalYearFromDateTime(b);
    }

    void tamambtnClick()
    {
        using namespace LocalizationConvert;
        if (Padded(fisno).isEmpty())
            RefuseAt(fisno);
        const QDate date = ytarih.AsDate();
        const QDate current = Tarih.AsDate();
        if (!date.isValid())
            RefuseAt(ytarih);
        if (!current.isValid())
            RefuseAt(Ay);
        if (date == current)
            RefuseAt(ytarih);
        const QDate document = cbEvrakTarDeg.Checked() ? yEvrTarih.AsDate() : QDate();
        if (cbEvrakTarDeg.Checked()) {
            if (DateToDBMonth(document) != DateToDBMonth(current)) {
                Tell(msg::EvrakTarihiAyDisinda);
                RefuseAt(yEvrTarih);
            }
            if (!SameLocalYear(document, current)) {
                Tell(msg::EvrakTarihiYilDisinda);
                RefuseAt(yEvrTarih);
            }
        }
        if (DateToDBMonth(date) != DateToDBMonth(current)) {
            Tell(msg::TarihAyDisinda);
            RefuseAt(ytarih);
        }
        if (!SameLocalYear(date, current)) {
            Tell(msg::TarihYilDisinda);
            RefuseAt(ytarih);
        }
        if (!HakVeTarihKilidiKontrol(nmTavelmor, kDateChangeProgram, Access::Change, date))
            Abort();
        const Period period = voucher_.ThePeriod();
        if (!EDefterTarihKontrol(nmTavelmor, kDateChangeProgram, true, date) ||
            !EDefterTarihKontrol(nmTavelmor, kDateChangeProgram, true, QDate(period.year, period.month, 1)))
            Abort();
        if (!voucher_.FirstLine("SIRA"))
            RefuseAt(fisno);
        Change(date, document);
    }

    void Change(QDate date, QDate document)
    {
        try {
            Transaction transaction;
            WriteInternalLog("Tavelmor", msg::IslemBasladi.Text() + msg::TarihDegisikligiYil.Text() + yilkodu.Text() +
                                             "-" + msg::Ay.Text() + Ay.Text() + msg::FisNo.Text() + fisno.Text() +
                                             msg::YeniTarih.Text() + LocalizationConvert::DateToLocalStr(date));
            // Only the lines: a header has no date. A line whose key would leave the header's month fails by its key.
            Execute(QString("UPDATE TAVFIS SET YIL_KODU = :yeniyil, AY_KODU = :yeniay, TARIH = :tarih") +
                        (document.isValid() ? ", EVRAKTARIHI = :evrak" : "") + kWhereLines,
                    voucher_.Key().ToParams({{"yeniyil", date.year()},
                                             {"yeniay", LocalizationConvert::DateToDBMonth(date)},
                                             {"tarih", date},
                                             {"evrak", document}}));
            WriteInternalLog("Tavelmor", msg::IslemTamamlandi.Text());
            transaction.Commit();
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& error) {
            const QString text = msg::IslemTamamlanamadi.Text() + "\r\n" + error.Message;
            Guarded([&text] { WriteInternalLog("Tavelmor", text); });
            Tell(text);
            Ay.SetFocus();
            return;
        }
        Tell(msg::IslemTamamlandi);
        Close(ModalResult::Ok);
    }

    TKovrelYilKodu& yilkodu = Add<TKovrelYilKodu>("yilkodu");
    TKovrelAyKodu& Ay = Add<TKovrelAyKodu>("Ay");
    TKovLabel& fisno_l = Add<TKovLabel>("fisno_l", msg::FisNoCaption);
    TKovEdit& fisno = Add<TKovEdit>("fisno", {.MaxLength = 15});
    const VoucherField voucher_{yilkodu, Ay, fisno};
    TRehberBtn& HesapRehber =
        Add<TRehberBtn>("HesapRehber", fisno, TRehberBtn::RequestMaker([this] { return voucher_.Lookup(); }));
    TDateEdit& Tarih = Add<TDateEdit>("Tarih");
    TDateEdit& ytarih = Add<TDateEdit>("ytarih");
    TKovCheckBox& cbEvrakTarDeg = Add<TKovCheckBox>("cbEvrakTarDeg", "Evrak Tarihi Değiştirilsin");
    TDateEdit& yEvrTarih = Add<TDateEdit>("yEvrTarih");

    QDate found_;
    QDate foundDocument_;
};
REGISTER_FORM(TTavHiz2Form);

} // namespace tavelmor
