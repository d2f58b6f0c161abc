// The withholding return's page: chosen with its tax office, filled with its lines' totals and its annexes' totals,
// and with the payroll's figures: the wages and each month's workplace figures from the payroll package, and in the
// parameters the head counts, the stamp duty and a payment type's sums from the payroll books.

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/lookup.h"
#include "core/lib/sql_text.h"
#include "core/lib/standard_lookups.h"
#include "core/lib/version.h"
#include "declarations/framework/register/payroll_link.h"
#include "declarations/pages/declaration_page_form.h"
#include "declarations/pages/page_messages.h"
#include "declarations/pages/page_text.h"
#include "declarations/pages/tax_office.h"
#include "declarations/pages/withholding_payroll.h"
#include "declarations/pages/withholding_totals.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/widgets/containers.h"
#include "ui/controls/controls.h"
#include "ui/controls/lookup_button.h"
#include "ui/html/dom_bridge.h"
#include "ui/html/web_browser.h"

#include <functional>

namespace tavelmor::pages {

namespace msg {
constexpr Message IsyeriKodu{420};
constexpr Message MuhtasarTanimi{2070};
constexpr Message IsyeriBilgiliTanim{2071};
constexpr Message IsyeriBilgiliKisaTanim{2968};
constexpr Message BeyannameTuru{2075};
constexpr Message MuhtasarParametreleri{2076};
constexpr Message PersonelSirketleri{2081};
constexpr Message VergiDairesi{2287};
constexpr Message MuhtasarBeyanname{13750};
constexpr Message PersonelSirketi{13751};
constexpr Message KovrelBordrodanGetir{13752};
constexpr Message AsgariUcretlerAyrilsin{13753};
constexpr Message PersonelSirketKodlari{13754};
constexpr Message IsyeriBilgisiYok{13756};
constexpr Message Unvan{13757};
constexpr Message IsyeriBilgisiOkunamadi{13758};
constexpr Message BordroBaglantisiHatali{13760};
constexpr Message UcretSatirlariOkunamadi{15089};
constexpr Message CalisanSayilariOkunamadi{15090};
} // namespace msg

namespace {

/// The definitions that carry the workplaces' figures, and the short one of them that hides what it lacks.
constexpr int kFirstDefinition = 0;
constexpr int kShortDefinition = 2;

/// What the short definition leaves out: three lines of withholdings, the second and third months' workplaces and
/// two annexes.
QStringList ShortDefinitionHides()
{
    QStringList ids{"RowkvkVergiKesintisi", "RowMenkulK\u0131yYatFonlari", "RowMevduatHesabiVadeDeg"};
    for (int block = 3; block <= 6; ++block) {
        for (int cell = 1; cell <= 8; ++cell)
            ids << QString("txtCKS%1%2").arg(block).arg(cell);
    }
    return ids << "txtEk4"
               << "txtEk5";
}

/// The annex totals that the page shows: its cell, the annex, the pattern of the annex's columns.
struct AnnexFigure {
    const char* cell;
    const char* annex;
    const char* columns;
};
constexpr AnnexFigure kAnnexFigures[] = {
    {"txtTecilTutar", "Ek23", "%SBGhgv%"},
    {"txtSigUcretTop", "Ek32", "%SGKBildirimHakEdilenUcret%"},
    {"txtSigIstTop", "Ek32", "%SGKBildirimPrimIkramiye%"},
    {"txtSigMatTop", "Ek32", "%SGKBildirimIlgiliDonemGvMatrah%"},
    {"txtSigHesGelVerTop", "Ek32", "%SGKBildirimHesaplananGelirVergisi%"},
    {"txtSigAsgUcrIstGvTop", "Ek32", "%SGKBildirimAsgariUcretIstisnaGVTutari%"},
    {"txtSigGelVerKesTop", "Ek32", "%SGKBildirimGvKesinti%"},
    {"txtSigAsgUcrIstDvTop", "Ek32", "%SGKBildirimAsgariUcretIstisnaDVTutari%"},
    {"txtSigDamgaVerKesTop", "Ek32", "%SGKBildirimDamgaVergisiKesintisi%"},
};
/// The deduction of law 5746 is the total of the stoppage annex.
constexpr AnnexFigure k5746{"txt5746", "Ek21", "%GVStopajTerkinEdilecekTutar%"};

/// The options that the return keeps beside its values, as parameters of the period.
const char* const kAsgUcrAyir = "AsgUcrAyir";
const char* const kPerIsyeri = "PerIsyeri";

void WriteAmount(DomPage& page, const QString& id, Decimal value)
{
    if (page.Has(id))
        page.SetValue(id, FormatAmount(value));
}

/// Reads from the payroll books. Books that cannot give what is read leave the page as it is, and say so in the
/// window's words, with the books' own answer folded below.
bool ReadsPayroll(Message told, const std::function<void()>& read)
{
    try {
        Transaction probe;
        read();
        probe.Commit();
        return true;
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& error) {
        PresentNotice({.text = told.Text(), .kind = MessageKind::Warning, .source = told, .details = error.Message});
        return false;
    }
}

class WithholdingPageRules : public PageFormRules {
public:
    LayoutItems PeriodControls(TFrmBeyanHtml& window) override
    {
        window_ = &window;
        taxOffice_.emplace(window);
        PersonelSirketi_ = &window.Add<TKovEdit>("PersonelSirketi", {.Width = 60, .ReadOnly = true});
        rhbPersonel_ = &window.Add<TRehberBtn>("rhbPersonel", msg::PersonelSirketleri);
        rhbPersonel_->OnClick += [this] { rhbPersonelClick(); };
        // Its field only shows the companies, and takes no keyboard: Tab stops at the button, which Space presses.
        rhbPersonel_->setFocusPolicy(Qt::TabFocus);
        // The tax office takes the place of the parameters' copy button, which stands right below it.
        return {Field{msg::PersonelSirketi, *PersonelSirketi_, *rhbPersonel_}, taxOffice_->Row(msg::VergiDairesi)};
    }

    LayoutItems PageControls(TFrmBeyanHtml& window) override
    {
        pNLpER_ = &window.Add<TPanel>("pNLpER");
        ChbAsgUcret_ = &window.Add<TKovCheckBox>("ChbAsgUcret", msg::AsgariUcretlerAyrilsin);
        NedtSirkKodlari_ = &window.Add<TKovEdit>("NedtSirkKodlari", {.MaxLength = 100, .Width = 24});
        GetBordro_ = &window.Add<TKovBitButton>("GetBordro", msg::KovrelBordrodanGetir);
        ChbAsgUcret_->OnExit += [this] { RefreshOlderPayroll(); };
        NedtSirkKodlari_->OnExit += [this] { RefreshOlderPayroll(); };
        GetBordro_->OnClick += [this] { GetBordroClick(); };
        return {Panel{*pNLpER_, Row{*ChbAsgUcret_, Field{msg::PersonelSirketKodlari, *NedtSirkKodlari_}}}, Stretch{},
                *GetBordro_};
    }

    void Created(TFrmBeyanHtml& window) override
    {
        const bool parameters = window.ParameterForm();
        // The payroll books answer or not once, for the window's life.
        payroll_ = GetPaketBaglantisi();
        const bool payroll = payroll_.has_value();
        // The older payroll's figures only where its pay lines are there: the package's own books need not hold them.
        // A probe that the server refuses is told, and the page opens without the payroll's figures.
        try {
            payLines_ = payroll && HasPayLines(*payroll_);
        } catch (const Exception& error) {
            payLines_ = false;
            ShowException(error);
        }
        // The field hides with its panel: its caption lines up with the print margins' "Sol" above, which took the
        // width of a caption that does not show.
        for (Control* control : std::initializer_list<Control*>{pNLpER_, NedtSirkKodlari_})
            control->SetVisible(payLines_ && parameters);
        TRadioGroup& choice = window.DefinitionChoice();
        choice.SetCaption(msg::BeyannameTuru);
        choice.SetItems({msg::MuhtasarTanimi, msg::IsyeriBilgiliTanim, msg::IsyeriBilgiliKisaTanim});
        choice.SetItemIndex(kFirstDefinition);
        choice.SetVisible(!parameters);
        choice.OnClick += [this] { RdgMuhClick(); };
        officeOnPeriodTab_ = IsVersionAtLeast(9, 0, 19);
        taxOffice_->SetVisible(officeOnPeriodTab_);
        for (Control* control : std::initializer_list<Control*>{PersonelSirketi_, rhbPersonel_})
            control->SetVisible(payroll);
        rhbPersonel_->SetEnabled(payroll && parameters);
        GetBordro_->SetVisible(false);
    }

    bool ChoosesTaxOffice(const TFrmBeyanHtml&) const override { return officeOnPeriodTab_; }

    bool MayLeavePeriod(TFrmBeyanHtml&) override
    {
        if (!taxOffice_->Given())
            return false;
        // The period's values are kept under the office's code: one that names no office is corrected first.
        return !taxOffice_->RefusesCode();
    }

    void PageEntered(TFrmBeyanHtml& window, DomPage& page) override
    {
        ShowPayrollButton(window);
        ShowTaxOffice(window, page);
        if (page.Has("txtVDAdi") && page.Value("txtVDAdi").trimmed().isEmpty() && !window.VDKod().isEmpty())
            page.SetValue("txtVDAdi", taxOffice_->Name());
        // The tax of each line as it was last filled: its parameter's year to date, or the amount saved over it.
        for (auto kept = window.FKeptTaxes.cbegin(); kept != window.FKeptTaxes.cend(); ++kept) {
            if (page.Has(kept.key()))
                page.SetValue(kept.key(), kept.value());
        }
        WriteAnnexFigures(window, page);
        WriteAmount(page, k5746.cell, AnnexTotal(window.Key(u'S'), k5746.annex, k5746.columns));
        WorkOutWithholdingTotals(page);
        if (payroll_)
            FillWorkplaceBlocks(window, page);
        // The return stores the options with its values, and has no field of them: it keeps the parameters' own,
        // where it wrote its empty ones over the workplace codes and the choice typed in the parameters.
        ReadOptions(window);
        ShowDefinition(window, page);
    }

    void ParameterPageEntered(TFrmBeyanHtml& window, DomPage& page) override
    {
        ShowPayrollButton(window);
        ReadOptions(window);
        ShowDefinition(window, page);
    }

    void PageCommand(TFrmBeyanHtml& window, const QString& address, DomPage& page) override
    {
        const QString id = address.contains("ObjName") ? GetNavigateObjName(address) : QString();
        if (window.ParameterForm()) {
            if (WithholdingLineOf(id) != 0 &&
                id.compare(QString("txt%1").arg(WithholdingLineOf(id)), Qt::CaseInsensitive) == 0)
                PaymentTypeSums(window, id, page);
            return;
        }
        // An annex's window closed: what the page takes from the annexes follows their rows as they were saved.
        if (address.contains("EkAlan"))
            WriteAnnexFigures(window, page);
        WriteAmount(page, k5746.cell, AnnexTotal(window.Key(u'S'), k5746.annex, k5746.columns));
        WorkOutWithholdingTotals(page);
    }

    void Saved(TFrmBeyanHtml& window) override
    {
        SaveStoredValues(window.Key(u'P'), {{kAsgUcrAyir, ChbAsgUcret_->Checked() ? "1" : "0"},
                                            {kPerIsyeri, NedtSirkKodlari_->Text().trimmed()}});
    }

private:
    /// The options of the period's parameters: the minimum-wage earners apart, and the workplace codes.
    void ReadOptions(TFrmBeyanHtml& window)
    {
        ChbAsgUcret_->SetChecked(false);
        NedtSirkKodlari_->SetText({});
        for (const StoredValue& value : ReadStoredValues(window.Key(u'P'))) {
            if (value.field.compare(kAsgUcrAyir, Qt::CaseInsensitive) == 0)
                ChbAsgUcret_->SetChecked(value.value == "1");
            else if (value.field.compare(kPerIsyeri, Qt::CaseInsensitive) == 0)
                NedtSirkKodlari_->SetText(value.value);
        }
    }

    static void WriteAnnexFigures(TFrmBeyanHtml& window, DomPage& page)
    {
        const StoredKey key = window.Key(u'S');
        for (const AnnexFigure& figure : kAnnexFigures)
            WriteAmount(page, figure.cell, AnnexTotal(key, figure.annex, figure.columns));
    }

    void RdgMuhClick()
    {
        const int chosen = window_->DefinitionChoice().ItemIndex();
        // The workplaces belong to the definitions that carry them: they go when the choice leaves those.
        if (chosen != shownDefinition_ && (chosen == kFirstDefinition || shownDefinition_ == kFirstDefinition)) {
            window_->FPersonelSirket.clear();
            PersonelSirketi_->SetText({});
            shownDefinition_ = chosen;
        }
        rhbPersonel_->SetEnabled(chosen != kFirstDefinition);
    }

    void rhbPersonelClick()
    {
        if (!payroll_)
            return;
        const QString chosen = RehberCagir({.Table = GetDBTableName(payroll_->dbName, "TBLSIRKET"),
                                            .Columns = {{"ISYERI", msg::IsyeriKodu}, {"UNVAN", msg::Unvan}},
                                            .Title = msg::PersonelSirketleri,
                                            .Restriction = QString("%1 = 'A'").arg(spare::bordrosirket::Durum),
                                            .MultipleChoice = true,
                                            .OtherBooks = true,
                                            .Books = PayrollConnection(*payroll_)});
        if (chosen.isEmpty())
            return;
        window_->FPersonelSirket = ChosenKeys(chosen);
        PersonelSirketi_->SetText(window_->FPersonelSirket.join(u';'));
    }

    int Definition(TFrmBeyanHtml& window) const
    {
        return window.DefinitionChoice().Visible() ? window.DefinitionChoice().ItemIndex() : kFirstDefinition;
    }

    /// Where the period tab chooses the office, the page's field of it shows that office and takes no typing, nor a
    /// choice from its list: an office typed there stored the page under it, apart from the annexes' rows, which stay
    /// with the period tab's office, and from what the period tab reads when the return is opened again.
    void ShowTaxOffice(const TFrmBeyanHtml& window, DomPage& page) const
    {
        if (!officeOnPeriodTab_)
            return;
        if (page.Has("TxtVDKod")) {
            page.SetValue("TxtVDKod", window.VDKod());
            page.SetAttribute("TxtVDKod", "disabled", "disabled");
        }
        if (page.Has("btnVDRehber"))
            page.SetAttribute("btnVDRehber", "disabled", "disabled");
    }

    void ShowPayrollButton(TFrmBeyanHtml& window)
    {
        GetBordro_->SetVisible(Definition(window) != kFirstDefinition);
        GetBordro_->SetEnabled(window.AyTip() == 0);
    }

    void ShowDefinition(TFrmBeyanHtml& window, DomPage& page)
    {
        const bool shortOne = Definition(window) == kShortDefinition;
        for (const QString& id : ShortDefinitionHides()) {
            if (page.Has(id))
                page.SetDisplayed(id, !shortOne);
        }
        // The first definition's workplaces open from the link of the others' (Ek5); they have no link of their own.
        if (page.Has("txtEk11"))
            page.SetDisplayed("txtEk11", false);
    }

    QList<int> Months(const TFrmBeyanHtml& window) const
    {
        QList<int> months;
        for (const QString& entry : window.CheckedMonths())
            months << entry.toInt() + 1;
        return months;
    }

    /// Each month's workplace figures, two blocks to a month at the month's place in the period ("1. ay" to "3. ay"),
    /// as far as the page has blocks; a month that the package holds nothing of leaves its blocks as they are.
    void FillWorkplaceBlocks(TFrmBeyanHtml& window, DomPage& page)
    {
        QList<WorkplaceBlock> blocks;
        const QList<int> months = Months(window);
        // Payroll books that cannot give the figures leave the rest of the page filled, and say why.
        try {
            Transaction probe;
            blocks = PayrollWorkplaceBlocks(*payroll_, window.FPersonelSirket, window.Year(), months);
            probe.Commit();
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& error) {
            Warn(msg::IsyeriBilgisiOkunamadi.Format(error.Message));
            return;
        }
        if (blocks.isEmpty()) {
            Tell(msg::IsyeriBilgisiYok);
            return;
        }
        for (int at = 0; at < blocks.size(); ++at) {
            const qsizetype place = months.indexOf(blocks[at].month);
            if (place < 0)
                continue;
            const int k = 2 * int(place) + at % 2;
            const auto cell = [k](int number) { return QString("txtCKS%1%2").arg(k + 1).arg(number); };
            for (int c = 0; c < 3; ++c) {
                if (page.Has(cell(c + 1)))
                    page.SetValue(cell(c + 1), QString::number(blocks[at].counts[c]));
            }
            for (int c = 0; c < 5; ++c)
                WriteAmount(page, cell(c + 4), blocks[at].amounts[c]);
        }
    }

    void GetBordroClick()
    {
        // Without payroll books there is nothing to fetch, and the press says why, as the annexes' does.
        if (!payroll_) {
            Tell(msg::BordroBaglantisiHatali);
            return;
        }
        if (window_->FPersonelSirket.isEmpty() || !window_->PageShown())
            return;
        // Books gone since the window opened are a failed link too. Books that open and cannot give the wages leave
        // the rows as they are, and say so in the window's words, with the books' own answer folded below.
        if (!GetPaketBaglantisi()) {
            Tell(msg::BordroBaglantisiHatali);
            return;
        }
        QList<PaymentTypeSum> sums;
        if (!ReadsPayroll(msg::UcretSatirlariOkunamadi,
                          [&] { sums = PayrollWageSums(*payroll_, window_->FPersonelSirket); }))
            return;
        DomPage page = window_->Browser().Dom().Read();
        for (const PaymentTypeSum& sum : sums) {
            const QString line = sum.code == "011" ? "txt8" : "txt9";
            if (!page.Has(line))
                continue;
            page.SetValue(line, sum.code);
            WriteAmount(page, line + "a", sum.gross);
            WriteAmount(page, line + "b", sum.tax);
        }
        WorkOutWithholdingTotals(page);
        window_->Browser().Dom().Write(page);
    }

    /// The payroll books' months of the period, for the workplaces typed; none without them.
    std::optional<PayrollMonth> OlderPayroll(TFrmBeyanHtml& window) const
    {
        if (!payLines_ || NedtSirkKodlari_->Text().trimmed().isEmpty())
            return std::nullopt;
        QStringList months;
        for (const int month : Months(window))
            months << QString::number(month);
        return PayrollMonth(*payroll_, QString::number(window.Year()), months, NedtSirkKodlari_->Text());
    }

    /// The head counts and the stamp duty of the workplaces typed.
    void RefreshOlderPayroll()
    {
        const std::optional<PayrollMonth> payroll = OlderPayroll(*window_);
        if (!payroll || !window_->PageShown())
            return;
        const bool separated = ChbAsgUcret_->Checked();
        int minimumWage = 0;
        int others = 0;
        if (!ReadsPayroll(msg::CalisanSayilariOkunamadi, [&] {
                if (separated)
                    minimumWage = payroll->Count(Earners::MinimumWage);
                others = payroll->Count(separated ? Earners::Others : Earners::All);
            }))
            return;
        DomPage page = window_->Browser().Dom().Read();
        const auto count = [&](const char* id, int value) {
            if (page.Has(id))
                page.SetValue(id, QString::number(value));
        };
        count("txtCKS11", minimumWage);
        count("txtCKS21", others);
        if (page.Has("txt24") && !page.Value("txt24").trimmed().isEmpty() && TakesFigure(*window_, "txt24")) {
            // The stamp duty is a help: books that cannot give it leave the cell as it was.
            try {
                Transaction probe;
                const Decimal duty = payroll->Sum("TVIDVTUT", Earners::All);
                probe.Commit();
                WriteAmount(page, "txt24", duty);
            } catch (const Exception&) {
            }
        }
        window_->Browser().Dom().Write(page);
    }

    /// A line's gross pay and tax from the payroll books, for the wages' payment types 11 and 12.
    void PaymentTypeSums(TFrmBeyanHtml& window, const QString& id, DomPage& page)
    {
        if (!TakesFigure(window, id + "a") && !TakesFigure(window, id + "b"))
            return;
        const std::optional<PayrollMonth> payroll = OlderPayroll(window);
        if (!payroll || !page.Has(id))
            return;
        const int code = SafeStrToInt(page.Value(id).trimmed());
        const bool separated = ChbAsgUcret_->Checked();
        Earners earners = Earners::All;
        if (code == 11 && separated)
            earners = Earners::MinimumWage;
        else if (code == 12 && separated)
            earners = Earners::Others;
        else if (code != 12)
            return;
        if (TakesFigure(window, id + "a"))
            WriteAmount(page, id + "a", payroll->DecipheredSum("TBRUT", earners));
        if (TakesFigure(window, id + "b"))
            WriteAmount(page, id + "b", payroll->DecipheredSum("TGV_TUT", earners));
    }

    /// Whether a figure of the payroll books may go into the cell. A parameter that names accounts keeps them: the
    /// declaration sums the books over what it names, so a figure written there would name no account, or another
    /// one, and the user's accounts would be lost.
    static bool TakesFigure(const TFrmBeyanHtml& window, const QString& id)
    {
        return !window.ParameterForm() || TBeyanObj::GetLogicalType(window.BeyanObj().GetColNode(id)) != lgcKovrel;
    }

    TFrmBeyanHtml* window_ = nullptr;
    std::optional<TPaketBaglantiBilgileri> payroll_;
    bool payLines_ = false;
    int shownDefinition_ = kFirstDefinition;
    std::optional<TaxOfficeChoice> taxOffice_;
    /// The host asks for the office on the period tab, from 9.0.19 on; before, the page's own field names it.
    bool officeOnPeriodTab_ = false;
    TKovEdit* PersonelSirketi_ = nullptr;
    TRehberBtn* rhbPersonel_ = nullptr;
    TPanel* pNLpER_ = nullptr;
    TKovCheckBox* ChbAsgUcret_ = nullptr;
    TKovEdit* NedtSirkKodlari_ = nullptr;
    TKovBitButton* GetBordro_ = nullptr;
};

const PageForm kMuhtasarBeyan{.resName = "MuhtByn",
                              .pages = 2,
                              .parameterProgram = 236,
                              .declarationProgram = 238,
                              .firstInput = "txtVerKim",
                              .caption = msg::MuhtasarBeyanname,
                              .parameterCaption = msg::MuhtasarParametreleri,
                              .rules = [] { return std::unique_ptr<PageFormRules>(new WithholdingPageRules); }};

} // namespace

REGISTER_PAGE_FORM(TFrmMuhtasarBeyan, kMuhtasarBeyan);

} // namespace tavelmor::pages
