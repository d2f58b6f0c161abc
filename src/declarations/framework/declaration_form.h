#pragma once

// The base of every declaration's window: one per family and version, opened by the factory. It carries the toolbar
// of the declaration's actions, the page of its administrative and identity data, the page of who prepared it, and a
// bottom panel for the parameter search and the progress of its runs: the fill of all values, which its cancel button
// stops, and the gateway's jobs. Its engine stores the draft (the controls' values, and the rows of the descriptor's
// grids); its writer makes the file. A family fills the hooks and adds its pages to `pgcBeyanname`:
//
//     TFrmBeyannameXXX_1::TFrmBeyannameXXX_1(const ProgramContext& context, TBeyannameBaseData data)
//         : TFrmBeyannameBase(context, std::move(data), &DeclarationVersion::Find(...)->Descriptor())
//     {
//         Page{tsMatrah, ...}.AttachTo(*this);
//         pgcBeyanname.AddPage(tsMatrah);
//     }
//
// It is two levels below QWidget: the window services it needs (links, import, locks, menus) are those that every
// window's base composes, not a chain of bases.

#include "core/db/rows.h"
#include "declarations/framework/declaration_engine.h"
#include "declarations/framework/declaration_fetch_part.h"
#include "declarations/framework/declaration_source.h"
#include "declarations/framework/parameters/field_parameter_engine.h"
#include "declarations/framework/version_descriptor.h"
#include "declarations/framework/xml/xml_writer.h"
#include "ui/controls/controls.h"
#include "ui/controls/progress_bar.h"
#include "ui/forms/kov_form.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace tavelmor {

class EBeyanWebActions;
class TBeyannameJsonHazirla;
class WindowRun;

/// A part of a declaration's window that takes part in the toolbar's walks, such as the parameter buttons of a field
/// or of a grid: the walks visit the window's widgets in tab order and call the parts they meet.
class DeclarationWindowPart {
public:
    virtual ~DeclarationWindowPart() = default;
    /// "Formu Temizle": empties what the part holds beyond edits and check boxes (a grid's rows).
    virtual void ClearPart() {}
    /// "Tüm Verileri Getir": fetches the part's value from its parameter.
    virtual void FetchPartValue() {}
};

/// What opens the parameter copy of a declaration: the source company and declaration that the user chose, or none.
struct ParameterCopyChoice {
    QString sirket;
    QString beyannameNo;
};
struct IParameterCopyDialog {
    static constexpr const char* kServiceName = "Parametre Kopyala";
    virtual ~IParameterCopyDialog() = default;
    virtual std::optional<ParameterCopyChoice> Ask(TBasisKovForm& owner, const QString& beyannameNo,
                                                   TBeyannameTipi tipi) = 0;
};

class DeclarationCellParameters;
class DeclarationGrid;
struct GridServices;
class LayoutItem;
class TableView;
class TKovBeyannameGridButtons;
class TKovBeyannameParamSaveGetButtons;

class TFrmBeyannameBase : public TBasisKovForm, public DeclarationSource {
public:
    /// The window owns the declaration's data. `descriptor` is the version's table, whose rows the writer and the
    /// grids follow; a window without one writes only what its hooks write.
    TFrmBeyannameBase(const ProgramContext& context, TBeyannameBaseData data,
                      const VersionDescriptor* descriptor = nullptr);
    ~TFrmBeyannameBase() override;

    // The declaration.

    TBeyannameBaseData& Data() { return data_; }
    const TBeyannameBaseData& BeyannameBaseData() const override { return data_; }
    IBeyannameEngine& Engine() const { return *engine_; }
    const VersionDescriptor* Descriptor() const { return descriptor_; }
    QString GetSurum() const override;
    QString GetOrginalCaption() const override;

    // What the writers read.

    Variant FieldValue(const QString& control) const override;
    int GridRowCount(const QString& grid) const override;
    Variant CellValue(const QString& grid, int row, const QString& column) const override;
    void SetCellValue(const QString& grid, int row, const QString& column, const Variant& value) override;
    /// The checks of the identity data, tab by tab (declaration_validation.cpp): the first broken one turns to its
    /// page, focuses its field and raises a warning. A family calls this one first and adds its own.
    bool ValidateFormData() override;
    [[noreturn]] void RaiseBeyanErr(const Caption& message) override;
    void FocusControl(const QString& control, int row) override;
    void FocusCell(const QString& grid, int row, const QString& column) override;
    QString FieldPlace(const QString& control) const override;

    // Helpers of the families.

    /// A column of the company's declaration settings (BFORMMAS), read once; empty without a row.
    QString GetMukellefBilgi(const QString& column);
    /// After a field's value button: an identity field that is still empty takes the company's value, the taxpayer's
    /// or, on the preparer's page, the taxpayer's or the other preparer's as `rgDuzenlemeHSV` says; a phone number of
    /// ten digits or more gives its first three to the area code.
    void FillFromCompany(const QString& control);
    /// The description of a field's parameter; empty without one.
    QString GetTanimParamAciklama(const QString& alanAdi) const;
    /// An amount as the window shows it, with the user's amount decimals.
    QString GetFloatValueForText(Decimal value) const;
    /// A typed amount shown so; empty stays empty.
    QString FormatFloatText(const QString& text) const;
    /// What a family's amount edit does on leaving: its text becomes the amount it holds as the window shows amounts,
    /// 0 for an empty or unreadable one.
    void KovEditExit(Control& edit) const;
    /// Controls that the draft leaves out.
    void AddUnsavedControl(const QString& name);
    /// The behaviour of a grid of the version's descriptor, made when the window is created (its choice columns ask
    /// the engine for their tables); null for a name that is no grid row or no grid of the window. Asking before the
    /// window is created, in a family's constructor, is a fault of the family and raises: a grid's buttons find
    /// their grid by its name when they first need it. Creating a window whose descriptor names a field or a grid
    /// that the window lacks raises `EDescriptorKey`. The sum of a column with a target is shown in the target's
    /// control, as an amount.
    DeclarationGrid* Grid(const QString& name);

    // A family's fields, named once: in the version's row.

    /// The control of a field of the version, made as its row says: an edit takes the row's kind (an amount, rate or
    /// quantity with its decimals and thousands, an integer) and length; a computed field is shown, never entered;
    /// and the "P" and "V" that the row's parameter kinds offer are made beside it ("nbpsb" and the name).
    /// `options` add what a row cannot say: a width, a list's items. Raises `EDescriptorKey` for a name that no
    /// field row of the descriptor has.
    template <class T = TKovEdit>
    T& AddField(const QString& name, typename T::Options options = {})
    {
        const FieldRow& row = FieldRowOf(name);
        if constexpr (std::is_same_v<typename T::Options, EditOptions>)
            options = EditOptionsOf(row, std::move(options));
        T& control = Add<T>(name, options);
        MadeField(control, row);
        return control;
    }
    /// An amount field of the version, 18 wide: left, it shows its amount in the screen's form; changed, unless its
    /// row computes it, it runs `changed`, which works out the window's totals again.
    TKovEdit& AddAmountField(const FieldRow& row, std::function<void()> changed);
    /// The edit of a field as most families make it: an amount or a rate as `AddAmountField`; any other kind as wide
    /// as `EditWidth` says.
    TKovEdit& AddEditField(const FieldRow& row, std::function<void()> changed);
    /// The width of a field's edit: an amount or a rate 18; an integer as wide as its length, 5 where it has none;
    /// any other kind a text 40 wide.
    static int EditWidth(const FieldRow& row);
    /// The parameter buttons of a field; raises `EDescriptorKey` for one whose row offers none.
    TKovBeyannameParamSaveGetButtons& FieldButtons(const Component& control) const;
    /// The row buttons beside a grid of the version ("bgb" and the grid's name); raises `EDescriptorKey` for a grid
    /// that has none.
    TKovBeyannameGridButtons& GridButtons(const QString& grid) const;
    /// A field as a page lays it out: its row's caption, the control, and its buttons when it has them; the first of a
    /// pair ("txtTel__1") with the second ("txtTel__2") and the second's buttons beside it, unless `paired` is false.
    LayoutItem RowField(const Component& control, bool paired = true) const;
    /// The title of the grid's column that a total adds up, to stand above the total where the total is away from
    /// its column; as wide as the total, so that titles side by side stand above totals side by side.
    TLabel& TotalHeading(const GridRow& grid, const QString& column, const QString& total);
    /// Adds the item to a page of the base, such as the preparer's, above the free space at the page's foot rather
    /// than under it.
    static void AttachAboveFreeSpace(const LayoutItem& item, QWidget& page);
    /// The row buttons of a grid of the version ("bgb" and the grid's name), as its row says; they find the grid's
    /// behaviour when they first need it. Raises `EDescriptorKey` for a view that no grid row names.
    TKovBeyannameGridButtons& MakeGridButtons(TableView& view);

    // The toolbar's actions, also for families and tests.

    void Kaydet();
    void FarkliKaydet();
    void FarkliSurumdeKaydet();
    void XmlKaydet();
    void ParametreKopyala();
    void FormuTemizle();
    /// Reads the definitions and works out what reads only the books on a thread of its own, while the window
    /// answers and "İptal" stops it, leaving the window as it was; then writes every value in the order of the tab
    /// stops, with the grids' sums and the totals worked out once at the end.
    void TumVerileriGetir();
    /// Returns once the window's run (the fill, a job of the gateway) has ended, its end handled; at once without one.
    void WaitForRun();

protected:
    // The hooks, in the order in which a window's life calls them.

    /// The family's engine; the base's knows the shared lookup tables only.
    virtual std::unique_ptr<IBeyannameEngine> CreateEngine();
    virtual int GetMdlNo() const;
    /// The program of the family, whose rights and logs the window's work falls under: the type table's.
    virtual int GetPrgNo() const;
    virtual void SetGridColumnTypes();
    virtual void InitParamControlList();
    virtual void InitGridColumnDictionary();
    virtual void SetupFamilyControls();
    /// Prepares the window before its draft is loaded: the grids of the descriptor take their fixed rows and as many
    /// rows as their cells' parameters name.
    virtual void ClearForm();
    /// After "Formu Temizle" has emptied the edits and the grids: what the family works out from what is left, such
    /// as totals shown in edits that the clearing emptied too.
    virtual void AfterClear();
    /// After a saved draft has filled the window: what the family works out from what it holds, by the window's own
    /// rules, in place of the figures that the draft kept, which another version or an older build may have worked out
    /// otherwise.
    virtual void AfterLoad();
    /// Before "Tüm Verileri Getir" reads anything, on the window's thread: where the fill would ask the user, the
    /// family asks here, and keeps the answer for the fill.
    virtual void AskBeforeFetch();
    /// On the fill's thread, which touches no control, once the parameters are worked out: what else the family
    /// reads for the fill.
    virtual void PrepareFetch();
    /// At every end of the fill, whether it worked, failed or was stopped: the family lets go what it kept for it.
    virtual void FetchEnded();
    /// Keeps a part of the fill for as long as the window, which outlasts its runs; the base's hooks above call the
    /// parts in the order in which they were added, so a family that overrides a hook calls the base's too.
    template <class Part>
    Part& AddFetchPart(std::unique_ptr<Part> part)
    {
        Part& added = *part;
        KeepFetchPart(std::move(part));
        return added;
    }
    /// Whether the window's run (the fill's reading, a job of the gateway) goes on its thread.
    bool RunGoing() const;
    /// The version's writer; the base writes the descriptor's rows.
    virtual std::unique_ptr<TBeyannameXmlHazirla> CreateXmlHazirla();
    /// The version's writer of the gateway's bodies; the base writes the descriptor's JSON rows.
    virtual std::unique_ptr<TBeyannameJsonHazirla> CreateJsonHazirla();

    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    /// What was typed since the declaration was opened or saved is asked about before it is closed away.
    bool FormCloseQuery() override;
    void PreviewKey(KeyStroke& key) override;

public:
    // The controls, in the order of their making.
    TKovSpeedButton& tbbFormuTemizle;
    TKovSpeedButton& tbbTumVerileriGetir;
    TKovSpeedButton& tbbParametreKopyala;
    TKovSpeedButton& tbbKaydet;
    TKovSpeedButton& tbbGonder;
    TKovSpeedButton& tbbTahakkuk;
    TKovSpeedButton& tbbOnay;
    TKovSpeedButton& tbbGibSil;
    TKovSpeedButton& tbbPdf;
    TPopupMenu& pmKaydet;
    TPopupMenu& pmPdf;
    TPageControl& pgcBeyanname;
    TTabSheet& tsGenelBilgiler;
    TTabSheet& tsDuzenlemeBilgileri;
    TGroupBox& grpbxIdariBilgiler;
    TKovEdit& txtVdKod;
    TKovEdit& txtVDAd;
    TRadioGroup& rdGrpDonemTipi;
    TKovEdit& txtAy;
    TKovEdit& txtYil;
    TGroupBox& grpbxMukellefBilgileri;
    TKovEdit& txtTcKimlikNo;
    TKovEdit& txtVergiKimlikNo;
    TKovEdit& txtSoyadi;
    TKovEdit& txtAdi;
    TKovEdit& txtTicSicilNo;
    TKovEdit& txtEposta;
    TKovEdit& txtIrtibatTel__1;
    TKovEdit& txtIrtibatTel__2;
    TKovCheckBox& chkBeyanEdilecekBilgimYok;
    TRadioGroup& rgDuzenlemeHSV;
    TKovEdit& txtDuzenlemeTCKimlikNo;
    TKovEdit& txtDuzenlemeVergiKNo;
    TKovEdit& txtDuzenlemeSoyadi;
    TKovEdit& txtDuzenlemeAdi;
    TKovEdit& txtDuzenlemeTicaretSicilNo;
    TKovEdit& txtDuzenlemeEPosta;
    TKovEdit& txtDuzenlemeTelNo__1;
    TKovEdit& txtDuzenlemeTelNo__2;
    TPanel& pnlBottom;
    TPanel& pnlParamSearch;
    TProgressBar& cxpbMain;
    /// Stops the fill; shown while one goes.
    TKovBitButton& btnIptal;

private:
    friend struct DeclarationChecks;
    /// The row of a field of the descriptor; raises `EDescriptorKey` without one.
    const FieldRow& FieldRowOf(const QString& name) const;
    static EditOptions EditOptionsOf(const FieldRow& row, EditOptions options);
    /// What `AddField` does once the control is made: its state and its buttons.
    void MadeField(Component& control, const FieldRow& row);
    void SetFormCaption();
    void FillIdariBilgiler();
    void SetupDonemTipi();
    void LoadSavedFormData();
    /// Commits the active control; false when it refused to let go, and the action stops.
    bool FocusToolbar();
    /// Whether the user may store this declaration: the right to add in its family's program; else the user is told.
    bool MayWrite() const;
    QByteArray FormDataBytes() const;
    void ClearControls(QWidget& container);
    void FetchAll();
    /// Writes what the fill prepared, and fetches the rest, in the order of the tab stops.
    void ApplyFetched(PreparedParameters prepared);
    /// Gives the window's edits what their rows in the descriptor say: kind, length, mask and lookup.
    void ApplyFieldRows();
    /// The "P" and "V" of an identity field; "V" fills an edit that stays empty from the company's row.
    TKovBeyannameParamSaveGetButtons& IdentityButtons(Control& control, ValueKind kind, bool fromCompany = true);
    void RunScript(const QString& column);
    void UpdateButtons();
    void KeepFetchPart(std::unique_ptr<DeclarationFetchPart> part);

    TBeyannameBaseData data_;
    const VersionDescriptor* descriptor_;
    std::unique_ptr<IBeyannameEngine> engine_;
    /// Before the run, which reads them until it has stopped.
    std::vector<std::unique_ptr<DeclarationFetchPart>> fetchParts_;
    /// The window's run: the fill's reading and the gateway's jobs, one at a time, with their progress in `cxpbMain`.
    std::unique_ptr<WindowRun> webRun_;
    std::unique_ptr<EBeyanWebActions> webActions_;
    QString orgCaption_;
    QStringList unsaved_;
    /// The draft as it was opened or last saved, against which closing tells whether anything was typed since.
    QByteArray kept_;
    std::optional<DbRow> mukellef_;
    GridServices GridServicesOf();

    std::unique_ptr<DeclarationCellParameters> cellParameters_;
    std::vector<std::unique_ptr<DeclarationGrid>> grids_;
};

/// Whether the text is a whole number in digits, without a point or a comma.
bool IsDigit(const QString& text);

} // namespace tavelmor
