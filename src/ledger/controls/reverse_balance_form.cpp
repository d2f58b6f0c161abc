// The control of accounts whose balance stands on the wrong side, and its correcting voucher.

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/database_checks.h"
#include "core/lib/date_helpers.h"
#include "core/lib/sql_text.h"
#include "core/lib/standard_lookups.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/controls/reverse_balance.h"
#include "ledger/posting/account_codes.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/reports/accounting_report_form.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "ui/controls/changed_since_entered.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/link_label.h"
#include "ui/controls/lookup_button.h"
#include "ui/links/form_link.h"

namespace tavelmor {

namespace {
namespace msg {
constexpr Message HesapRehberi{488};
constexpr Message KodListedeYok{14240};
constexpr Message HesapPlanindaYok{14241};
constexpr Message MuavinHesapYok{14242};
constexpr Message FisNoKullanilmis{14250};
constexpr Message FisNoYazin{14251};
constexpr Message TersFisTarihiOnce{14252};
constexpr Message TersFisDevredilenYilda{15078};
} // namespace msg

const QString kDescription = "YANSITMA FİŞİ";
} // namespace

class TTersBakHesKntrlRap : public TTavOnSorguFrm {
public:
    explicit TTersBakHesKntrlRap(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        LayOutCriteria({Row{Field{"Tarih Aralığı", Trh__1}, Trh__2, Stretch{}}, cbBakiyeDuzelt,
                        Field{"Yeni Fiş Tarihi", tarih}, Field{fisno_l, fisno}, Field{"Açıklama", aciklamax},
                        Field{"Hesap Kodu", EskiHesNo, HesapRehber}, TersFisChb,
                        Field{"Ters Fiş Tarihi", TersFisTarih}});
        SubeDahil.SetVisible(false);
        tsOlcek.SetVisible(false);
        PrintTabSheet.SetVisible(false);
        // The voucher entry opens at the number in the month of the voucher's date.
        LinkLabel(fisno_l, ActYevmiyeFis, [this] {
            const QDate date = tarih.AsDate();
            return QStringList{date.isValid() ? QString::number(date.year()) : QString(),
                               date.isValid() ? QString::number(date.month()) : QString(), fisno.Text()};
        });
        const MaliYil year = RaporMaliYili(Session().GetSirketYili(), TavSettings().TavBasAy);
        Trh__1.SetValue(year.baslangic);
        Trh__2.SetValue(year.bitis);
        tarih.SetValue(Today());
        TersFisTarih.SetValue(Today());
        TersFisChb.SetVisible(IsVersionAtLeast(9, 0, 34));
        TersFisTarih.SetVisible(IsVersionAtLeast(9, 0, 34));
        kontrolListesi_ = TersBakiyeKontrolListesi();

        cbBakiyeDuzelt.OnClick += [this] { EnableCorrection(); };
        TersFisChb.OnClick += [this] { TersFisTarih.SetEnabled(TersFisChb.Checked()); };
        // A number that was typed stays while the date is only passed through.
        tarih.OnExit += [this] {
            if (tarihChanged_() || fisno.Text().isEmpty())
                ProposeNumber();
        };
        fisno.OnExit += [this] {
            // The description is proposed also when the number is refused, but only into an empty one: a description
            // that was typed stays, though the number is passed through again.
            const bool free = CheckNumber();
            if (aciklamax.Text().trimmed().isEmpty())
                aciklamax.SetText(kDescription);
            if (!free)
                RefuseAt(fisno, msg::FisNoKullanilmis.Format(fisno.Text()));
        };
        TersFisTarih.OnExit += [this] {
            if (tarih.AsDate().isValid() && TersFisTarih.AsDate().isValid() && tarih.AsDate() > TersFisTarih.AsDate()) {
                TersFisTarih.SetValue(Today());
                RefuseAt(TersFisTarih, msg::TersFisTarihiOnce);
            }
        };
        EnableCorrection();
    }

private:
    void EnableCorrection()
    {
        const bool on = cbBakiyeDuzelt.Checked();
        for (Control* control :
             std::initializer_list<Control*>{&aciklamax, &fisno, &tarih, &EskiHesNo, &HesapRehber, &TersFisChb})
            control->SetEnabled(on);
        if (!on)
            TersFisChb.SetChecked(false);
        TersFisTarih.SetEnabled(on && TersFisChb.Checked());
    }

    /// The accounts that the control looks at: those of 120 and 320, and those of the control list.
    bool Controlled(const QString& code) const
    {
        return code.startsWith("120") || code.startsWith("320") ||
               kontrolListesi_.contains(KontrolListesiAnahtari(code));
    }

    /// The detail accounts of 120 and 320 and those of the control list: only a detail account takes the lines that
    /// a correction writes.
    LookupRequest AccountChoice() const
    {
        QString restriction = "AGM = 'M' AND (HESAP_KODU LIKE '120%' OR HESAP_KODU LIKE '320%'";
        for (const QString& key : kontrolListesi_.keys())
            restriction += " OR " + TurkishCaselessSQL("HESAP_KODU") + " = " + SQLQuotedStr(TurkishCaselessValue(key));
        LookupRequest request = AccountLookup(restriction + ")");
        request.Title = msg::HesapRehberi;
        return request;
    }

    void ProposeNumber()
    {
        if (!tarih.AsDate().isValid()) {
            fisno.SetText({});
            return;
        }
        fisno.SetText(GetNextMasFisNo(Period::Of(tarih.AsDate()), tarih.AsDate()));
    }

    /// Writes the number as 15 digits, and answers whether it is free in the voucher's month; a number that is
    /// taken is left selected.
    bool CheckNumber()
    {
        if (fisno.Text().trimmed().isEmpty())
            return true;
        fisno.SetText(SayidanFisNo(FisNoSayiya(fisno.Text().trimmed())));
        if (tarih.AsDate().isValid() && VoucherExists({Period::Of(tarih.AsDate()), fisno.Text()})) {
            fisno.selectAll();
            return false;
        }
        return true;
    }

    void RaporBtn1Click() override
    {
        TersBakiyeOptions options{.ilk = Trh__1.AsDate(), .son = Trh__2.AsDate(), .kontrolListesi = kontrolListesi_};
        if (!options.ilk.isValid())
            AbortAt(Trh__1);
        if (!options.son.isValid())
            AbortAt(Trh__2);
        if (cbBakiyeDuzelt.Checked()) {
            BakiyeDuzeltme correction{.fisNo = fisno.Text().trimmed(),
                                      .tarih = tarih.AsDate(),
                                      .aciklama = aciklamax.Text(),
                                      .hesap = EskiHesNo.Text().trimmed()};
            if (!correction.tarih.isValid())
                AbortAt(tarih);
            if (correction.fisNo.isEmpty())
                RefuseAt(fisno, msg::FisNoYazin);
            if (!CheckNumber())
                RefuseAt(fisno, msg::FisNoKullanilmis.Format(fisno.Text()));
            correction.fisNo = fisno.Text();
            if (!correction.hesap.isEmpty() &&
                !Exists("SELECT 1 FROM MUPLAN WHERE HESAP_KODU = :kod", {{"kod", correction.hesap}}))
                RefuseAt(EskiHesNo, msg::HesapPlanindaYok.Format(correction.hesap));
            // A main or group account carries no lines of its own: its correction would write nothing.
            if (!correction.hesap.isEmpty() && !IsDetailAccount(correction.hesap))
                RefuseAt(EskiHesNo, msg::MuavinHesapYok.Format(correction.hesap));
            // Nor is one corrected that the control does not look at.
            if (!correction.hesap.isEmpty() && !Controlled(correction.hesap))
                RefuseAt(EskiHesNo, msg::KodListedeYok.Format(correction.hesap));
            if (TersFisChb.Checked()) {
                if (!TersFisTarih.AsDate().isValid())
                    AbortAt(TersFisTarih);
                if (TersFisTarih.AsDate() < correction.tarih)
                    RefuseAt(TersFisTarih, msg::TersFisTarihiOnce);
                // Once the company has been carried over into another, its later years are kept there: a reversal
                // written here would reach none of that year's books.
                if (const std::optional<NextYearsCompany> next = DevredilenSirket()) {
                    const QDate kept(next->year, std::max(TavSettings().TavBasAy, 1), 1);
                    if (TersFisTarih.AsDate() >= kept)
                        RefuseAt(TersFisTarih, msg::TersFisDevredilenYilda.Format(next->company, FormatDate(kept)));
                }
                correction.tersTarih = TersFisTarih.AsDate();
            }
            // Rights, date locks and the e-ledger, for both vouchers, before anything runs.
            if (!BakiyeDuzeltmeYapilabilir(correction.tarih))
                AbortAt(tarih);
            if (correction.tersTarih && !BakiyeDuzeltmeYapilabilir(*correction.tersTarih))
                AbortAt(TersFisTarih);
            options.duzeltme = correction;
        }
        SetReportTitle(GetCaption() + " ( " + FormatDate(options.ilk) + " - " + FormatDate(options.son) + " )");
        // The next free number is read once the correction is written: read as the run starts, it would be the one
        // that the correction is about to take.
        StartReport([options](ReportWriter& report) { WriteTersBakiyeKontrol(options, report); },
                    [window = QPointer<QWidget>(this), this] {
                        if (window && cbBakiyeDuzelt.Checked())
                            ProposeNumber();
                    });
    }

    TDateEdit& Trh__1 = Add<TDateEdit>("Trh__1");
    TDateEdit& Trh__2 = Add<TDateEdit>("Trh__2");
    TKovCheckBox& cbBakiyeDuzelt = Add<TKovCheckBox>("cbBakiyeDuzelt", "Bakiye Düzeltme Fişi Atılsın");
    TDateEdit& tarih = Add<TDateEdit>("tarih");
    const ChangedSinceEntered tarihChanged_{tarih};
    TKovEdit& fisno = Add<TKovEdit>("fisno", {.MaxLength = 15});
    TKovEdit& aciklamax = Add<TKovEdit>("aciklamax", {.MaxLength = 50, .Width = 30});
    TKovLabel& fisno_l = Add<TKovLabel>("fisno_l", "Yeni Fiş No");
    TKovEdit& EskiHesNo = Add<TKovEdit>("EskiHesNo", {.MaxLength = 35, .Width = 16});
    TRehberBtn& HesapRehber = Add<TRehberBtn>("HesapRehber", EskiHesNo, [this] { return AccountChoice(); });
    TKovCheckBox& TersFisChb = Add<TKovCheckBox>("TersFisChb", "Atılan Düzeltme Fişi Ters Çevrilsin");
    TDateEdit& TersFisTarih = Add<TDateEdit>("TersFisTarih");
    QHash<QString, QString> kontrolListesi_;
};
REGISTER_FORM(TTersBakHesKntrlRap);

} // namespace tavelmor
