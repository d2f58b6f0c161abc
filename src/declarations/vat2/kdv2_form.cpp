#include "declarations/vat2/kdv2_form.h"

#include "core/lib/conversions.h"
#include "core/lib/text_helpers.h"
#include "core/session/session.h"
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/column_totals.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_excel_import.h"
#include "declarations/framework/grids/grid_queries.h"
#include "declarations/framework/parameters/parameter_buttons.h"
#include "declarations/framework/seller_names.h"
#include "declarations/framework/version_window.h"
#include "declarations/vat1/withholding_invoices.h"
#include "declarations/vat2/kdv2_captions.h"
#include "declarations/vat2/kdv2_engine.h"
#include "declarations/vat2/kdv2_json_writer.h"
#include "declarations/vat2/kdv2_rows.h"
#include "declarations/vat2/kdv2_xml_writer.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/table/table_view.h"
#include "platform/widgets/layout.h"
#include "ui/forms/form_registry.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

namespace tavelmor {
namespace {

using namespace kdv2;

const DeclarationVersion kVersion15{TBeyannameTipi::btKDV2, "15", &Kdv2_15, &OpenVersion<TFrmBeyannameKDV2>};
const DeclarationVersion kVersion16{TBeyannameTipi::btKDV2, "16", &Kdv2_16, &OpenVersion<TFrmBeyannameKDV2>};

/// How wide each column of version 16's sellers stands once the window is resized.
constexpr int kKesintiSutunGenisligi = 300;
/// The places of a seller's amounts taken from an invoice.
constexpr int kKurusBasamagi = 2;

/// Turns the wheel over a grid of a scrolled page into the page's scrolling, so that the page moves wherever the
/// pointer rests on it.
class PageWheel : public QObject {
public:
    PageWheel(QScrollArea& page, QObject* parent) : QObject(parent), page_(page) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        QCoreApplication::sendEvent(page_.verticalScrollBar(), event);
        return true;
    }

private:
    QScrollArea& page_;
};

bool Surum16(const VersionDescriptor& descriptor)
{
    return descriptor.surum.toInt() >= 16;
}

/// The column under which each total stands.
const std::map<QString, QString>& TotalColumns()
{
    static const std::map<QString, QString> columns = {
        {YurtDisiMatrah, KesVTMatrah},     {YurtDisiTevkifTut, KesTevkifKdvTut}, {GenelUygMatrah, KesVTMatrah},
        {GenelUygTevkif, KesTevkifKdvTut}, {GenelTopMatrah, KesVTMatrah},        {GenelTopTevkifTut, KesTevkifKdvTut},
        {TTUToplamVergi, TTUVergi},        {IBTTUTopVergi, IBTTUVergi},          {KTUTopVergi, KTUVergi},
        {IBTTUKTutarTop, IBTTUKIslemTut},  {IBTTUKVergiTop, IBTTUKVergi},
    };
    return columns;
}

/// The grids' rows from a spreadsheet: each grid's fields in the order in which a row's cells are written.
/// A row of a sheet for one of the return's grids.
struct Kdv2ExcelRow : DeclarationExcelRow {};

} // namespace

/// The sellers' and the annex's names and identity numbers are refused where typing refuses them, as the file's checks
/// ask only that they be given: a citizen number of letters would else go into the file without a word. So is every
/// amount below zero, which the tables' sums leave out while the file lists its row.
const std::vector<DeclarationExcelGrid>& Kdv2ExcelGrids()
{
    static const std::vector<DeclarationExcelGrid> grids = {
        {.grid = Kesinti,
         .rowClass = "TKesintiYapSatExcelData",
         .check = {.kind = ExcelCheck::Identity, .first = "ExlKesTcNo", .second = "ExlKesVKNo"},
         .fields = {{"ExlKesSoyadi", KesSoyadi},
                    {"ExlKesAdi", KesAdi},
                    {"ExlKesTcNo", KesTcNo, OptionalColumn},
                    {"ExlKesVKNo", KesVKNo, OptionalColumn},
                    {"ExlKesVTMatrah", KesVTMatrah},
                    {"ExlKesTevkifKdvTut", KesTevkifKdvTut},
                    {"ExlKesOdemeTuru", KesOdemeTuru}},
         .asTyped = true,
         .belowZeroAsTyped = true},
        {.grid = TTU,
         .rowClass = "TTamTevUygulananExcelData",
         .fields = {{"ExlTTUIslemTuru", TTUIslemTuru},
                    {"ExlTTUMatrah", TTUMatrah},
                    {"ExlTTUOran", TTUOran},
                    {"ExlTTUVergi", TTUVergi}},
         .belowZeroAsTyped = true},
        {.grid = KTU,
         .rowClass = "TKTUExcelData",
         .fields = {{"ExlKTUIslemTuru", KTUIslemTuru},
                    {"ExlKTUMatrah", KTUMatrah},
                    {"ExlKTUOran", KTUOran},
                    {"ExlKTUTevOran", KTUTevOran},
                    {"ExlKTUVergi", KTUVergi}},
         .belowZeroAsTyped = true},
        {.grid = IBTTU,
         .rowClass = "TIBTTUExcelData",
         .fields = {{"ExlIBTTUIslemTuru", IBTTUIslemTuru},
                    {"ExlIBTTUMatrah", IBTTUMatrah},
                    {"ExlIBTTUOran", IBTTUOran},
                    {"ExlIBTTUVergi", IBTTUVergi}},
         .belowZeroAsTyped = true},
        {.grid = TTKI,
         .rowClass = "TTTKIExcelData",
         .fields = {{"ExlTTKIIslemTuru", TTKIIslemTuru},
                    {"ExlTTKISerDolGBTar", TTKISerDolGBTar},
                    {"ExlTTKISerDolGBSay", TTKISerDolGBSay},
                    {"ExlTTKIOdemeMuht", TTKIOdemeMuht}},
         .belowZeroAsTyped = true},
        {.grid = IBTTUK,
         .rowClass = "TIBTTUKExcelData",
         .fields = {{"ExlIBTTUKTcNo", IBTTUKTcNo, OptionalColumn},
                    {"ExlIBTTUKVkn", IBTTUKVkn},
                    {"ExlIBTTUKUnvan", IBTTUKUnvan},
                    {"ExlIBTTUKFatBelgeTar", IBTTUKFatBelgeTar},
                    {"ExlIBTTUKFatBelgeSeri", IBTTUKFatBelgeSeri},
                    {"ExlIBTTUKFatBelgeSiraNo", IBTTUKFatBelgeSiraNo},
                    {"ExlIBTTUKIslemTur", IBTTUKIslemTur},
                    {"ExlIBTTUKIslemTut", IBTTUKIslemTut},
                    {"ExlIBTTUKKdvOran", IBTTUKKdvOran},
                    {"ExlIBTTUKVergi", IBTTUKVergi}},
         .asTyped = true,
         .belowZeroAsTyped = true},
    };
    return grids;
}

namespace {

/// A seller's names from its account's, without a blank at either end of a cut between two words.
std::pair<QString, QString> SoyadiVeAdi(const WithholdingInvoice& invoice)
{
    const std::optional<SellerNames> names = SplitSellerName(invoice.name, invoice.tcKimlikNo, invoice.vergiNo);
    if (!names)
        return {};
    return {names->soyadi.trimmed(), names->adi.trimmed()};
}

/// The kind of payment of a seller of that country: "102" at home, "101" abroad, none when the account names none.
QString OdemeTuruOf(const QString& country)
{
    if (country.isEmpty())
        return {};
    return country == u"TR" ? "102" : "101";
}

WithholdingInvoiceOptions PurchaseInvoiceOptions(const TBeyannameBaseData& data)
{
    return {.side = InvoiceSide::Purchases,
            .from = data.GetBasTar(),
            .to = data.GetBitTar(),
            .branch = Session().GetSubeKodu(),
            .allBranches = data.SubelerDahil};
}

} // namespace

TFrmBeyannameKDV2::TFrmBeyannameKDV2(const ProgramContext& context, TBeyannameBaseData data,
                                     const VersionDescriptor& descriptor)
    : TFrmBeyannameBase(context, std::move(data), &descriptor),
      DeclarationExcelTarget(*this, Kdv2ExcelGrids(), &ImportLayout::Of<Kdv2ExcelRow>),
      invoices_(AddFetchPart(
          std::make_unique<WithholdingInvoiceAnnex>([this] { return GridButtons(Kesinti).ParametreTanimlamasiVarmi(); },
                                                    [this] { return PurchaseInvoiceOptions(BeyannameBaseData()); })))
{
    SetCaption(Surum16(descriptor) ? msg::Baslik16 : msg::Baslik15);
    SetDesignedSize(180, 36);
    rgDuzenlemeHSV.SetItems({msg::Mukellef, msg::Mirasci, msg::KanuniTemsilci}, {"0", "1", "2"});
    MakeFields();
    MakePages();
}

TFrmBeyannameKDV2::~TFrmBeyannameKDV2() = default;

void TFrmBeyannameKDV2::MakeFields()
{
    for (const FieldRow& field : Descriptor()->fields) {
        if (FindComponent(field.control))
            continue;
        if (field.kind == ValueKind::Amount)
            AddAmountField(field, [this] { RefreshFiedsAfterChanges(); });
        else
            AddField(field.control, {.Width = EditWidth(field)});
    }
    for (const GridRow& grid : Descriptor()->grids) {
        TableView& view = Add<TableView>(grid.name);
        // Version 16 gives the sellers more columns than room: they scroll sideways. Version 15's fill the grid's
        // width, narrowed to it under titles broken over lines where the screen is small.
        const bool sideways = grid.name == Kesinti && Surum16(*Descriptor());
        view.ColumnAutoWidth = !sideways && grid.name != IBTTUK;
        view.WrapTitles = view.FitToWidth = grid.name == Kesinti && !sideways;
        view.SetPreferredRows(grid.page == VergiBildirimiSayfasi ? 4 : 8);
        view.KeepPreferredRows();
        TKovBeyannameGridButtons& bar = MakeGridButtons(view);
        // The frames of the sellers and the tax note take a parameter's rows as new records.
        bar.AppendRecordOnPrmResult = grid.page != EklerSayfasi;
        bar.AfterRowsGone([this] { RefreshFiedsAfterChanges(); });
        bar.OnExcelButton.InsteadOf += [this, name = grid.name] { ShowGridExcelImport(name); };
    }
    TKovBeyannameGridButtons& sellers = GridButtons(Kesinti);
    sellers.OnValueButton.After += [this, &sellers] {
        // A parameter of the grid fills it; without one, the purchase invoices do.
        if (!sellers.ParametreTanimlamasiVarmi())
            KesintileriFaturalardanGetir();
    };
}

LayoutItem TFrmBeyannameKDV2::FieldItem(const FieldRow& field)
{
    return RowField(*Find<Component>(field.control));
}

int TFrmBeyannameKDV2::ColumnPosition(const QString& grid, const QString& column) const
{
    const RowList<ColumnRow>& columns = Descriptor()->grids.Find(grid)->columns;
    for (int index = 0; index < columns.size(); ++index) {
        if (columns.Rows()[index].name == column)
            return index;
    }
    throw EDescriptorKey(column);
}

LayoutItem TFrmBeyannameKDV2::Section(const GridRow& grid)
{
    TableView& view = *Find<TableView>(grid.name);
    LayoutItems items{Row{Grow{view}, GridButtons(grid.name)}};
    // The totals of one caption share a row: each under the column it adds up, or, where the grid has more columns
    // than room and scrolls sideways, side by side after their caption.
    ColumnTotals* totals = nullptr;
    QString caption;
    const FieldRow* first = nullptr;
    bool headed = false;
    for (const FieldRow& field : Descriptor()->fields) {
        if (field.section != grid.name)
            continue;
        if (view.ColumnAutoWidth) {
            if (!totals || field.caption.Text() != caption) {
                totals = new ColumnTotals(field.caption, view);
                caption = field.caption.Text();
                items.push_back(*totals);
            }
            totals->Add(*Find<QWidget>(field.control), ColumnPosition(grid.name, TotalColumns().at(field.control)));
        } else if (first && first->caption.Text() == field.caption.Text()) {
            items.pop_back();
            // Away from their columns the two amounts of a line are told apart by the columns' titles above them.
            if (!headed) {
                items.push_back(Field{Caption{}, TotalHeading(grid, TotalColumns().at(first->control), first->control),
                                      TotalHeading(grid, TotalColumns().at(field.control), field.control)});
                headed = true;
            }
            items.push_back(Field{field.caption, *Find<QWidget>(first->control), *Find<QWidget>(field.control)});
        } else {
            first = &field;
            items.push_back(FieldItem(field));
        }
    }
    return Group{grid.caption, Column(items)};
}

void TFrmBeyannameKDV2::MakePages()
{
    const VersionDescriptor& descriptor = *Descriptor();
    const auto grid = [&](const char* name) { return Section(*descriptor.grids.Find(name)); };
    const auto fields = [&](const QString& page, const QString& section) {
        LayoutItems items;
        for (const FieldRow& field : descriptor.fields) {
            if (field.page == page && field.section == section && !field.control.endsWith("__2"))
                items.push_back(FieldItem(field));
        }
        return Column(items);
    };

    TTabSheet& sellers = Add<TTabSheet>(KesintiSayfasi, msg::KesintiYapilanSaticilar);
    Column{Grow{grid(Kesinti)}}.AttachTo(sellers);
    TTabSheet& note = Add<TTabSheet>(VergiBildirimiSayfasi, msg::VergiBildirimi);
    Scroll{Column{grid(TTU), grid(IBTTU), grid(KTU), Group{Caption{}, fields(VergiBildirimiSayfasi, {})}}, Stretch{}}
        .AttachTo(note);
    TTabSheet& annexes = Add<TTabSheet>(EklerSayfasi, msg::Ekler);
    Scroll{Column{grid(TTKI), grid(IBTTUK)}, Stretch{}}.AttachTo(annexes);
    AttachAboveFreeSpace(Group{msg::BeyannameyiDuzenleyen, fields(tsDuzenlemeBilgileri.Name(), DuzenleyenGrubu)},
                         tsDuzenlemeBilgileri);
    // The tax note's page scrolls by the wheel also over its grids.
    for (const char* name : {TTU, IBTTU, KTU}) {
        TableView& view = *Find<TableView>(name);
        QWidget* parent = view.parentWidget();
        while (parent && !qobject_cast<QScrollArea*>(parent))
            parent = parent->parentWidget();
        if (auto* page = qobject_cast<QScrollArea*>(parent)) {
            auto* wheel = new PageWheel(*page, &view);
            view.installEventFilter(wheel);
            for (QWidget* child : view.findChildren<QWidget*>())
                child->installEventFilter(wheel);
        }
    }
    // The sellers and the tax note stand between the general page and that of the preparer, the annexes last.
    pgcBeyanname.AddPage(sellers, pgcBeyanname.PageCount() - 1);
    pgcBeyanname.AddPage(note, pgcBeyanname.PageCount() - 1);
    pgcBeyanname.AddPage(annexes);
}

void TFrmBeyannameKDV2::resizeEvent(QResizeEvent* event)
{
    TFrmBeyannameBase::resizeEvent(event);
    if (!Surum16(*Descriptor()))
        return;
    Guarded([this] {
        TableView& sellers = *Find<TableView>(Kesinti);
        for (int column = 0; column < sellers.ColumnCount(); ++column)
            sellers.SetColumnWidth(column, kKesintiSutunGenisligi);
    });
}

std::unique_ptr<IBeyannameEngine> TFrmBeyannameKDV2::CreateEngine()
{
    return std::make_unique<TKDV2BeyannamesiEngine>(BeyannameBaseData().BeyannameNo);
}

void TFrmBeyannameKDV2::SetupFamilyControls()
{
    TFrmBeyannameBase::SetupFamilyControls();
    for (const GridRow& row : Descriptor()->grids)
        Grid(row.name)->OnTotals += [this] { RefreshFiedsAfterChanges(); };
}

void TFrmBeyannameKDV2::ClearForm()
{
    TFrmBeyannameBase::ClearForm();
    rgDuzenlemeHSV.SetItemIndex(0);
    chkBeyanEdilecekBilgimYok.SetChecked(false);
    for (const FieldRow& field : Descriptor()->fields) {
        if (field.kind == ValueKind::Amount)
            Find<TKovEdit>(field.control)->SetText(GetFloatValueForText(0));
    }
    AfterClear();
}

void TFrmBeyannameKDV2::AfterClear()
{
    TFrmBeyannameBase::AfterClear();
    for (const GridRow& row : Descriptor()->grids)
        Grid(row.name)->RecalculateSums();
    RefreshFiedsAfterChanges();
}

std::unique_ptr<TBeyannameXmlHazirla> TFrmBeyannameKDV2::CreateXmlHazirla()
{
    return std::make_unique<TKDV2BeyannamesiXmlHazirla>(*this, *Descriptor());
}

std::unique_ptr<TBeyannameJsonHazirla> TFrmBeyannameKDV2::CreateJsonHazirla()
{
    if (!Surum16(*Descriptor()))
        return TFrmBeyannameBase::CreateJsonHazirla();
    return std::make_unique<TKDV2_BeyannamesiJsonHazirla>(*this, *Descriptor());
}

void TFrmBeyannameKDV2::SetTotal(const char* control, Decimal amount)
{
    Find<TKovEdit>(control)->SetText(GetFloatValueForText(amount));
}

Decimal TFrmBeyannameKDV2::Shown(const char* control) const
{
    return SafeStrToFloat(Find<TKovEdit>(control)->Text());
}

void TFrmBeyannameKDV2::RefreshFiedsAfterChanges()
{
    // The totals change no input, so a run starts no other.
    if (refreshing_)
        return;
    refreshing_ = true;
    const auto done = qScopeGuard([this] { refreshing_ = false; });
    const auto view = [this](const char* grid) -> const TableView& { return *Find<TableView>(grid); };
    const auto sum = [&](const char* grid, const char* column) {
        return CalculateSummuryOfColumn(view(grid), ColumnPosition(grid, column));
    };
    const auto byPayment = [&](const char* column, const char* kind) {
        return CalculateSummuryOfColumnByFilter(view(Kesinti), ColumnPosition(Kesinti, column),
                                                ColumnPosition(Kesinti, KesOdemeTuru), kind);
    };
    SetTotal(YurtDisiMatrah, byPayment(KesVTMatrah, "101"));
    SetTotal(YurtDisiTevkifTut, byPayment(KesTevkifKdvTut, "101"));
    SetTotal(GenelUygMatrah, byPayment(KesVTMatrah, "102"));
    SetTotal(GenelUygTevkif, byPayment(KesTevkifKdvTut, "102"));
    // The grand total is the sum of the two above it as they stand, and of the sellers of neither kind rounded once:
    // a seller's withheld VAT keeps every place, and rounded once over all the rows the sum could stand a kuruş from
    // its parts, and from the tax note's total, which adds its tables' totals as they stand.
    const auto grandTotal = [&](const char* column, const char* abroad, const char* home) {
        const Decimal others = sum(Kesinti, column) - byPayment(column, "101") - byPayment(column, "102");
        return Shown(abroad) + Shown(home) + SafeStrToFloat(GetFloatValueForText(others));
    };
    SetTotal(GenelTopMatrah, grandTotal(KesVTMatrah, YurtDisiMatrah, GenelUygMatrah));
    SetTotal(GenelTopTevkifTut, grandTotal(KesTevkifKdvTut, YurtDisiTevkifTut, GenelUygTevkif));
    SetTotal(TTUToplamVergi, sum(TTU, TTUVergi));
    SetTotal(IBTTUTopVergi, sum(IBTTU, IBTTUVergi));
    SetTotal(KTUTopVergi, sum(KTU, KTUVergi));
    SetTotal(VBKdvMatrah, sum(TTU, TTUMatrah) + sum(IBTTU, IBTTUMatrah) + sum(KTU, KTUMatrah));
    // The return's totals add what the window shows, rounded as it shows it.
    SetTotal(VBTevEdilenKdv, Shown(TTUToplamVergi) + Shown(IBTTUTopVergi) + Shown(KTUTopVergi));
    SetTotal(VBOdenGerekKdv, Shown(VBTevEdilenKdv) + Shown(VBIlaveEdileKdv));
    SetTotal(IBTTUKTutarTop, sum(IBTTUK, IBTTUKIslemTut));
    SetTotal(IBTTUKVergiTop, sum(IBTTUK, IBTTUKVergi));
}

void TFrmBeyannameKDV2::KesintileriFaturalardanGetir()
{
    // Everything is read before the grid is touched, so that a refusal or a failed read leaves it as it was.
    std::vector<WithholdingInvoice> invoices;
    try {
        std::optional<std::vector<WithholdingInvoice>> fetched = invoices_.Take(RunGoing());
        if (!fetched)
            return;
        invoices = std::move(*fetched);
    } catch (const ENoWithholdingParameters&) {
        // Told, and the grid left as it was; "Tüm Verileri Getir" goes on with what comes after the grid.
        Warn(msg::FaturaGetirilemedi);
        return;
    }
    DeclarationGrid& grid = *Grid(Kesinti);
    TableView& view = grid.View();
    const auto column = [&](const char* name) { return grid.ColumnIndex(name); };
    const bool surum16 = Surum16(*Descriptor());
    {
        const TableUpdate update(view);
        const RecordChangeHold hold(view);
        view.ClearRecords();
        for (const WithholdingInvoice& invoice : invoices) {
            const auto [soyadi, adi] = SoyadiVeAdi(invoice);
            const QString odemeTuru = OdemeTuruOf(invoice.country);
            // Version 16 knows a seller abroad by its identity abroad alone: the account's number goes there.
            const bool yurtDisi = surum16 && odemeTuru == u"101";
            std::vector<std::pair<int, Variant>> cells{{column(KesSoyadi), soyadi}, {column(KesAdi), adi}};
            if (yurtDisi)
                cells.push_back(
                    {column(KesYurDisKim), invoice.tcKimlikNo.isEmpty() ? invoice.vergiNo : invoice.tcKimlikNo});
            else
                cells.insert(cells.end(), {{column(KesTcNo), invoice.tcKimlikNo}, {column(KesVKNo), invoice.vergiNo}});
            // To the kuruş, as the row shows them: an invoice priced to more places leaves them out of the file.
            cells.insert(cells.end(), {{column(KesVTMatrah), invoice.base.Round(kKurusBasamagi)},
                                       {column(KesTevkifKdvTut), invoice.withheld.Round(kKurusBasamagi)},
                                       {column(KesOdemeTuru), odemeTuru}});
            grid.WriteRecord(view.AppendRecord(), cells);
        }
    }
    RefreshFiedsAfterChanges();
    if (invoices.empty())
        Tell(msg::FaturaYok);
}

} // namespace tavelmor
