#include "declarations/provisional/provisional_form.h"

#include "core/lib/conversions.h"
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/column_totals.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_excel_import.h"
#include "declarations/framework/grids/grid_queries.h"
#include "declarations/framework/grids/grid_values.h"
#include "declarations/framework/parameters/parameter_buttons.h"
#include "declarations/framework/version_window.h"
#include "declarations/provisional/provisional_captions.h"
#include "declarations/provisional/provisional_computation.h"
#include "declarations/provisional/provisional_engine.h"
#include "declarations/provisional/provisional_firms.h"
#include "declarations/provisional/provisional_rows.h"
#include "declarations/provisional/provisional_xml_writer.h"
#include "declarations/provisional/statement_sheet.h"
#include "platform/table/table_view.h"
#include "platform/widgets/label.h"
#include "platform/widgets/layout.h"
#include "ui/controls/memo.h"
#include "ui/forms/form_registry.h"

#include <QLayout>

#include <algorithm>
#include <map>
#include <utility>

namespace tavelmor {
namespace {

using namespace gecici;

/// The inputs of the tax base, whose leaving works out the base and the tax; and those of the tax alone.
const QStringList& MatrahGirdileri()
{
    static const QStringList fields{TicariZarar,        TicariKar,        YatirimIndirimi,
                                    SerbestMeslekZarar, SerbestMeslekKar, GecmisYilZararlari,
                                    IndirimliMatrah,    IndirimliOran,    MahsupTevkifat};
    return fields;
}
const QStringList& VergiGirdileri()
{
    static const QStringList fields{HasilatEsasliKazanc, OncekiDonemVergisi};
    return fields;
}

/// The fields of the tax base in its two columns.
const QStringList& ZararSutunu()
{
    static const QStringList fields{TicariZarar,  YatirimIndirimi, Istisnalar,        SerbestMeslekZarar,
                                    ZararToplami, Zarar,           GecmisYilZararlari};
    return fields;
}
/// The profit column below its first line, which stands beside the commercial loss. The investment allowance has
/// no profit beside it: the column leaves its line empty, so that each of the rest stands beside its loss.
const QStringList& KarSutunuAlti()
{
    static const QStringList fields{KalanTicariKazanc, SerbestMeslekKar, KarToplami, Kar, IndirimeEsasTutar};
    return fields;
}

/// By the first total of a pair that shares its line: the columns that the two add up.
const std::map<QString, std::pair<QString, QString>>& PairedTotalColumns()
{
    static const std::map<QString, std::pair<QString, QString>> columns{
        {"txtEgiSagHarEkiEHTTut", {"clEgiSagHarEki_7", "clEgiSagHarEki_11"}},
        {"txtEgiSagHarEkiSHTTut", {"clEgiSagHarEki_7", "clEgiSagHarEki_11"}},
        {"txtEgiSagHarEkiGTTut", {"clEgiSagHarEki_7", "clEgiSagHarEki_11"}},
    };
    return columns;
}

/// Empty room as tall as a line of a field, that keeps the place of a field that one column has and the other lacks.
class LineGap : public QWidget {
public:
    explicit LineGap(const QWidget& field) : field_(field)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {0, field_.sizeHint().height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    const QWidget& field_;
};

/// The statement of a grid; null for another grid.
const StatementSheet* SheetOf(const QString& grid)
{
    if (grid == GelirTablosuGrid)
        return &StatementSheet::GelirTablosu();
    if (grid == AktifGrid)
        return &StatementSheet::Aktif();
    if (grid == PasifGrid)
        return &StatementSheet::Pasif();
    return nullptr;
}

/// The hidden lists of firms that the grids' firm cells take their values from.
constexpr char kBrutFirmalari[] = "cbGelGecDonIcerVKN";
constexpr char kIsletmeFirmalari[] = "cbIslHesOze_1";

/// The window's fields through which the tax base and the tax are worked out.
class FormAlanlari : public GeciciVergiAlanlari {
public:
    explicit FormAlanlari(TFrmBeyannameBase& form) : form_(form) {}
    QString Text(const QString& field) const override { return form_.Find<TKovEdit>(field)->Text(); }
    void SetText(const QString& field, const QString& text) override { form_.Find<TKovEdit>(field)->SetText(text); }
    QString Formatted(Decimal value) const override { return form_.GetFloatValueForText(value); }
    int RowCount(const QString& grid) const override { return form_.GridRowCount(grid); }

private:
    TFrmBeyannameBase& form_;
};

/// A row of a sheet for one of the declaration's grids.
struct GeciciVergiExcelRow : DeclarationExcelRow {};

/// The fields of a grid whose columns are numbered from 1: "Exl<stem>_n" into "cl<stem>_n", in their order, each
/// headed in the sheet by its column's caption or by the heading given for its number, and read as its column is or
/// as the type given for its number.
std::vector<ExcelField> NumberedFields(const QString& stem, int count, const std::map<int, Message>& headings = {},
                                       const std::map<int, CellType>& types = {})
{
    std::vector<ExcelField> fields;
    for (int number = 1; number <= count; ++number) {
        const QString suffix = stem + u'_' + QString::number(number);
        const auto heading = headings.find(number);
        const auto type = types.find(number);
        fields.push_back({"Exl" + suffix, "cl" + suffix, RequiredColumn,
                          heading == headings.end() ? Message{} : heading->second,
                          type == types.end() ? std::nullopt : std::optional(type->second)});
    }
    return fields;
}

/// The grids with their texts refused where typing into their columns refuses them, longer than they hold or of
/// another form than their masks (an identity number of five digits), as the file's checks do not look at them again;
/// and their amounts below zero where typing takes no sign, which the totals leave out while the file lists the row.
std::vector<DeclarationExcelGrid> AsTyped(std::vector<DeclarationExcelGrid> grids)
{
    for (DeclarationExcelGrid& grid : grids)
        grid.asTyped = grid.belowZeroAsTyped = true;
    return grids;
}

} // namespace

const std::vector<DeclarationExcelGrid>& GeciciVergiExcelGrids()
{
    static const std::vector<DeclarationExcelGrid> grids = AsTyped({
        {.grid = "cxgrdtblvwIndirimler",
         .rowClass = "TIndirimlerExcelData",
         .fields =
             {
                 {"ExlIndTuru", "clIndTuru"},
                 // Only the kind "Diğer İndirimler" takes a description, which the others must leave empty.
                 {"ExlIndAciklama", "clIndAciklama", OptionalColumn},
                 {"ExlIndTutar", "clIndTutari"},
             }},
        {.grid = "cxgrdtblvwMuKazTesYon",
         .rowClass = "TMuKazTesYonExcelData",
         .fields =
             {
                 {"ExlMuKazTesYonVKN", "clMuKazTesYonVKN", RequiredColumn, msg::ExcelMuKazTesYonVKN},
                 {"ExlMuKazTesYonUnvan", "clMuKazTesYonUnvan"},
                 {"ExlMuKazTesYonKazPayOran", "clMuKazTesYonPayOran"},
                 {"ExlMuKazTesYonKazTesSek", "clMuKazTesYonKazTesSek"},
             },
         .listed = {"ExlMuKazTesYonVKN", "ExlMuKazTesYonUnvan", "ExlMuKazTesYonKazTesSek", "ExlMuKazTesYonKazPayOran"}},
        {.grid = "cxgrdtblvwGelGecDonIcer",
         .rowClass = "TGelGecDonIcerExcelData",
         .fields =
             {
                 {"ExlGelGecDonIcerVKN", "clGelGecDonIcerVKN"},
                 {"ExlGelGecDonIcerTut", "clGelGecDonIcerTut", RequiredColumn, msg::ExcelGelGecDonIcerTut},
                 {"ExlGelGecDonIcerFaKod", "clGelGecDonIcerFaKod"},
             },
         .listed = {"ExlGelGecDonIcerVKN", "ExlGelGecDonIcerFaKod", "ExlGelGecDonIcerTut"}},
        {.grid = "cxgrdtblvwEgiSagHarEki",
         .rowClass = "TEgiSagHarEkiExcelData",
         .fields = NumberedFields("EgiSagHarEki", 7, {{2, msg::ExcelEgiSagHarEki_2}})},
        {.grid = "cxgrdtblvwSerMesKazIli",
         .rowClass = "TSerMesKazIliExcelData",
         // The activity's kind is a whole number, its amounts numbers.
         .fields = NumberedFields("SerMesKazIli", 7, {}, {{2, CellType::Integer}})},
        {.grid = "cxgrdtblvwSinMulHakIst",
         .rowClass = "TSinMulHakIstExcelData",
         .fields = NumberedFields("SinMulHakIst", 5, {{1, msg::ExcelSinMulHakIst_1}})},
        {.grid = "cxgrdtblvwYurDisEgHiz",
         .rowClass = "TYurDisMukKisExcelData",
         .fields =
             NumberedFields("YurDisMukKis", 10, {{7, msg::ExcelYurDisMukKis_7}, {10, msg::ExcelYurDisMukKis_10}})},
        {.grid = "cxgrdtblvwYurDisMukKis_1",
         .rowClass = "TYurDisMukKisSaglikExcelData",
         .fields = NumberedFields("YurDisMukKis_1", 11,
                                  {{8, msg::ExcelYurDisMukKis_1_8}, {11, msg::ExcelYurDisMukKis_1_11}})},
        {.grid = "cxgrdtblvwIst", .rowClass = "TIstisnaExcelData", .fields = NumberedFields("Ist", 3)},
        {.grid = "cxgrdtblvwIslHesOze",
         .rowClass = "TIslHesOzeExcelData",
         .fields = NumberedFields("IslHesOze", 9, {{1, msg::ExcelIslHesOze_1}})},
        {.grid = "cxgrdtblvwDipnot1",
         .rowClass = "TDipnot1ExcelData",
         .fields =
             {
                 {"ExlDipnot1Deger", "clDipnot1Deger"},
                 {"ExlDipnot1Aciklama", "clDipnot1Aciklama"},
             },
         .listed = {"ExlDipnot1Aciklama", "ExlDipnot1Deger"}},
        {.grid = "cxgrdtblvwDipnot1_789",
         .rowClass = "TDipnot1_789ExcelData",
         .fields =
             {
                 {"ExlDipnot1_789Aciklama", "clDipnot1_789Aciklama"},
                 {"ExlDipnot1_789Doviz", "clDipnot1_789Doviz"},
                 {"ExlDipnot1_789Miktar", "clDipnot1_789Miktar"},
                 {"ExlDipnot1_789TLKur", "clDipnot1_789TLKur"},
                 {"ExlDipnot1_789Tutar", "clDipnot1_789Tutar"},
             }},
        {.grid = "cxgrdtblvw13Ser",
         .rowClass = "TSeri13ExcelData",
         .fields =
             {
                 {"Exl13SerTuru", "cl13SerTuru"},
                 {"Exl13SerAdedi", "cl13SerAdedi"},
                 {"Exl13SerUsleri", "cl13SerUsleri", RequiredColumn, {}, CellType::Number},
                 {"Exl13SerTertibi", "cl13SerTertibi"},
                 {"Exl13SerToplamTutar", "cl13SerToplamTutar"},
             },
         .listed = {"Exl13SerTuru", "Exl13SerTertibi", "Exl13SerAdedi", "Exl13SerUsleri", "Exl13SerToplamTutar"}},
        {.grid = "cxgrdtblvw15Isletme",
         .rowClass = "TIsletme15ExcelData",
         .fields =
             {
                 {"Exl15IsletmeAdi", "cl15IsletmeAdi"},
                 {"Exl15IsletmeTutari", "cl15IsletmeTutari"},
                 {"Exl15IsletmePayOrani", "cl15IsletmePayOrani"},
             },
         .listed = {"Exl15IsletmeAdi", "Exl15IsletmePayOrani", "Exl15IsletmeTutari"}},
        {.grid = "cxgrdtblvw16Ser",
         .rowClass = "TSerMay16ExcelData",
         .fields =
             {
                 {"Exl16SerAdi", "cl16SerAdi"},
                 {"Exl16SerPayOrani", "cl16SerPayOrani"},
                 {"Exl16SerTopSer", "cl16SerTopSer"},
                 {"Exl16SerSonDonKar", "cl16SerSonDonKar"},
             }},
        // The statements take a sheet's rows after their own, the amount written before the description, which the
        // wizard lists first, as it lists every row class's fields in their own order whatever that of the writing.
        {.grid = GelirTablosuGrid,
         .rowClass = "TGelirTablosuExcelData",
         .fields = {{"ExlGelirTabCariDonem", GelirTablosuCariDonem, RequiredColumn, msg::ExcelGelirTabCariDonem},
                    {"ExlGelirTabAciklama", GelirTablosuAciklama}},
         .listed = {"ExlGelirTabAciklama", "ExlGelirTabCariDonem"}},
        {.grid = AktifGrid,
         .rowClass = "TAyrintiliBilancoAktifExcelData",
         .fields = {{"ExlAktifCariDonem", AktifCariDonem}, {"ExlAktifAciklama", AktifAciklama}},
         .listed = {"ExlAktifAciklama", "ExlAktifCariDonem"}},
        {.grid = PasifGrid,
         .rowClass = "TAyrintiliBilancoPasifExcelData",
         .fields = {{"ExlPasifCariDonem", PasifCariDonem}, {"ExlPasifAciklama", PasifAciklama}},
         .listed = {"ExlPasifAciklama", "ExlPasifCariDonem"}},
    });
    return grids;
}

TFrmBeyannameGeciciVergi::TFrmBeyannameGeciciVergi(const ProgramContext& context, TBeyannameBaseData data,
                                                   const VersionDescriptor& descriptor)
    : TFrmBeyannameBase(context, std::move(data), &descriptor),
      DeclarationExcelTarget(*this, GeciciVergiExcelGrids(), &ImportLayout::Of<GeciciVergiExcelRow>)
{
    SetCaption(msg::Baslik);
    SetDesignedSize(180, 40);
    MakeFields();
    MakePages();
}

TFrmBeyannameGeciciVergi::~TFrmBeyannameGeciciVergi() = default;

void TFrmBeyannameGeciciVergi::MakeFields()
{
    for (const FieldRow& field : Descriptor()->fields) {
        if (field.control == GelirTablosuDipnotu) {
            AddField<TMemo>(field.control, {.Lines = 3, .Width = 80});
        } else if (field.control == HsvSecimi) {
            AddField<TRadioGroup>(field.control,
                                  {.Items = {msg::Mukellef, msg::KanuniTemsilci}, .Values = {"0", "1"}, .Columns = 2});
        } else if (field.kind == ValueKind::Choice) {
            Choices items{QString()};
            for (const QString& item : GeciciVergiListesi(rehber::IstisnaYararlananlar))
                items << item;
            if (field.control != IstYararIsteyen)
                items = {};
            AddField<TKovComboBox>(field.control, {.Items = items, .Width = 60});
        } else if (field.kind == ValueKind::Amount) {
            auto& edit = AddField(field.control, {.Width = EditWidth(field)});
            if (field.computed)
                continue;
            const bool matrah = MatrahGirdileri().contains(field.control);
            const bool vergi = VergiGirdileri().contains(field.control);
            // A service table's costs give its profit; its deduction is only written out again.
            const bool maliyet = field.control.endsWith("MalGid");
            const auto left = [this, &edit, matrah, vergi, maliyet, section = field.section] {
                KovEditExit(edit);
                if (matrah)
                    CalculateMatrahBildirimi();
                else if (vergi)
                    CalculateVergiBildirimi();
                else if (maliyet)
                    VudKar(section);
            };
            edit.OnExit += left;
            // An amount fetched from its parameter, as "Tüm Verileri Getir" fetches them all without entering any
            // field, is worked out as a typed one is when its field is left: the file must not carry a profit
            // beside the tax of the amounts before it.
            if (auto* buttons = Find<TKovBeyannameParamSaveGetButtons>("nbpsb" + field.control))
                buttons->OnAfterValueClick += left;
        } else {
            AddField(field.control, {.Width = EditWidth(field)});
        }
    }
    Add<TKovComboBox>(kBrutFirmalari).hide();
    Add<TKovComboBox>(kIsletmeFirmalari).hide();
    for (const GridRow& grid : Descriptor()->grids) {
        TableView& view = Add<TableView>(grid.name);
        // A grid of a few columns shares out its width among them, and its totals stand under theirs; a column that
        // a later version no longer asks, and hides, is not one of them.
        view.ColumnAutoWidth = std::count_if(grid.columns.begin(), grid.columns.end(),
                                             [](const ColumnRow& column) { return !column.hidden; }) <= 7;
        view.SetPreferredRows(5);
        view.KeepPreferredRows();
        TKovBeyannameGridButtons& bar = MakeGridButtons(view);
        if (const StatementSheet* sheet = SheetOf(grid.name)) {
            // A statement keeps its rows: none is added, deleted or cleared, and its totals are not entered.
            bar.SetShowAddRowButton(false);
            bar.SetShowDelRowButton(false);
            bar.SetShowClearRowsButton(false);
            view.SetPreferredRows(16);
            view.OnCanEdit += [sheet](int column, int record, bool& allowed) {
                if (column == 1 && sheet->IsTotal(record))
                    allowed = false;
            };
            // The totals follow an amount as it is typed, before its cell is left.
            view.OnEditTextChanged += [this, name = grid.name](int column, int record, const QString& text) {
                if (column == 1)
                    StatementTotals(name, record, text);
            };
            // An amount belongs to the firm chosen above the statement, which comes first.
            const char* firma = grid.name == GelirTablosuGrid ? GelirTablosuFirmasi : AyrintiliBilancoFirmasi;
            view.OnValidate += [this, firma, name = grid.name](int column, int record, Variant& value) {
                if (column != 1 || value.IsEmpty() || value.AsString().trimmed().isEmpty() ||
                    !Find<TKovComboBox>(firma)->Value().isEmpty())
                    return;
                value = Variant();
                // The cell becomes empty: its editor, left open with the amount, would take it as soon as the cell
                // is left once the firm is chosen, and an amount fetched into it before stays no more than the one
                // typed over it. The totals followed the amount as it was typed; refused, it counts no more.
                TableView& statement = *Find<TableView>(name);
                statement.CancelEdit();
                SetGridValue(statement, record, column, Variant());
                StatementTotals(name);
                FocusControl(firma, -1);
                RaiseBeyanErr(msg::FirmaOnceSecilmeli);
            };
        }
        if (FindExcelGrid(GeciciVergiExcelGrids(), grid.name))
            bar.OnExcelButton.InsteadOf += [this, name = grid.name] { ShowGridExcelImport(name); };
    }
}

LayoutItem TFrmBeyannameGeciciVergi::FieldItem(const FieldRow& field)
{
    // A phone's area code takes its number beside it; the loss and the profit of an earning stand in their columns.
    return RowField(*Find<Component>(field.control), field.control.endsWith("TelNo__1"));
}

LayoutItem TFrmBeyannameGeciciVergi::Fields(const QString& page, const QString& section, const QStringList& only)
{
    LayoutItems items;
    for (const FieldRow& field : Descriptor()->fields) {
        if (field.page == page && field.section == section && !field.control.endsWith("TelNo__2") &&
            (only.isEmpty() || only.contains(field.control)))
            items.push_back(FieldItem(field));
    }
    return Column(items);
}

LayoutItem TFrmBeyannameGeciciVergi::Section(const GridRow& grid, bool titled)
{
    TableView& view = *Find<TableView>(grid.name);
    LayoutItems items{Row{Grow{view}, GridButtons(grid.name)}};
    // The totals of a column's sum stand under it; the other totals of the table after them.
    ColumnTotals* totals = nullptr;
    const FieldRow* previous = nullptr;
    bool headed = false;
    for (const FieldRow& field : Descriptor()->fields) {
        if (field.section != grid.name)
            continue;
        int position = -1;
        for (int index = 0; index < grid.columns.size(); ++index) {
            if (grid.columns.Rows()[index].sumTarget == field.control)
                position = index;
        }
        if (position >= 0 && view.ColumnAutoWidth) {
            if (!totals) {
                totals = new ColumnTotals(msg::Toplam, view);
                items.push_back(*totals);
            }
            totals->Add(*Find<QWidget>(field.control), position);
        } else if (previous && previous->caption.Text() == field.caption.Text()) {
            // Two totals of one caption, the amounts and the declared amounts, share their line, under the titles
            // of the columns they add up.
            items.pop_back();
            const auto columns = PairedTotalColumns().find(previous->control);
            if (!headed && columns != PairedTotalColumns().end()) {
                items.push_back(Field{Caption{}, TotalHeading(grid, columns->second.first, previous->control),
                                      TotalHeading(grid, columns->second.second, field.control)});
                headed = true;
            }
            items.push_back(Field{field.caption, *Find<QWidget>(previous->control), *Find<QWidget>(field.control)});
            previous = nullptr;
        } else {
            items.push_back(FieldItem(field));
            previous = &field;
        }
    }
    return Group{titled ? grid.caption : Caption{}, Column(items)};
}

void TFrmBeyannameGeciciVergi::MakePages()
{
    const VersionDescriptor& descriptor = *Descriptor();
    const auto grid = [&](const char* name) { return Section(*descriptor.grids.Find(name)); };
    const auto sheet = [&](const char* name, const Caption& caption) -> TTabSheet& {
        return Add<TTabSheet>(name, caption);
    };
    const auto help = [&](const char* name, Message text) -> TLabel& {
        TLabel& label = Add<TLabel>(name, text);
        label.SetWordWrap(true);
        return label;
    };
    const auto annex = [&](const char* page, const char* name) {
        const GridRow& row = *descriptor.grids.Find(name);
        return Page{sheet(page, row.caption), Scroll{Grow{Section(row)}}};
    };

    TTabSheet& matrah = Add<TTabSheet>(MatrahSayfasi, msg::MatrahBildirimi);
    auto& noProfit = *new LineGap(*Find<QWidget>(YatirimIndirimi));
    // The loss's captions take their own width, not that of the long captions of the deductions' totals below them,
    // so that the two columns stand whole in the width of a laptop's screen.
    auto& earnings = *new QWidget;
    Row{Group{"ZARAR", Fields(MatrahSayfasi, "grpMatBldrm1", ZararSutunu()), Stretch{}},
        Group{"KAR", Fields(MatrahSayfasi, "grpMatBldrm1", {TicariKar}), noProfit,
              Fields(MatrahSayfasi, "grpMatBldrm1", KarSutunuAlti()), Stretch{}}}
        .AttachTo(earnings);
    Scroll{Column{earnings, Section(*descriptor.grids.Find(Indirimler)),
                  Group{Caption{}, Fields(MatrahSayfasi, "grpBxIndirimler")},
                  help("lblMatrahYardim1", msg::HelpTicariKazanc), help("lblMatrahYardim2", msg::HelpGecmisYilZarari1),
                  help("lblMatrahYardim3", msg::HelpGecmisYilZarari2)},
           Stretch{}}
        .AttachTo(matrah);

    TTabSheet& vergi = Add<TTabSheet>(VergiSayfasi, msg::VergiBildirimi);
    Scroll{Column{Group{Caption{}, Fields(VergiSayfasi, "grpbxVergiBldrm1")}, grid(Firmalar), grid(BrutKazanc),
                  help("lblVergiYardim1", msg::HelpBrutKazanc1), help("lblVergiYardim2", msg::HelpBrutKazanc2),
                  help("lblVergiYardim3", msg::HelpBrutKazanc3), help("lblVergiYardim4", msg::HelpBrutKazanc4)},
           Stretch{}}
        .AttachTo(vergi);

    // Who gives, prepares and sends the declaration: four blocks in the place of the common page's own.
    for (QWidget* child : tsDuzenlemeBilgileri.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->hide();
    // Nor do the common page's gaps stay, which would stand empty above the blocks.
    if (QLayout* column = tsDuzenlemeBilgileri.layout()) {
        for (int item = column->count() - 1; item >= 0; --item) {
            if (column->itemAt(item)->spacerItem())
                delete column->takeAt(item);
        }
    }
    const QString duzenleme = tsDuzenlemeBilgileri.Name();
    // Each of the two pages scrolls where a laptop's screen has not the room for its blocks.
    Column{Tabs{Page{sheet("tsDuzenleyen", msg::DuzenleyenBilgileri),
                     Scroll{Group{msg::HangiSifatla, Fields(duzenleme, "gbBHSV")},
                            Group{msg::DuzenleyenGrubu, Fields(duzenleme, "gbBDM")}, Stretch{}}},
                Page{sheet("tsGonderen", msg::GonderenBilgileri),
                     Scroll{Group{msg::GonderenGrubu, Fields(duzenleme, "gbBGM")},
                            Group{msg::YmmBilgileri, Fields(duzenleme, "gbYMM")}, Stretch{}}}}}
        .AttachTo(tsDuzenlemeBilgileri);

    TTabSheet& ekler = Add<TTabSheet>(EklerSayfasi, msg::Ekler);
    TPageControl& pgcEkler = Add<TPageControl>("pgcEkler");
    // The annexes are many, under long names: all their tabs stay in sight. Each page scrolls where a laptop's
    // screen has not the room for its fields, its grid and its help.
    pgcEkler.SetMultiLine(true);
    TPageControl& pgcAyrintiliBilanco = Add<TPageControl>("pgcAyrintiliBilanco");
    Column{Tabs{pgcEkler, annex("tsEgiSagHarEki", EgitimSaglik), annex("tsSerMesKazIli", SerbestMeslek),
                Page{sheet("tsSinMulHakIst", msg::SinaiMulkiyetSayfasi),
                     Scroll{Fields(EklerSayfasi, "tsSinMulHakIst"), Grow{grid(SinaiMulkiyet)}}},
                annex("tsYurDisMukKis", YurtDisiEgitim), annex("tsYurDisMukKis_1", YurtDisiSaglik),
                annex("tsIst", IstisnaTablosu), annex("tsIslHesOze", IsletmeHesabi),
                Page{sheet("tsGelirTablosu", msg::GelirTablosu),
                     Scroll{Fields(EklerSayfasi, "tsGelirTablosu", {GelirTablosuFirmasi}), Grow{grid(GelirTablosuGrid)},
                            Fields(EklerSayfasi, "tsGelirTablosu", {GelirTablosuDipnotu}),
                            help("lblGelirTablosuYardim", msg::HelpGelirTablosuTL)}},
                Page{sheet("tsAyrintiliBilanco", msg::AyrintiliBilanco), Fields(EklerSayfasi, "tsAyrintiliBilanco"),
                     Tabs{pgcAyrintiliBilanco,
                          Page{sheet("tsAktif", msg::Aktif),
                               Scroll{Grow{grid(AktifGrid)}, help("lblAktifYardim", msg::HelpTablolarTL)}},
                          Page{sheet("tsPasif", msg::Pasif),
                               Scroll{Grow{grid(PasifGrid)}, help("lblPasifYardim", msg::HelpTablolarTL)}},
                          // The notes on two pages, as the return has them; each scrolls where a laptop's
                          // screen has not the room for its tables.
                          Page{sheet("tsDipnot1", msg::GridDipnot1),
                               Scroll{Column{Section(*descriptor.grids.Find(Dipnot1), false), grid(Dipnot2)}}},
                          Page{sheet("tsDipnot2", msg::DipnotIki),
                               Scroll{Column{grid(Dipnot5), grid(Dipnot4), grid(Dipnot3)}}}}}}}
        .AttachTo(ekler);
    // This return has no "nothing to declare": neither the box nor its parameter buttons show.
    chkBeyanEdilecekBilgimYok.hide();
    FieldButtons(chkBeyanEdilecekBilgimYok).hide();

    pgcBeyanname.AddPage(matrah, pgcBeyanname.PageCount() - 1);
    pgcBeyanname.AddPage(vergi, pgcBeyanname.PageCount() - 1);
    pgcBeyanname.AddPage(ekler);
    pgcBeyanname.OnChange += [this] { RefreshFirmaLists(); };
}

std::unique_ptr<IBeyannameEngine> TFrmBeyannameGeciciVergi::CreateEngine()
{
    return std::make_unique<TGeciciVergiBeyannamesiEngine>(BeyannameBaseData().BeyannameNo);
}

void TFrmBeyannameGeciciVergi::SetupFamilyControls()
{
    TFrmBeyannameBase::SetupFamilyControls();
    for (const GridRow& row : Descriptor()->grids) {
        DeclarationGrid& grid = *Grid(row.name);
        grid.OnRowRule += [this, name = row.name](int column, int record) { RowRule(name, column, record); };
        // The deductions feed the tax base; the annexes' rows carry a stamp duty each.
        grid.OnTotals += [this, name = row.name] {
            if (name == Indirimler)
                CalculateMatrahBildirimi();
            else
                CalculateVergiBildirimi();
            if (name == Firmalar)
                RefreshFirmaLists();
            Version24Totals(name);
        };
        // A row added, even empty, carries its stamp duty at once, as one deleted or all cleared gives it back: none
        // of the three is a change of a record's cells.
        TKovBeyannameGridButtons& bar = GridButtons(row.name);
        for (GridButtonEvents* button : {&bar.OnAddRowButton, &bar.OnDelRowButton, &bar.OnClearRowsButton})
            button->After += [&grid] { grid.RecalculateSums(); };
    }
}

void TFrmBeyannameGeciciVergi::RowRule(const QString& name, int column, int record)
{
    DeclarationGrid& grid = *Grid(name);
    TableView& view = grid.View();
    const auto number = [&](const QString& cell) {
        const Variant value = view.ValueAt(grid.ColumnIndex(cell), record);
        if (value.IsEmpty())
            return Decimal();
        return value.IsText() ? SafeStrToFloat(value.AsString()) : value.AsDecimal();
    };
    const auto write = [&](const QString& cell, Decimal value) {
        SetGridValue(view, record, grid.ColumnIndex(cell), value);
    };
    const QString changed = column >= 0 ? grid.Row().columns.Rows()[column].name : QString();
    const auto excess = [&](const char* kar, const char* zarar, Decimal gelir, Decimal gider) {
        write(kar, gelir > gider ? gelir - gider : Decimal());
        write(zarar, gider > gelir ? gider - gelir : Decimal());
    };
    if (name == SerbestMeslek) {
        if (changed.isEmpty() || changed == "clSerMesKazIli_3" || changed == "clSerMesKazIli_4" ||
            changed == "clSerMesKazIli_7")
            excess("clSerMesKazIli_5", "clSerMesKazIli_6", number("clSerMesKazIli_3"), number("clSerMesKazIli_4"));
    } else if (name == IsletmeHesabi) {
        // Income against expenses: the revenue, other income and closing stock against the opening stock, the
        // purchases and the expenses.
        if (changed != "clIslHesOze_1" && changed != "clIslHesOze_8" && changed != "clIslHesOze_9")
            excess("clIslHesOze_9", "clIslHesOze_8",
                   number("clIslHesOze_5") + number("clIslHesOze_6") + number("clIslHesOze_7"),
                   number("clIslHesOze_2") + number("clIslHesOze_3") + number("clIslHesOze_4"));
    } else if (SheetOf(name)) {
        StatementTotals(name);
    } else if (name == SinaiMulkiyet && grid.Row().columns.Find("clSinMulHakIst_8")) {
        // Worked out again on every change of the profit, also when it is emptied.
        if (changed.isEmpty() || changed == "clSinMulHakIst_6") {
            const int kazanc = grid.ColumnIndex("clSinMulHakIst_8");
            if (view.ValueAt(grid.ColumnIndex("clSinMulHakIst_6"), record).IsEmpty())
                SetGridValue(view, record, kazanc, Variant());
            else
                write("clSinMulHakIst_8", Decimal::MulDiv(number("clSinMulHakIst_6"), 1, 2));
        }
    }
}

void TFrmBeyannameGeciciVergi::StatementTotals(const QString& name, int typedRow, const QString& typed)
{
    // Writing a total changes its record, which would start this again.
    if (statementTotals_)
        return;
    statementTotals_ = true;
    const auto done = qScopeGuard([this] { statementTotals_ = false; });
    DeclarationGrid& grid = *Grid(name);
    TableView& view = grid.View();
    const int amount = 1;
    const auto value = [&](int row) {
        if (row >= view.RecordCount())
            return Decimal();
        if (row == typedRow)
            return SafeStrToFloat(typed);
        const Variant cell = view.ValueAt(amount, row);
        if (cell.IsEmpty())
            return Decimal();
        return cell.IsText() ? SafeStrToFloat(cell.AsString()) : cell.AsDecimal();
    };
    for (const auto& [row, total] : SheetOf(name)->Totals(value)) {
        if (row < view.RecordCount())
            SetGridValue(view, row, amount, total);
    }
}

namespace {

/// A service table of version 24: the column its total adds up, the total, the costs and the profit.
struct HizmetTablosu {
    const char* grid;
    const char* column;
    const char* toplam;
    const char* gider;
    const char* vud;
};

constexpr HizmetTablosu kHizmetTablolari[] = {
    {YurtDisiEgitim, "clYurDisMukKis_10", "txtYurDisEgHizToplam", "txtYurDisEgHizMalGid", "txtYurDisEgHizVudKar"},
    {YurtDisiSaglik, "clYurDisMukKis_1_11", "txtYurDisMukKisToplam", "txtYurDisMukKisMalGid", "txtYurDisMukKisVudKar"},
};

const HizmetTablosu* HizmetTablosuOf(const QString& grid)
{
    for (const HizmetTablosu& tablo : kHizmetTablolari) {
        if (grid == QLatin1String(tablo.grid))
            return &tablo;
    }
    return nullptr;
}

} // namespace

void TFrmBeyannameGeciciVergi::Version24Totals(const QString& name)
{
    if (!Descriptor()->fields.Find("txtYurDisEgHizVudKar"))
        return;
    const auto set = [this](const char* field, Decimal value) {
        Find<TKovEdit>(field)->SetText(GetFloatValueForText(value));
    };
    if (name == EgitimSaglik) {
        const TableView& harcamalar = *Find<TableView>(EgitimSaglik);
        const DeclarationGrid& grid = *Grid(EgitimSaglik);
        const QStringList kinds = GeciciVergiListesi(rehber::HarcamaTurleri);
        const auto byKind = [&](const char* column, int kind) {
            return CalculateSummuryOfColumnByFilter(harcamalar, grid.ColumnIndex(column),
                                                    grid.ColumnIndex("clEgiSagHarEki_1"), kinds.value(kind));
        };
        set("txtEgiSagHarEkiEHTTut", byKind("clEgiSagHarEki_7", 0));
        set("txtEgiSagHarEkiEHTBeyTut", byKind("clEgiSagHarEki_11", 0));
        set("txtEgiSagHarEkiSHTTut", byKind("clEgiSagHarEki_7", 1));
        set("txtEgiSagHarEkiSHTBeyTut", byKind("clEgiSagHarEki_11", 1));
        set("txtEgiSagHarEkiGTTut", CalculateSummuryOfColumn(harcamalar, grid.ColumnIndex("clEgiSagHarEki_7")));
        set("txtEgiSagHarEkiGTBeyTut", CalculateSummuryOfColumn(harcamalar, grid.ColumnIndex("clEgiSagHarEki_11")));
    } else if (const HizmetTablosu* tablo = HizmetTablosuOf(name)) {
        const DeclarationGrid& grid = *Grid(tablo->grid);
        set(tablo->toplam, CalculateSummuryOfColumn(grid.View(), grid.ColumnIndex(tablo->column)));
        VudKar(name);
    }
}

void TFrmBeyannameGeciciVergi::VudKar(const QString& name)
{
    const HizmetTablosu* tablo = HizmetTablosuOf(name);
    if (!tablo || !Descriptor()->fields.Find(tablo->vud))
        return;
    const auto shown = [this](const char* field) { return SafeStrToFloat(Find<TKovEdit>(field)->Text()); };
    const Decimal kar = shown(tablo->toplam) - shown(tablo->gider);
    Find<TKovEdit>(tablo->vud)->SetText(GetFloatValueForText(kar > Decimal() ? kar : Decimal()));
}

void TFrmBeyannameGeciciVergi::CalculateMatrahBildirimi()
{
    FormAlanlari alanlar(*this);
    tavelmor::CalculateMatrahBildirimi(alanlar);
}

void TFrmBeyannameGeciciVergi::CalculateVergiBildirimi()
{
    FormAlanlari alanlar(*this);
    tavelmor::CalculateVergiBildirimi(alanlar);
}

void TFrmBeyannameGeciciVergi::RefreshFirmaLists()
{
    const DeclarationGrid& grid = *Grid(Firmalar);
    const TableView& view = grid.View();
    QList<FirmaSatiri> firmalar;
    for (int record = 0; record < view.RecordCount(); ++record) {
        const auto text = [&](const char* column) { return view.ValueAt(grid.ColumnIndex(column), record).AsString(); };
        firmalar.append({text(FirmaVkn), text(FirmaUnvan), text(TespitSekli)});
    }
    QStringList hepsi, isletme;
    for (const FirmaGirisi& giris :
         FirmaGirisleri(firmalar, GeciciVergiListeSatirlari(rehber::KazancTespitSekilleri))) {
        hepsi << giris.text;
        if (giris.isletmeHesabi)
            isletme << giris.text;
    }
    for (const auto& [name, entries] :
         {std::pair{kBrutFirmalari, hepsi}, std::pair{kIsletmeFirmalari, isletme},
          std::pair{GelirTablosuFirmasi, hepsi}, std::pair{AyrintiliBilancoFirmasi, hepsi}}) {
        auto& box = *Find<TKovComboBox>(name);
        const QString chosen = box.Value();
        Choices items;
        for (const QString& entry : entries)
            items << entry;
        if (box.Values() == entries)
            continue;
        box.SetItems(items, entries);
        if (entries.contains(chosen))
            box.SetValue(chosen);
    }
}

void TFrmBeyannameGeciciVergi::ClearForm()
{
    TFrmBeyannameBase::ClearForm();
    // A statement keeps exactly its rows: those that the clearing added for parameters stored past its last row go.
    for (const GridRow& row : Descriptor()->grids) {
        if (SheetOf(row.name))
            Grid(row.name)->FillFixedRows();
    }
    Find<TRadioGroup>(HsvSecimi)->SetItemIndex(0);
    // Of version 24's totals only the health services' read as 0; the others stay empty until their grid changes.
    const auto emptyUntilItsGridChanges = [](const FieldRow& field) {
        return field.section == EgitimSaglik || field.section == SinaiMulkiyet || field.section == YurtDisiEgitim;
    };
    for (const FieldRow& field : Descriptor()->fields) {
        if (field.kind == ValueKind::Amount && !emptyUntilItsGridChanges(field))
            Find<TKovEdit>(field.control)->SetText(GetFloatValueForText(0));
    }
    Find<TKovEdit>(DamgaVergisi)->SetText(GetFloatValueForText(665));
    AfterClear();
    for (const FieldRow& field : Descriptor()->fields) {
        if (field.kind == ValueKind::Amount && emptyUntilItsGridChanges(field))
            Find<TKovEdit>(field.control)->SetText({});
    }
}

void TFrmBeyannameGeciciVergi::AfterClear()
{
    TFrmBeyannameBase::AfterClear();
    for (const GridRow& row : Descriptor()->grids)
        Grid(row.name)->RecalculateSums();
}

std::unique_ptr<TBeyannameXmlHazirla> TFrmBeyannameGeciciVergi::CreateXmlHazirla()
{
    return std::make_unique<TGeciciBeyannamesiXmlHazirla>(*this, *Descriptor());
}

TBasisKovForm* OpenGeciciVergi(const ProgramContext& context, TBeyannameBaseData data)
{
    return OpenVersion<TFrmBeyannameGeciciVergi>(context, std::move(data));
}

} // namespace tavelmor
