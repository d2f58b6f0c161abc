// The window of the journal voucher list.

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/local_calendar.h"
#include "core/lib/special_parameters.h"
#include "core/lib/standard_lookups.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/lists/list_criteria.h"
#include "ledger/lists/voucher_list.h"
#include "ledger/reports/accounting_report_form.h"
#include "platform/message_box.h"
#include "reporting/result/result_form.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message FisListesi{720};
} // namespace msg

// The values are item positions in DovizYazilsin, so the order here must be that of its items.
enum CurrencyColumns { OperationCurrency, CompanyCurrency, BothCurrencies, NoCurrency };
// Position of the voucher number choice in Tarih_Fis_Araligi; the other positions choose a date.
constexpr int kByNumber = 1;
constexpr int kNumberLength = DayOrNumberRange::kNumberLength;

qint64 NumberIn(const TCustomEdit& edit)
{
    return DayOrNumberRange::NumberIn(edit);
}

QString Padded(qint64 number, int digits)
{
    return DayOrNumberRange::Padded(number, digits);
}

// Without a parameter the field opens with 0, which stands for the whole text. A parameter that is
// not a number gives 0 as well, because `toInt` returns 0 for it.
EditOptions LengthEdit(const char* parameter = nullptr)
{
    const quint8 length = parameter ? quint8(GetCustomParamValue("TAVELMOR", parameter).toInt()) : 0;
    return {.TypeOfField = taInteger, .MaxLength = 7, .Text = QString::number(length)};
}

/// The projects that take postings.
CodeKind PostingProjects()
{
    return {.lookup = {.Table = "PROJE",
                       .Columns = {{"PROJE_KODU", 1222}, {"PROJE_ACIKLAMA", 1223}},
                       .Title = 1224,
                       .Restriction = "TUR = " + SqlLiteral("M")}};
}

// Changes its own copy of the request. Several codes may be chosen because ReadLines accepts a
// list as well as a single value.
LookupRequest TransactionTypesLookup()
{
    LookupRequest request = TransactionTypeLookup();
    request.MultipleChoice = true;
    return request;
}

// Collects the choices for the voucher list and starts the report. The controls are references set
// by the member initialisers, which run before the constructor's body, so LayOut can already place
// them.
class TNormalYevmiyeFisi : public TTavOnSorguFrm {
public:
    explicit TNormalYevmiyeFisi(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        LayOut();
        Yil_kodu.SetDateValue(Session().GetEntegrasyonTarihi());
        Ay_kodu.SetDateValue(Session().GetEntegrasyonTarihi());
        // The year has to be settled before Aralik_belirle, which derives the range and its labels
        // from year and month.
        PreferCompanyYear(Yil_kodu);
        Aralik_belirle();
        OfferWhatIsInUse();

        for (TPeriodEdit* edit : std::initializer_list<TPeriodEdit*>{&Yil_kodu, &Ay_kodu}) {
            // Both period fields share one remembered text. Entering the month at 2024/5 and
            // leaving it unchanged keeps a range the user has narrowed; leaving it at 2024/6 sets
            // up the range of the new month.
            edit->OnEnter += [this] { periodOnEnter_ = Yil_kodu.Text() + '/' + Ay_kodu.Text(); };
            // Turning back to this page passes through the year, which must not undo the range.
            edit->OnExit += [this] {
                if (periodOnEnter_ != Yil_kodu.Text() + '/' + Ay_kodu.Text())
                    Ay_koduExit();
            };
        }
        // A day is no use as a voucher number, nor the reverse, so a changed choice sets up the
        // bounds anew.
        Tarih_Fis_Araligi.OnClick += [this] { Aralik_belirle(); };
        bas_aralik.OnExit += [this] { BoundExit(bas_aralik); };
        Bit_aralik.OnExit += [this] { BoundExit(Bit_aralik); };
        // One box governs all three names, so each gets its own handler on it.
        for (TKovEdit* name : {&Hazirlayan, &Kontrol, &Onaylayan})
            EnableWith(Hazirlayan_Onay, *name);
        EnableWith(cbheskodbas, edtheskoduzun);
        EnableWith(cbhesadbas, edthesaduzun);
        EnableWith(cbaciklamabas, edtacikuzun);
    }

private:
    void LayOut()
    {
        LayOutCriteria(
            {Row{Field{1428, Yil_kodu}, Field{529, Ay_kodu}, Field{"Kullanıcı No", Kullanici}, Stretch{}},
             Tarih_Fis_Araligi, Row{Field{"Aralık", bas_aralik, lbl_bas, Bit_aralik, lbl_bit}, Stretch{}}, FisTipi,
             Row{HesapAdi, DovizYazilsin},
             Row{Column{cbFisSayfaAtla, chbAcik2, chbAcik3, MiktarYazsilsin},
                 Column{ReferansBas, ProjeBas, CbFisKayitTarih, CbKayitKul},
                 Column{Hazirlayan_Onay, Field{724, Hazirlayan}, Field{824, Kontrol}, Field{725, Onaylayan}}}});
        AddReportPage(TabGenelKst1);
        Form{Group{"Alfasayısal Saha Başlıkları", Row{Field{Caption{}, cbheskodbas}, Field{"Uzunluk", edtheskoduzun}},
                   Row{Field{Caption{}, cbhesadbas}, Field{"Uzunluk", edthesaduzun}},
                   Row{Field{Caption{}, cbaciklamabas}, Field{"Uzunluk", edtacikuzun}}},
             Panel{pnlProje, Field{"Proje Kodu Aralığı", proje}}, Field{-790, neIslemTipi, neIslemTipi_R},
             cbBelgeBilgiBasilsin, Stretch{}}
            .AttachTo(TabGenelKst1);
    }

    // Fits the choices to the session, the settings and the version. It runs once, from the
    // constructor, after the controls have been laid out.
    void OfferWhatIsInUse()
    {
        Kullanici.SetEnabled(Session().user_sor);
        ProjeBas.SetEnabled(Session().ProjeUygulamasi);
        // The range sits in this panel together with its caption, so hiding the panel removes
        // both.
        pnlProje.SetVisible(Session().ProjeUygulamasi);
        ReferansBas.SetEnabled(TavSettings().Is("REF"));
        if (Session().DovizliTavelmorVar == u'T') {
            // The choice is set as well as locked, since RaporBtn1Click reads the position even
            // from a disabled group. NoCurrency matches neither currency test there, so both sets
            // of currency columns stay off.
            DovizYazilsin.SetItemIndex(NoCurrency);
            DovizYazilsin.SetEnabled(false);
        }
        for (TKovCheckBox* recording : {&CbKayitKul, &CbFisKayitTarih})
            recording->SetVisible(IsVersionAtLeast(9, 0, 28));
        neIslemTipi.SetEnabled(ListsTransactionTypes());
        neIslemTipi_R.SetEnabled(ListsTransactionTypes());
    }

    // Sets the state once for the box as it stands, then follows its clicks. The handler keeps
    // references to both controls, so the edit must live as long as the box. A disabled edit keeps
    // its text.
    static void EnableWith(TKovCheckBox& box, TKovEdit& edit)
    {
        edit.SetEnabled(box.Checked());
        box.OnClick += [&box, &edit] { edit.SetEnabled(box.Checked()); };
    }

    void FormShow() override
    {
        TTavOnSorguFrm::FormShow();
        SetReportTitle(Title(Ay_kodu.AsTextMonthCode()));
    }

    // The month is padded to two digits: year 2024 and month 3 begin the title with "2024-03".
    QString Title(int month) const { return Yil_kodu.Text() + '-' + Padded(month, 2) + msg::FisListesi.Text(); }
    bool ByNumber() const { return Tarih_Fis_Araligi.ItemIndex() == kByNumber; }

    int LastDay() const
    {
        return LocalizationConvert::GetLastDayOfMonth(Yil_kodu.AsTextYearCode(), Ay_kodu.AsTextMonthCode());
    }

    // The bound holds just a day; year and month come from the period fields. A 15 with 2024 and 5
    // stands for 15 May 2024.
    QDate DateIn(const TCustomEdit& day) const
    {
        return TypedDate(Yil_kodu.Text(), Ay_kodu.Text(), QString::number(NumberIn(day)));
    }

    // Runs after a change of the year as well as of the month. Range and title both depend on the
    // period, so they are renewed together.
    void Ay_koduExit()
    {
        Aralik_belirle();
        SetReportTitle(Title(Ay_kodu.AsDBMonthCode()));
    }

    // Built anew for each use, so that it works with the present choice of days or numbers and the
    // present month's last day. A stored one would go stale when either changes.
    DayOrNumberRange Range() { return {bas_aralik, Bit_aralik, ByNumber(), LastDay()}; }

    /// The whole month, as days or as voucher numbers.
    void Aralik_belirle()
    {
        Range().Prepare();
        for (TLabel* rest : {&lbl_bas, &lbl_bit}) {
            rest->SetCaption(
                LocalizationTavelmor::GetYilAyTextForCulture(Yil_kodu.AsTextYearCode(), Ay_kodu.AsTextMonthCode()));
            // Year and month complete a typed day but say nothing about a voucher number, so the
            // labels are hidden for numbers.
            rest->SetVisible(!ByNumber());
        }
    }

    void BoundExit(TKovMaskEdit& bound) { Range().Correct(bound); }

    void RaporBtn1Click() override
    {
        // BothCurrencies switches on the operation's and the company's columns alike, which is why
        // it appears in both tests below.
        const int currencies = DovizYazilsin.ItemIndex();
        // Date columns are picked by position. The second entry belongs to the choice by number:
        // it limits nothing, but still supplies the day shown for each voucher. The voucher type
        // is one letter of "TEMAK": position 0 gives T and 2 gives M, while position 5, where the
        // group starts, lies past the end and gives an empty text, meaning all types.
        VoucherListOptions options{
            .dateColumn = QStringList{"TARIH", "TARIH", "EVRAKTARIHI", "KAYITTARIHI"}[Tarih_Fis_Araligi.ItemIndex()],
            .filter = {.allBranches = SubeDahil.Checked(), .projects = proje.Value()},
            .voucherType = QString("TEMAK").mid(FisTipi.ItemIndex(), 1),
            .userNumber = Kullanici.Text(),
            .transactionTypes = neIslemTipi.Text(),
            .nameColumn = HesapAdi.ItemIndex() == 0 ? "HS_ADI" : "HS_YD_ADI",
            .accountCode = {cbheskodbas.Checked(), edtheskoduzun.AsInteger()},
            .accountName = {cbhesadbas.Checked(), edthesaduzun.AsInteger()},
            .description = {cbaciklamabas.Checked(), edtacikuzun.AsInteger()},
            .description2 = chbAcik2.Checked(),
            .description3 = chbAcik3.Checked(),
            .quantity = MiktarYazsilsin.Checked(),
            .reference = ReferansBas.Checked(),
            .currency = currencies == OperationCurrency || currencies == BothCurrencies,
            .companyCurrency = currencies == CompanyCurrency || currencies == BothCurrencies,
            .project = ProjeBas.Checked(),
            .recordDate = CbFisKayitTarih.Checked(),
            .recordUser = CbKayitKul.Checked(),
            .documents = cbBelgeBilgiBasilsin.Checked(),
            .pagePerVoucher = cbFisSayfaAtla.Checked()};
        // Just one of the two selections is filled. By number, `from` stays invalid, and that is
        // what makes ReadLines use the period and the numbers.
        if (ByNumber()) {
            options.period = {Yil_kodu.AsYearCode(), Ay_kodu.AsDBMonthCode()};
            // Both bounds are padded to the same width because they are texts: unpadded, "12"
            // would sort after "100".
            options.numbers = {Padded(NumberIn(bas_aralik), kNumberLength),
                               Padded(NumberIn(Bit_aralik), kNumberLength)};
        } else {
            options.from = DateIn(bas_aralik);
            options.to = DateIn(Bit_aralik);
        }
        // Without the tick `signOff` stays empty, and the list then writes totals with no names
        // below them. With it, blank names still give the row of labels.
        if (Hazirlayan_Onay.Checked())
            options.signOff = {Hazirlayan.Text(), Kontrol.Text(), Onaylayan.Text()};
        // `bind_front` stores a copy of the options, so the report does not depend on this local
        // variable after the click has been handled.
        StartReport(std::bind_front(WriteVoucherList, options)).SetCaption(Title(Ay_kodu.AsTextMonthCode()));
    }

    // Year and month as they stood when one of the two fields was entered, compared on leaving it.
    QString periodOnEnter_;
    TTabSheet& TabGenelKst1 = Add<TTabSheet>("TabGenelKst1", "Genel Kısıtlar-1");
    TKovrelYilKodu& Yil_kodu = Add<TKovrelYilKodu>("Yil_kodu");
    TKovrelAyKodu& Ay_kodu = Add<TKovrelAyKodu>("Ay_kodu");
    // The order of the items is tied to kByNumber and to the list of date columns in
    // RaporBtn1Click; a change here must be made there too.
    TRadioGroup& Tarih_Fis_Araligi =
        Add<TRadioGroup>("Tarih_Fis_Araligi", {.Items = {700, 701, 629, 517}, .Columns = 4});
    TKovMaskEdit& bas_aralik = Add<TKovMaskEdit>("bas_aralik");
    TKovMaskEdit& Bit_aralik = Add<TKovMaskEdit>("Bit_aralik");
    TLabel& lbl_bas = Add<TLabel>("lbl_bas");
    TLabel& lbl_bit = Add<TLabel>("lbl_bit");
    // The first five items stand for the letters of "TEMAK" in that order, and the sixth,
    // preselected, for all types. A new type needs its letter at the same position.
    TRadioGroup& FisTipi = Add<TRadioGroup>(
        "FisTipi", {.Caption = 714, .Items = {702, 703, 704, 1353, 1359, 705}, .ItemIndex = 5, .Columns = 3});
    // The first item selects HS_ADI as the account name, the other HS_YD_ADI.
    TRadioGroup& HesapAdi = Add<TRadioGroup>("HesapAdi", {.Caption = 706, .Items = {707, 708}});
    TRadioGroup& DovizYazilsin = Add<TRadioGroup>(
        "DovizYazilsin",
        {.Caption = "Döviz", .Items = {710, 711, 705, 712}, .ItemIndex = BothCurrencies, .Columns = 2});
    TKovCheckBox& cbFisSayfaAtla = Add<TKovCheckBox>("cbFisSayfaAtla", "Değişen Fiş Numarasında Sayfa Atlansın");
    TKovCheckBox& chbAcik2 = Add<TKovCheckBox>("chbAcik2", "Açk 2 Bas");
    TKovCheckBox& chbAcik3 = Add<TKovCheckBox>("chbAcik3", "Açk 3 Bas");
    TKovCheckBox& MiktarYazsilsin = Add<TKovCheckBox>("MiktarYazsilsin", "Miktar Yazılsın");
    TKovCheckBox& ReferansBas = Add<TKovCheckBox>("ReferansBas", "Ref.Kodu Basılsın");
    TKovCheckBox& ProjeBas = Add<TKovCheckBox>("ProjeBas", "Proje Kodu Basılsın");
    TKovCheckBox& CbFisKayitTarih = Add<TKovCheckBox>("CbFisKayitTarih", "Fiş Kayıt Tarihi Basılsın");
    TKovCheckBox& CbKayitKul = Add<TKovCheckBox>("CbKayitKul", "Kayıt Yapan Kullanıcı Basılsın");
    TKovCheckBox& Hazirlayan_Onay = Add<TKovCheckBox>("Hazirlayan_Onay", "Hazirlayan / Onay/Kontrol Eden Çıksın");
    TKovEdit& Kullanici = Add<TKovEdit>("Kullanici", {.Width = 8});
    TKovEdit& Hazirlayan = Add<TKovEdit>("Hazirlayan", {.Width = 20});
    TKovEdit& Kontrol = Add<TKovEdit>("Kontrol", {.Width = 20});
    TKovEdit& Onaylayan = Add<TKovEdit>("Onaylayan", {.Width = 20});
    TKovCheckBox& cbheskodbas = Add<TKovCheckBox>("cbheskodbas", "Hesap Kodu Basılsın", true);
    TKovCheckBox& cbhesadbas = Add<TKovCheckBox>("cbhesadbas", "Hesap Adı Basılsın", true);
    TKovCheckBox& cbaciklamabas = Add<TKovCheckBox>("cbaciklamabas", "Açıklama Basılsın", true);
    TKovEdit& edtheskoduzun = Add<TKovEdit>("edtheskoduzun", LengthEdit());
    // The account name and the description take their opening lengths from special parameters,
    // whereas the account code starts at 0.
    TKovEdit& edthesaduzun = Add<TKovEdit>("edthesaduzun", LengthEdit("YEVBASIMHESAPADI"));
    TKovEdit& edtacikuzun = Add<TKovEdit>("edtacikuzun", LengthEdit("YEVBASIMACIKLAMA"));
    TPanel& pnlProje = Add<TPanel>("pnlProje");
    TCodeRange& proje = Add<TCodeRange>("proje", PostingProjects());
    TKovCheckBox& cbBelgeBilgiBasilsin = Add<TKovCheckBox>("cbBelgeBilgiBasilsin", "Kaynak Belge Bilgileri Basılsın");
    TKovEdit& neIslemTipi = Add<TKovEdit>("neIslemTipi", {.Width = 20});
    // Takes neIslemTipi as an argument, so it must be declared after it: members are initialised
    // in the order of declaration.
    TRehberBtn& neIslemTipi_R = Add<TRehberBtn>("neIslemTipi_R", neIslemTipi, TransactionTypesLookup());
};
REGISTER_FORM(TNormalYevmiyeFisi);

} // namespace
} // namespace tavelmor
