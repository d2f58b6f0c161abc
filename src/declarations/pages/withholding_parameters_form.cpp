// The older form of the monthly withholding return's parameters (12/236 on hosts before 3.0.4): for each month code
// the return's header, the accounts of each kind of payment's base and tax, nine free lines of the return whose
// figures come from those accounts' balances of the month or from the payroll, the stamp duties and the head counts.

#include "core/db/query.h"
#include "core/db/sql.h"
#include "core/lib/standard_lookups.h"
#include "core/session/session.h"
#include "declarations/framework/register/payroll_link.h"
#include "declarations/pages/ledger_sums.h"
#include "declarations/pages/page_messages.h"
#include "declarations/pages/page_text.h"
#include "declarations/pages/withholding_payroll.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "platform/widgets/pages.h"
#include "ui/controls/check_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/lookup_button.h"
#include "ui/forms/kov_form.h"

#include <optional>

namespace tavelmor::pages {

namespace {

namespace msg {
constexpr Message AyKodu{11300};
constexpr Message VergiDairesi{11301};
constexpr Message IlIlce{11302};
constexpr Message CariYil{11303};
constexpr Message VergiNo{11304};
constexpr Message TcKimlikNo{11305};
constexpr Message Email{11306};
constexpr Message Soyadi{11307};
constexpr Message Adi{11308};
constexpr Message Telefon{11309};
constexpr Message SayfaN{11356};
constexpr Message MuhtasarParametreleri{11640};
constexpr Message AsgariUcretlerAyrilsin{11641};
constexpr Message PersonelSirketKodlari{11642};
constexpr Message VergiSorumlusu{11643};
constexpr Message Tarih{11644};
constexpr Message SmmVergiNo{11645};
constexpr Message SmmTcKimlikNo{11646};
constexpr Message SmmAdiSoyadi{11647};
constexpr Message UcretVergisi{11648};
constexpr Message AsgariUcretliSayisi{11649};
constexpr Message DigerUcretliSayisi{11650};
constexpr Message OzelGiderIndirimiTutar{11651};
constexpr Message EgitimeKatkiPayi{11652};
constexpr Message Tipler{11653};
constexpr Message Matrahlar{11654};
constexpr Message Vergi{11655};
constexpr Message GelirVergisiTevkifat{11656};
constexpr Message TevkifataAitDamga{11657};
constexpr Message MuhtasarDamga{11658};
constexpr Message OzelGiderIndirimiDamga{11659};
constexpr Message Yuvarlama{11660};
constexpr Message MatrahHesabi{11661};
constexpr Message VergiHesabi{11662};
constexpr Message SatirN{11663};
constexpr Message HesapRehberi{11361};
} // namespace msg

constexpr int kPages = 9;
constexpr int kFirstLine = 6;
constexpr int kLastLine = 14;

/// A kind of payment subject to withholding: the code of the return's line and the accounts of its base and tax.
struct PaymentType {
    int code;
    QString base;
    QString tax;
    int page;
    Message caption;
};

const QList<PaymentType>& PaymentTypes()
{
    static const QList<PaymentType> types = [] {
        QList<PaymentType> list;
        for (const QStringList& parts : ReadTableFile(":/declarations/pages/withholding_payment_types.tsv", 5))
            list.push_back({parts[0].toInt(), parts[1], parts[2], parts[3].toInt(), Message(parts[4].toInt())});
        return list;
    }();
    return types;
}

/// An amount of page 9 that its account's balance fills, or without an account a payroll column. A stamp duty is
/// withheld into an account that the month after pays: its credit balance to date is the month's duty. The tax
/// withheld from the company's own earnings stands in an account of debit balance that the month after offsets: its
/// debit balance to date is what the month offsets.
struct StampAmount {
    QString account;
    QString amount;
    QString payroll;
    Message caption;
    bool offset = false;
};

const StampAmount kStampAmounts[] = {
    {"GELIR_TEVKIFAT_TAV_KOD", "GELIR_TEVKIFAT_TUTAR", {}, msg::GelirVergisiTevkifat, true},
    {"TEVKIFAT_DAMGA_MKOD", "TEVKIFAT_DAMGA", {}, msg::TevkifataAitDamga},
    {"MUHTASAR_DAMGA_MKOD", "MUHTASAR_DAMGA", "TDV_TUT", msg::MuhtasarDamga},
    {"OZEL_GIDER_IND_DAMGA_MKOD", "OZEL_GIDER_IND_DAMGA", "TVIDVTUT", msg::OzelGiderIndirimiDamga},
};

/// A text as an integer; what is none gives 0.
int StrToIntOrZero(const QString& text)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return number ? value : 0;
}

class TMuhtasarform : public TFormChild {
public:
    explicit TMuhtasarform(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption(msg::MuhtasarParametreleri);
        std::vector<LayoutItems> pages(kPages);
        TDBNEdit& month = Text("AYKODU", 2, 4);
        TDBNEdit& workplaces = Text("PERSONEL_SIRKET_KODLARI", 70);
        pages[0] = {Field{msg::AyKodu, month},
                    Field{msg::VergiDairesi, Text("Vergi_dairesi", 100)},
                    Field{msg::IlIlce, Text("il_ilce", 100)},
                    Field{msg::CariYil, Text("cari_yil", 4, 6)},
                    Field{msg::VergiNo, Text("Vergi_numarasi", 10, 12)},
                    Field{msg::Soyadi, Text("soyadi", 25)},
                    Field{msg::Adi, Text("adi", 25)},
                    Field{msg::TcKimlikNo, Text("TCKIMLIKNO", 11, 13)},
                    Field{msg::Telefon, Text("telefon", 10, 12)},
                    AsgariUcret,
                    Field{msg::PersonelSirketKodlari, workplaces},
                    Field{msg::VergiSorumlusu, Text("ADI_VE_SOYADI", 100)},
                    Field{msg::Tarih, Add<TDBNEdit>("TARIH", MuhtasarSrc, {.Width = 12})},
                    Field{msg::SmmVergiNo, Text("SMM_VERGI_NO", 10, 12)},
                    Field{msg::SmmTcKimlikNo, Text("BEYAN_TCKIMLIKNO", 11, 13)},
                    Field{msg::SmmAdiSoyadi, Text("SMM_ADI_VE_SOYADI", 100)},
                    Field{msg::Email, Text("EMAIL", 39)}};
        // Wages have a tax account alone; the heads of the two accounts stand over the other kinds of payment.
        pages[1].push_back(Field{msg::UcretVergisi, CheckedAccount("UCRET_VERGI_MKOD"), *lookups_.back()});
        pages[1].push_back(Field{Caption(), Head("lblMatrahHesabi", msg::MatrahHesabi, 18, true),
                                 Row{Head("lblVergiHesabi", msg::VergiHesabi, 18)}});
        for (const PaymentType& type : PaymentTypes()) {
            TDBNEdit& base = CheckedAccount(type.base);
            TRehberBtn& baseLookup = *lookups_.back();
            TDBNEdit& tax = CheckedAccount(type.tax);
            pages[type.page - 1].push_back(
                Field{type.caption.Format(type.code), base, baseLookup, Row{tax, *lookups_.back()}});
        }
        pages[6].push_back(Field{msg::AsgariUcretliSayisi, Count("ASG_UCRET_KISI")});
        pages[6].push_back(Field{msg::DigerUcretliSayisi, Count("DIGER_UCRET_KISI")});
        pages[6].push_back(Field{msg::OzelGiderIndirimiTutar, CheckedAccount("OZEL_GIDER_IND_MAHSUP_MKOD"),
                                 Row{*lookups_.back(), Amount("OZEL_GIDER_IND_MAHSUP")}});
        pages[6].push_back(Field{msg::EgitimeKatkiPayi,
                                 Add<TDBNumber>("EGITIM_KATKI", MuhtasarSrc, {.NDSType = ndstOran, .Width = 16})});
        pages[7].push_back(Field{Caption(), Head("lblTipler", msg::Tipler, 8),
                                 Row{Head("lblMatrahlar", msg::Matrahlar, 16), Head("lblVergi", msg::Vergi, 16)}});
        for (int line = kFirstLine; line <= kLastLine; ++line) {
            TDBNEdit& type = Add<TDBNEdit>(QString("tip__%1").arg(line), MuhtasarSrc,
                                           {.DataField = QString("TUR%1").arg(line), .MaxLength = 10, .Width = 8});
            TDBNumber& base =
                Add<TDBNumber>(QString("mat__%1").arg(line), MuhtasarSrc,
                               {.DataField = QString("MAT%1").arg(line), .NDSType = ndstTutar, .Width = 16});
            TDBNumber& tax =
                Add<TDBNumber>(QString("tut__%1").arg(line), MuhtasarSrc,
                               {.DataField = QString("TUT%1").arg(line), .NDSType = ndstTutar, .Width = 16});
            type.OnExit += [this, line, &type] { tip__6Exit(line, type); };
            pages[7].push_back(Field{msg::SatirN.Format(line), type, Row{base, tax}});
        }
        for (const StampAmount& stamp : kStampAmounts) {
            TDBNEdit& account = Account(stamp.account);
            account.OnExit += [this, &stamp] { StampAccountExit(stamp); };
            pages[8].push_back(Field{stamp.caption, account, Row{*lookups_.back(), Amount(stamp.amount)}});
        }
        const QStringList steps{"0", "10000", "50000", "100000", "250000"};
        pages[8].push_back(Field{
            msg::Yuvarlama, Add<TKovComboBox>("Yuvarlama", MuhtasarSrc, {.Items = Choices(steps), .Values = steps})});
        for (int page = 0; page < kPages; ++page) {
            sheets_.push_back(&Add<TTabSheet>(QString("Sayfa%1").arg(page + 1), msg::SayfaN.Format(page + 1)));
            TShadowEdit& last = Add<TShadowEdit>(page == 0            ? QString("Golgetext1")
                                                 : page + 1 == kPages ? QString("golgeText9")
                                                                      : QString("golgetext%1").arg(page + 1));
            pages[page].push_back(last);
            pages[page].push_back(Stretch{});
            if (page + 1 < kPages)
                last.OnEnter += [this, page] { PageControl.SetActivePage(*sheets_[page + 1]); };
            else
                last.OnExit += [this] { golgeText9Exit(); };
        }
        // Each page scrolls where the window is too small for it, as on a laptop's screen at a large scale.
        Form{Tabs{PageControl, Page{*sheets_[0], Scroll{Column(pages[0])}}, Page{*sheets_[1], Scroll{Column(pages[1])}},
                  Page{*sheets_[2], Scroll{Column(pages[2])}}, Page{*sheets_[3], Scroll{Column(pages[3])}},
                  Page{*sheets_[4], Scroll{Column(pages[4])}}, Page{*sheets_[5], Scroll{Column(pages[5])}},
                  Page{*sheets_[6], Scroll{Column(pages[6])}}, Page{*sheets_[7], Scroll{Column(pages[7])}},
                  Page{*sheets_[8], Scroll{Column(pages[8])}}}}
            .AttachTo(*this);
        SetDesignedSize(120, 34);
        BindNavigator(MuhtasarSrc);
        month.OnExit += [this] { AyKoduExit(); };
        workplaces.OnExit += [this] { PersonelsrkkodExit(); };
        AsgariUcret.OnClick += [this] { AsgariUcretClick(); };
        MuhtasarQ.AfterPost += [this] { MuhtasarQAfterPost(); };
        // A row begun otherwise, by the navigator or after a save, has no month of its own until one is typed.
        MuhtasarQ.AfterInsert += [this] { begun_.clear(); };
        MuhtasarQ.AfterDelete += [this] { MuhtasarQAfterPost(); };
    }

private:
    /// The module's navigator saves and moves the rows; the window has no bar of its own.
    bool HasFormNavigator() const override { return false; }

    void FormCreate() override
    {
        MuhtasarQ.Open();
        PageControl.SetActivePage(*sheets_[0]);
        // The payroll's figures are read while its books can be reached and hold the pay lines.
        if (const std::optional<TPaketBaglantiBilgileri> link = GetPaketBaglantisi()) {
            Payroll_ = *link;
            // A probe that the server refuses is told, and the window opens without the payroll's figures.
            try {
                PersonelVar = HasPayLines(Payroll_);
            } catch (const Exception& error) {
                PersonelVar = false;
                ShowException(error);
            }
        }
    }

    /// The head of a column of edits so many characters wide (and of its lookup buttons).
    TLabel& Head(const QString& name, const Message& caption, int width, bool lookup = false)
    {
        TLabel& label = Add<TLabel>(name, caption);
        // An edit of that width, never shown, measures it.
        const TKovEdit model(EditOptions{.Width = width});
        int pixels = model.sizeHint().width();
        if (lookup && !lookups_.empty())
            pixels += lookups_.back()->sizeHint().width() + 6;
        label.setFixedWidth(pixels);
        return label;
    }

    TDBNEdit& Text(const QString& column, int length, int width = 30)
    {
        return Add<TDBNEdit>(column, MuhtasarSrc, {.MaxLength = length, .Width = width});
    }

    TDBNumber& Amount(const QString& column)
    {
        return Add<TDBNumber>(column, MuhtasarSrc, {.NDSType = ndstTutar, .Width = 16});
    }

    TDBNumber& Count(const QString& column) { return Add<TDBNumber>(column, MuhtasarSrc, {.Width = 7}); }

    /// An account edit and its lookup button (the last of `lookups_`).
    TDBNEdit& Account(const QString& column)
    {
        TDBNEdit& edit = Add<TDBNEdit>(column, MuhtasarSrc, {.MaxLength = 35, .Width = 18});
        LookupRequest lookup = AccountLookup();
        lookup.Title = msg::HesapRehberi;
        lookups_.push_back(&Add<TRehberBtn>("NR" + column, edit, lookup));
        return edit;
    }

    /// An account of pages 2 to 7, which must be one of the chart.
    TDBNEdit& CheckedAccount(const QString& column)
    {
        TDBNEdit& edit = Account(column);
        edit.OnExit += [this, &edit] { ucretvergi_mkodExit(edit); };
        return edit;
    }

    TDBNEdit& AYKODU() { return static_cast<TDBNEdit&>(*FindComponent("AYKODU")); }

    /// The month of the row, by its number however it was typed; 0 for none.
    int Month() const
    {
        const int month = StrToIntOrZero(MuhtasarQ["AYKODU"].AsString());
        return month >= 1 && month <= 12 ? month : 0;
    }

    /// An account's credit balance of the month (its debit balance negated), in every branch; 0 without a month. The
    /// fiscal year's last month leaves its closing vouchers out: read again after the closing, December still shows
    /// its own payments, not the year's taken to the result.
    Decimal CreditBalance(const QString& account) const
    {
        const int month = Month();
        if (month == 0)
            return {};
        return SumLedger({LedgerSum{.field = "bakiye",
                                    .mask = account,
                                    .months = {month},
                                    .withoutClosing = month == FiscalYearsLastMonth()}},
                         YearOfCompanyMonth(month))
            .value("bakiye");
    }

    /// A tax account's credit balance from the fiscal year's start, its opening voucher with it, to the month, in
    /// every branch; 0 without a month. The tax withheld in a month is paid in the next, so this is what the month
    /// withheld: the month's own balance would be its tax less the month before's. It ends before the fiscal year's
    /// closing voucher, which takes the balance on to the next year: the year's last month read again after the
    /// closing still holds its tax.
    Decimal WithheldBalance(const QString& account) const
    {
        const int month = Month();
        if (month == 0)
            return {};
        QList<int> months;
        QList<int> monthsBefore;
        FiscalMonthsUpTo(month, months, monthsBefore);
        return SumLedger({LedgerSum{.field = "bakiye",
                                    .mask = account,
                                    .months = months,
                                    .monthsBefore = monthsBefore,
                                    .withoutClosing = true}},
                         YearOfCompanyMonth(month))
            .value("bakiye");
    }

    PayrollMonth Payroll() const
    {
        // The workplaces of the row shown: a row opened is read for its own, not for those last typed on another.
        return PayrollMonth(Payroll_, MuhtasarQ["cari_yil"].AsString(), MuhtasarQ["AYKODU"].AsString(),
                            MuhtasarQ["PERSONEL_SIRKET_KODLARI"].AsString());
    }

    bool Separated() const { return MuhtasarQ["ASGARI_UCRETLI_AYIR"].AsString() == "E"; }

    /// A month that has a row shows it; another month starts one, dated today.
    void AyKoduExit()
    {
        const QString code = AYKODU().Text().trimmed();
        // A code that is no number is told, as its conversion tells it; one that is no month keeps the focus.
        const int month = MonthCodeNumber(code);
        if (month < 1 || month > 12)
            AbortAt(AYKODU());
        // What was typed into the month shown is kept before another month's code shows that month or begins it.
        if (!SaveChangedRow(MuhtasarQ, "AYKODU", AYKODU()))
            return;
        // The earners' counts are the payroll's, as the month begins.
        SaveBegunRow(MuhtasarQ, "AYKODU", begun_, code, {"AYKODU", "TARIH", "ASG_UCRET_KISI", "DIGER_UCRET_KISI"});
        if (MuhtasarQ.State() != dsInsert && MuhtasarQ["AYKODU"].OldValue().AsString() == code)
            return;
        if (MuhtasarQ.FindKey({code})) {
            if (MuhtasarQ["PERSONEL_SIRKET_KODLARI"].AsString().trimmed().isEmpty())
                PersonelVar = false;
            return;
        }
        if (MuhtasarQ.State() != dsInsert)
            MuhtasarQ.Insert();
        MuhtasarQ["AYKODU"] = code;
        MuhtasarQ["TARIH"] = Today();
        AsgariUcretClick();
        PersonelVar = false;
        begun_ = code;
    }

    void PersonelsrkkodExit()
    {
        if (MuhtasarQ["PERSONEL_SIRKET_KODLARI"].AsString().trimmed().isEmpty())
            PersonelVar = false;
    }

    void AsgariUcretClick()
    {
        if (!PersonelVar || !MuhtasarQ.Editing())
            return;
        const PayrollMonth payroll = Payroll();
        if (Separated()) {
            MuhtasarQ["ASG_UCRET_KISI"] = payroll.Count(Earners::MinimumWage);
            MuhtasarQ["DIGER_UCRET_KISI"] = payroll.Count(Earners::Others);
        } else {
            MuhtasarQ["DIGER_UCRET_KISI"] = payroll.Count(Earners::All);
            MuhtasarQ["ASG_UCRET_KISI"] = 0;
        }
    }

    /// A line's base and tax from the accounts of its payment type, or from the payroll for wages.
    void tip__6Exit(int line, TDBNEdit& edit)
    {
        const int code = StrToIntOrZero(edit.Text());
        const QString base = QString("MAT%1").arg(line);
        const QString tax = QString("TUT%1").arg(line);
        QString baseAccount;
        QString taxAccount;
        if (code == 11) {
            if (Separated() && PersonelVar) {
                const PayrollMonth payroll = Payroll();
                MuhtasarQ[base] = payroll.Sum("TBRUT", Earners::MinimumWage);
                MuhtasarQ[tax] = payroll.Sum("TGV_TUT", Earners::MinimumWage);
            }
        } else if (code == 12) {
            const QString wageTax = MuhtasarQ["UCRET_VERGI_MKOD"].AsString().trimmed();
            if (!PersonelVar) {
                taxAccount = wageTax;
            } else if (Separated()) {
                const PayrollMonth payroll = Payroll();
                MuhtasarQ[base] = payroll.GrossPay(Earners::Others);
                MuhtasarQ[tax] = payroll.Sum("TGV_TUT", Earners::Others);
            } else {
                const PayrollMonth payroll = Payroll();
                MuhtasarQ[base] = payroll.GrossPay(Earners::All);
                if (wageTax.isEmpty())
                    MuhtasarQ[tax] = payroll.Sum("TGV_TUT", Earners::All);
                else
                    taxAccount = wageTax;
            }
        } else {
            for (const PaymentType& type : PaymentTypes()) {
                if (type.code == code) {
                    baseAccount = MuhtasarQ[type.base].AsString().trimmed();
                    taxAccount = MuhtasarQ[type.tax].AsString().trimmed();
                }
            }
        }
        if (!taxAccount.isEmpty())
            MuhtasarQ[tax] = WithheldBalance(taxAccount);
        if (!baseAccount.isEmpty())
            MuhtasarQ[base] = -CreditBalance(baseAccount);
    }

    void ucretvergi_mkodExit(TDBNEdit& edit)
    {
        const QString code = edit.Text().trimmed();
        if (!code.isEmpty() && !Exists("SELECT 1 FROM MUPLAN WHERE HESAP_KODU = :kod", {{"kod", code}}))
            AbortAt(edit);
    }

    void StampAccountExit(const StampAmount& stamp)
    {
        const QString account = MuhtasarQ[stamp.account].AsString().trimmed();
        if (!account.isEmpty()) {
            MuhtasarQ[stamp.amount] = stamp.offset ? -WithheldBalance(account) : WithheldBalance(account);
        } else if (!stamp.payroll.isEmpty() && PersonelVar) {
            MuhtasarQ[stamp.amount] = Payroll().Sum(stamp.payroll, Earners::All);
        }
    }

    void golgeText9Exit()
    {
        PageControl.SetActivePage(*sheets_[0]);
        if (MuhtasarQ.Editing())
            MuhtasarQ.Post();
    }

    void MuhtasarQAfterPost()
    {
        PageControl.SetActivePage(*sheets_[0]);
        AYKODU().SetFocus();
    }

    TXQuery& MuhtasarQ = AddQuery("MuhtasarQ", "MUHTASAR", {"AYKODU"});
    TDataSource& MuhtasarSrc = AddDataSource("MuhtasarSrc", MuhtasarQ);
    TPageControl& PageControl = Add<TPageControl>("PageControl");
    TKovDbCheckBox& AsgariUcret = Add<TKovDbCheckBox>("ASGARI_UCRETLI_AYIR", MuhtasarSrc, msg::AsgariUcretlerAyrilsin,
                                                      DBCheckBoxOptions{.ValueChecked = "E", .ValueUnchecked = ";H"});
    std::vector<TTabSheet*> sheets_;
    std::vector<TRehberBtn*> lookups_;
    /// While the payroll's figures may be read.
    bool PersonelVar = false;
    /// The month of the new row that the month code began.
    QString begun_;
    TPaketBaglantiBilgileri Payroll_;
};
REGISTER_FORM(TMuhtasarform);

} // namespace

} // namespace tavelmor::pages
