// The window that gathers the options of the classic voucher list.

#include "core/lib/accounting_settings.h"
#include "core/lib/local_calendar.h"
#include "core/lib/special_parameters.h"
#include "core/lib/standard_lookups.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/lists/list_criteria.h"
#include "ledger/posting/ledger_options.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/reports/accounting_report_form.h"
#include "ledger/reports/classic_voucher_list.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "reporting/result/result_form.h"
#include "ui/controls/changed_since_entered.h"
#include "ui/controls/period_edits.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message ListeBasligi{720};
constexpr Message GunAydaYok{1680};
constexpr Message BaslangicBitistenSonra{1681};
constexpr Message BitisBaslangictanOnce{1682};
constexpr Message BitisGunuSayiOlmali{14745};
} // namespace msg

using Options = ClassicVoucherListOptions;
using Range = Options::Range;
using Controls = std::initializer_list<Control*>;

// In the order of the items of DovizYazilsin, whose index is compared with these values.
enum CurrencyChoice { TransactionCurrency, CompanyCurrency, BothCurrencies, NoCurrency };

// The width of a voucher number's field, and the count of nines that stands for the highest
// number.
constexpr int kNumberDigits = 15;
constexpr int kDayDigits = 2;
// The report cuts the names of the preparer and the checker to a constant of its own with the same
// value. Raising only this one would let the window accept characters that are not printed.
constexpr int kSignatureLength = 19;

// 3 becomes "03", while 12 stays as it is.
QString TwoDigits(int number)
{
    return QString::number(number).rightJustified(2, '0');
}

void Enable(Controls controls, bool enabled)
{
    for (Control* control : controls)
        control->SetEnabled(enabled);
}

// Gathers the options and starts the report. The controls are members created by their
// initialisers, so they all exist when the constructor's body lays them out, offers defaults and
// attaches the handlers. The defaults depend on one another: the period decides the range, and the
// ticked options decide which fields can be used.
class TKlasikYevmiyeFisi : public TTavOnSorguFrm {
public:
    explicit TKlasikYevmiyeFisi(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        LayOutPages();
        OfferWhatTheCompanyUses();
        // Done before the handlers below are attached, so filling in the first period and range
        // does not run them.
        OfferPeriod();
        // The lengths of the description and of the account name start from the accounting
        // parameters, in place of the 0 that AddLength gives them.
        edtacikuzun.SetText(QString::number(YevBasimAciklamaPrm()));
        edthesaduzun.SetText(QString::number(YevBasimHesapAdiPrm()));

        for (Control* edit : Controls{&Yil_kodu, &Ay_kodu}) {
            // Year and month share one remembered pair. Leaving either compares the whole period
            // with it, and only a real change offers a new range in place of what was typed.
            edit->OnEnter += [this] { periodOnEnter_ = {Year(), Month()}; };
            // Turning back to this page passes through the year, which must not undo the range.
            edit->OnExit += [this] {
                if (periodOnEnter_ != std::pair{Year(), Month()})
                    PeriodChanged();
            };
        }
        Tarih_Fis_Araligi.OnClick += [this] { Aralik_belirle(); };
        // A first number that is typed is the last one too, until that is typed; passing through it leaves the last.
        bas_aralik.OnExit += [this] {
            // Asked before BasAralik, which itself rewrites the text when it pads the number.
            const bool typed = firstChanged_();
            BasAralik();
            // Taken after the padding, so both bounds hold the number in the same form. Among
            // dates the last day stays as it is.
            if (ByNumber() && typed)
                Bit_aralik.SetText(bas_aralik.Text());
        };
        Bit_aralik.OnExit += [this] { BitAralik(); };
        cbPrintFitToPage.OnClick += [this] {
            cbTarihSayfaAtla.SetChecked(false);
            // Fitting to the page excludes both kinds of page break; switching it off restores the
            // break for each voucher, which is the default.
            cbFisSayfaAtla.SetChecked(!cbPrintFitToPage.Checked());
            UpdateOptionStates();
        };
        for (TKovCheckBox* box :
             {&cbFisSayfaAtla, &cbTarihSayfaAtla, &Hazirlayan_Onay, &cbheskodbas, &cbhesadbas, &cbaciklamabas})
            box->OnClick += [this] { UpdateOptionStates(); };
        // Brings the fields in line with the defaults, which no click has announced.
        UpdateOptionStates();
    }

private:
    void LayOutPages()
    {
        // So that the window fits a laptop's screen, the user and the transfer stand beside the period, the kind of
        // range and the currency, each on a line of its own, beside the kind of voucher, on two lines, and the
        // account's name; the option of the signatures closes the options' columns, and the names of the signatures
        // share a line, as wide as the range above them.
        LayOutCriteria({
            Row{Field{1428, Yil_kodu}, Field{529, Ay_kodu}, Field{1163, Kullanici1}, Field{1430, AktarRefNo}},
            Row{Column{Tarih_Fis_Araligi,
                       Row{Field{"Başlangıç", bas_aralik, lbl_bas}, Field{"Bitiş", Bit_aralik, lbl_bit}},
                       DovizYazilsin},
                Column{FisTipi, HesapAdi, Stretch{}}},
            Row{Column{cbFisSayfaAtla, cbTarihSayfaAtla, cbPrintFitToPage, cbaciksira, cbgirissira, cbFisUstBilgi,
                       DefterNoBas},
                Column{AnaHesap, GrupHesap, MuavinDokCB, MiktarYazsilsin, cbAciklama2, chbAcik3, Stretch{}},
                Column{ReferansBas, ReferansAckBas, ProjeBas, ProjeAckBas, CbFisKayitTarih, CbKayitKul,
                       Hazirlayan_Onay}},
            Row{Field{724, Hazirlayan}, Field{824, Kontrol}, Field{725, Onaylayan}},
        });
        AddReportPage(TabSheet1);
        Form{
            Group{519, Row{Field{503, cbheskodbas}, Field{-1453, edtheskoduzun}},
                  Row{Field{706, cbhesadbas}, Field{-1453, edthesaduzun}},
                  Row{Field{541, cbaciklamabas}, Field{-1453, edtacikuzun}}},
            Field{752, Ref},
            Field{1250, RefMaskesi},
            Field{1248, proje},
            Field{2643, neFisAcik},
            Field{2644, neFisAcik2},
            Field{-790, neIslemTipi, neIslemTipi_R},
            cbBelgeBilgiBasilsin,
            Stretch{},
        }
            .AttachTo(TabSheet1);
    }

    void OfferWhatTheCompanyUses()
    {
        const bool projects = Session().ProjeUygulamasi;
        const bool references = TavSettings().Is("REF");
        Kullanici1.SetEnabled(Session().user_sor);
        Enable({&ProjeBas, &ProjeAckBas}, projects);
        // The project column is offered as chosen wherever projects are used; the reference column
        // is only made available.
        ProjeBas.SetChecked(projects);
        proje.SetVisible(projects);
        Enable({&ReferansBas, &ReferansAckBas}, references);
        // These criteria need both the use of references and a database version that has them.
        for (Control* control : Controls{&Ref, &RefMaskesi})
            control->SetVisible(references && IsVersionAtLeast(9, 0, 16));
        for (Control* control : Controls{&CbKayitKul, &CbFisKayitTarih})
            control->SetVisible(IsVersionAtLeast(9, 0, 28));
        // With an empty setting or "T" the choice cannot be changed and stays at NoCurrency, its
        // initial item.
        DovizYazilsin.SetEnabled(!QStringList{"", "T"}.contains(TavSettings().TavDovizliTavelmor));
        Enable({&neIslemTipi, &neIslemTipi_R}, KeepsTransactionTypes());
        // Ticking this box leaves the description out of the header, so where it is disabled the
        // description is printed.
        cbFisUstBilgi.SetEnabled(IsVersionAtLeast(9, 0, 41));
    }

    /// A voucher that opens the window then sets its own period.
    void OfferPeriod()
    {
        Yil_kodu.SetDateValue(Session().GetEntegrasyonTarihi());
        Ay_kodu.SetDateValue(Session().GetEntegrasyonTarihi());
        // Replaces the year alone and must follow the lines above, which set it from the
        // integration date. The month still comes from that date.
        if (GetPrgParamBool("TAVELMOR", "RAPORDASIRKETYILIKULLAN"))
            Yil_kodu.SetText(QString::number(Session().GetSirketYili()));
        // Comes last, because the title and the range are made from both the year and the month.
        PeriodChanged();
    }

    // The base class fills the fields first; only then can the bounds be compared. Equal numbers
    // mean that a single voucher opened the window, and Aralik_belirle offers it again whenever
    // the range is reset. A link with a wider range leaves FisNo as it was.
    void DoFormLinkApplied(const QStringList& values) override
    {
        TTavOnSorguFrm::DoFormLinkApplied(values);
        if (ByNumber() && bas_aralik.Text() == Bit_aralik.Text())
            FisNo = bas_aralik.Text();
    }

    void UpdateOptionStates()
    {
        // The two kinds of page break exclude each other: while one is ticked the other cannot be,
        // and fitting to the page disables both. Neither line changes a tick, so a caller that
        // needs one cleared must do so first.
        cbFisSayfaAtla.SetEnabled(!cbPrintFitToPage.Checked() && !cbTarihSayfaAtla.Checked());
        cbTarihSayfaAtla.SetEnabled(!cbPrintFitToPage.Checked() && !cbFisSayfaAtla.Checked());
        Enable({&Hazirlayan, &Kontrol, &Onaylayan}, Hazirlayan_Onay.Checked());
        edtheskoduzun.SetEnabled(cbheskodbas.Checked());
        edthesaduzun.SetEnabled(cbhesadbas.Checked());
        edtacikuzun.SetEnabled(cbaciklamabas.Checked());
    }

    // The index is cast straight to the enumeration, so the radio items must keep the order of
    // Range.
    bool ByNumber() const { return Range(Tarih_Fis_Araligi.ItemIndex()) == Range::Number; }
    // The text code, used for the title and for dates. ChosenOptions takes the database code
    // instead, for comparison with stored vouchers.
    int Year() const { return Yil_kodu.AsTextYearCode(); }
    int Month() const { return Ay_kodu.AsTextMonthCode(); }
    int LastDay() const { return LocalizationConvert::GetLastDayOfMonth(Year(), Month()); }
    // The first arg() fills %1 and the second call fills the two places that remain: 2024 and 3
    // give "2024-03" followed by the message.
    QString Title() const { return QString("%1-%2%3").arg(Year()).arg(TwoDigits(Month()), msg::ListeBasligi.Text()); }

    // Whatever was typed as a range is replaced, since days of the old month need not exist in the
    // new one.
    void PeriodChanged()
    {
        SetReportTitle(Title());
        Aralik_belirle();
    }

    /// Offers the whole month, or the voucher that opened the window.
    void Aralik_belirle()
    {
        // The day fields hold two digits only, so the labels beside them show the month and year.
        // Voucher numbers need no such label.
        for (TLabel* suffix : {&lbl_bas, &lbl_bit}) {
            suffix->SetCaption(LocalizationTavelmor::GetYilAyTextForCulture(Year(), Month()));
            suffix->SetVisible(!ByNumber());
        }
        // The width and the mask are set before the texts below, so a voucher number of fifteen
        // digits is not put into a field still limited to two.
        for (TKovEdit* bound : {&bas_aralik, &Bit_aralik}) {
            const int digits = ByNumber() ? kNumberDigits : kDayDigits;
            // Digits only: a sign position would let "-1" into a voucher number or a day.
            bound->SetEditMask(QString(digits, '9'));
            bound->SetMaxLength(digits);
        }
        if (ByNumber()) {
            // Without an opening voucher the range runs from number 1, padded, to fifteen nines,
            // which takes in every number of the month.
            bas_aralik.SetText(FisNo.isEmpty() ? SayidanFisNo(1) : FisNo);
            Bit_aralik.SetText(FisNo.isEmpty() ? QString(kNumberDigits, '9') : FisNo);
        } else {
            bas_aralik.SetText(TwoDigits(1));
            // For February 2024 the range becomes 01 to 29.
            Bit_aralik.SetText(TwoDigits(LastDay()));
        }
    }

    /// Refused as in the other voucher lists: letters that the mask kept out leave nothing to quote.
    static void PadNumber(TKovEdit& edit) { edit.SetText(SayidanFisNo(DayOrNumberRange::NumberIn(edit))); }

    // Day 31 in April brings a message and becomes 30. The lower limit is left to the callers,
    // which treat it differently.
    int WithinMonth(int day) const
    {
        if (day > LastDay())
            Tell(msg::GunAydaYok);
        return std::min(day, LastDay());
    }

    void BasAralik()
    {
        if (ByNumber())
            return PadNumber(bas_aralik);
        // Empty text reads as 0 and becomes day 1 without a message.
        int day = WithinMonth(std::max(bas_aralik.Text().toInt(), 1));
        // A last day that is still empty reads as 0 and is not compared. Otherwise a first day of
        // 20 before a last day of 10 brings a message and becomes 10.
        if (const int last = Bit_aralik.Text().toInt(); last > 0 && day > last) {
            Tell(msg::BaslangicBitistenSonra);
            day = last;
        }
        bas_aralik.SetText(TwoDigits(day));
    }

    void BitAralik()
    {
        if (ByNumber())
            return PadNumber(Bit_aralik);
        bool isNumber = false;
        // Empty text gives 0 and clears the flag, which tells it apart from a typed 00.
        int day = WithinMonth(Bit_aralik.Text().toInt(&isNumber));
        if (!isNumber)
            RaiseWarning(msg::BitisGunuSayiOlmali.Format(Bit_aralik.Text()));
        // The first day counts as at least 1, so a typed 00 is below it and is raised to the first
        // day, with a message.
        if (const int first = std::max(bas_aralik.Text().toInt(), 1); day < first) {
            Tell(msg::BitisBaslangictanOnce);
            day = first;
        }
        Bit_aralik.SetText(TwoDigits(day));
    }

    // In a range of numbers the fields hold voucher numbers, not days, and the date stays null.
    // Otherwise the text must already be a day of the month, which BasAralik and BitAralik see to.
    QDate DateOf(const TKovEdit& day) const
    {
        return ByNumber()
                   ? QDate()
                   : LocalizationConvert::EnCodeToLocalDate(QString::number(Year()), TwoDigits(Month()), day.Text());
    }

    Options ChosenOptions() const
    {
        const int currency = DovizYazilsin.ItemIndex();
        // Preparer, checker, approver: the report takes them from the array by position.
        const std::array names{Hazirlayan.Text(), Kontrol.Text(), Onaylayan.Text()};
        // Bounds that do not belong to the chosen kind of range are passed on as well: numbers
        // holds days in a range of dates, and the report reads only what its range calls for. The
        // voucher type is one letter of TEMAK by index, so item 0 gives "T", and item 5, past the
        // end, gives an empty text for all types. An empty transfer number reads as 0, which sets
        // no condition.
        return {.range = Range(Tarih_Fis_Araligi.ItemIndex()),
                .from = DateOf(bas_aralik),
                .to = DateOf(Bit_aralik),
                .year = Yil_kodu.AsDBYearCode(),
                .month = Ay_kodu.AsDBMonthCode(),
                .numbers = {bas_aralik.Text(), Bit_aralik.Text()},
                .lines = {.allBranches = SubeDahil.Checked(), .references = Ref.Value(), .projects = proje.Value()},
                .referenceMask = RefMaskesi.Text().trimmed(),
                .voucherType = QString("TEMAK").mid(FisTipi.ItemIndex(), 1),
                .description1 = neFisAcik.Text(),
                .description2 = neFisAcik2.Text(),
                .userNumber = Kullanici1.Text().trimmed(),
                .transferNumber = AktarRefNo.Text().toInt(),
                .transactionTypes = neIslemTipi.Text(),
                .entryOrder = cbgirissira.Checked(),
                .byDescription = cbaciksira.Checked(),
                .mainAccounts = AnaHesap.Checked(),
                .groupAccounts = GrupHesap.Checked(),
                .details = MuavinDokCB.Checked(),
                .pagePerVoucher = cbFisSayfaAtla.Checked(),
                .pagePerDate = cbTarihSayfaAtla.Checked(),
                .fitToPage = cbPrintFitToPage.Checked(),
                .signatures = Hazirlayan_Onay.Checked() ? std::optional(names) : std::nullopt,
                .code = {cbheskodbas.Checked(), edtheskoduzun.Text().toInt()},
                .name = {cbhesadbas.Checked(), edthesaduzun.Text().toInt()},
                .description = {cbaciklamabas.Checked(), edtacikuzun.Text().toInt()},
                .otherAccountName = HesapAdi.ItemIndex() != 0,
                .headerDescription = !cbFisUstBilgi.Checked(),
                .officialNumber = DefterNoBas.Checked(),
                .sourceDocuments = cbBelgeBilgiBasilsin.Checked(),
                .quantity = MiktarYazsilsin.Checked(),
                .currency = currency == TransactionCurrency || currency == BothCurrencies,
                .companyCurrency = currency == CompanyCurrency || currency == BothCurrencies,
                .reference = ReferansBas.Checked(),
                .referenceName = ReferansAckBas.Checked(),
                .project = ProjeBas.Checked(),
                .projectName = ProjeAckBas.Checked(),
                .secondDescription = cbAciklama2.Checked(),
                .thirdDescription = chbAcik3.Checked(),
                .entryDate = CbFisKayitTarih.Checked(),
                .entryUser = CbKayitKul.Checked(),
                .transactionType = KeepsTransactionTypes()};
    }

    void RaporBtn1Click() override
    {
        // Without parent accounts and without lines a block would have nothing between its header
        // and its totals.
        if (!AnaHesap.Checked() && !GrupHesap.Checked())
            MuavinDokCB.SetChecked(true);
        // Both bounds are brought into form again before they are read, whether or not their
        // fields were left. The first goes before the last, which is then compared with the
        // corrected day.
        BasAralik();
        BitAralik();
        const Options options = ChosenOptions();
        // The options are captured by value, so changes made in the window afterwards do not reach
        // the report, and the references inside the report stay valid while it is written.
        StartReport([options](ReportWriter& report) { WriteClassicVoucherList(options, report); }).SetCaption(Title());
    }

    // The 0 cuts nothing. It remains the starting value for the account code, while the
    // constructor replaces it for the name and the description.
    TKovEdit& AddLength(const char* name)
    {
        return Add<TKovEdit>(name, {.TypeOfField = taInteger, .MaxLength = 7, .Text = "0"});
    }

    /// The voucher that opened the window; empty when the menu did.
    QString FisNo;
    // Year and month when one of the two fields was entered; they are compared when it is left.
    std::pair<int, int> periodOnEnter_;

    TKovrelYilKodu& Yil_kodu = Add<TKovrelYilKodu>("Yil_kodu");
    TKovrelAyKodu& Ay_kodu = Add<TKovrelAyKodu>("Ay_kodu");
    // Item 1, the range of numbers, is the initial choice and agrees with the default in the
    // options.
    TRadioGroup& Tarih_Fis_Araligi = Add<TRadioGroup>(
        "Tarih_Fis_Araligi", {.Caption = 1380, .Items = {700, 701, 629, 517}, .ItemIndex = 1, .Columns = 4});
    TKovEdit& bas_aralik = Add<TKovEdit>("bas_aralik", {.Width = 17});
    // Refers to bas_aralik and must therefore be declared after it.
    const ChangedSinceEntered firstChanged_{bas_aralik};
    TLabel& lbl_bas = Add<TLabel>("lbl_bas");
    TKovEdit& Bit_aralik = Add<TKovEdit>("Bit_aralik", {.Width = 17});
    TLabel& lbl_bit = Add<TLabel>("lbl_bit");
    // The first five items stand for the letters of TEMAK in that order; the sixth, chosen at
    // first, stands for all types. A new item has to be placed with that text in mind.
    TRadioGroup& FisTipi = Add<TRadioGroup>(
        "FisTipi", {.Caption = 714, .Items = {702, 703, 704, 1353, 1359, 705}, .ItemIndex = 5, .Columns = 3});
    TRadioGroup& DovizYazilsin = Add<TRadioGroup>(
        "DovizYazilsin", {.Caption = 709, .Items = {710, 711, 705, 712}, .ItemIndex = NoCurrency, .Columns = 4});
    // The first item prints HS_ADI, the other HS_YD_ADI.
    TRadioGroup& HesapAdi = Add<TRadioGroup>("HesapAdi", {.Caption = 706, .Items = {707, 708}});
    TKovCheckBox& cbPrintFitToPage = Add<TKovCheckBox>("cbPrintFitToPage", 2512);
    TKovCheckBox& cbFisSayfaAtla = Add<TKovCheckBox>("cbFisSayfaAtla", 1518, true);
    TKovCheckBox& cbTarihSayfaAtla = Add<TKovCheckBox>("cbTarihSayfaAtla", 2479);
    TKovCheckBox& cbaciksira = Add<TKovCheckBox>("cbaciksira", 2365);
    TKovCheckBox& cbgirissira = Add<TKovCheckBox>("cbgirissira", 2404);
    // Works in reverse: ticked, it becomes headerDescription = false.
    TKovCheckBox& cbFisUstBilgi = Add<TKovCheckBox>("cbFisUstBilgi", 3024);
    TKovCheckBox& DefterNoBas = Add<TKovCheckBox>("DefterNoBas", 1363, true);
    TKovCheckBox& AnaHesap = Add<TKovCheckBox>("AnaHesap", 721, true);
    TKovCheckBox& GrupHesap = Add<TKovCheckBox>("GrupHesap", 722);
    TKovCheckBox& MuavinDokCB = Add<TKovCheckBox>("MuavinDokCB", 1362, true);
    TKovCheckBox& MiktarYazsilsin = Add<TKovCheckBox>("MiktarYazsilsin", 713);
    TKovCheckBox& cbAciklama2 = Add<TKovCheckBox>("cbAciklama2", 1811);
    TKovCheckBox& chbAcik3 = Add<TKovCheckBox>("chbAcik3", 1812);
    TKovCheckBox& ReferansBas = Add<TKovCheckBox>("ReferansBas", 1330);
    TKovCheckBox& ReferansAckBas = Add<TKovCheckBox>("ReferansAckBas", 2083);
    TKovCheckBox& ProjeBas = Add<TKovCheckBox>("ProjeBas", 1331);
    TKovCheckBox& ProjeAckBas = Add<TKovCheckBox>("ProjeAckBas", 2084);
    TKovCheckBox& CbFisKayitTarih = Add<TKovCheckBox>("CbFisKayitTarih", 2836);
    TKovCheckBox& CbKayitKul = Add<TKovCheckBox>("CbKayitKul", 2837);
    TKovCheckBox& Hazirlayan_Onay = Add<TKovCheckBox>("Hazirlayan_Onay", 723);
    TKovEdit& Hazirlayan = Add<TKovEdit>("Hazirlayan", {.MaxLength = kSignatureLength, .Width = 17});
    TKovEdit& Kontrol = Add<TKovEdit>("Kontrol", {.MaxLength = kSignatureLength, .Width = 17});
    TKovEdit& Onaylayan = Add<TKovEdit>("Onaylayan", {.MaxLength = kSignatureLength, .Width = 17});
    TKovEdit& Kullanici1 = Add<TKovEdit>("Kullanici1", {.MaxLength = 7});
    TKovEdit& AktarRefNo = Add<TKovEdit>("AktarRefNo", {.TypeOfField = taInteger});

    TTabSheet& TabSheet1 = Add<TTabSheet>("TabSheet1", -5716);
    TKovCheckBox& cbheskodbas = Add<TKovCheckBox>("cbheskodbas", -2557, true);
    TKovCheckBox& cbhesadbas = Add<TKovCheckBox>("cbhesadbas", -2557, true);
    TKovCheckBox& cbaciklamabas = Add<TKovCheckBox>("cbaciklamabas", -2557, true);
    TKovEdit& edtheskoduzun = AddLength("edtheskoduzun");
    TKovEdit& edthesaduzun = AddLength("edthesaduzun");
    TKovEdit& edtacikuzun = AddLength("edtacikuzun");
    TCodeRange& Ref = Add<TCodeRange>("Ref", ReferenceCodes());
    TKovEdit& RefMaskesi = Add<TKovEdit>("RefMaskesi", {.MaxLength = 15, .Width = 14});
    TCodeRange& proje = Add<TCodeRange>("proje", CodeKind{ProjectLookup()});
    TKovEdit& neFisAcik = Add<TKovEdit>("neFisAcik", {.MaxLength = 50});
    TKovEdit& neFisAcik2 = Add<TKovEdit>("neFisAcik2", {.MaxLength = 50});
    TKovEdit& neIslemTipi = Add<TKovEdit>("neIslemTipi", {.Width = 14});
    // Takes the edit field as an argument, so it must be declared after it.
    TRehberBtn& neIslemTipi_R = Add<TRehberBtn>("neIslemTipi_R", neIslemTipi, TransactionTypesLookup());
    TKovCheckBox& cbBelgeBilgiBasilsin = Add<TKovCheckBox>("cbBelgeBilgiBasilsin", 2482);
};
REGISTER_FORM(TKlasikYevmiyeFisi);

} // namespace
} // namespace tavelmor
