#include "declarations/pages/declaration_page_form.h"

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/conversions.h"
#include "core/lib/lookup.h"
#include "core/session/session.h"
#include "declarations/pages/annex_form.h"
#include "declarations/pages/annex_rules.h"
#include "declarations/pages/ledger_sums.h"
#include "declarations/pages/page_messages.h"
#include "declarations/pages/page_pick_list.h"
#include "declarations/pages/page_print.h"
#include "declarations/pages/page_text.h"
#include "declarations/pages/parameter_copy.h"
#include "declarations/pages/stored_values.h"
#include "declarations/pages/tax_office.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/whole_characters.h"
#include "platform/widgets/pages.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/number_typing.h"
#include "ui/html/dom_bridge.h"
#include "ui/html/web_browser.h"
#include "ui/workbook/print_job.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

namespace tavelmor::pages {

namespace {

/// The declaration pages belong to the accounting module.
constexpr int kPageModule = 12;

/// The page field that a declaration page's fill takes from the books another way than the rest. The withholding
/// page's tax lines take their balances from the year's start to the period's end and are kept over saved values;
/// its stamp duty and its deductions declared apart take the same balance and are not kept.
enum class FillWay {
    Period,
    PeriodBalance,
    YearToDate,
    ToPeriodEnd,
    PeriodDebit,
    CarriedOver,
    PeriodProfit,
    PeriodLoss
};

FillWay FillWayOf(TBeyannameTip kind, const QString& source, const QString& id)
{
    const QString field = id.toLower();
    if (kind == BynMuhtasar) {
        static const QStringList balance{"txt23", "txtgel_1", "txtgel_2", "txtgel_3", "txtgel_4"};
        static const QStringList yearToDate{"txt8b",  "txt9b",  "txt10b", "txt11b", "txt12b",
                                            "txt13b", "txt14b", "txt15b", "txt16b"};
        if (balance.contains(field))
            return FillWay::PeriodBalance;
        if (yearToDate.contains(field))
            return FillWay::YearToDate;
        // The wages' stamp duty and the deductions declared apart stand in accounts that the month after pays or
        // offsets: the month's balance would be its tax less the month before's, so the balance from the year's
        // start to the period's end is the period's.
        static const QStringList toPeriodEnd{"txt24", "txtkvkvergi", "txtfonvergi", "txtmevduatvergi"};
        if (toPeriodEnd.contains(field))
            return FillWay::ToPeriodEnd;
    }
    if (kind == BynKdv) {
        if (field == "txt33" || field == "txt45")
            return FillWay::PeriodDebit;
        if (field == "txt32" || field == "txt44")
            return FillWay::CarriedOver;
    }
    // The provisional tax's commercial profit is the period's credit balance: a debit balance is a loss, which the
    // page has no line for and which must not be taxed as a profit of its amount.
    if (kind == GGecici && field == "txt16b")
        return FillWay::PeriodProfit;
    // The corporate tax's commercial profit and loss name the same accounts: the profit is their credit balance, the
    // loss their debit balance, so that a year shows one of the two.
    if (source == "kurumlar" && field == "txt1")
        return FillWay::PeriodProfit;
    if (source == "kurumlar" && field == "txt2")
        return FillWay::PeriodLoss;
    return FillWay::Period;
}

bool IsNumberType(const QString& type)
{
    return type == "Int" || type == "Dbl";
}

/// The figure that a field of the type takes from its text; none for a text that is no figure of the program's form
/// (a point only groups thousands: "1234.56" would become 123.456), a fraction in a whole number's field, or more
/// digits than the figures worked out from it could have.
std::optional<Decimal> PageFigure(const QString& type, const QString& text)
{
    const QString trimmed = text.trimmed();
    const auto number = PointsGroupThousands(trimmed) ? ParseNumber(trimmed) : std::optional<Decimal>();
    if (!number || (type == "Int" && !number->IsWhole()) || !NumberTyping::Holds(*number))
        return std::nullopt;
    return number;
}

QString MonthEntry(int month)
{
    return QString::number(month).rightJustified(2, u'0');
}

/// The month (1 to 12) that ends the run of checked months: a quarter across the year's end, such as December to
/// February, ends in February, though the list holds its months in the order of their numbers.
int LastMonthOfRun(const QStringList& checked)
{
    for (qsizetype at = checked.size() - 1; at >= 0; --at) {
        const int month = checked[at].toInt();
        if (!checked.contains(MonthEntry((month + 1) % 12)))
            return month + 1;
    }
    return checked.isEmpty() ? 0 : checked.last().toInt() + 1;
}

/// The month (1 to 12) that begins the run of checked months: December for a quarter from December to February.
int FirstMonthOfRun(const QStringList& checked)
{
    for (const QString& entry : checked) {
        const int month = entry.toInt();
        if (!checked.contains(MonthEntry((month + 11) % 12)))
            return month + 1;
    }
    return checked.isEmpty() ? 0 : checked.first().toInt() + 1;
}

/// The checked months, those before the year's turn apart: a quarter from December to February is typed under the
/// year of its January and February, and its December stands in the books of the year before.
void SplitAtYearTurn(const QStringList& checked, QList<int>& months, QList<int>& monthsBefore)
{
    const int last = checked.isEmpty() ? 0 : LastMonthOfRun(checked);
    for (const QString& entry : checked)
        (entry.toInt() + 1 > last ? monthsBefore : months) << entry.toInt() + 1;
}

} // namespace

TFrmBeyanHtml::TFrmBeyanHtml(const ProgramContext& context, const PageForm& form)
    : TKovForm(context),
      form_(form),
      rules_(form.rules ? form.rules() : nullptr),
      FParameterForm(context.argument == "1"),
      PcBeyan(Add<TPageControl>("PcBeyan")),
      TsSegment(Add<TTabSheet>("TsSegment", msg::YilAy)),
      TsBeyanHtml(Add<TTabSheet>("TsBeyanHtml", msg::Beyanname)),
      NedtYil(Add<TKovEdit>("NedtYil", {.TypeOfField = taInteger, .MaxLength = 4, .Width = 6})),
      RdGrpAylik(Add<TRadioGroup>("RdGrpAylik", {.Items = {msg::Aylik, msg::UcAylik}, .Columns = 2})),
      RdgMuh(Add<TRadioGroup>("RdgMuh",
                              {.Caption = msg::BeyannameSecimi, .Items = {msg::Muh34, msg::MuhSgk}, .Columns = 3})),
      CBParaBirim(Add<TKovComboBox>("CBParaBirim", {.Items = {"YTL", "TL"}})),
      BtnParamKopyala(Add<TKovBitButton>("BtnParamKopyala", msg::ParametreKopyala)),
      BtnSakla(Add<TKovBitButton>("BtnSakla", msg::Sakla)),
      btnTumSaklananOku(Add<TKovBitButton>("btnTumSaklananOku", msg::TumDegerleriOku)),
      BtnParamDegerOku(Add<TKovBitButton>("BtnParamDegerOku", msg::ParametreOku)),
      BtnSonSaklananOku(Add<TKovBitButton>("BtnSonSaklananOku", msg::SonSaklananOku)),
      btnTemizle(Add<TKovBitButton>("btnTemizle", msg::BeyannameTemizle)),
      CmbSayfaNo(Add<TKovComboBox>("CmbSayfaNo")),
      NedtSol(Add<TKovEdit>("NedtSol", {.TypeOfField = taInteger, .MaxLength = 3, .Width = 4})),
      NedtUst(Add<TKovEdit>("NedtUst", {.TypeOfField = taInteger, .MaxLength = 3, .Width = 4})),
      BtnBasim(Add<TKovBitButton>("BtnBasim", msg::Bas)),
      btnEHazirla(Add<TKovBitButton>("btnEHazirla", msg::EBeyanname)),
      Wb(Add<TKovWebBrowser>("Wb")),
      StBarHesapInfo(Add<TLabel>("StBarHesapInfo"))
{
    SetCaption(FParameterForm ? form_.parameterCaption : form_.caption);
    for (int month = 1; month <= 12; ++month)
        ChbAy << &Add<TKovCheckBox>(QString("ChbAy%1").arg(month), Message(msg::Ocak.number + month - 1));
    for (int page = 1; page <= form_.pages; ++page)
        CmbSayfaNo.AddItem(QString::number(page));
    CmbSayfaNo.SetItemIndex(0);

    FBeyanObj = std::make_unique<TBeyanObj>(Definition::FromResource(form_.resName), FParameterForm);
    NedtYil.SetText(QString::number(Today().year()));
    RdgMuh.SetVisible(false);
    // The currency's name is the session's, as the rest of the program shows it.
    const int companyYear = HasSession() ? Session().GetSirketYili() : Today().year();
    CBParaBirim.SetItemIndex(HasSession() && Session().TamParaBr == "YTL" ? 0 : 1);
    const bool oldCurrency = companyYear < 2009;
    if (form_.quarterly) {
        RdGrpAylik.SetItemIndex(1);
        FAyTip = 1;
    } else {
        RdGrpAylik.SetItemIndex(0);
    }

    LayoutItems months;
    for (int row = 0; row < 2; ++row) {
        LayoutItems boxes;
        for (int month = row * 6; month < row * 6 + 6; ++month)
            boxes.push_back(*ChbAy[month]);
        months.push_back(Row(boxes));
    }
    LayoutItems period;
    if (!form_.ownPeriod)
        period = {Field{msg::Yili, NedtYil}, RdGrpAylik, Group{msg::Aylar, Column(months)}};
    // A form's own controls stand right above the copy button (the withholding return's tax office takes its place);
    // a form that asks for the period itself shows the currency below them.
    if (oldCurrency && !form_.ownPeriod)
        period.push_back(Field{msg::ParaBirimi, CBParaBirim});
    period.push_back(RdgMuh);
    if (rules_)
        for (const LayoutItem& item : rules_->PeriodControls(*this))
            period.push_back(item);
    if (oldCurrency && form_.ownPeriod)
        period.push_back(Field{msg::ParaBirimi, CBParaBirim});
    period.push_back(Row{BtnParamKopyala, btnTemizle, Stretch{}});
    period.push_back(Stretch{});
    // The commands of the page's values and those of its printing stand on a line each: on one they were wider than a
    // laptop's screen.
    LayoutItems pageTab{Row{BtnSakla, BtnParamDegerOku, btnTumSaklananOku, BtnSonSaklananOku, Stretch{}},
                        Row{Field{msg::SayfaNo, CmbSayfaNo}, Field{msg::Sol, NedtSol}, Field{msg::Ust, NedtUst},
                            BtnBasim, btnEHazirla, Stretch{}}};
    if (rules_) {
        if (LayoutItems own = rules_->PageControls(*this); !own.empty())
            pageTab.push_back(Row(own));
    }
    pageTab.push_back(Grow{Wb});
    pageTab.push_back(StBarHesapInfo);
    Form{Grow{Tabs{PcBeyan, Page{TsSegment, Column(period)}, Page{TsBeyanHtml, Column(pageTab)}}}}.AttachTo(*this);
    // As wide in the parameters as in the declaration, so that the page's columns stand alike.
    SetDesignedSize(158, 36);
    CBParaBirim.SetVisible(oldCurrency);
    SetParamModu(!FParameterForm);
    if (form_.ownPeriod) {
        for (Control* hidden : std::initializer_list<Control*>{&NedtYil, &RdGrpAylik, &btnTemizle})
            hidden->SetVisible(false);
        for (TKovCheckBox* box : ChbAy)
            box->SetVisible(false);
    }

    for (int month = 0; month < 12; ++month)
        ChbAy[month]->OnClick += [this, month] { chbAyClick(month); };
    RdGrpAylik.OnClick += [this] { RdGrpAylikClick(); };
    PcBeyan.OnChanging += [this](bool& allow) {
        allow = CheckDonemSecimi() && (!rules_ || PcBeyan.ActivePage() != &TsSegment || rules_->MayLeavePeriod(*this));
        // Coming back fills the page anew from what was saved, so that figures typed and not saved would be lost
        // without a word: the user is asked first, as on closing the window.
        allow = allow && (PcBeyan.ActivePage() != &TsBeyanHtml || MayLetPageGo(true));
    };
    PcBeyan.OnChange += [this] { PcBeyanChange(); };
    BtnSakla.OnClick += [this] { SaveBeyan(); };
    btnTumSaklananOku.OnClick += [this] {
        if (PcBeyan.ActivePage() == &TsBeyanHtml && Ask(msg::SaklananlarOkunsunMu))
            PcBeyanChange();
    };
    BtnParamDegerOku.OnClick += [this] { ReadActiveFieldValue(u'P'); };
    BtnSonSaklananOku.OnClick += [this] { ReadActiveFieldValue(u'S'); };
    btnTemizle.OnClick += [this] { ClearStoredValues(); };
    CmbSayfaNo.OnExit += [this] { CmbSayfaNoExit(); };
    BtnBasim.OnClick += [this] { PrintPage(); };
    btnEHazirla.OnClick += [this] { PrepareElectronicDeclaration(); };
    BtnParamKopyala.OnClick += [this] {
        // The parameters are copied to the window's period, which must be whole.
        if (!CheckDonemSecimi() || (rules_ && !rules_->MayCopyParameters(*this)))
            return;
        const ProgramContext context{.module = 12, .program = 241, .owner = this};
        TFrmBeyanKopyala dialog(context, form_.resName, GetBeyanKod(NedtYil.Text(), FAyTip, FCheckedAyList));
        dialog.ShowModal();
    };
    Wb.Dom().OnCommand += [this](const QString& address) { WbBeforeNavigate2(address); };
    // After the browser has taken the keyboard, the field that a pick list or another window took it from gets it.
    Wb.OnEnter += [this] { QTimer::singleShot(0, &Wb, [this] { Guarded([this] { WbEnter(); }); }); };

    Wb.LoadFromString(FBeyanObj->Html(), QUrl(kEmbeddedPage));
    PcBeyan.SetActivePage(TsSegment);
    SyncFormInnerHtml(u'I');
    if (rules_)
        rules_->Created(*this);
}

TFrmBeyanHtml::~TFrmBeyanHtml() = default;

void TFrmBeyanHtml::SetParamModu(bool beyan)
{
    for (Control* control : std::initializer_list<Control*>{&BtnParamDegerOku, &BtnSonSaklananOku, &CmbSayfaNo,
                                                            &NedtSol, &NedtUst, &BtnBasim, &btnEHazirla})
        control->SetVisible(beyan);
    BtnParamKopyala.SetVisible(!beyan);
}

bool TFrmBeyanHtml::MonthChecked(int month) const
{
    return FCheckedAyList.contains(MonthEntry(month));
}

int TFrmBeyanHtml::Year() const
{
    return NedtYil.Text().trimmed().toInt();
}

void TFrmBeyanHtml::SetPeriod(const QString& year, const QList<int>& months, const QString& vdKod)
{
    NedtYil.SetText(year);
    FCheckedAyList.clear();
    for (const int month : months)
        FCheckedAyList << MonthEntry(month - 1);
    FVDKod = vdKod;
}

bool TFrmBeyanHtml::OfficeOnPage() const
{
    return !form_.ownPeriod && !(rules_ && rules_->ChoosesTaxOffice(*this)) && FBeyanObj->BeyannameTip() == BynMuhtasar;
}

void TFrmBeyanHtml::TakePageOffice(const DomPage& page)
{
    // The office that the page names is the return's as soon as it is typed or chosen, so that an annex opened before
    // the page is saved keeps its rows under it, as the save keeps the page's values; the save refuses a code that
    // has no room.
    if (OfficeOnPage() && page.Has("TxtVDKod") && CharacterCount(page.Value("TxtVDKod")) <= kTaxOfficeCodeLength)
        FVDKod = page.Value("TxtVDKod");
}

StoredKey TFrmBeyanHtml::Key(QChar kayitTip) const
{
    return {FBeyanObj->BeyanSegment(), form_.resName, kayitTip, FVDKod};
}

void TFrmBeyanHtml::chbAyClick(int month)
{
    const QString entry = MonthEntry(month);
    TKovCheckBox& box = *ChbAy[month];
    const auto add = [&] {
        FCheckedAyList.removeAll(entry);
        FCheckedAyList << entry;
        FCheckedAyList.sort();
    };
    if (!box.Checked()) {
        FCheckedAyList.removeAll(entry);
    } else if (FAyTip == 0) {
        // A month chosen takes the place of the one before.
        if (FCheckedAyList.size() == 1 && FCheckedAyList[0] != entry)
            ChbAy[FCheckedAyList[0].toInt()]->SetChecked(false);
        add();
    } else {
        const qsizetype count = FCheckedAyList.size();
        bool accepted = count == 0;
        if (count == 1) {
            const int first = FCheckedAyList[0].toInt();
            accepted = month == first - 1 || (first == 0 && month == 11) || month == first + 1 ||
                       (first == 11 && month == 0) || month == (first + 2) % 12 || month == (first - 2) % 12;
        } else if (count == 2) {
            // The third month makes three that follow each other, also across the year's end: December and
            // February take January alone, not November or March.
            const int first = FCheckedAyList[0].toInt();
            const int second = FCheckedAyList[1].toInt();
            for (int start = 0; start < 12 && !accepted; ++start) {
                const auto inRun = [start](int m) { return (m - start + 12) % 12 < 3; };
                accepted = inRun(first) && inRun(second) && inRun(month);
            }
        }
        if (accepted)
            add();
        else
            box.SetChecked(false);
    }
    if (rules_)
        rules_->MonthClicked(*this, month);
}

void TFrmBeyanHtml::RdGrpAylikClick()
{
    if (RdGrpAylik.ItemIndex() == FAyTip)
        return;
    FAyTip = RdGrpAylik.ItemIndex();
    for (const QString& entry : QStringList(FCheckedAyList))
        ChbAy[entry.toInt()]->SetChecked(false);
    FCheckedAyList.clear();
}

bool TFrmBeyanHtml::CheckDonemSecimi()
{
    if (form_.ownPeriod)
        return true;
    // A refused year is told, as the month count is, and waits in its field to be corrected.
    const QString year = NedtYil.Text().trimmed();
    if (year.isEmpty() || !QDate(year.toInt(), 1, 1).isValid() || year.toInt() < 1) {
        NedtYil.SetFocus();
        Warn(year.isEmpty() ? msg::YilBos : msg::YilGecersiz);
        return false;
    }
    if (FCheckedAyList.size() != names::kPeriodMonths[FAyTip]) {
        ChbAy[0]->SetFocus();
        Warn(msg::AySayisiUyumsuz);
        return false;
    }
    return true;
}

void TFrmBeyanHtml::PcBeyanChange()
{
    if (PcBeyan.ActivePage() != &TsBeyanHtml)
        return;
    Tip_ = FAyTip == 0 ? "aylik" : "3aylik";
    FTxt44Deger.clear();
    FKeptTaxes.clear();
    SyncFormInnerHtml(u'G');
    DomPage page = Wb.Dom().Read();
    SetSayfaDonemBilgisi(page);
    ReadSaklananDegerler(page);
    // The figures that the window works out for a kind of page are worked out from what was filled, as after each
    // edit: the VAT return's carried forward and tax to pay show at once, and a page that the user left as it came
    // is not asked about. The provisional tax's hang on its annexes, which may have changed since it was saved.
    if (!FParameterForm)
        KindFigures(page);
    // The keyboard goes to the page with the focus of its first field, so that the user types into it at once.
    if (page.Has(form_.firstInput)) {
        page.Focus(form_.firstInput);
        Wb.SetFocus();
    }
    if (rules_ && !FParameterForm)
        rules_->PageEntered(*this, page);
    else if (rules_)
        rules_->ParameterPageEntered(*this, page);
    Wb.Dom().Write(page);
    FInnerHtml = PageState();
    // The chosen page's margins, kept for the office of the period, so that the page prints as it did last time.
    ReadBasimKenarlari();
}

bool TFrmBeyanHtml::PageShown() const
{
    return PcBeyan.ActivePage() == &TsBeyanHtml;
}

void TFrmBeyanHtml::SetSayfaDonemBilgisi(DomPage& page)
{
    FBeyanObj->SetBeyanSegment(GetBeyanKod(NedtYil.Text(), FAyTip, FCheckedAyList));
    // A withholding return whose office its page names, as a host that asks for none on the period tab has it, keeps
    // its values under the office named when they were saved: opened again, it names that office and shows them,
    // where it named none and came up empty. The saved values tell it; a return not saved yet, its parameters.
    if (OfficeOnPage() && page.Has("TxtVDKod")) {
        std::optional<QString> kept;
        if (!FParameterForm)
            kept = KeptTaxOffice(Key(u'S'));
        if (!kept)
            kept = KeptTaxOffice(Key(u'P'));
        if (kept)
            FVDKod = *kept;
    }
    const auto mark = [&](const QString& id) {
        if (page.Has(id)) {
            page.SetChecked(id, true);
            page.SetValue(id, "X");
        }
    };
    for (const QString& id :
         (FBeyanObj->BeyannameTip() == GGecici ? QStringList() : names::kPeriodMarks) + names::kMonthMarks) {
        if (page.Has(id)) {
            page.SetChecked(id, false);
            page.SetValue(id, " ");
        }
    }
    if (page.Has("TxtYil"))
        page.SetValue("TxtYil", NedtYil.Text());
    if (page.Has("TxtVDKod"))
        page.SetValue("TxtVDKod", FVDKod);
    if (FBeyanObj->BeyannameTip() != GGecici)
        mark(names::kPeriodMarks[FAyTip]);
    for (const QString& entry : FCheckedAyList)
        mark(names::kMonthMarks[entry.toInt()]);
}

QMap<QString, Decimal> TFrmBeyanHtml::ParameterSums(const QList<StoredValue>& parameters)
{
    const TBeyannameTip kind = FBeyanObj->BeyannameTip();
    const int first = FCheckedAyList.isEmpty() ? 0 : FCheckedAyList[0].toInt() + 1;
    const int end = FCheckedAyList.isEmpty() ? 0 : LastMonthOfRun(FCheckedAyList);
    QList<int> period;
    QList<int> periodBefore;
    QList<int> turnBefore;
    bool closingOut = false;
    bool openingOut = false;
    if (kind == GGecici) {
        // The provisional tax sums from the start of the year, or of a special fiscal year, to the period's end.
        const int last = FCheckedAyList.isEmpty() ? 0 : FCheckedAyList.last().toInt() + 1;
        if (FGeciciDonemTip == "gecici")
            period = MonthsUpTo(last);
        else
            FiscalMonthsUpTo(last, period, periodBefore);
    } else if (QString(form_.resName) == "kurumlar") {
        // The corporate tax is the year's: its figures run from the fiscal year's start to the period's end.
        if (!FCheckedAyList.isEmpty())
            FiscalMonthsUpTo(LastMonthOfRun(FCheckedAyList), period, periodBefore);
    } else {
        SplitAtYearTurn(FCheckedAyList, period, turnBefore);
        // A period that holds the fiscal year's last month reads its months without the year's closing vouchers,
        // which take the balances on to the next year and the income and expenses to the result: read again after
        // the closing, December shows its own wages and taxes. Where it also holds the next year's first month,
        // that month's opening voucher, which brings back what the closing took, is left out with it.
        const int fiscalFirst = std::max(TavSettings().TavBasAy, 1);
        closingOut = MonthChecked((fiscalFirst == 1 ? 12 : fiscalFirst - 1) - 1);
        openingOut = closingOut && MonthChecked(fiscalFirst - 1);
    }
    QList<int> yearToDate;
    QList<int> yearToDateBefore;
    if (end > 0)
        FiscalMonthsUpTo(end, yearToDate, yearToDateBefore);
    const bool carried = !FDevirSirket.isEmpty() && MonthChecked(0);
    QList<LedgerSum> own;
    QList<LedgerSum> previous;
    QList<LedgerSum> beforeTurn;
    // A quarter's months before the year's turn read the books of the year before: the carried-over company's,
    // where the return names one, else the company's own. Every other period reads the months of the year typed.
    const auto periodSum = [&](const QString& field, const QString& mask, const QList<int>& months, SumSide side) {
        if (turnBefore.isEmpty())
            own << LedgerSum{field, mask, months, side, periodBefore, closingOut, openingOut};
        else if (carried) {
            own << LedgerSum{field, mask, period, side, {}, closingOut, openingOut};
            beforeTurn << LedgerSum{field, mask, turnBefore, side, {}, closingOut};
        } else
            own << LedgerSum{field, mask, period, side, turnBefore, closingOut, openingOut};
    };
    for (const StoredValue& parameter : parameters) {
        const DefinitionNode col = FBeyanObj->GetColNode(parameter.field);
        if (col.IsNull() || !IsNumberType(col.Text("DataTyp")) || TBeyanObj::GetLogicalType(col) != lgcKovrel)
            continue;
        const QString field = parameter.field.toLower();
        switch (FillWayOf(kind, form_.resName, field)) {
        case FillWay::Period:
        case FillWay::PeriodProfit:
        case FillWay::PeriodLoss: periodSum(field, parameter.value, period, SumSide::Balance); break;
        case FillWay::PeriodBalance:
            periodSum(field, parameter.value, MonthsOfYearFrom(first, int(FCheckedAyList.size())), SumSide::Balance);
            break;
        case FillWay::PeriodDebit:
            periodSum(field, parameter.value, MonthsOfYearFrom(first, int(FCheckedAyList.size())), SumSide::Debit);
            break;
        // A quarter's taxes withheld are its three months': the balance to its first month would leave out two. The
        // balance runs from the fiscal year's start, whose opening voucher brought back what the year before left
        // unpaid: a year from July reads 2025's months in January 2026, where January's balance alone is its tax
        // less December's paid in it. It ends before the fiscal year's closing voucher, which takes the balances on
        // to the next year: the year's last return read again after the closing still holds its taxes.
        case FillWay::YearToDate:
        case FillWay::ToPeriodEnd:
            own << LedgerSum{.field = field,
                             .mask = parameter.value,
                             .months = yearToDate,
                             .monthsBefore = yearToDateBefore,
                             .withoutClosing = true};
            break;
        case FillWay::CarriedOver:
            // A return that begins in January carries the VAT over from the books of the year before, as that year
            // ended, before its closing voucher took the balances on to the next. A fiscal year from another month
            // is closed and opened again within that year: December's balance is that fiscal year's from its opening
            // on, as the months before it end on the closing that took away what the calendar year began with.
            if (carried && field != "txt44") {
                QList<int> months;
                QList<int> monthsBefore;
                FiscalMonthsUpTo(12, months, monthsBefore);
                previous << LedgerSum{.field = field,
                                      .mask = parameter.value,
                                      .months = months,
                                      .withoutClosing = TavSettings().TavBasAy <= 1};
            } else if (field == "txt44") {
                // The VAT deducted from the year's start runs to the period's end: to a quarter's first month it
                // would leave out two of the quarter's own months. It ends before the closing voucher, so that the
                // fiscal year's last month read again after the closing still holds the year's; a fiscal year from
                // another month that these months run past is closed and opened again within them, and the two take
                // each other out.
                own << LedgerSum{.field = field,
                                 .mask = parameter.value,
                                 .months = MonthsUpTo(end),
                                 .withoutClosing = TavSettings().TavBasAy <= 1 || end < TavSettings().TavBasAy};
            } else if (first == 0)
                own << LedgerSum{field, parameter.value, MonthsUpTo(first)};
            else {
                // The VAT carried over is the balance from the fiscal year's start, whose opening voucher brought in
                // what the year before left: a year from July reads 2025's months in June 2026 too. It ends before
                // the fiscal year's closing voucher, as January's carried over does.
                QList<int> months;
                QList<int> monthsBefore;
                FiscalMonthsUpTo(first, months, monthsBefore);
                own << LedgerSum{.field = field,
                                 .mask = parameter.value,
                                 .months = months,
                                 .monthsBefore = monthsBefore,
                                 .withoutClosing = true};
            }
            break;
        }
    }
    QMap<QString, Decimal> sums = SumLedger(own, Year());
    // A company that turned its year in its own books names it under the year it went on to: the year before is
    // never the return's own, whose months come after the VAT that January takes over.
    if (!previous.isEmpty())
        sums.insert(SumLedger(previous, std::min(FDevirYili, Year() - 1), FDevirSirket));
    if (!beforeTurn.isEmpty()) {
        const QMap<QString, Decimal> before = SumLedger(beforeTurn, std::min(FDevirYili, Year() - 1), FDevirSirket);
        for (auto sum = before.begin(); sum != before.end(); ++sum)
            sums[sum.key()] = sums.value(sum.key()) + sum.value();
    }
    // The page shows amounts without their sign: a profit field takes only a credit balance, a loss field only a
    // debit balance.
    for (auto sum = sums.begin(); sum != sums.end(); ++sum) {
        const FillWay way = FillWayOf(kind, form_.resName, sum.key());
        if ((way == FillWay::PeriodProfit && sum.value() < 0) || (way == FillWay::PeriodLoss && sum.value() > 0))
            sum.value() = 0;
    }
    return sums;
}

void TFrmBeyanHtml::ReadSaklananDegerler(DomPage& page)
{
    static const QStringList skipped{"asgucrayir", "perisyeri", "txtyil"};
    QString unread;
    try {
        for (const QChar kind : {u'P', u'S'}) {
            if (kind == u'S' && FParameterForm)
                break;
            const QList<StoredValue> values = ReadStoredValues(Key(kind));
            const QMap<QString, Decimal> sums =
                kind == u'P' && !FParameterForm ? ParameterSums(values) : QMap<QString, Decimal>();
            for (const StoredValue& value : values) {
                const QString field = value.field.toLower();
                if (skipped.contains(field) || names::kMonthMarks.contains(value.field, Qt::CaseInsensitive) ||
                    FBeyanObj->GetColNode(value.field).IsNull() || !page.Has(value.field))
                    continue;
                // A value that cannot be shown costs only its own field, not the values read after it.
                try {
                    SetAlanDegeri(page, value.field, value.value, kind == u'P', sums);
                } catch (const EAbort&) {
                    throw;
                } catch (const Exception& error) {
                    if (unread.isEmpty())
                        unread = error.Message;
                }
            }
            if (!FParameterForm)
                RecalcExpressions(page);
        }
        if (!unread.isEmpty())
            Warn(msg::KayitliBilgilerOkunamadi.Format(unread));
    } catch (const Exception& error) {
        if (!dynamic_cast<const EAbort*>(&error))
            Warn(msg::KayitliBilgilerOkunamadi.Format(error.Message));
    }
}

void TFrmBeyanHtml::SetAlanDegeri(DomPage& page, const QString& id, const QString& value, bool fromParameters,
                                  const QMap<QString, Decimal>& sums)
{
    const DefinitionNode col = FBeyanObj->GetColNode(id);
    const QString type = col.Text("DataTyp");
    const bool mask = TBeyanObj::GetLogicalType(col) == lgcKovrel;
    // A withholding line's tax stays for its window as it was last filled, worked out or saved: a saved amount is one
    // corrected over the figure of its parameter, and holds over it as every other saved amount does.
    const auto keep = [&](const QString& shown) {
        if (FBeyanObj->BeyannameTip() == BynMuhtasar &&
            FillWayOf(BynMuhtasar, form_.resName, id) == FillWay::YearToDate)
            FKeptTaxes.insert(id.toLower(), shown);
    };
    if (!IsNumberType(type) || (FParameterForm && mask)) {
        page.SetValue(id, value);
    } else if (mask && fromParameters) {
        const Decimal sum = sums.value(id.toLower());
        const QString shown = value.trimmed().isEmpty() ? QString(" ") : FormatAmount(sum);
        page.SetAttribute(id, "Value", shown);
        keep(shown);
        // The year to date of a return that begins in January with a carried-over company stays for its window. A
        // parameter that names no account works nothing out, and leaves the figure typed and saved where it stands.
        if (id.compare("txt44", Qt::CaseInsensitive) == 0 && FBeyanObj->BeyannameTip() == BynKdv &&
            !FDevirSirket.isEmpty() && MonthChecked(0) && !value.trimmed().isEmpty())
            FTxt44Deger = shown;
    } else {
        // An amount kept before the page refused it where it was typed is not shown: every figure would fail on it.
        // A figure that the page works out may have more digits than a typed amount, and is worked out again.
        if (const auto stored = Decimal::Parse(value.trimmed());
            stored && !NumberTyping::Holds(*stored) && !col.Has("Expr"))
            throw Exception(msg::GecersizDeger.Format(value.trimmed()));
        page.SetValue(id, DbAmountToStr(value));
        keep(DbAmountToStr(value));
    }
    if (col.Text("ObjType") == "Chb" && value == "X")
        page.SetChecked(id, true);
}

bool TFrmBeyanHtml::MayStore(Access access, bool show) const
{
    return HakVeTarihKilidiKontrol(kPageModule, FParameterForm ? form_.parameterProgram : form_.declarationProgram,
                                   access, {}, show);
}

void TFrmBeyanHtml::SaveBeyan()
{
    if (!StorePages(!FParameterForm, false))
        return;
    if (rules_)
        rules_->Saved(*this);
    FInnerHtml = PageState();
}

bool TFrmBeyanHtml::StorePages(bool beyan, bool zorunlu)
{
    if (!MayStore(Access::Add))
        return false;
    CommitActiveControl();
    // The field that was left for the button is checked, and the figures that follow it worked out, first.
    FLeftRefused = false;
    Wb.Dom().Flush();
    for (int sayfa = 1; sayfa <= form_.pages; ++sayfa)
        SaveSayfaDegerleri(sayfa, beyan, zorunlu);
    return true;
}

void TFrmBeyanHtml::SaveSayfaDegerleri(int sayfaNo, bool beyan, bool zorunlu, bool keep)
{
    if (FBeyanObj->BeyanSegment().isEmpty())
        return;
    DomPage page = Wb.Dom().Read();
    const QChar kind = beyan ? u'S' : u'P';
    // A period chosen with its tax office keeps it: its values are read and stored under the same key.
    if (!form_.ownPeriod && !(rules_ && rules_->ChoosesTaxOffice(*this)))
        FVDKod = OfficeOnPage() && page.Has("TxtVDKod") ? page.Value("TxtVDKod") : QString();
    // The values are kept under the tax office's code, which has room for so many characters only.
    if (CharacterCount(FVDKod) > kTaxOfficeCodeLength && page.Has("TxtVDKod")) {
        FPrevControl = "TxtVDKod";
        page.Select("TxtVDKod");
        Wb.Dom().Write(page);
        RaiseWarning(msg::EnFazlaKarakter.Format(QString::number(kTaxOfficeCodeLength)));
    }
    QList<StoredValue> values;
    for (const PageField& field : FBeyanObj->Fields()) {
        DefinitionNode col = field.col;
        if (TBeyanObj::PageOf(col) != sayfaNo || col.Text("ObjType") == "Rdo" || !page.Has(field.id))
            continue;
        const DomElement& element = page.Element(field.id);
        // A check box stores its mark, whatever its value attribute holds.
        const QString shown = element.type == "checkbox" ? QString(element.checked ? "X" : "") : element.value;
        if (shown.trimmed().isEmpty()) {
            if (zorunlu && col.Has("Zorunlu") && col.Int("Zorunlu") == 1) {
                FPrevControl = field.id;
                page.Select(field.id);
                Wb.Dom().Write(page);
                RaiseWarning(msg::ZorunluAlanlar);
            }
            col.Set("Value", "");
        } else {
            col.Set("Value", shown);
        }
        QString stored = col.Text("Value");
        const QString type = col.Text("DataTyp");
        if (type == "Str")
            stored = FirstCharacters(stored, 499);
        else if (IsNumberType(type) && !(kind == u'P' && TBeyanObj::GetLogicalType(col) == lgcKovrel)) {
            // An amount that the field refused as it was left stays on the page; it is not kept either: no opening
            // could show it again, and a text that is no figure would be kept as a figure that was never typed and
            // that the page's totals do not count, 0 for "abc" and 123456 for "1234.56".
            const Decimal amount = SafeStrToFloat(stored);
            if (!stored.trimmed().isEmpty() && !PageFigure(type, stored) && !col.Has("Expr")) {
                FPrevControl = field.id;
                page.Select(field.id);
                Wb.Dom().Write(page);
                // Told once: the check of the field left for the button may just have said so.
                if (FLeftRefused)
                    Abort();
                RaiseWarning(msg::GecersizDeger.Format(stored.trimmed()));
            }
            stored = StoredAmountText(amount);
        }
        // What is kept whole, such as an account mask, is never cut: the user shortens it.
        if (CharacterCount(stored) > kStoredValueLength) {
            FPrevControl = field.id;
            page.Select(field.id);
            Wb.Dom().Write(page);
            RaiseWarning(msg::EnFazlaKarakter.Format(QString::number(kStoredValueLength)));
        }
        values << StoredValue{field.id, stored.trimmed().isEmpty() ? QString() : stored};
    }
    if (!keep)
        return;
    try {
        Transaction transaction;
        SaveStoredValues(Key(kind), values);
        transaction.Commit();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& error) {
        throw Exception(msg::FormOkunamadi.Format(error.Message));
    }
}

void TFrmBeyanHtml::WbBeforeNavigate2(const QString& address)
{
    if (FIsClosing)
        return;
    if (address.contains("ObjName")) {
        const QString id = GetNavigateObjName(address);
        DomPage page = Wb.Dom().Read();
        const bool accepted = CheckAlanDegeri(id, page);
        if (accepted && id.compare("TxtVDKod", Qt::CaseInsensitive) == 0)
            TakePageOffice(page);
        if (accepted && !FParameterForm) {
            RecalcExpressions(page);
            KindFigures(page);
        }
        if (accepted && rules_)
            rules_->PageCommand(*this, address, page);
        Wb.Dom().Write(page);
    }
    if (address.contains("ClearFrm")) {
        DomPage page = Wb.Dom().Read();
        DoClearFrm(GetNavigateObjName(address), page);
        Wb.Dom().Write(page);
    }
    if (address.contains("RehberCall")) {
        DomPage page = Wb.Dom().Read();
        HesapKoduRehberi(GetNavigateObjName(address), page);
        Wb.Dom().Write(page);
    }
    if (address.contains("SelfRhbCall")) {
        DomPage page = Wb.Dom().Read();
        DoSelfRhbCall(address, page);
        TakePageOffice(page);
        Wb.Dom().Write(page);
    }
    if (address.contains("EkAlan")) {
        QString id = GetNavigateEkAlanId(address);
        if (FBeyanObj->BeyannameTip() == BynMuhtasar && id == "Ek5" && RdgMuh.Visible() && RdgMuh.ItemIndex() == 0)
            id = "Ek11";
        const DefinitionNode annex = FBeyanObj->EkAlan(id);
        if (!annex.IsNull()) {
            ShowAnnex(AnnexOpeningOf(annex));
            // The annex's rows may have changed the figures that the page takes from them.
            DomPage page = Wb.Dom().Read();
            if (!FParameterForm)
                KindFigures(page);
            if (rules_)
                rules_->PageCommand(*this, address, page);
            Wb.Dom().Write(page);
        }
    }
}

AnnexOpening TFrmBeyanHtml::AnnexOpeningOf(const DefinitionNode& annex) const
{
    // An annex's rows are the declaration's saved values, also where the parameters' page opened them: they are kept
    // under the declaration's right, where the right to the parameters let a user who may only look at the
    // declaration change them.
    AnnexOpening opening{.key = Key(u'S'),
                         .annex = annex,
                         .personelSirket = FPersonelSirket.join(u','),
                         .year = NedtYil.Text(),
                         .donemTipi = Tip_,
                         .program = form_.declarationProgram};
    if (FCheckedAyList.isEmpty())
        return opening;
    const int first = FCheckedAyList.first().toInt() + 1;
    const int last = FCheckedAyList.last().toInt() + 1;
    // A quarter may cross the year's end, a VAT return's from December to February or a special accounting period's;
    // its days run from its first month in the year before to its last in the year chosen.
    const PeriodDays days = PeriodDaysOf(Year(), FirstMonthOfRun(FCheckedAyList), LastMonthOfRun(FCheckedAyList));
    opening.start = days.start;
    opening.end = days.end;
    opening.month = QString::number(first);
    // The provisional tax's annexes read the books up to the period's end.
    if (FBeyanObj->BeyannameTip() == GGecici) {
        opening.month = QString::number(last);
        opening.donemTipi = FGeciciDonemTip;
    }
    return opening;
}

bool TFrmBeyanHtml::KeyboardInPage() const
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == &Wb || Wb.isAncestorOf(focused));
}

bool TFrmBeyanHtml::CheckAlanDegeri(const QString& id, DomPage& page)
{
    if (!page.Has(id))
        return true;
    const QString value = page.Value(id);
    // The engine may hear only after the window's own leave that the keyboard went to a control of the window, and
    // then the field that the refusal gave the focus back to is left once more: the same refusal is not told twice.
    // That late leave may come when the window has already given the page the keyboard back, as a period tab that
    // stays does; the field, not entered again meanwhile, was not left again by the user.
    const bool keyboardInPage = KeyboardInPage();
    const bool toldAlready = id.compare(FRefusedId, Qt::CaseInsensitive) == 0 && value == FRefusedValue;
    FRefusedId.clear();
    FRefusedValue.clear();
    const QString highlight = FBeyanObj->Style().highlight;
    page.SetBorderColor(id, "");
    const DomElement* active = page.Find(page.ActiveId());
    const bool focusable = active && active->type != "radio" && active->type != "checkbox";
    if (focusable)
        page.SetBorderColor(active->id, "");
    if (value.trimmed().isEmpty()) {
        if (focusable)
            page.SetBorderColor(active->id, highlight);
        page.SetTitle(id, "");
        return true;
    }
    const DefinitionNode col = FBeyanObj->GetColNode(id);
    if (col.IsNull())
        return true;
    FPrevControl = id;
    try {
        if (FParameterForm && col.Text("LogicalTyp") == "Kovrel") {
            if (const auto missing = MissingMaskItem(value)) {
                page.SetTitle(id, "");
                throw Exception(msg::GecersizHesapKodu.Format(*missing));
            }
            StBarHesapInfo.setText(page.Element(id).title);
            return true;
        }
        const QString type = col.Text("DataTyp");
        if (type == "Int" || type == "Dbl") {
            if (!PageFigure(type, value))
                throw Exception(value);
            page.SetValue(id, FormatAmountStr(value));
        } else if (type == "DtTm" && !ParseDate(value.trimmed()).isValid()) {
            throw Exception(value);
        }
        if (focusable)
            page.SetBorderColor(active->id, highlight);
        return true;
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& error) {
        if (focusable)
            page.SetBorderColor(active->id, "");
        page.Select(id);
        Wb.Dom().Write(page);
        // What the page sent after the edit came from a field that the focus has now left.
        Wb.Dom().DropWaiting();
        FLeftRefused = true;
        if (!keyboardInPage) {
            FRefusedId = id;
            FRefusedValue = value;
        }
        if (toldAlready)
            Abort();
        RaiseWarning(msg::GecersizDeger.Format(error.Message));
    }
}

void TFrmBeyanHtml::RecalcExpressions(DomPage& page)
{
    try {
        FBeyanObj->ExpressionControl(page);
    } catch (const Exception& error) {
        Wb.Dom().Write(page);
        RaiseWarning(error.Message);
    }
}

void TFrmBeyanHtml::KindFigures(DomPage& page)
{
    const auto amount = [&](const char* id) { return page.Has(id) ? SafeStrToFloat(page.Value(id)) : Decimal(); };
    const auto write = [&](const char* id, Decimal value) {
        if (page.Has(id))
            page.SetValue(id, FormatAmount(value));
    };
    switch (FBeyanObj->BeyannameTip()) {
    case BynKdv: {
        const Decimal carried = amount("txt85"), offset = amount("txt94");
        write("txt91", carried > 0 && carried > offset ? carried - offset : Decimal());
        const Decimal left = amount("txt37") - amount("txt31");
        Decimal payable = left >= 0 && left - amount("txt40") > 0 ? left - amount("txt40") : Decimal();
        if (amount("txt90") > offset)
            payable += amount("txt90") - offset;
        write("txt41", payable);
        break;
    }
    case GGecici: {
        write("txtMatrahIstisna", AnnexTotal(Key(u'S'), "Ek3", "%kar%"));
        const Decimal deductions = AnnexTotal(Key(u'S'), "Ek4", "%tutar%");
        write("txtindirimtoplam", deductions);
        const Decimal left = amount("txt16b") - deductions;
        write("txt23b", left > 0 ? left : Decimal());
        // The return's own stamp duty, and as much again for each business summary (Ek7) and self-employment
        // summary (Ek2).
        const Decimal summary = AnnexRate("geciciDamgaOzet");
        write("DamgaVergisi", summary * AnnexRowCount(Key(u'S'), "Ek7") + AnnexRate("geciciDamga") +
                                  summary * AnnexRowCount(Key(u'S'), "Ek2"));
        // The tax and what is left to pay are worked out from the base just written.
        RecalcExpressions(page);
        break;
    }
    default: break;
    }
}

void TFrmBeyanHtml::DoClearFrm(const QString& id, DomPage& page)
{
    // The user has come back into a field: leaving it again is a leave of its own.
    if (KeyboardInPage()) {
        FRefusedId.clear();
        FRefusedValue.clear();
    }
    const DefinitionNode col = FBeyanObj->GetColNode(id);
    if (!col.IsNull() && page.Has(id)) {
        const bool mask = FParameterForm && col.Text("LogicalTyp") == "Kovrel";
        const QString value = page.Value(id);
        // A text that the field refuses stays as it was typed, for the user to correct: made a figure, "1234.56"
        // would be taken as 123456 when the field is left again.
        if (!mask && IsNumberType(col.Text("DataTyp")) && !value.trimmed().isEmpty()) {
            const std::optional<Decimal> figure = PageFigure(col.Text("DataTyp"), value);
            page.SetEditedValue(id, figure ? FormatPlain(*figure) : value);
        }
        // Whatever the field holds: the line would otherwise name the field before it.
        StBarHesapInfo.setText(page.Element(id).title.isEmpty() ? col.Text("Caption") : page.Element(id).title);
    }
    MoveHighlight(id, page);
}

void TFrmBeyanHtml::MoveHighlight(const QString& id, DomPage& page)
{
    const QString highlight = FBeyanObj->Style().highlight;
    if (!FPrevControl.isEmpty() && page.Has(FPrevControl) && page.Element(FPrevControl).borderColor == highlight)
        page.SetBorderColor(FPrevControl, "");
    if (page.Has(id)) {
        page.SetBorderColor(id, highlight);
        // A user who has moved on meanwhile keeps the field he is in.
        if (page.ActiveId().isEmpty())
            page.Focus(id);
    }
}

void TFrmBeyanHtml::HesapKoduRehberi(const QString& id, DomPage& page)
{
    FPrevControl = id;
    const QString chosen = RehberCagir({.Table = "MUPLAN",
                                        .Columns = {{"HESAP_KODU", msg::HesapKodu}, {"HS_ADI", msg::HesapAdi}},
                                        .Title = msg::HesapKoduRehberi,
                                        .MultipleChoice = true});
    // A list given up leaves the mask that the field holds.
    if (chosen.isEmpty() || !page.Has(id))
        return;
    page.SetValue(id, MaskOfChosenAccounts(chosen));
    page.SetTitle(id, "");
    StBarHesapInfo.setText({});
}

void TFrmBeyanHtml::DoSelfRhbCall(const QString& address, DomPage& page)
{
    FPrevControl = page.ActiveId();
    const QString command = address.mid(address.indexOf("SelfRhbCall=") + qsizetype(qstrlen("SelfRhbCall=")));
    const qsizetype dash = command.indexOf(u'-');
    const QStringList fields = command.left(dash).split(u',');
    QString list = command.mid(dash + 1);
    if (list == "VdKod2") {
        const QString office = ChooseTaxOffice();
        if (!office.isEmpty() && page.Has("TxtVdKod"))
            page.SetValue("TxtVdKod", office);
        return;
    }
    if (RdgMuh.Visible() && RdgMuh.ItemIndex() == 2 && list == "TKod")
        list = "TKod2";
    const DefinitionNode rows = FBeyanObj->Rehber(list);
    if (rows.IsNull())
        return;
    const QStringList values = ChooseFromDefinitionList(rows);
    // The fields take the chosen row's values by their positions; an empty one takes none.
    for (int i = 0; i < fields.size() && i < values.size(); ++i) {
        if (!fields[i].trimmed().isEmpty() && page.Has(fields[i].trimmed()))
            page.SetValue(fields[i].trimmed(), values[i]);
    }
}

void TFrmBeyanHtml::WbEnter(bool unlessFocused)
{
    if (FPrevControl.trimmed().isEmpty())
        return;
    DomPage page = Wb.Dom().Read();
    if (unlessFocused && !page.ActiveId().isEmpty())
        return;
    if (page.Has(FPrevControl))
        page.Focus(FPrevControl);
    Wb.Dom().Write(page);
    FPrevControl.clear();
}

void TFrmBeyanHtml::PrepareElectronicDeclaration()
{
    // Every page is stored, a required field left empty stopping it, before the page is handed on.
    if (!StorePages(true, true))
        return;
    FInnerHtml = PageState();
    RaiseUnavailable(msg::EskiBeyanProgrami);
}

void TFrmBeyanHtml::PrintPage()
{
    FLeftRefused = false;
    Wb.Dom().Flush();
    const int sayfa = CmbSayfaNo.ItemIndex() + 1;
    // A user who may only look at the declaration prints what the page shows, and keeps nothing of it: the page's
    // figures stay unsaved, as its closing then says.
    const bool keep = MayStore(Access::Add, false);
    SaveSayfaDegerleri(sayfa, true, true, keep);
    if (keep)
        KeepPageState(sayfa);
    for (TKovEdit* margin : {&NedtSol, &NedtUst}) {
        if (margin->Text().trimmed().isEmpty())
            AbortAt(*margin);
    }
    if (keep)
        SavePrintMargins(form_.resName, sayfa - 1, FVDKod, {NedtSol.Text().toInt(), NedtUst.Text().toInt()});
    PrintJob job(QString("%1 - %2").arg(windowTitle()).arg(sayfa), PagePrintPaper());
    if (job.Ask(this))
        PrintDefinitionPage(FBeyanObj->Document(), sayfa, NedtSol.Text().toInt(), NedtUst.Text().toInt(), job);
}

void TFrmBeyanHtml::ReadBasimKenarlari()
{
    const PrintMargins margins = ReadPrintMargins(form_.resName, CmbSayfaNo.ItemIndex(), FVDKod);
    NedtSol.SetText(QString::number(margins.left));
    NedtUst.SetText(QString::number(margins.top));
    FMarginsPage = CmbSayfaNo.ItemIndex();
    FMarginsOffice = FVDKod;
}

void TFrmBeyanHtml::CmbSayfaNoExit()
{
    if (CmbSayfaNo.ItemIndex() != FMarginsPage || FVDKod != FMarginsOffice)
        ReadBasimKenarlari();
}

void TFrmBeyanHtml::ClearStoredValues()
{
    if (FCheckedAyList.isEmpty())
        RaiseWarning(msg::AySecilmeli);
    if (!MayStore(Access::Delete) || !Ask(FParameterForm ? msg::ParametrelerSilinsinMi : msg::KayitlarSilinsinMi))
        return;
    StoredKey key = Key(FParameterForm ? u'P' : u'S');
    key.beyanKod = GetBeyanKod(NedtYil.Text(), RdGrpAylik.ItemIndex(), FCheckedAyList);
    DeleteStoredValues(key);
}

namespace {

/// Each field's share of the page's state, with the page it stands on, in the order of the definition's fields.
QList<std::pair<int, QString>> FieldStates(const TBeyanObj& beyanObj, bool parameterForm, const DomPage& page)
{
    QList<std::pair<int, QString>> states;
    for (const PageField& field : beyanObj.Fields()) {
        const DomElement* element = page.Find(field.id);
        if (!element)
            continue;
        // An amount counts by its figure: the field that holds the keyboard shows it as typed, 19000, and shows it
        // grouped, 19.000, once it is left, which is no change of the user's.
        QString value = element->value;
        const DefinitionNode col = beyanObj.GetColNode(field.id);
        const bool mask = parameterForm && TBeyanObj::GetLogicalType(col) == lgcKovrel;
        if (!col.IsNull() && !mask && IsNumberType(col.Text("DataTyp"))) {
            if (const Decimal figure = SafeStrToFloat(value); figure != 0)
                value = FormatPlain(figure);
        }
        states << std::pair(col.IsNull() ? 0 : TBeyanObj::PageOf(col), value + (element->checked ? "1" : "0"));
    }
    return states;
}

constexpr QChar kStateSeparator = u'\x1f';

} // namespace

void TFrmBeyanHtml::ReadActiveFieldValue(QChar kind)
{
    DomPage page = Wb.Dom().Read();
    const QString id = page.ActiveId();
    if (id.isEmpty() || FBeyanObj->GetColNode(id).IsNull())
        return;
    const QList<std::pair<int, QString>> before = FieldStates(*FBeyanObj, FParameterForm, page);
    for (const StoredValue& value : ReadStoredValues(Key(kind))) {
        if (value.field.compare(id, Qt::CaseInsensitive) != 0)
            continue;
        const QMap<QString, Decimal> sums =
            kind == u'P' && !FParameterForm ? ParameterSums({value}) : QMap<QString, Decimal>();
        SetAlanDegeri(page, id, value.value, kind == u'P', sums);
        DoClearFrm(id, page);
        // The value read back counts as the field's entry: the figures that follow it are worked out as after a
        // typed one, so that the page saves and prints totals of the values it shows.
        if (!FParameterForm) {
            RecalcExpressions(page);
            KindFigures(page);
            if (rules_)
                rules_->PageCommand(*this, "ObjName=" + id, page);
        }
    }
    page.Focus(id);
    Wb.Dom().Write(page);
    // The value read back, and the figures worked out from it, count as stored; what else was typed since the last
    // save is still asked about as the window closes.
    const QList<std::pair<int, QString>> after = FieldStates(*FBeyanObj, FParameterForm, Wb.Dom().Read());
    KeepStates([&](int index, int) { return before.size() != after.size() || before[index] != after[index]; });
}

QString TFrmBeyanHtml::PageState()
{
    QStringList values;
    for (const auto& [sayfa, state] : FieldStates(*FBeyanObj, FParameterForm, Wb.Dom().Read()))
        values << state;
    return values.join(kStateSeparator);
}

void TFrmBeyanHtml::KeepStates(const std::function<bool(int index, int sayfaNo)>& taken)
{
    const QList<std::pair<int, QString>> now = FieldStates(*FBeyanObj, FParameterForm, Wb.Dom().Read());
    if (FInnerHtml.isEmpty()) {
        FInnerHtml = PageState();
        return;
    }
    QStringList kept = FInnerHtml.split(kStateSeparator);
    // Measured with other fields than it now holds, the page is left for its closing to ask about.
    if (kept.size() != now.size())
        return;
    for (int i = 0; i < now.size(); ++i) {
        if (taken(i, now[i].first))
            kept[i] = now[i].second;
    }
    FInnerHtml = kept.join(kStateSeparator);
}

void TFrmBeyanHtml::KeepPageState(int sayfaNo)
{
    KeepStates([sayfaNo](int, int sayfa) { return sayfa == sayfaNo; });
}

void TFrmBeyanHtml::SyncFormInnerHtml(QChar mode)
{
    if (mode == u'I')
        FOnInitInnerHTML = Wb.Dom().InnerHtml("frm1");
    else if (mode == u'G')
        Wb.Dom().SetInnerHtml("frm1", FOnInitInnerHTML);
    else if (mode == u'S')
        FInnerHtml = PageState();
}

void TFrmBeyanHtml::FormKeyDown(KeyStroke& key)
{
    if (!key.Is(Qt::Key_F2) || ActiveControl() != &Wb || !PageShown() || !FBeyanObj)
        return;
    key.Handled = true;
    if (const QString command = FBeyanObj->ListCommand(Wb.Dom().Read().ActiveId()); !command.isEmpty())
        WbBeforeNavigate2(command);
}

void TFrmBeyanHtml::FormActivate()
{
    TKovForm::FormActivate();
    // Once the window's own focus handling is done.
    if (PcBeyan.ActivePage() == &TsBeyanHtml)
        QTimer::singleShot(0, &Wb, [this] { Guarded([this] { WbEnter(true); }); });
    if (rules_ && !FParameterForm && PcBeyan.ActivePage() == &TsBeyanHtml) {
        DomPage page = Wb.Dom().Read();
        rules_->Activated(*this, page);
        Wb.Dom().Write(page);
    }
}

bool TFrmBeyanHtml::FormCloseQuery()
{
    if (!TKovForm::FormCloseQuery())
        return false;
    if (!MayLetPageGo(false))
        return false;
    FIsClosing = true;
    return true;
}

bool TFrmBeyanHtml::MayLetPageGo(bool untilSaved)
{
    if (rules_ && PcBeyan.ActivePage() == &TsBeyanHtml)
        rules_->Closing(*this);
    // The tab takes the keyboard before the page is let go, so that the field is left first: a figure that it refuses
    // is told then, and the page stays with it rather than asking.
    FLeftRefused = false;
    Wb.Dom().Flush();
    if (untilSaved && FLeftRefused)
        return false;
    if (FInnerHtml.isEmpty() || PageState() == FInnerHtml)
        return true;
    switch (MesajGoster(msg::DegisiklikKaydedilsinMi, MessageKind::Question)) {
    case Answer::Cancel: return false;
    case Answer::Yes:
        // Asked from a key typed in the page, as Escape or Ctrl+Tab, the window leaves the field as a button would,
        // so that the figures worked out from it are saved with it. A figure that the field refuses as it is left is
        // told, and the window stays with the field for it to be corrected, as the save stops on what it refuses.
        FLeftRefused = false;
        Wb.Dom().Flush(true);
        if (FLeftRefused)
            return false;
        SaveBeyan();
        return !untilSaved || PageState() == FInnerHtml;
    default:
        // What was let go stays in the page until it is entered again and filled anew: it is not asked about again,
        // as on closing from the period tab, where a yes would store it.
        FInnerHtml = PageState();
        return true;
    }
}

} // namespace tavelmor::pages
