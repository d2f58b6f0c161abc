#pragma once

#include "core/lib/rights.h"
#include "declarations/pages/page_builder.h"
#include "declarations/pages/stored_values.h"
#include "platform/messages.h"
#include "ui/forms/kov_form.h"

#include <functional>
#include <memory>

namespace tavelmor {
class DomPage;
class TKovBitButton;
class TKovCheckBox;
class TKovComboBox;
class TKovEdit;
class TKovWebBrowser;
class TPageControl;
class TRadioGroup;
class TTabSheet;
} // namespace tavelmor

namespace tavelmor::pages {

class TFrmBeyanHtml;
struct AnnexOpening;

/// What one form does beyond the others. Each hook is told after the window's own step of that name.
class PageFormRules {
public:
    virtual ~PageFormRules() = default;
    /// Adds the form's own controls to the period tab, below the months.
    virtual LayoutItems PeriodControls(TFrmBeyanHtml&) { return {}; }
    virtual void Created(TFrmBeyanHtml&) {}
    virtual void MonthClicked(TFrmBeyanHtml&, int /*month*/) {}
    /// May refuse to leave the period tab, telling why.
    virtual bool MayLeavePeriod(TFrmBeyanHtml&) { return true; }
    /// May refuse to copy the parameters of the period, telling why.
    virtual bool MayCopyParameters(TFrmBeyanHtml&) { return true; }
    /// Whether the period tab chooses the tax office whose values the page reads and stores, so that the page's own
    /// field of the office shows that office and a save keeps it.
    virtual bool ChoosesTaxOffice(const TFrmBeyanHtml&) const { return false; }
    /// Adds the form's own controls to a second tool bar of the page's tab.
    virtual LayoutItems PageControls(TFrmBeyanHtml&) { return {}; }
    /// The page has been filled from the stored values of the period.
    virtual void PageEntered(TFrmBeyanHtml&, DomPage&) {}
    /// The parameters' page has been filled from the stored parameters of the period.
    virtual void ParameterPageEntered(TFrmBeyanHtml&, DomPage&) {}
    /// A field of the page was left and its value accepted, or an annex's window was closed: after the window's
    /// own figures.
    virtual void PageCommand(TFrmBeyanHtml&, const QString& /*address*/, DomPage&) {}
    /// Every page has been stored.
    virtual void Saved(TFrmBeyanHtml&) {}
    virtual void Activated(TFrmBeyanHtml&, DomPage&) {}
    /// Before the window asks whether to keep what changed.
    virtual void Closing(TFrmBeyanHtml&) {}
};

/// A form of the older declarations: one row of the forms table.
struct PageForm {
    /// The definition, and the source of its stored values.
    const char* resName;
    int pages;
    int parameterProgram;
    int declarationProgram;
    /// The field that takes the keyboard once the page is filled.
    const char* firstInput;
    Message caption;
    Message parameterCaption;
    /// Whether the window starts with a quarter chosen.
    bool quarterly = false;
    /// Whether the rules ask for the period in place of the year and the months, and tell it by `SetPeriod`.
    bool ownPeriod = false;
    /// Makes the rules of the form for each of its windows; none for a form that does nothing of its own.
    std::unique_ptr<PageFormRules> (*rules)() = nullptr;
};

/// One declaration page in a window: the period is chosen on its first tab ("Yıl/ Ay"), and entering the second
/// shows the page of that period, filled from its stored values, from the books through its parameters and from its
/// annexes. In parameter mode the same page keeps the parameters: account masks where the figure comes from the
/// books. The page reaches the window only by its commands (`TBeyanObj`); the window checks each edited value and
/// works the computed fields out again. Saving stores every page in one upsert each.
class TFrmBeyanHtml : public TKovForm {
public:
    TFrmBeyanHtml(const ProgramContext& context, const PageForm& form);
    ~TFrmBeyanHtml() override;

    /// Runs a page command, as the page sends it or as its link's address reads.
    void WbBeforeNavigate2(const QString& address);
    /// Whether the year and the months on the first tab make a whole period, telling what is missing; a form that
    /// asks for its period itself checks it in its rules. The page and the parameters' copy both need one.
    bool CheckDonemSecimi();
    /// Stores every page: saved values, or parameters in parameter mode; only for a user with the right to add in the
    /// window's program.
    void SaveBeyan();
    /// Whether the user holds that right of the window's program, of the parameters or of the declaration; with `show`
    /// the user is told when not.
    bool MayStore(Access access, bool show = true) const;
    /// Stores every page as `SaveSayfaDegerleri` stores one, once the field that was left for the button is checked
    /// and the figures that follow it worked out; false, having stored nothing, for a user without the right to add.
    bool StorePages(bool beyan, bool zorunlu);
    /// Takes the page's values into the definition, as a print reads them, and keeps them unless `keep` is false.
    void SaveSayfaDegerleri(int sayfaNo, bool beyan, bool zorunlu, bool keep = true);
    void ReadSaklananDegerler(DomPage& page);

    const TBeyanObj& BeyanObj() const { return *FBeyanObj; }
    TKovWebBrowser& Browser() { return Wb; }
    bool ParameterForm() const { return FParameterForm; }
    const PageForm& FormRow() const { return form_; }
    /// The chosen months from 0 for January, in their order.
    const QStringList& CheckedMonths() const { return FCheckedAyList; }
    bool MonthChecked(int month) const;
    int Year() const;
    /// "aylik" or "3aylik".
    const QString& Tip() const { return Tip_; }
    /// The period that the form's own controls chose: its year, its months from 1 in their order, its tax office.
    void SetPeriod(const QString& year, const QList<int>& months, const QString& vdKod);
    /// The key of the stored values of the period: parameters or saved values.
    StoredKey Key(QChar kayitTip) const;
    /// The withholding return names its tax office on its page, where the period tab asks for none.
    bool OfficeOnPage() const;
    /// The tax office whose values the period reads and stores.
    void SetVDKod(const QString& vdKod) { FVDKod = vdKod; }
    const QString& VDKod() const { return FVDKod; }
    /// Whether the page of the period is shown.
    bool PageShown() const;
    /// The choice among a form's definitions (the withholding return's), hidden unless the form shows it.
    TRadioGroup& DefinitionChoice() { return RdgMuh; }
    /// The period's months (0 for January) and its kind: 0 monthly, 1 quarterly.
    int AyTip() const { return FAyTip; }
    /// The carried-over company of a return that begins in January.
    QString FDevirSirket;
    int FDevirYili = 0;
    QString FTxt44Deger;
    /// The provisional tax's kind of period: "gecici" from January, else a special fiscal year's.
    QString FGeciciDonemTip = "gecici";
    /// The withholding return's tax of each line as its parameters' year to date showed it, by the field's id in
    /// lower case; only fields that have a parameter.
    QMap<QString, QString> FKeptTaxes;
    /// The payroll workplaces of the withholding return, their codes in the order chosen.
    QStringList FPersonelSirket;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    /// F2 in a field of the page opens the pick list of the button beside it, as the button does, and nothing in a
    /// field without one: the accounts' list that F2 opens elsewhere has no way into the page.
    void FormKeyDown(KeyStroke& key) override;

private:
    Page PeriodPage();
    void chbAyClick(int month);
    void RdGrpAylikClick();
    void PcBeyanChange();
    /// Asks whether to keep what was typed into the page since it was filled or saved, when anything was: yes saves
    /// it, no lets it go. False when the user cancels, or when a figure that the field refuses as it is left stops
    /// the save; with `untilSaved`, also when the save did not go through.
    bool MayLetPageGo(bool untilSaved);
    void SetSayfaDonemBilgisi(DomPage& page);
    /// The office typed or chosen on the page becomes the window's, where the page names it.
    void TakePageOffice(const DomPage& page);
    void SetAlanDegeri(DomPage& page, const QString& id, const QString& value, bool fromParameters,
                       const QMap<QString, Decimal>& sums);
    QMap<QString, Decimal> ParameterSums(const QList<StoredValue>& parameters);
    bool KeyboardInPage() const;
    bool CheckAlanDegeri(const QString& id, DomPage& page);
    void RecalcExpressions(DomPage& page);
    void KindFigures(DomPage& page);
    void DoClearFrm(const QString& id, DomPage& page);
    void MoveHighlight(const QString& id, DomPage& page);
    void HesapKoduRehberi(const QString& id, DomPage& page);
    void DoSelfRhbCall(const QString& address, DomPage& page);
    AnnexOpening AnnexOpeningOf(const DefinitionNode& annex) const;
    /// The field that a pick list or another window took the keyboard from gets it back; on the window's activation
    /// only when no field of the page has it, so that a user who has moved on keeps the field he is in.
    void WbEnter(bool unlessFocused = false);
    /// Stores every page, then hands it to the older filing program, which this installation does not have.
    void PrepareElectronicDeclaration();
    /// Prints the chosen page as it shows; its values and margins are kept for a user with the right to add.
    void PrintPage();
    void ClearStoredValues();
    /// The focused field of the page from its parameter or its saved value.
    void ReadActiveFieldValue(QChar kind);
    void ReadBasimKenarlari();
    /// Leaving the page number reads the margins only where another page or office is chosen than those whose
    /// margins are shown, so that margins typed for the next print are not lost to a pass through it.
    void CmbSayfaNoExit();
    /// What the page shows, field by field: the measure of what was changed since it was last stored.
    QString PageState();
    /// Counts the fields of one page as stored, the others' changes still to be asked about as the window closes.
    void KeepPageState(int sayfaNo);
    /// Counts the fields that `taken` names, by their place among the definition's fields and their page, as stored.
    void KeepStates(const std::function<bool(int index, int sayfaNo)>& taken);
    void SyncFormInnerHtml(QChar mode);
    void SetParamModu(bool beyan);

    const PageForm& form_;
    std::unique_ptr<PageFormRules> rules_;
    bool FParameterForm;
    std::unique_ptr<TBeyanObj> FBeyanObj;
    QStringList FCheckedAyList;
    int FAyTip = 0;
    QString FPrevControl;
    /// Whether the check of a field that was left refused its value, since the last save or print began.
    bool FLeftRefused = false;
    /// The field and the value that its check refused as the keyboard left the page for a control of the window,
    /// until the keyboard comes back into the page.
    QString FRefusedId;
    QString FRefusedValue;
    QString FOnInitInnerHTML;
    QString FInnerHtml;
    QString FVDKod;
    /// The page (its index) and the office whose kept margins were read last.
    int FMarginsPage = -1;
    QString FMarginsOffice;
    QString Tip_;
    bool FIsClosing = false;

    TPageControl& PcBeyan;
    TTabSheet& TsSegment;
    TTabSheet& TsBeyanHtml;
    TKovEdit& NedtYil;
    TRadioGroup& RdGrpAylik;
    QList<TKovCheckBox*> ChbAy;
    TRadioGroup& RdgMuh;
    TKovComboBox& CBParaBirim;
    TKovBitButton& BtnParamKopyala;
    TKovBitButton& BtnSakla;
    TKovBitButton& btnTumSaklananOku;
    TKovBitButton& BtnParamDegerOku;
    TKovBitButton& BtnSonSaklananOku;
    TKovBitButton& btnTemizle;
    TKovComboBox& CmbSayfaNo;
    TKovEdit& NedtSol;
    TKovEdit& NedtUst;
    TKovBitButton& BtnBasim;
    TKovBitButton& btnEHazirla;
    TKovWebBrowser& Wb;
    TLabel& StBarHesapInfo;
};

/// Lets the program table open a form of the older declarations by its class name.
#define REGISTER_PAGE_FORM(Window, form)                                                                               \
    static const ::tavelmor::ProgramRegistration registrationOf##Window(                                               \
        #Window, +[](const ::tavelmor::ProgramContext& context) -> ::tavelmor::TBasisKovForm* {                        \
            return new ::tavelmor::pages::TFrmBeyanHtml(context, form);                                                \
        })

} // namespace tavelmor::pages
