#include "declarations/tourism/tourism_form.h"

#include "core/lib/conversions.h"
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/column_totals.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_excel_import.h"
#include "declarations/framework/grids/grid_values.h"
#include "declarations/framework/parameters/parameter_buttons.h"
#include "declarations/framework/version_window.h"
#include "declarations/tourism/tourism_activities.h"
#include "declarations/tourism/tourism_rows.h"
#include "declarations/tourism/tourism_xml_writer.h"
#include "platform/errors.h"
#include "platform/table/table_view.h"
#include "platform/widgets/layout.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/link_label.h"
#include "ui/forms/form_registry.h"

namespace tavelmor {
namespace {

using namespace turizm;

namespace msg {
constexpr Message Baslik{3404};
constexpr Message Matrah{13563};
constexpr Message VergiBildirimi{13564};
constexpr Message Toplam{644};
constexpr Message GenelToplam{774};
constexpr Message YarisiUygulanir{13577};
constexpr Message BeyannameyiDuzenleyen{13578};
constexpr Message RehberdeYok{3200};
constexpr Message SayfadaPayOrani{3215};
constexpr Message SayfadaKurum{15120};
} // namespace msg

// The columns of the activity tables, from 0.
constexpr int kFaaliyet = 0;
constexpr int kVud = 1;
constexpr int kKira = 2;
constexpr int kOran = 3;
constexpr int kPay = 4;
/// Their widths as the form designs them, which the tables share out as the window widens.
constexpr int kFaaliyetGenislikleri[] = {373, 160, 161, 159, 166};

const DeclarationVersion kVersion3{TBeyannameTipi::btTurizmKatkiPayi, "3", &Turizm_3,
                                   &OpenVersion<TFrmBeyannameTurizm>};

Decimal AmountOf(const Variant& value)
{
    return value.IsNull() ? Decimal() : value.AsDecimal();
}

} // namespace

const std::vector<DeclarationExcelGrid>& TurizmExcelGrids()
{
    // The sheets head the rate and the institution shorter than the grids' captions.
    const auto fields = [](const char* grid, const char* prefix, bool activities) {
        std::vector<ExcelField> list;
        for (int n = 1; n <= 5; ++n)
            list.push_back({QString("Exl%1_%2").arg(prefix).arg(n), Sutun(grid, n),
                            activities && n >= 4 ? OptionalColumn : RequiredColumn});
        list[activities ? 3 : 1].title = activities ? msg::SayfadaPayOrani : msg::SayfadaKurum;
        return list;
    };
    static const std::vector<DeclarationExcelGrid> grids = {
        {.grid = Faaliyet, .rowClass = "TTurPayTabFaaExcelData", .fields = fields(Faaliyet, "TurPayTabFaa", true)},
        {.grid = Indirimli, .rowClass = "TIndTurPayTabExcelData", .fields = fields(Indirimli, "IndTurPayTab", true)},
        {.grid = Isletme, .rowClass = "TIndIslBilExcelData", .fields = fields(Isletme, "IndIslBil", false)},
    };
    return grids;
}

TFrmBeyannameTurizm::TFrmBeyannameTurizm(const ProgramContext& context, TBeyannameBaseData data,
                                         const VersionDescriptor& descriptor)
    : TFrmBeyannameBase(context, std::move(data), &descriptor),
      DeclarationExcelTarget(*this, TurizmExcelGrids()),
      cbTurPayTabFaa_1(Add<TKovComboBox>(FaaliyetListesi)),
      cbIndTurPayTab_1(Add<TKovComboBox>(IndirimliListesi)),
      cbIndIslBil_1(Add<TKovComboBox>(IsletmeListesi))
{
    SetCaption(msg::Baslik);
    SetDesignedSize(180, 36);
    cbTurPayTabFaa_1.SetItems(Choices(TurizmFaaliyetleri()), TurizmFaaliyetleri());
    cbIndTurPayTab_1.SetItems(Choices(IndirimliTurizmFaaliyetleri()), IndirimliTurizmFaaliyetleri());
    for (TKovComboBox* box : {&cbTurPayTabFaa_1, &cbIndTurPayTab_1, &cbIndIslBil_1})
        box->setVisible(false);
    MakePages();
}

TFrmBeyannameTurizm::~TFrmBeyannameTurizm() = default;

void TFrmBeyannameTurizm::MakePages()
{
    const VersionDescriptor& descriptor = *Descriptor();
    for (const FieldRow& field : descriptor.fields) {
        AddField(field.control, {.Width = EditWidth(field)});
    }
    const auto view = [&](const char* name) -> TableView& {
        TableView& grid = Add<TableView>(name);
        grid.ColumnAutoWidth = true;
        // On a small screen at a large scale the activity's column gives up room, so that the share and the totals
        // under it stay in sight.
        grid.WrapTitles = grid.FitToWidth = true;
        grid.SetPreferredRows(5);
        TKovBeyannameGridButtons& bar = MakeGridButtons(grid);
        // A statement's rows are written over the grid's rows from the first, not after them, so that fetching all
        // values again gives each once.
        bar.AppendRecordOnPrmResult = false;
        bar.OnExcelButton.InsteadOf += [this, name] { ShowGridExcelImport(name); };
        return grid;
    };
    // Each total under its column: the vud sales, the rent and the contribution.
    const auto totals = [&](const Caption& caption, TableView& grid, std::initializer_list<const char*> controls) {
        auto* row = new ColumnTotals(caption, grid);
        const int columns[] = {kVud, kKira, kPay};
        int index = 0;
        for (const char* control : controls)
            row->Add(*Find<QWidget>(control), columns[index++]);
        return row;
    };
    const auto bar = [&](const char* name) -> QWidget& { return *Find<QWidget>(QString("bgb") + name); };
    const auto caption = [&](const char* name) { return descriptor.grids.Find(name)->caption; };

    TableView& faaliyet = view(Faaliyet);
    TableView& indirimli = view(Indirimli);
    TableView& isletme = view(Isletme);
    TTabSheet& matrah = Add<TTabSheet>(MatrahSayfasi, msg::Matrah);
    // The two grids and their totals scroll where a laptop's screen has not the room for both.
    Column{Scroll{Group{caption(Faaliyet),
                        Column{Grow{Row{Grow{faaliyet}, bar(Faaliyet)}},
                               *totals(msg::Toplam, faaliyet, {FaaliyetTutar, FaaliyetKira, FaaliyetPay})}},
                  Group{caption(Indirimli),
                        Column{Grow{Row{Grow{indirimli}, bar(Indirimli)}},
                               *totals(msg::Toplam, indirimli, {IndirimliTutar, IndirimliKira, IndirimliPay}),
                               *totals(msg::GenelToplam, indirimli, {GenelTutar, GenelKira, GenelPay}),
                               Add<TKovLabel>("Label2", msg::YarisiUygulanir)}}}}
        .AttachTo(matrah);
    TTabSheet& isletmeler = Add<TTabSheet>(IsletmeSayfasi, captions::IndirimliIsletme);
    Column{Group{caption(Isletme), Column{Grow{Row{Grow{isletme}, bar(Isletme)}}}}}.AttachTo(isletmeler);
    TTabSheet& bildirim = Add<TTabSheet>(VergiBildirimiSayfasi, msg::VergiBildirimi);
    Column{Group{Caption{}, Column{RowField(*FindComponent(Matrah)), RowField(*FindComponent(HesaplananPay)),
                                   RowField(*FindComponent(OdenecekPay))}},
           Stretch{}}
        .AttachTo(bildirim);
    LayoutItems preparer;
    for (const FieldRow& field : descriptor.fields) {
        if (field.section == DuzenleyenGrubu && !field.control.endsWith("__2"))
            preparer.push_back(RowField(*FindComponent(field.control)));
    }
    AttachAboveFreeSpace(Group{msg::BeyannameyiDuzenleyen, Column(preparer)}, tsDuzenlemeBilgileri);
    for (TTabSheet* page : {&matrah, &isletmeler, &bildirim})
        pgcBeyanname.AddPage(*page, pgcBeyanname.PageCount() - 1);
}

std::unique_ptr<IBeyannameEngine> TFrmBeyannameTurizm::CreateEngine()
{
    return std::make_unique<TTurizmBeyannamesiEngine>(BeyannameBaseData().BeyannameNo);
}

void TFrmBeyannameTurizm::SetupFamilyControls()
{
    TFrmBeyannameBase::SetupFamilyControls();
    for (const char* name : {Faaliyet, Indirimli}) {
        DeclarationGrid& grid = *Grid(name);
        // The activities and the reduced ones stand their columns at the same places, one table under the other.
        TableView& view = grid.View();
        for (int column = 0; column < int(std::size(kFaaliyetGenislikleri)); ++column)
            view.ChangeColumn(column)->Width = kFaaliyetGenislikleri[column];
        // The sales and the rent take a sign: a month whose returns exceed its sales declares a negative amount,
        // which the row's rule works out and the totals leave out.
        for (int column : {kVud, kKira}) {
            const QString digits = view.ColumnAt(column).Pattern;
            view.ChangeColumn(column)->Pattern = "-?" + digits;
        }
        grid.OnRowRule += [this, &grid](int column, int record) { FaaliyetSatiri(grid, column, record); };
        grid.OnTotals += [this] { CalculateGeneralTotals(); };
        TKovBeyannameGridButtons& bar = GridButtons(name);
        bar.OnDelRowButton.After += [&grid] { grid.RecalculateSums(); };
        bar.OnClearRowsButton.After += [&grid] { grid.RecalculateSums(); };
    }
    pgcBeyanname.OnChange += [this] { FillIndIslBilFaaliyetList(); };
}

void TFrmBeyannameTurizm::ClearForm()
{
    TFrmBeyannameBase::ClearForm();
    rgDuzenlemeHSV.SetItemIndex(0);
    AfterClear();
}

void TFrmBeyannameTurizm::AfterClear()
{
    TFrmBeyannameBase::AfterClear();
    for (const char* name : {Faaliyet, Indirimli})
        Grid(name)->RecalculateSums();
    FillIndIslBilFaaliyetList();
}

std::unique_ptr<TBeyannameXmlHazirla> TFrmBeyannameTurizm::CreateXmlHazirla()
{
    return std::make_unique<TTurizmBeyannamesiXmlHazirla>(*this, *Descriptor());
}

void TFrmBeyannameTurizm::FaaliyetSatiri(DeclarationGrid& grid, int column, int record)
{
    if (column > kKira)
        return;
    TableView& view = grid.View();
    const bool indirimli = grid.Name() == Indirimli;
    // The rate follows the activity the cell names, however it came there.
    const Decimal oran = indirimli ? kIndirimliPayOrani : TurizmPayOrani(view.ValueAt(kFaaliyet, record).AsString());
    SetGridValue(view, record, kOran, oran);
    SetGridValue(view, record, kPay,
                 HesaplananTurizmPayi(AmountOf(view.ValueAt(kVud, record)), AmountOf(view.ValueAt(kKira, record)), oran,
                                      indirimli));
    if (indirimli)
        FillIndIslBilFaaliyetList();
}

void TFrmBeyannameTurizm::CalculateGeneralTotals()
{
    const auto amount = [this](const char* control) { return SafeStrToFloat(FieldValue(control).AsString()); };
    const auto show = [this](const char* control, const QString& text) { Find<TKovEdit>(control)->SetText(text); };
    show(GenelTutar, GetFloatValueForText(amount(IndirimliTutar) + amount(FaaliyetTutar)));
    show(GenelKira, GetFloatValueForText(amount(IndirimliKira) + amount(FaaliyetKira)));
    show(GenelPay, GetFloatValueForText(amount(IndirimliPay) + amount(FaaliyetPay)));
    show(Matrah, GetFloatValueForText(amount(GenelTutar) + amount(GenelKira)));
    // What is payable is what is worked out.
    show(HesaplananPay, FieldValue(GenelPay).AsString());
    show(OdenecekPay, FieldValue(GenelPay).AsString());
}

void TFrmBeyannameTurizm::FillIndIslBilFaaliyetList()
{
    const TableView& view = Grid(Indirimli)->View();
    QStringList activities;
    for (int record = 0; record < view.RecordCount(); ++record) {
        const QString text = view.ValueAt(kFaaliyet, record).AsString();
        if (!text.isEmpty() && !activities.contains(text))
            activities << text;
    }
    if (activities != cbIndIslBil_1.Values())
        cbIndIslBil_1.SetItems(Choices(activities), activities);
}

namespace {

/// The activities that a grid's first column names, by text or by place from 1.
const QStringList& ActivitiesOf(const DeclarationExcelGrid& entry)
{
    return entry.grid == Faaliyet ? TurizmFaaliyetleri() : IndirimliTurizmFaaliyetleri();
}

} // namespace

void TFrmBeyannameTurizm::PrepareExcelRow(const DeclarationExcelGrid& entry, DeclarationExcelRow& row)
{
    if (row.values.empty())
        return;
    const QStringList& items = ActivitiesOf(entry);
    const QString text = row.values[0].AsString().trimmed();
    bool number = false;
    int place = text.toInt(&number);
    // An activity written in other letters, or with blanks about it, is the item, as its rate and its code read it.
    if (!number)
        place = FaaliyetKodu(items, text);
    if (place >= 1 && place <= items.size())
        row.values[0] = items[place - 1];
}

void TFrmBeyannameTurizm::AfterExcelRows(const DeclarationExcelGrid&)
{
    FillIndIslBilFaaliyetList();
}

void TFrmBeyannameTurizm::DataImportValidation(TBaseExcel& excelRow)
{
    DeclarationExcelTarget::DataImportValidation(excelRow);
    auto* row = dynamic_cast<DeclarationExcelRow*>(&excelRow);
    const DeclarationExcelGrid* entry = row ? FindExcelGridOfRowClass(TurizmExcelGrids(), row->RowClass()) : nullptr;
    if (!entry || row->Status() != dsInitial || row->values.empty())
        return;
    // An activity that is none of the list's would owe at no rate and be filed under code 0, as picking never leaves
    // it.
    const QString activity = row->values[0].AsString();
    if (!activity.isEmpty() && !ActivitiesOf(*entry).contains(activity))
        row->SetStatus(dsFail, Caption(msg::RehberdeYok));
}

} // namespace tavelmor
