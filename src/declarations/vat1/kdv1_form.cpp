#include "declarations/vat1/kdv1_form.h"

#include "core/lib/conversions.h"
#include "core/lib/number_settings.h"
#include "core/lib/special_parameters.h"
#include "core/session/session.h"
#include "declarations/framework/grids/column_totals.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_queries.h"
#include "declarations/framework/grids/grid_values.h"
#include "declarations/framework/parameters/parameter_attachment.h"
#include "declarations/framework/parameters/parameter_buttons.h"
#include "declarations/vat1/kdv1_captions.h"
#include "declarations/vat1/kdv1_engine.h"
#include "declarations/vat1/kdv1_excel_import.h"
#include "declarations/vat1/kdv1_special_base.h"
#include "declarations/vat1/vat1_checks.h"
#include "declarations/vat1/vat1_json_writer.h"
#include "declarations/vat1/vat1_xml_writer.h"
#include "declarations/vat1/withholding_invoices.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/table/table_view.h"
#include "platform/widgets/layout.h"

#include <algorithm>
#include <ranges>

namespace tavelmor {
namespace {

using namespace kdv1;

/// The pages of the window in their order, and the annexes' pages within "Ekler".
struct PageRow {
    const char* name;
    Message caption;
    bool annex = false;
};
constexpr PageRow kPages[] = {
    {"tsMatrah", msg::Matrah},
    {"tsIndirimler", msg::Indirimler},
    {"tsIhracKaydiylaTeslimler", msg::IhracKaydiylaTeslimler},
    {"tsIstisnalar", msg::IstisnalarDigerIadeHakkiDoguranIslemler},
    {"tsSonucHesaplari", msg::SonucHesaplari},
    {"tsEkler", msg::Ekler},
    {"ts107Ve111Kodlu", msg::N107Ve111KodluIndirimTurleri, true},
    {"tsTamVeKismiIst", msg::TamVeKismiIstisnalaraIliskinBildirim, true},
    {"tsYenCepTelSat", msg::YenilenmisCepTelefonuSatislarinaIliskinBildirim, true},
    {"ts3065SayKan13i", msg::N3065SayiliKanunun13IMaddesindeki, true},
    {"tsTekGelBol", msg::TeknolojiGelistirmeBolgeleri, true},
    {"tsYatTesBelKap", msg::YatirimTesvikBelgesiKapsamindaAlimlaraIliskin, true},
    {"tsTurkHavaKuvGuc", msg::TurkHavaKuvvetlerininGuclendirilmesineKatilmaPayi, true},
    {"tsTevUygKapIsl", msg::TevkifatUygulamasiKapsamindakiIslemlereAitBildirim, true},
    {"tsKdvKan13fMad", msg::KdvKanununun13FMaddesiKapsaminda, true},
    {"ts109SifOdeKdv", msg::SorumluSifatiylaOdenenKdvBildirimi, true},
    {"tsOncDonDevKDVCikFatIliBil", msg::OncekiDonemdenDevredenKdvdenCikarilanFaturalar, true},
};
/// The annex page that "Ekler" opens on, from the version on which it does; before the first, its first page.
struct OpeningAnnex {
    int surum;
    const char* page;
};
constexpr OpeningAnnex kOpeningAnnexes[] = {
    {38, "ts109SifOdeKdv"}, {43, "tsYatTesBelKap"}, {44, "tsOncDonDevKDVCikFatIliBil"}};

/// The group boxes that hold fields of their own, with their captions.
struct GroupRow {
    const char* name;
    Message caption;
};
constexpr GroupRow kGroups[] = {
    {"grpbxSonucHesiDigBilgiler", msg::DigerBilgiler},
    {"gbBynDuz", msg::BeyannameyiDuzenleyen},
};

constexpr char kTurkHavaKuvGuc[] = "cxgrdtblvwTurkHavaKuvGuc";
constexpr char kKismiTevUygKap[] = "cxgrdtblvwKismiTevUygKap";
constexpr char k109SifOdeKdv[] = "cxgrdtblvw109SifOdeKdv";
constexpr char kOzelMatrah[] = "cxgrdtblvwOzelMatTesEdIslmlr";
constexpr char kOzelBildirimTuru[] = "clOzelBildirimTuru";
constexpr char kOncekiDonemIndirim[] = "cxgrdtblvwOncDonIndKDV";
/// The kinds of a deduction carried forward that lessen the others: an invoice taken out; from version 45 on a
/// purchase invoice taken out and a sales invoice added.
const QStringList kFaturaCikarma{"5"};
const QStringList kFaturaCikarma45{"13", "14"};
constexpr int kFaturaCikarma45Surum = 45;
/// Where a form of a later version lists the kind of each invoice of the partial-withholding annex.
constexpr char kKismiTevFaturaTuru[] = "clKismiTevUygKapTevFatTur";
/// A phone number of this many characters holds its area code of three.
constexpr int kTelefonAlanKoduyla = 10;
constexpr int kAlanKoduUzunlugu = 3;
/// The share of each ticket sold that goes to the air force, in lira.
constexpr Decimal kBiletBasinaPay = 0.05_d;
/// The second edit of a pair that one caption names, such as an area code and its number.
constexpr char kPairSuffix[] = "__2";

/// Whether the grid stands on a page of the annexes.
bool IsAnnex(const GridRow& grid)
{
    return std::ranges::any_of(kPages, [&](const PageRow& page) { return page.annex && grid.page == page.name; });
}

/// Whether a version has anything on the page: a grid or a field; "Ekler" holds the annexes' pages.
bool HasPage(const VersionDescriptor& descriptor, const PageRow& page)
{
    return QString(page.name) == "tsEkler" ||
           std::ranges::any_of(descriptor.grids, [&](const GridRow& grid) { return grid.page == page.name; }) ||
           std::ranges::any_of(descriptor.fields, [&](const FieldRow& field) { return field.page == page.name; });
}

/// Fields of their own captions that share a line: the preparer's identity number, then his tax number.
constexpr std::pair<const char*, const char*> kSideBySide[] = {{"txtBynDuzTCKimlikNo", "txtBynDuzVergiKNo"}};

/// The field that stands beside this one on its line; empty for none.
QString FieldBeside(const QString& control)
{
    for (const auto& [first, second] : kSideBySide) {
        if (control == first)
            return second;
    }
    return {};
}

/// Whether the field is the second of a pair, laid out beside the first.
bool IsSecondOfPair(const FieldRow& field)
{
    return field.control.endsWith(kPairSuffix) ||
           std::ranges::any_of(kSideBySide, [&](const auto& pair) { return field.control == pair.second; });
}

WithholdingInvoiceOptions SalesInvoiceOptions(const TBeyannameBaseData& data)
{
    return {.side = InvoiceSide::Sales,
            .from = data.GetBasTar(),
            .to = data.GetBitTar(),
            .branch = Session().GetSubeKodu(),
            .allBranches = data.SubelerDahil,
            .vatFromWithholding = GetPrgParamBool("TAVELMOR", "KDVBEYAN_TEVKIFATUZERINDENKDV"),
            .ownInvoiceNumber = GetPrgParamBool("BEYANNAME", "KOVRELFATURANO")};
}

} // namespace

TFrmBeyannameKDV1::TFrmBeyannameKDV1(const ProgramContext& context, TBeyannameBaseData data,
                                     const VersionDescriptor& descriptor)
    : TFrmBeyannameBase(context, std::move(data), &descriptor),
      DataImportTarget(static_cast<TBasisKovForm&>(*this)),
      pgcEkler(Add<TPageControl>("pgcEkler")),
      invoices_(AddFetchPart(std::make_unique<WithholdingInvoiceAnnex>(
          [this] { return GridButtons(kKismiTevUygKap).ParametreTanimlamasiVarmi(); },
          [this] { return SalesInvoiceOptions(BeyannameBaseData()); })))
{
    SetCaption(BeyannameTipiBilgisi(TBeyannameTipi::btKDV1).caption);
    // Room for a grid of the annexes beside its buttons, for the longest caption of the amounts, for the special
    // base's amounts beside the whole names of its kinds of notification, and for the 109 annex's whole kinds of
    // payment beside its periods and file number, where the screen has it.
    SetDesignedSize(190, 36);
    // The choices of the window's radio groups are read by their place, from 0.
    rgDuzenlemeHSV.SetItems({msg::Mukellef, msg::Mirascisi, msg::KanuniTemsilcisiVeliVasiKayyum}, {"0", "1", "2"});
    // The annexes are many, under long names: all their tabs stay in sight.
    pgcEkler.SetMultiLine(true);
    MakeFields();
    MakePages();
}

TFrmBeyannameKDV1::~TFrmBeyannameKDV1() = default;

void TFrmBeyannameKDV1::MakeFields()
{
    for (const FieldRow& field : Descriptor()->fields) {
        if (FindComponent(field.control))
            continue;
        if (field.kind == ValueKind::Choice) {
            // The one choice among fields: how the payments that the 7440 section gives rise to are made.
            AddField<TRadioGroup>(
                field.control,
                {.Items = {msg::DefatenOdemek, msg::UcTaksitleOdemek}, .Values = {"0", "1"}, .Columns = 2});
        } else {
            AddEditField(field, [this] { TutarlariHesapla(); });
        }
        auto* buttons = Find<TKovBeyannameParamSaveGetButtons>("nbpsb" + field.control);
        if (field.hidden) {
            // Kept for the file, neither it nor its buttons stand on the page.
            Find<QWidget>(field.control)->hide();
            if (buttons)
                buttons->hide();
            continue;
        }
        if (buttons && field.control.endsWith(kPairSuffix)) {
            // A fetched phone number of ten digits or more gives its first three to the area code.
            buttons->OnAfterValueClick += [this, name = field.control] { TelefonuAyir(name); };
        }
    }
    for (const GridRow& grid : Descriptor()->grids) {
        TableView& view = Add<TableView>(grid.name);
        const bool annex = IsAnnex(grid);
        // Every grid shares out its spare width among its columns, so that none stops short of its frame; an annex
        // has mostly many, side by side under titles broken over lines, narrowed to the grid's width. So has the
        // special base, whose amount outside the base, its last column, ran out of the page.
        const bool many = annex || grid.name == kOzelMatrah;
        view.ColumnAutoWidth = true;
        view.WrapTitles = many;
        view.FitToWidth = many;
        view.SetPreferredRows(annex ? 8 : 4);
        // A page of several grids scrolls rather than squeeze them below their rows.
        view.KeepPreferredRows();
        TKovBeyannameGridButtons& bar = AddGridButtons(*this, view, grid);
        // A grid whose rows are gone has its totals again.
        bar.AfterRowsGone([this] { TutarlariHesapla(); });
        bar.OnExcelButton.InsteadOf += [this, name = grid.name] { ShowGridExcelImport(name); };
    }
    TKovBeyannameGridButtons& hava = GridButtons(kTurkHavaKuvGuc);
    hava.OnAddRowButton.Before += [this] {
        // The contribution is declared once: the table holds one row at most.
        if (Find<TableView>(kTurkHavaKuvGuc)->RecordCount() > 0)
            Abort();
    };
    hava.OnAddRowButton.After += [this] { TurkHavaKuvvetleriSatiriEkle(); };
    // A row that the keys add is the button's too: the only one, with its share per ticket.
    Find<TableView>(kTurkHavaKuvGuc)->AddRowByUser = [&hava] { Guarded([&hava] { hava.btnAddRow.Click(); }); };
    if (Descriptor()->grids.Find(k109SifOdeKdv)) {
        // The toolbar's button keeps the rows of the 109 annex before it saves; its menu's "Kaydet" saves as it is.
        // A cell still being typed into is left first, as the save leaves it, so that the rows are checked as they
        // will be saved: an amount not yet left is no missing amount, and a kind typed into a saved row is checked.
        tbbKaydet.OnClick.Clear();
        tbbKaydet.OnClick += [this] {
            if (!CommitActiveControl())
                return;
            Check109KayitSatirlari(*this);
            Kaydet();
        };
    }
    TKovBeyannameGridButtons& kismiTevkifat = GridButtons(kKismiTevUygKap);
    kismiTevkifat.OnValueButton.After += [this, &kismiTevkifat] {
        // A parameter of the grid fills it; without one, the sales invoices do.
        if (!kismiTevkifat.ParametreTanimlamasiVarmi())
            KismiTevkifatFaturalariniGetir();
    };
}

LayoutItem TFrmBeyannameKDV1::FieldItem(const FieldRow& field)
{
    if (const QString beside = FieldBeside(field.control); !beside.isEmpty()) {
        if (const FieldRow* second = Descriptor()->fields.Find(beside))
            return Row{RowField(*Find<Component>(field.control)), RowField(*Find<Component>(second->control))};
    }
    return RowField(*Find<Component>(field.control));
}

LayoutItem TFrmBeyannameKDV1::Section(const GridRow& grid)
{
    TableView& view = *Find<TableView>(grid.name);
    LayoutItems items{Row{Grow{view}, GridButtons(grid.name)}};
    // The totals of one caption share a row under their columns; a total that sums no column stands under the one
    // before it.
    ColumnTotals* totals = nullptr;
    QString caption;
    // The grid makes its columns in the order of its rows, once the window is made.
    int column = int(grid.columns.size()) - 1;
    for (const FieldRow& field : Descriptor()->fields) {
        if (field.section != grid.name)
            continue;
        // An annex has more columns than room: its totals stand in a column of their own.
        if (field.kind != ValueKind::Amount || IsAnnex(grid)) {
            items.push_back(FieldItem(field));
            totals = nullptr;
            continue;
        }
        for (int index = 0; index < grid.columns.size(); ++index) {
            if (grid.columns.Rows()[index].sumTarget == field.control)
                column = index;
        }
        if (!totals || field.caption.Text() != caption) {
            totals = new ColumnTotals(field.caption, view);
            caption = field.caption.Text();
            items.push_back(*totals);
        }
        totals->Add(*Find<QWidget>(field.control), column);
    }
    return Group{grid.caption, Column(items)};
}

void TFrmBeyannameKDV1::MakePages()
{
    const VersionDescriptor& descriptor = *Descriptor();
    const auto pageItems = [&](const QString& page) {
        LayoutItems items;
        for (const GridRow& grid : descriptor.grids) {
            if (grid.page == page)
                items.push_back(Section(grid));
        }
        LayoutItems fields;
        for (const FieldRow& field : descriptor.fields) {
            if (field.page == page && field.section.isEmpty() && !field.hidden && !IsSecondOfPair(field))
                fields.push_back(FieldItem(field));
        }
        if (!fields.empty())
            items.push_back(Group{Caption{}, Column(fields)});
        for (const GroupRow& group : kGroups) {
            LayoutItems grouped;
            for (const FieldRow& field : descriptor.fields) {
                if (field.page == page && field.section == group.name && !field.hidden && !IsSecondOfPair(field))
                    grouped.push_back(FieldItem(field));
            }
            if (!grouped.empty())
                items.push_back(Group{group.caption, Column(grouped)});
        }
        return items;
    };

    for (const PageRow& row : kPages) {
        // A page that a version does not have is not made.
        if (!HasPage(descriptor, row))
            continue;
        // An annex page of one grid is titled as its grid, which a version may name anew.
        Caption caption = row.caption;
        if (row.annex) {
            const auto on = [&](const GridRow& grid) { return grid.page == row.name; };
            if (std::ranges::count_if(descriptor.grids, on) == 1)
                caption = std::ranges::find_if(descriptor.grids, on)->caption;
        }
        TTabSheet& page = Add<TTabSheet>(row.name, caption);
        if (row.annex) {
            // An annex of one grid gives it the page; one of more scrolls.
            LayoutItems items = pageItems(row.name);
            if (items.size() == 1)
                Column{Grow{items.front()}}.AttachTo(page);
            else
                Scroll{Column(std::move(items)), Stretch{}}.AttachTo(page);
            pgcEkler.AddPage(page);
        } else {
            // The family's pages stand between the general one and that of the preparer.
            if (QString(row.name) == "tsEkler")
                Column{Grow{pgcEkler}}.AttachTo(page);
            else
                Scroll{Column(pageItems(row.name)), Stretch{}}.AttachTo(page);
            pgcBeyanname.AddPage(page, pgcBeyanname.PageCount() - 1);
        }
    }
    const int surum = descriptor.surum.toInt();
    for (const OpeningAnnex& opening : kOpeningAnnexes | std::views::reverse) {
        if (surum >= opening.surum) {
            if (auto* page = Find<TTabSheet>(opening.page))
                pgcEkler.SetActivePage(*page);
            break;
        }
    }
    LayoutItems preparer = pageItems(tsDuzenlemeBilgileri.Name());
    if (!preparer.empty())
        AttachAboveFreeSpace(Column(preparer), tsDuzenlemeBilgileri);
}

std::unique_ptr<IBeyannameEngine> TFrmBeyannameKDV1::CreateEngine()
{
    return std::make_unique<TKDV1BeyannamesiEngine>(BeyannameBaseData().BeyannameNo);
}

void TFrmBeyannameKDV1::SetupFamilyControls()
{
    TFrmBeyannameBase::SetupFamilyControls();
    for (const GridRow& row : Descriptor()->grids) {
        DeclarationGrid* grid = Grid(row.name);
        if (!grid)
            continue;
        // The base shows the sums that have a field; the others the arithmetic keeps.
        grid->OnSum += [this](const QString& target, Decimal sum) {
            if (!FindComponent(target))
                sums_[target] = sum;
        };
        grid->OnTotals += [this] { TutarlariHesapla(); };
    }
    if (DeclarationGrid* ozel = Grid(kOzelMatrah)) {
        ozel->OnRowRule += [this](int column, int record) { OzelMatrahSatiriniHesapla(column, record); };
        if (ozel->Row().columns.Find(kOzelBildirimTuru)) {
            // A row without its VAT takes only the amount outside the special base, and so on (kdv1_special_base.h).
            ozel->View().OnCanEdit += [ozel](int column, int record, bool& allowed) {
                const TableView& view = ozel->View();
                const auto text = [&](const char* name) {
                    return view.ValueAt(ozel->ColumnIndex(name), record).AsString();
                };
                allowed = allowed && OzelMatrahHucresiGirilir(ozel->Row().columns.Rows()[column].name,
                                                              text(kOzelBildirimTuru), text("clOzelIslemTuru"));
            };
        }
    }
}

void TFrmBeyannameKDV1::OzelMatrahSatiriniHesapla(int column, int record)
{
    DeclarationGrid& grid = *Grid(kOzelMatrah);
    TableView& view = grid.View();
    const bool bildirimli = grid.Row().columns.Find(kOzelBildirimTuru) != nullptr;
    // The cells whose change works the row out again; -1 is a row written whole. A new amount counts at once, so that
    // no base or tax stands worked out from an amount the row no longer shows.
    static const QStringList inputs40{"clOzelIslemTuru", "clOzelIslemBedeli", "clOzelKdvOran", "clOzelMatDusTut",
                                      "clOzelMatrah"};
    static const QStringList inputs41{kOzelBildirimTuru, "clOzelIslemTuru", "clOzelIslemBedeli", "clOzelMatDusTut",
                                      "clOzelKdvOran"};
    if (column >= 0 && !(bildirimli ? inputs41 : inputs40).contains(grid.Row().columns.Rows()[column].name))
        return;
    const auto cell = [&](const char* name) { return view.ValueAt(grid.ColumnIndex(name), record); };
    const auto number = [&](const char* name) -> std::optional<Decimal> {
        const Variant value = cell(name);
        if (value.IsEmpty())
            return std::nullopt;
        return value.IsText() ? SafeStrToFloat(value.AsString()) : value.AsDecimal();
    };
    const OzelMatrahSatiri row{.bildirimTuru = bildirimli ? cell(kOzelBildirimTuru).AsString() : QString(),
                               .islemTuru = cell("clOzelIslemTuru").AsString(),
                               .islemBedeli = number("clOzelIslemBedeli"),
                               .matrahDusulecek = number("clOzelMatDusTut"),
                               .kdvOrani = number("clOzelKdvOran")};
    const OzelMatrahHucreleri cells = bildirimli ? OzelMatrah41(row, GetNDSVal()[ndstTutar]) : OzelMatrah40(row);
    for (const auto& [name, value] : cells) {
        const int target = grid.ColumnIndex(name);
        if (!value.IsNull() || !view.ValueAt(target, record).IsEmpty())
            SetGridValue(view, record, target, value);
    }
}

void TFrmBeyannameKDV1::ClearForm()
{
    TFrmBeyannameBase::ClearForm();
    rgDuzenlemeHSV.SetItemIndex(0);
    chkBeyanEdilecekBilgimYok.SetChecked(false);
    if (auto* odeme = Find<TRadioGroup>("rg7440SayKanunKapOdemelerim"))
        odeme->SetItemIndex(0);
    for (const FieldRow& field : Descriptor()->fields) {
        if (field.kind == ValueKind::Amount)
            Find<TKovEdit>(field.control)->SetText(GetFloatValueForText(0));
    }
    AfterClear();
}

void TFrmBeyannameKDV1::AfterClear()
{
    TFrmBeyannameBase::AfterClear();
    // The entered amounts stay as empty as the clearing left them; what is worked out shows 0.
    HepsiniHesapla();
}

void TFrmBeyannameKDV1::AfterLoad()
{
    TFrmBeyannameBase::AfterLoad();
    // A return saved in version 44 and opened in 45 has its invoices taken out counted by 45's kinds.
    HepsiniHesapla();
}

void TFrmBeyannameKDV1::HepsiniHesapla()
{
    sums_.clear();
    for (const GridRow& row : Descriptor()->grids) {
        if (DeclarationGrid* grid = Grid(row.name))
            grid->RecalculateSums();
    }
    TutarlariHesapla();
}

std::unique_ptr<TBeyannameJsonHazirla> TFrmBeyannameKDV1::CreateJsonHazirla()
{
    if (!BeyannameTipiBilgisi(TBeyannameTipi::btKDV1).gonderilebilenSurumler.contains(Descriptor()->surum))
        return TFrmBeyannameBase::CreateJsonHazirla();
    return std::make_unique<TKDV1_BeyannamesiJsonHazirla>(*this, *Descriptor());
}

std::unique_ptr<TBeyannameXmlHazirla> TFrmBeyannameKDV1::CreateXmlHazirla()
{
    return std::make_unique<TKDV1BeyannamesiXmlHazirla>(*this, *Descriptor(), Descriptor()->KodVer());
}

Kdv1Tutarlar TFrmBeyannameKDV1::Tutarlar() const
{
    Kdv1Tutarlar tutarlar(GetNDSVal()[ndstTutar]);
    for (const FieldRow& field : Descriptor()->fields) {
        if (field.kind == ValueKind::Amount)
            tutarlar.Set(field.control, SafeStrToFloat(Find<TKovEdit>(field.control)->Text()));
    }
    for (const auto& [column, sum] : sums_)
        tutarlar.Set(column, sum);
    tutarlar.Set("txtIndirimlerToplami", GetIndirimlerToplami());
    if (const auto* view = Find<TableView>(kOncekiDonemIndirim)) {
        // The deductions carried forward that are invoices taken out, which lessen the others.
        // The grid's columns stand in the order of its rows.
        const QList<ColumnRow>& columns = Descriptor()->grids.Find(kOncekiDonemIndirim)->columns.Rows();
        const auto index = [&](const char* name) {
            return int(std::ranges::find_if(columns, [&](const ColumnRow& c) { return c.name == name; }) -
                       columns.begin());
        };
        const int kind = index("clOncDonIndKDVIslemTuru");
        const int amount = index("clOncDonIndKDVTut");
        const QStringList& cikaranlar =
            Descriptor()->surum.toInt() >= kFaturaCikarma45Surum ? kFaturaCikarma45 : kFaturaCikarma;
        Decimal cikarilan;
        for (int record = 0; record < view->RecordCount(); ++record) {
            const Variant value = view->ValueAt(amount, record);
            const Decimal tutar = value.IsEmpty() ? Decimal() : value.AsDecimal();
            if (cikaranlar.contains(view->ValueAt(kind, record).AsString().trimmed()) && tutar > 0)
                cikarilan += tutar;
        }
        tutarlar.Set("clOncDonIndKDVTut5", cikarilan);
        tutarlar.DigerIndirimlerle();
    }
    return tutarlar;
}

Decimal TFrmBeyannameKDV1::GetIndirimlerToplami() const
{
    // From version 40 on, the total of the other deductions and of those carried forward.
    const auto* total = Find<TKovEdit>("txtDigIndmlrIndTop");
    if (!total)
        total = Find<TKovEdit>("txtIndirimlerToplami");
    return total ? SafeStrToFloat(total->Text()) : Decimal();
}

void TFrmBeyannameKDV1::TutarlariHesapla()
{
    // The computed fields change no entered one, so a run starts no other.
    if (calculating_)
        return;
    calculating_ = true;
    Kdv1Tutarlar tutarlar = Tutarlar();
    tutarlar.Hesapla();
    for (const FieldRow& field : Descriptor()->fields) {
        if (field.computed && field.kind == ValueKind::Amount)
            Find<TKovEdit>(field.control)->SetText(GetFloatValueForText(tutarlar[field.control]));
    }
    calculating_ = false;
}

void TFrmBeyannameKDV1::TelefonuAyir(const QString& number)
{
    auto& numara = *Find<TKovEdit>(number);
    QString first = number;
    first.replace(first.size() - 1, 1, '1');
    auto* alanKodu = Find<TKovEdit>(first);
    const QString text = numara.Text();
    if (alanKodu && text.size() >= kTelefonAlanKoduyla) {
        alanKodu->SetText(text.left(kAlanKoduUzunlugu));
        numara.SetText(text.mid(kAlanKoduUzunlugu));
    }
}

void TFrmBeyannameKDV1::TurkHavaKuvvetleriSatiriEkle()
{
    TableView& view = *Find<TableView>(kTurkHavaKuvGuc);
    DeclarationGrid& grid = *Grid(kTurkHavaKuvGuc);
    const int record = view.RecordCount() - 1;
    if (record < 0)
        return;
    SetGridValue(view, record, grid.ColumnIndex("clTurkHavaKuvGucBilBasPay"), kBiletBasinaPay);
    SetGridValue(view, record, grid.ColumnIndex("clTurkHavaKuvGucTopPay"), Decimal());
}

void TFrmBeyannameKDV1::KismiTevkifatFaturalariniGetir()
{
    // Everything is read before the annex is touched, so that a refusal or a failed read leaves it as it was.
    std::vector<WithholdingInvoice> invoices;
    try {
        std::optional<std::vector<WithholdingInvoice>> fetched = invoices_.Take(RunGoing());
        if (!fetched)
            return;
        invoices = std::move(*fetched);
    } catch (const ENoWithholdingParameters&) {
        // Books whose invoicing does not set the withholding apart, as a new company's, have nothing for this annex:
        // it is told, and "Tüm Verileri Getir" goes on with the fields and annexes after it.
        HandleException();
        return;
    }
    DeclarationGrid& grid = *Grid(kKismiTevUygKap);
    TableView& view = grid.View();
    const int documentType = Descriptor()->grids.Find(kKismiTevUygKap)->columns.Find(kKismiTevFaturaTuru)
                                 ? grid.ColumnIndex(kKismiTevFaturaTuru)
                                 : -1;
    const auto column = [&](const char* name) { return grid.ColumnIndex(name); };
    const TableUpdate update(view);
    const RecordChangeHold hold(view);
    view.ClearRecords();
    for (const WithholdingInvoice& invoice : invoices) {
        // In the order in which the cells are typed: the operation type proposes its ratio, which the invoice's
        // then replaces. The withheld amount is what the invoice withheld: worked out from the VAT and the ratio, it
        // would take a share of the VAT of lines without a withholding too.
        std::vector<std::pair<int, Variant>> cells = {
            {column("clKismiTevUygKapsoyadi"), invoice.name},
            {column("clKismiTevUygKaptcKimlikNo"), invoice.tcKimlikNo},
            {column("clKismiTevUygKapvergiNo"), invoice.vergiNo},
            {column("clKismiTevUygKapBelgeSeri"), invoice.number},
        };
        if (documentType >= 0)
            cells.emplace_back(documentType, invoice.documentType);
        cells.insert(cells.end(), {
                                      {column("clKismiTevUygKapBelgeTarih"), invoice.date},
                                      {column("clKismiTevUygKapKDVHarTut"), invoice.base},
                                      {column("clKismiTevUygKapkdvOran"), QString::number(invoice.vatRate)},
                                      {column("clKismiTevUygKapHesKdvTut"), invoice.vat},
                                      {column("clKismiTevUygKapIslemtur"), invoice.operationType},
                                      {column("clKismiTevUygKapTevOran"), invoice.ratio},
                                      {column("clKismiTevUygKapTevtutar"), invoice.withheld},
                                  });
        grid.WriteRecord(view.AppendRecord(), cells);
    }
}

void TFrmBeyannameKDV1::ShowGridExcelImport(const QString& name, const QString& fileName)
{
    const Kdv1ExcelGrid* entry = FindKdv1ExcelGrid(name);
    DeclarationGrid* grid = Grid(name);
    if (!entry || !grid)
        RaiseUnavailable(msg::ExceldenAktarim);
    ShowExcelImport(Kdv1ExcelLayout(*entry, *grid), fileName);
}

void TFrmBeyannameKDV1::DataImportValidation(TBaseExcel& row)
{
    DataImportTarget::DataImportValidation(row);
    if (auto* kdv1Row = dynamic_cast<Kdv1ExcelRow*>(&row); kdv1Row && kdv1Row->Grid())
        ValidateKdv1ExcelRow(*kdv1Row->Grid(), *Grid(kdv1Row->Grid()->grid), *kdv1Row);
}

void TFrmBeyannameKDV1::DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done)
{
    // The rows of one run come from one layout, and so go into one grid.
    const auto* first = rows.empty() ? nullptr : dynamic_cast<const Kdv1ExcelRow*>(rows.front().get());
    if (!first || !first->Grid())
        return;
    const Kdv1ExcelGrid& entry = *first->Grid();
    DeclarationGrid& grid = *Grid(entry.grid);
    // The rows' rules run once each, as their records are written, and the sums once when the hold ends.
    const TableUpdate update(grid.View());
    const RecordChangeHold hold(grid.View());
    ImportEachRow<Kdv1ExcelRow>(rows, done, [&](Kdv1ExcelRow& row) { WriteKdv1ExcelRow(entry, grid, row); });
}

} // namespace tavelmor
