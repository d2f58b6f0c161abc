/*
 * Builds the window around the grid of papers and ties the totals, the buttons and the spreadsheet
 * import to it. The constructor lays out the page and places each total by its column;
 * SetupFamilyControls then hooks the row buttons to the DeclarationGrid that recomputes the sums.
 * A sheet's rows are described by Columns(), judged one at a time in DataImportValidation and
 * appended to the grid in DataImportProgress. The window is also the source from which the XML
 * writer reads.
 */
#include "declarations/stamp_duty/stamp_duty_form.h"

#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/column_totals.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_excel_import.h"
#include "declarations/framework/parameters/parameter_buttons.h"
#include "declarations/framework/version_window.h"
#include "declarations/stamp_duty/stamp_duty_engine.h"
#include "declarations/stamp_duty/stamp_duty_rows.h"
#include "declarations/stamp_duty/stamp_duty_xml_writer.h"
#include "platform/table/table_view.h"
#include "platform/widgets/layout.h"
#include "ui/controls/link_label.h"
#include "ui/forms/form_registry.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Baslik{3190};
constexpr Message VergiBildirimi{3191};
constexpr Message DuzenlenenKagitlar{3192};
constexpr Message Toplam{644};
constexpr Message KagitTuruListedeYok{2546};
constexpr Message GecersizDeger{3695};
} // namespace msg

/// The place of a column among the grid's, which the window's grid takes from its row.
int ColumnPosition(const GridRow& grid, const QString& column)
{
    for (int index = 0; index < grid.columns.size(); ++index) {
        if (grid.columns.Rows()[index].name == column)
            return index;
    }
    // An unknown name throws, since any index returned instead would put a total under the wrong
    // column.
    throw EDescriptorKey(column);
}

// Columns() looks the version up by this same type and "5", so the two places must change
// together.
const DeclarationVersion kVersion5{TBeyannameTipi::btDamgaVergisi, "5", &DamgaVergisi_5,
                                   &OpenVersion<TFrmBeyannameDamgaVergisi>};

} // namespace

TFrmBeyannameDamgaVergisi::TFrmBeyannameDamgaVergisi(const ProgramContext& context, TBeyannameBaseData data,
                                                     const VersionDescriptor& descriptor)
    : TFrmBeyannameBase(context, std::move(data), &descriptor),
      DataImportTarget(static_cast<TBasisKovForm&>(*this)),
      tsVergiBildirimi(Add<TTabSheet>(damga::VergiBildirimiSayfasi, msg::VergiBildirimi)),
      lblVergiBilGrid(Add<TKovLabel>("lblVergiBilGrid", msg::DuzenlenenKagitlar)),
      cxgrdtblvwVergiBildirimi(Add<TableView>(damga::VergiBildirimi)),
      txtVerBilBelliParaToplami(AddField(damga::BelliParaToplami)),
      txtVerBilDamgaVergisiToplami(AddField(damga::DamgaVergisiToplami)),
      bgbVergiBildirimi(MakeGridButtons(cxgrdtblvwVergiBildirimi))
{
    SetCaption(msg::Baslik);
    SetDesignedSize(170, 30);
    cxgrdtblvwVergiBildirimi.ColumnAutoWidth = true;
    // The kinds' long descriptions give up room, so that every paper's sequence number and its duty stay in sight.
    cxgrdtblvwVergiBildirimi.WrapTitles = cxgrdtblvwVergiBildirimi.FitToWidth = true;
    // A statement's papers are written over the grid's rows from the first, not after them, so that fetching all
    // values again gives each once.
    bgbVergiBildirimi.AppendRecordOnPrmResult = false;
    // The row type chosen here must stay the one that DataImportValidation casts to and
    // DataImportProgress reads.
    bgbVergiBildirimi.OnExcelButton.InsteadOf += [this] { ShowExcelImport<TVergiBildirimiExcelData>({}); };

    const GridRow& grid = *descriptor.grids.Find(damga::VergiBildirimi);
    auto* totals = new ColumnTotals(msg::Toplam, cxgrdtblvwVergiBildirimi);
    // Positions come from the column names, so a reordered table takes its totals along. In the
    // order that TVergiBildirimiExcelData shares with the grid, these two are 5 and 6.
    totals->Add(txtVerBilBelliParaToplami, ColumnPosition(grid, damga::IcerdigiBelliPara));
    totals->Add(txtVerBilDamgaVergisiToplami, ColumnPosition(grid, damga::DamgaVergisi));
    Column{lblVergiBilGrid, Grow{Row{Grow{cxgrdtblvwVergiBildirimi}, bgbVergiBildirimi}}, *totals}.AttachTo(
        tsVergiBildirimi);
    // Between the general page and that of the preparer.
    pgcBeyanname.AddPage(tsVergiBildirimi, pgcBeyanname.PageCount() - 1);
}

TFrmBeyannameDamgaVergisi::~TFrmBeyannameDamgaVergisi() = default;

std::unique_ptr<IBeyannameEngine> TFrmBeyannameDamgaVergisi::CreateEngine()
{
    return std::make_unique<TDamgaVergisiBeyannamesiEngine>(BeyannameBaseData().BeyannameNo);
}

void TFrmBeyannameDamgaVergisi::SetupFamilyControls()
{
    TFrmBeyannameBase::SetupFamilyControls();
    // The handlers below capture the grid object itself, not this local name, so they stay valid
    // after the method returns for as long as the DeclarationGrid lives.
    DeclarationGrid& grid = *Grid(damga::VergiBildirimi);
    // Rows gone by the grid's buttons take their amounts out of the totals at once.
    bgbVergiBildirimi.OnDelRowButton.After += [&grid] { grid.RecalculateSums(); };
    bgbVergiBildirimi.OnClearRowsButton.After += [&grid] { grid.RecalculateSums(); };
}

void TFrmBeyannameDamgaVergisi::ClearForm()
{
    TFrmBeyannameBase::ClearForm();
    // Set after the base has cleared, so that its clearing cannot overwrite the choice.
    rgDuzenlemeHSV.SetItemIndex(0);
    AfterClear();
}

void TFrmBeyannameDamgaVergisi::AfterClear()
{
    TFrmBeyannameBase::AfterClear();
    Grid(damga::VergiBildirimi)->RecalculateSums();
}

std::unique_ptr<TBeyannameXmlHazirla> TFrmBeyannameDamgaVergisi::CreateXmlHazirla()
{
    // The writer reads its values from this window, so it must not outlive it.
    return std::make_unique<TDamgaVergisiBeyannamesiXmlHazirla>(*this, *Descriptor());
}

ImportColumns TVergiBildirimiExcelData::Columns()
{
    using Row = TVergiBildirimiExcelData;
    // A static method has no window to ask for its descriptor, so the table is found by type and
    // version. Both lookups are dereferenced directly: the version must be registered and must
    // have this grid.
    const GridRow& grid =
        *DeclarationVersion::Find(TBeyannameTipi::btDamgaVergisi, "5")->Descriptor().grids.Find(damga::VergiBildirimi);
    const auto title = [&](const char* column) { return grid.columns.Find(column)->caption; };
    // Only the description is optional, which matches DamgaVergisiKurallariniUygula, where it is
    // the one cell that may stay empty. The titles are the grid's own captions, so a caption
    // changed in the table changes here too.
    return {{"ExSira", &Row::ExSira, title(damga::Sira)},
            {"ExDuzenlemeTar", &Row::ExDuzenlemeTar, title(damga::DuzenlemeTarihi)},
            {"ExNo", &Row::ExNo, title(damga::No)},
            {"ExTuruKodu", &Row::ExTuruKodu, title(damga::TuruKodu)},
            {"ExAciklama", &Row::ExAciklama, title(damga::Aciklama), {}, OptionalColumn},
            {"ExIcerdigiBelliPara",
             &Row::ExIcerdigiBelliPara,
             title(damga::IcerdigiBelliPara),
             {},
             RequiredColumn,
             ndstTutar},
            {"ExDamgaVergisi", &Row::ExDamgaVergisi, title(damga::DamgaVergisi), {}, RequiredColumn, ndstTutar}};
}

void TFrmBeyannameDamgaVergisi::DataImportValidation(TBaseExcel& row)
{
    try {
        DataImportTarget::DataImportValidation(row);
        // A cast to a reference throws std::bad_cast for a row of another type, where a pointer
        // cast would give null.
        const auto& paper = dynamic_cast<const TVergiBildirimiExcelData&>(row);
        // An empty kind is not looked up here; Columns() already makes that column a required one.
        if (!paper.ExTuruKodu.isEmpty() && !Engine().ValidateRehberValue(rehber::KagitTurleri, paper.ExTuruKodu))
            row.SetStatus(dsFail, msg::KagitTuruListedeYok);
    } catch (const Exception&) {
        // An error met while judging a row becomes that row's failed status instead of leaving the
        // method.
        row.SetStatus(dsFail, msg::GecersizDeger);
    }
}

void TFrmBeyannameDamgaVergisi::DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done)
{
    DeclarationGrid& grid = *Grid(damga::VergiBildirimi);
    TableView& view = grid.View();
    const auto column = [&](const char* name) { return grid.ColumnIndex(name); };
    // Both guards span the whole import and end in reverse order, the hold before the update.
    // Created inside the lambda, they would end after every row, and the totals would no longer
    // wait for the last one.
    const TableUpdate update(view);
    const RecordChangeHold hold(view);
    // A refused row does not stop those after it: of three rows whose second has a negative
    // amount, the first and third are appended.
    ImportEachRow<TVergiBildirimiExcelData>(
        rows, done,
        [&](TVergiBildirimiExcelData& row) {
            // The totals leave an amount below zero out while the file lists its paper: a sheet's is refused, before
            // its record is added, where typing is.
            RefuseBelowZeroAsTyped(view.ColumnAt(column(damga::IcerdigiBelliPara)), row.ExIcerdigiBelliPara);
            RefuseBelowZeroAsTyped(view.ColumnAt(column(damga::DamgaVergisi)), row.ExDamgaVergisi);
            // AppendRecord supplies the record that is written, so each accepted row adds exactly
            // one. Values are paired with columns by name and do not depend on the grid's column
            // order.
            grid.WriteRecord(view.AppendRecord(), {{column(damga::Sira), row.ExSira},
                                                   {column(damga::DuzenlemeTarihi), row.ExDuzenlemeTar},
                                                   {column(damga::No), row.ExNo},
                                                   {column(damga::TuruKodu), row.ExTuruKodu},
                                                   {column(damga::Aciklama), row.ExAciklama},
                                                   {column(damga::IcerdigiBelliPara), row.ExIcerdigiBelliPara},
                                                   {column(damga::DamgaVergisi), row.ExDamgaVergisi}});
        },
        AfterFailedRow::Continue);
}

} // namespace tavelmor
