#include "declarations/recovery/recovery_form.h"

#include "core/lib/conversions.h"
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/column_totals.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_excel_import.h"
#include "declarations/framework/grids/grid_values.h"
#include "declarations/framework/parameters/parameter_buttons.h"
#include "declarations/framework/version_window.h"
#include "declarations/recovery/recovery_amounts.h"
#include "declarations/recovery/recovery_engine.h"
#include "declarations/recovery/recovery_lists.h"
#include "declarations/recovery/recovery_rows.h"
#include "declarations/recovery/recovery_xml_writer.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/table/table_view.h"
#include "platform/turkish_text.h"
#include "platform/widgets/layout.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/link_label.h"
#include "ui/forms/form_registry.h"

#include <array>

namespace tavelmor {
namespace {

using namespace poset;

namespace msg {
constexpr Message Baslik{3389};
constexpr Message PlastikPoset{13503};
constexpr Message DigerUrunler{13504};
constexpr Message MahsupIslemleri{13508};
constexpr Message MahsupEdilecek{13509};
constexpr Message SonucHesaplari{13511};
constexpr Message Toplam{13512};
constexpr Message UrunlereIliskinGekap{13528};
constexpr Message DayanakSecilemez{13543};
constexpr Message PosetTutariYok{13544};
constexpr Message Mukellef{2295};
constexpr Message Mirascisi{13545};
constexpr Message KanuniTemsilcisi{13546};
constexpr Message BeyannameyiDuzenleyen{9979};
constexpr Message RehberdeYok{3200};
constexpr Message EnFazlaKarakter{3218};
constexpr Message YalnizRakam{15094};
} // namespace msg

// The columns of the grids, from 0.
constexpr int kPosetAdedi = 5;
constexpr int kPosetTutari = 6;
constexpr int kBirimTutar = 2;
constexpr int kMiktar = 3;
constexpr int kTutar = 4;

/// The place of the product's column: the grid of the products on which nothing is collected has its basis first.
int UrunSutunu(const DeclarationGrid& grid)
{
    return grid.Name() == TahsilEdilmeyen ? 1 : 0;
}

const DeclarationVersion kVersion7{TBeyannameTipi::btPoset, "7", &Poset_7, &OpenVersion<TFrmBeyannamePoset>};
const DeclarationVersion kVersion8{TBeyannameTipi::btPoset, "8", &Poset_8, &OpenVersion<TFrmBeyannamePoset>};
const DeclarationVersion kVersion9{TBeyannameTipi::btPoset, "9", &Poset_9, &OpenVersion<TFrmBeyannamePoset>};

constexpr const char* kGrids[] = {PlaPos, YurtIci, Ithal, OncekiYil, TahsilEdilmeyen};

/// The sum of a column's amounts above 0 over the records that `keep` keeps, unrounded.
template <class Keep>
Decimal Total(const TableView& view, int column, Keep keep)
{
    Decimal sum;
    for (int record = 0; record < view.RecordCount(); ++record) {
        const Variant value = view.ValueAt(column, record);
        if (!value.IsNull() && value.AsDecimal() > Decimal() && keep(record))
            sum += value.AsDecimal();
    }
    return sum;
}

/// A grid's total as its edit shows it, at the amount decimals.
Decimal Sum(const TableView& view, int column)
{
    return Total(view, column, [](int) { return true; }).Round(2);
}

} // namespace

const std::vector<DeclarationExcelGrid>& PosetExcelGrids()
{
    const auto fields = [](const char* grid, const char* prefix, int count, std::initializer_list<int> optional) {
        std::vector<ExcelField> list;
        for (int n = 1; n <= count; ++n)
            list.push_back({QString("Exl%1_%2").arg(prefix).arg(n), Sutun(grid, n),
                            std::ranges::count(optional, n) ? OptionalColumn : RequiredColumn});
        return list;
    };
    // The sums count only what is above zero, while the file lists every row: a sheet's number below zero is refused
    // where typing takes no sign. A supplier's identity may be left empty, as typing leaves it for one abroad.
    static const std::vector<DeclarationExcelGrid> grids = {
        {.grid = PlaPos,
         .rowClass = "TPlaPosAitBilExcelData",
         .fields = fields(PlaPos, "PlaPosAitBil", 7, {3, 7}),
         .belowZeroAsTyped = true},
        {.grid = YurtIci,
         .rowClass = "TYurIciUrePiyExcelData",
         .fields = fields(YurtIci, "YurIciUrePiy", 5, {2, 3, 5}),
         .belowZeroAsTyped = true},
        {.grid = Ithal,
         .rowClass = "TIthEdiYurIciExcelData",
         .fields = fields(Ithal, "IthEdiYurIci", 5, {2, 3, 5}),
         .belowZeroAsTyped = true},
        {.grid = OncekiYil,
         .rowClass = "TOncYilDepKayExcelData",
         .fields = fields(OncekiYil, "OncYilDepKay", 5, {2, 3, 5}),
         .belowZeroAsTyped = true},
        {.grid = TahsilEdilmeyen,
         .rowClass = "TGekTahEdiUruExcelData",
         .fields = fields(TahsilEdilmeyen, "GekTahEdiUru", 5, {3, 5}),
         .belowZeroAsTyped = true},
    };
    return grids;
}

TFrmBeyannamePoset::TFrmBeyannamePoset(const ProgramContext& context, TBeyannameBaseData data,
                                       const VersionDescriptor& descriptor)
    : TFrmBeyannameBase(context, std::move(data), &descriptor),
      DeclarationExcelTarget(*this, PosetExcelGrids()),
      cbPlaPos_1(Add<TKovComboBox>(UlkeListesi)),
      cbPlaPos_5(Add<TKovComboBox>(AyListesi)),
      cbGekTahEdiUruDayanak(Add<TKovComboBox>(DayanakListesi))
{
    SetCaption(msg::Baslik);
    SetDesignedSize(180, 36);
    for (TKovComboBox* box : {&cbPlaPos_1, &cbPlaPos_5, &cbGekTahEdiUruDayanak})
        box->setVisible(false);
    rgDuzenlemeHSV.SetItems({msg::Mukellef, msg::Mirascisi, msg::KanuniTemsilcisi}, {"0", "1", "2"});
    // A parameter's value on the capacity's page fills its edit alone: no number or name is taken from elsewhere.
    for (const char* control :
         {"txtDuzenlemeTCKimlikNo", "txtDuzenlemeVergiKNo", "txtDuzenlemeEPosta", "txtDuzenlemeTicaretSicilNo",
          "txtDuzenlemeAdi", "txtDuzenlemeSoyadi", "txtDuzenlemeTelNo__2"}) {
        if (auto* buttons = Find<TKovBeyannameParamSaveGetButtons>(QString("nbpsb") + control))
            buttons->OnAfterValueClick.Clear();
    }
    MakePages();
}

TFrmBeyannamePoset::~TFrmBeyannamePoset() = default;

void TFrmBeyannamePoset::MakePages()
{
    const VersionDescriptor& descriptor = *Descriptor();
    for (const FieldRow& field : descriptor.fields) {
        TKovEdit& edit = AddField(field.control, {.Width = EditWidth(field)});
        if (field.kind == ValueKind::Amount && !field.computed)
            edit.OnExit += [this, &edit] {
                KovEditExit(edit);
                MahsupToplami();
            };
    }
    const auto grid = [&](const char* name) -> LayoutItem {
        const GridRow& row = *descriptor.grids.Find(name);
        TableView& view = Add<TableView>(name);
        view.ColumnAutoWidth = true;
        view.SetPreferredRows(name == PlaPos ? 10 : 5);
        TKovBeyannameGridButtons& bar = MakeGridButtons(view);
        // A statement's lines are written over the grid's rows from the first, not after them, so that fetching all
        // values again gives each once.
        bar.AppendRecordOnPrmResult = false;
        bar.OnExcelButton.InsteadOf += [this, name] { ShowGridExcelImport(name); };
        if (name == PlaPos) {
            // Its captions are wider than the window: the grid scrolls sideways, and its total stands on its own.
            view.ColumnAutoWidth = false;
            return Group{row.caption, Column{Grow{Row{Grow{view}, bar}},
                                             Row{Stretch{}, RowField(*FindComponent(PlastikPosetToplam))}}};
        }
        auto* totals = new ColumnTotals(msg::Toplam, view);
        for (const FieldRow& field : descriptor.fields) {
            if (field.section != name)
                continue;
            for (int column = 0; column < row.columns.size(); ++column) {
                if (row.columns.Rows()[column].sumTarget == field.control)
                    totals->Add(*Find<QWidget>(field.control), column);
            }
        }
        return Group{row.caption, Column{Grow{Row{Grow{view}, bar}}, *totals}};
    };
    const auto fields = [&](const char* section) {
        LayoutItems items;
        for (const FieldRow& field : descriptor.fields) {
            if (field.section == section && !field.control.endsWith("__2"))
                items.push_back(section == SonucGrubu ? ResultLine(field) : RowField(*FindComponent(field.control)));
            if (field.section == section && field.control == SonucPoset) {
                auto& heading = Add<TKovLabel>("lblUrunIlGekap", msg::UrunlereIliskinGekap);
                heading.SetBold(true);
                items.push_back(heading);
            }
        }
        return Column(items);
    };

    TTabSheet& bags = Add<TTabSheet>(PlastikPosetSayfasi, msg::PlastikPoset);
    Column{Grow{grid(PlaPos)}}.AttachTo(bags);
    TTabSheet& others = Add<TTabSheet>(DigerUrunlerSayfasi, msg::DigerUrunler);
    Scroll{Column{grid(YurtIci), grid(Ithal), grid(OncekiYil)}, Stretch{}}.AttachTo(others);
    TTabSheet& offset = Add<TTabSheet>(MahsupSayfasi, msg::MahsupIslemleri);
    Column{Group{msg::MahsupEdilecek, fields(MahsupGrubu)}, Grow{grid(TahsilEdilmeyen)}}.AttachTo(offset);
    TTabSheet& results = Add<TTabSheet>(SonucSayfasi, msg::SonucHesaplari);
    Scroll{Column{Group{Caption{}, fields(SonucGrubu)}, Stretch{}}}.AttachTo(results);
    AttachAboveFreeSpace(Group{msg::BeyannameyiDuzenleyen, fields(DuzenleyenGrubu)}, tsDuzenlemeBilgileri);
    for (TTabSheet* page : {&bags, &others, &offset, &results})
        pgcBeyanname.AddPage(*page, pgcBeyanname.PageCount() - 1);
}

LayoutItem TFrmBeyannamePoset::ResultLine(const FieldRow& field)
{
    // A label of its own, not the edit's caption: the figures are never typed, and a caption would grey with them.
    auto& label = Add<TKovLabel>("lbl" + field.control.mid(3), field.caption);
    label.SetBold(true);
    return Row{label, *Find<QWidget>(field.control)};
}

std::unique_ptr<IBeyannameEngine> TFrmBeyannamePoset::CreateEngine()
{
    return std::make_unique<TPosetBeyannamesiEngine>(BeyannameBaseData().BeyannameNo);
}

void TFrmBeyannamePoset::SetupFamilyControls()
{
    TFrmBeyannameBase::SetupFamilyControls();
    const std::pair<const char*, TKovComboBox*> boxes[] = {
        {rehber::Ulke, &cbPlaPos_1}, {rehber::Aylar, &cbPlaPos_5}, {rehber::Dayanak, &cbGekTahEdiUruDayanak}};
    for (const auto& [list, box] : boxes) {
        const QStringList items = PosetListeOgeleri(list);
        box->SetItems(Choices(items), items);
    }
    for (const char* name : kGrids) {
        DeclarationGrid& grid = *Grid(name);
        if (grid.Name() == PlaPos)
            grid.OnRowRule += [this](int column, int record) { PosetSatiri(column, record); };
        else
            grid.OnRowRule += [this, &grid](int column, int record) { UrunSatiri(grid, column, record); };
        grid.OnTotals += [this] { RefreshSonucHesaplari(); };
        // A bag's count or a product's quantity is one of the file's whole numbers: one beyond them is refused before
        // it stands in its cell, where it stood beside the amount of the count before, in the totals and the draft.
        TableView& view = grid.View();
        view.OnValidate += [&view](int column, int, Variant& value) {
            if (view.ColumnAt(column).ValueType == Variant::Type::Integer && !value.IsNull())
                static_cast<void>(value.AsInteger());
        };
        TKovBeyannameGridButtons& bar = GridButtons(grid.Name());
        bar.OnDelRowButton.After += [&grid] { grid.RecalculateSums(); };
        bar.OnClearRowsButton.After += [&grid] { grid.RecalculateSums(); };
    }
}

void TFrmBeyannamePoset::ClearForm()
{
    TFrmBeyannameBase::ClearForm();
    rgDuzenlemeHSV.SetItemIndex(0);
    AfterClear();
}

void TFrmBeyannamePoset::AfterClear()
{
    TFrmBeyannameBase::AfterClear();
    for (const char* control : {OncekiDonemMahsup, BuDonemMahsup}) {
        if (TKovEdit& edit = *Find<TKovEdit>(control); edit.Text().isEmpty())
            edit.SetText(GetFloatValueForText(0));
    }
    for (const char* name : kGrids)
        Grid(name)->RecalculateSums();
    MahsupToplami();
}

std::unique_ptr<TBeyannameXmlHazirla> TFrmBeyannamePoset::CreateXmlHazirla()
{
    return std::make_unique<TPosetBeyannamesiXmlHazirla>(*this, *Descriptor());
}

void TFrmBeyannamePoset::UrunSatiri(DeclarationGrid& grid, int column, int record)
{
    TableView& view = grid.View();
    const int urunSutunu = UrunSutunu(grid);
    const QString kod = view.ValueAt(urunSutunu, record).AsString().trimmed();
    if (KuralDurur(grid, record))
        return;
    bool dayanakSecilemez = false;
    if (grid.Name() == TahsilEdilmeyen && !kod.isEmpty()) {
        const QString dayanak = view.ValueAt(0, record).AsString();
        if (!dayanak.isEmpty()) {
            const int basis = PosetListeKodu(rehber::Dayanak, dayanak);
            const QString list = grid.Row().columns.Rows()[urunSutunu].lookup;
            dayanakSecilemez = basis > 0 && Engine().GetRehberFieldValue(list, kod, urun::DayanakSutunu(basis)) == u"0";
        }
    }
    const bool urunDegisti = column < 0 || column == urunSutunu;
    if (urunDegisti || column == kMiktar)
        UrunTutari(grid, record, urunDegisti);
    if (dayanakSecilemez) {
        // A basis that the product does not allow is refused on every change of its row, and stays in its cell.
        // The row's rate and amount are those of its product and quantity all the same: left as they stood, a
        // quantity or a product changed after the basis would be filed beside the amount of the one before.
        grid.RecalculateSums();
        RaiseWarning(msg::DayanakSecilemez);
    }
}

bool TFrmBeyannamePoset::KuralDurur(DeclarationGrid& grid, int record)
{
    if (grid.Name() != TahsilEdilmeyen || !PosetSurumuOf(Descriptor()->surum).dayanakListedeYoksaDur)
        return false;
    const TableView& view = grid.View();
    const QString dayanak = view.ValueAt(0, record).AsString();
    return !view.ValueAt(UrunSutunu(grid), record).AsString().trimmed().isEmpty() && !dayanak.isEmpty() &&
           PosetListeKodu(rehber::Dayanak, dayanak) == 0;
}

void TFrmBeyannamePoset::UrunTutari(DeclarationGrid& grid, int record, bool birimTutar, bool kaydedildigiGibi)
{
    TableView& view = grid.View();
    const int urunSutunu = UrunSutunu(grid);
    const QString list = grid.Row().columns.Rows()[urunSutunu].lookup;
    const QString kod = view.ValueAt(urunSutunu, record).AsString().trimmed();
    const auto field = [&](const QString& name) { return Engine().GetRehberFieldValue(list, kod, name); };
    // A cell is written only where its value changes, so that a draft opened as it was saved stands unchanged.
    const auto write = [&](int column, const Variant& value) {
        if (view.ValueAt(column, record) != value)
            SetGridValue(view, record, column, value);
    };
    const QString rate = field(urun::Tutar);
    const QString unit = field(urun::Birim);
    if (birimTutar)
        write(kBirimTutar, kod.isEmpty() ? Variant() : Variant(rate + " " + unit));
    if (kod.isEmpty()) {
        // A line without its product owes nothing.
        write(kTutar, Variant());
        return;
    }
    const Variant quantity = view.ValueAt(kMiktar, record);
    if (quantity.IsNull()) {
        // A line whose quantity is emptied owes nothing, as one without its product; a draft opened keeps what it
        // was saved with.
        if (!kaydedildigiGibi)
            write(kTutar, Variant());
        return;
    }
    // Products of the deposit system owe nothing at home or on import; the previous year's records owe their rate.
    const bool depozito = (grid.Name() == YurtIci || grid.Name() == Ithal) && field(urun::Depozito) != u"0";
    if (const std::optional<Decimal> amount = SatirTutari(rate, unit, quantity.AsInteger(), depozito))
        write(kTutar, *amount);
}

void TFrmBeyannamePoset::PosetSatiri(int column, int record)
{
    if (column >= 0 && column != kPosetAdedi)
        return;
    TableView& view = Grid(PlaPos)->View();
    const Variant quantity = view.ValueAt(kPosetAdedi, record);
    if (quantity.IsNull()) {
        // Bags no longer counted owe nothing.
        if (!view.ValueAt(kPosetTutari, record).IsNull())
            SetGridValue(view, record, kPosetTutari, Variant());
        return;
    }
    const int year = BeyannameBaseData().BasYil;
    const std::optional<Decimal> rate = PlastikPosetBirimTutari(year);
    if (!rate) {
        // The amount of the count before, or of another year's rate, would stand beside this count and be filed.
        if (!view.ValueAt(kPosetTutari, record).IsNull())
            SetGridValue(view, record, kPosetTutari, Variant());
        RaiseWarning(msg::PosetTutariYok.Format(year));
    }
    SetGridValue(view, record, kPosetTutari, *rate * Decimal(quantity.AsInteger()));
}

void TFrmBeyannamePoset::FormShow()
{
    TFrmBeyannameBase::FormShow();
    SatirlariYenile();
}

void TFrmBeyannamePoset::SatirlariYenile()
{
    // A year without a known rate gives its bags no amount: a draft copied from another year would otherwise file the
    // bags at that year's rate without a word. The user is told once why the bags owe nothing.
    const int year = BeyannameBaseData().BasYil;
    const std::optional<Decimal> rate = PlastikPosetBirimTutari(year);
    TableView& bags = Grid(PlaPos)->View();
    bool unrated = false;
    for (int record = 0; record < bags.RecordCount(); ++record) {
        const Variant quantity = bags.ValueAt(kPosetAdedi, record);
        if (quantity.IsNull())
            continue;
        const Variant amount = rate ? Variant(*rate * Decimal(quantity.AsInteger())) : Variant();
        unrated = unrated || !rate;
        if (bags.ValueAt(kPosetTutari, record) != amount)
            SetGridValue(bags, record, kPosetTutari, amount);
    }
    if (unrated)
        MesajGoster(msg::PosetTutariYok.Format(year), MessageKind::Warning);
    // The products' lines take the rates of the version's list, as a draft saved into another version needs; the
    // rules of their rows are not asked again, and the totals follow once. A product that the list does not hold
    // (a deposit type of an earlier period) has no rate here: its line stays as it was saved.
    for (const char* name : {YurtIci, Ithal, OncekiYil, TahsilEdilmeyen}) {
        DeclarationGrid& grid = *Grid(name);
        const QString list = grid.Row().columns.Rows()[UrunSutunu(grid)].lookup;
        const RecordChangeHold hold(grid.View());
        for (int record = 0; record < grid.View().RecordCount(); ++record) {
            const QString kod = grid.View().ValueAt(UrunSutunu(grid), record).AsString().trimmed();
            if (!kod.isEmpty() && Engine().ValidateRehberValue(list, kod) && !KuralDurur(grid, record))
                UrunTutari(grid, record, true, true);
        }
    }
}

void TFrmBeyannamePoset::MahsupToplami()
{
    const Decimal total =
        SafeStrToFloat(FieldValue(OncekiDonemMahsup).AsString()) + SafeStrToFloat(FieldValue(BuDonemMahsup).AsString());
    Find<TKovEdit>(MahsupToplam)->SetText(GetFloatValueForText(total));
    RefreshSonucHesaplari();
}

void TFrmBeyannamePoset::RefreshSonucHesaplari()
{
    const TableView& yurtIci = Grid(YurtIci)->View();
    const TableView& ithal = Grid(Ithal)->View();
    // A category's line is its lines at home and on import summed unrounded, then rounded once: the two halves
    // rounded each would give a kuruş more where both end in a half.
    std::array<Decimal, kKategoriSayisi> kategoriler{};
    for (const TableView* view : {&yurtIci, &ithal}) {
        for (int index = 0; index < kKategoriSayisi; ++index) {
            kategoriler[index] += Total(*view, kTutar, [&](int record) {
                return KategoriOf(view->ValueAt(0, record).AsString()) == Kategori(index);
            });
        }
    }
    const Decimal a = Sum(Grid(PlaPos)->View(), kPosetTutari);
    const Decimal b = Sum(yurtIci, kTutar) + Sum(ithal, kTutar);
    const Decimal c = Sum(Grid(OncekiYil)->View(), kTutar);
    const Decimal d = SafeStrToFloat(FieldValue(MahsupToplam).AsString());
    const PosetSonucu sonuc = Sonuc(a, b, c, d);
    const auto show = [this](const char* control, Decimal value) {
        Find<TKovEdit>(control)->SetText(GetFloatValueForText(value));
    };
    show(SonucPoset, a);
    const char* lines[] = {SonucMadeniYag, SonucElektrik, SonucAmbalaj,     SonucIlac,
                           SonucPil,       SonucAku,      SonucBitkiselYag, SonucLastik};
    for (int index = 0; index < kKategoriSayisi; ++index)
        show(lines[index], kategoriler[index].Round(2));
    show(SonucB, b);
    show(SonucC, c);
    show(SonucD, d);
    show(SonucE, sonuc.e);
    show(SonucDevreden, sonuc.devreden);
    show(SonucOdenecek, sonuc.odenecek);
}

void TFrmBeyannamePoset::PrepareExcelRow(const DeclarationExcelGrid& entry, DeclarationExcelRow& row)
{
    const DeclarationGrid& grid = *Grid(entry.grid);
    for (int field = 0; field < int(entry.fields.size()) && field < int(row.values.size()); ++field) {
        Variant& value = row.values[field];
        const ColumnRow& column = *grid.Row().columns.Find(entry.fields[field].column);
        const QString text = value.AsString().trimmed();
        // A text without the blanks about it, as typing gives it: a deposit code or a name kept " D-2 " in the file.
        if (value.IsText())
            value = text;
        // A number of digits only, such as a supplier's identity, takes its digits, as typing it would: blanks,
        // dots or dashes between them would reach the file.
        if (column.mask == Rakamlar && !text.isEmpty() &&
            std::ranges::all_of(text, [](QChar c) { return c.isDigit() || c == ' ' || c == '.' || c == '-'; })) {
            value = SadeceRakamlar(text);
            continue;
        }
        bool number = false;
        const int place = text.toInt(&number);
        if (!number) {
            // An item written in other letters is the item, as the file's code reads it.
            if (!column.choiceBox.isEmpty() && !text.isEmpty()) {
                for (const QString& item : Find<TKovComboBox>(column.choiceBox)->Values()) {
                    if (TurkishSameText(item, text))
                        value = item;
                }
            }
            continue;
        }
        if (!column.lookup.isEmpty() && text.size() < 3) {
            value = text.rightJustified(3, '0');
        } else if (!column.choiceBox.isEmpty()) {
            const TKovComboBox& box = *Find<TKovComboBox>(column.choiceBox);
            if (place >= 1 && place <= box.Values().size())
                value = box.Values()[place - 1];
        }
    }
}

void TFrmBeyannamePoset::DataImportValidation(TBaseExcel& excelRow)
{
    DeclarationExcelTarget::DataImportValidation(excelRow);
    auto* row = dynamic_cast<DeclarationExcelRow*>(&excelRow);
    const DeclarationExcelGrid* entry = row ? FindExcelGridOfRowClass(PosetExcelGrids(), row->RowClass()) : nullptr;
    if (!entry || row->Status() != dsInitial)
        return;
    // A cell of a hidden list takes one of its items, as picking from it does: a country, a month or a basis that
    // is none of them would be written to the file as code 0, and its line would owe nothing.
    const DeclarationGrid& grid = *Grid(entry->grid);
    for (int field = 0; field < int(entry->fields.size()) && field < int(row->values.size()); ++field) {
        const QString text = row->values[field].AsString();
        const ColumnRow& column = *grid.Row().columns.Find(entry->fields[field].column);
        if (!text.isEmpty() && !column.choiceBox.isEmpty() &&
            !Find<TKovComboBox>(column.choiceBox)->Values().contains(text)) {
            row->SetStatus(dsFail, Caption(msg::RehberdeYok));
            return;
        }
        // A text takes no more than its column, nor other characters than its column lets be typed.
        if (column.mask == Rakamlar && !text.isEmpty() && SadeceRakamlar(text) != text) {
            row->SetStatus(dsFail, msg::YalnizRakam.Format(text));
            return;
        }
        if (column.maxLength > 0 && column.lookup.isEmpty() && text.size() > column.maxLength) {
            row->SetStatus(dsFail, msg::EnFazlaKarakter.Format(column.maxLength));
            return;
        }
    }
}

} // namespace tavelmor
