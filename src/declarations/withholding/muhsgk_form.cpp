#include "declarations/withholding/muhsgk_form.h"

#include "core/lib/conversions.h"
#include "core/lib/number_settings.h"
#include "declarations/framework/grids/column_totals.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_queries.h"
#include "declarations/framework/grids/grid_values.h"
#include "declarations/framework/parameters/parameter_attachment.h"
#include "declarations/framework/parameters/parameter_buttons.h"
#include "declarations/lookups/shared_lookups.h"
#include "declarations/withholding/muhsgk_amounts.h"
#include "declarations/withholding/muhsgk_captions.h"
#include "declarations/withholding/muhsgk_engine.h"
#include "declarations/withholding/muhsgk_versions.h"
#include "declarations/withholding/muhsgk_xml_writer.h"
#include "platform/errors.h"
#include "platform/table/table_view.h"
#include "platform/widgets/label.h"
#include "platform/widgets/layout.h"

#include <QHash>
#include <QLabel>

#include <algorithm>
#include <span>

namespace tavelmor {
namespace {

namespace msg {
using namespace muhsgk::msg;
constexpr Message VergiBildirimiBos{3227};
constexpr Message TelefonHatali{2942};
constexpr Message SurumunDosyasi{12306};
constexpr Message Gvk17Sayfasi{12750};
constexpr Message Gvk17Sayfasi_2{12751};
constexpr Message TeknolojiGelistirmeBolgeleri{12964};
constexpr Message ArgeYenilikVeyaTasarim{12965};
constexpr Message ArastirmaAltyapilari{12966};
constexpr Message GemiCalisanlariSayfasi{13000};
} // namespace msg

/// The pages of the window in their order: the family's main pages, then the annexes within "Ekler", and the free
/// zones' two within theirs.
struct PageRow {
    const char* name;
    Message caption;
    const char* parent;
};
const PageRow kPages[] = {
    {"tsVergiyeTabiIslemler", msg::VergiyeTabiIslemler, ""},
    {"tsOdemeler", msg::Odemeler, ""},
    {"tsVergiBildirimi", msg::VergiBildirimi, ""},
    {"tsSGKBildirimleri", msg::SGKBildirimleri, ""},
    {"tsEkler", msg::Ekler, ""},
    {"tsIB", msg::IsyeriBilgileri, "pgcEkler"},
    {"tsYMIB", msg::YeraltiMadenIsletmeleriBildirimi, "pgcEkler"},
    {"tsGG7M", msg::GVKGecici72MaddeKapsaminda, "pgcEkler"},
    {"tsG4MK", msg::GVK4691MaddeKapsaminaIliskin, "pgcEkler"},
    {"tsYDHV", msg::YurtDisinaHizmetVerenIsletmelerdeIndirimUygulamasina, "pgcEkler"},
    {"tsAKGV", msg::ArGeKapsamindaGelirVergisiStopajiTesvikine, "pgcEkler"},
    {"tsSBGV", msg::SerbestBolgelerdeGelirVergisiIstisnasinaIliskinBildirim, "pgcEkler"},
    {"tsGVTT3", msg::GelirVergisiTevkifatTutarlarinaIliskinBildirim, "pgcSerbestBolgeler"},
    {"tsGVTT2", msg::GelirVergisiTevkifatTutarlariIleIadeEdilecek, "pgcSerbestBolgeler"},
    {"tsKYVG", msg::KulturYatirimlariVeGirisimlerineIliskinBildirimEki, "pgcEkler"},
    {"ts6SKK", msg::N6550SayiliKanunKapsamindaBildirim, "pgcEkler"},
    {"tsGVK17", msg::Gvk17Sayfasi, "pgcEkler"},
    {"ts4990Gemi", msg::GemiCalisanlariSayfasi, "pgcEkler"},
};

/// The captions that a version gives to pages from its own on.
struct PageCaptionRow {
    int surum;
    const char* page;
    Message caption;
};
constexpr PageCaptionRow kPageCaptions[] = {
    {20, "tsG4MK", msg::TeknolojiGelistirmeBolgeleri},
    {20, "tsAKGV", msg::ArgeYenilikVeyaTasarim},
    {20, "ts6SKK", msg::ArastirmaAltyapilari},
};

/// The annex that "Ekler" opens on in a version's window, where it is not the first: the page that the version added,
/// and from version 11 on the R&D page, which its window was laid out to show.
struct OpeningAnnexRow {
    TBeyannameTipi tipi;
    int from;
    int to;
    const char* page;
};
constexpr OpeningAnnexRow kOpeningAnnexes[] = {{TBeyannameTipi::btMuhSgk2, 8, 10, "tsGVK17"},
                                               {TBeyannameTipi::btMuhSgk2, 11, 12, "tsAKGV"}};

/// The worker types of the research infrastructure's employees, stored as their own texts.
const QStringList kAltyapiIsciTurleri = {"AR-GE Personeli", "Destek Personeli"};

/// The group boxes that hold fields of their own, with their captions.
struct GroupRow {
    const char* name;
    Message caption;
};
constexpr GroupRow kGroups[] = {
    {"grpMahsup", msg::MahsupEdilenVergiler},
    {"grpTahakkukaEsasIcmal", msg::TahakkukaEsasIcmalCetveli},
    {"gbBynDuz", msg::BeyannameyiDuzenleyen},
};

constexpr char kVergiyeTabi[] = "cxgrdtblvwVergiyeTabiIslemler";
constexpr char kVergiBildirimi[] = "cxgrdtblvwVergiBildirimi";
/// The rows of "Vergi Bildirimi": each month of a quarter, its minimum-wage and its other workers. The second
/// variant, a month's declaration only, has the first month's two.
constexpr Message kVergiBildirimiSatirlari[] = {msg::Ay1AsgariUcretli, msg::Ay1DigerUcretli,  msg::Ay2AsgariUcretli,
                                                msg::Ay2DigerUcretli,  msg::Ay3AsgariUcretli, msg::Ay3DigerUcretli};
constexpr qsizetype kIkinciVaryantinSatirlari = 2;
/// The payment kinds of stamp duty, which the tax-base totals leave out.
constexpr const char* kDamgaVergisiTurleri[] = {"301", "302", "303"};
/// The deductions that "Vergi Bildirimi" starts from 0, and the stamp duty beside them.
constexpr const char* kMahsupAlanlari[] = {"txtKvk34KesintiTutari", "txtMenkulKiyTevTutar", "txtGvk33KesTutari",
                                           "txtMevHesDegKesTut", "txtTevDamgaVergisi"};
/// A grid of up to this many columns fills its width with them, and has its totals under them.
constexpr qsizetype kColumnsOfTotalsUnder = 3;
/// The totals of the tax-base grid that are its sums less those of the stamp-duty kinds, by the column they stand
/// under.
constexpr std::pair<const char*, const char*> kToplamSutunlari[] = {{"txtToplamGayriSafiTut", "clVTIGayrisafiTut"},
                                                                    {"txtToplamVergiKesTut", "clVTIVergiKesTut"}};

/// The column of the grid whose total the field shows; -1 for none.
int SummedColumn(const GridRow& grid, const QString& field)
{
    for (int index = 0; index < int(grid.columns.size()); ++index) {
        const ColumnRow& column = grid.columns.Rows()[index];
        if (column.sumTarget == field)
            return index;
        for (const auto& [total, summed] : kToplamSutunlari) {
            if (field == total && column.name == summed)
                return index;
        }
    }
    return -1;
}

/// The totals under a grid that stand in one column; more take two.
constexpr qsizetype kOneColumnOfTotals = 5;
/// Captions longer than this many characters wrap.
constexpr int kLongCaption = 60;
/// The digits of a telephone number without its area code.
constexpr qsizetype kTelefonHanesi = 7;
/// A text made of a workplace's two codes.
constexpr char kAyrac[] = "-";
/// The grids whose columns are all this wide again whenever the window is resized, hidden ones too, from the version
/// that asks their employees for the taxes on their wage bases (by its column). Their titles wrap, to fit.
constexpr int kArgeSutunGenisligi = 180;
constexpr std::pair<const char*, const char*> kArgeGridleri[] = {{"cxgrdtblvwG4KB", "clG4KBgv46ArgeUcrMat"},
                                                                 {"cxgrdtblvwGVSE", "clGVSEGVAzUcMat"}};

/// Whether the grid's columns are all of one width.
bool ArgeGridi(const VersionDescriptor& descriptor, const QString& name)
{
    return std::ranges::any_of(kArgeGridleri, [&](const auto& grid) {
        const GridRow* row = descriptor.grids.Find(grid.first);
        return name == grid.first && row && row->columns.Find(grid.second);
    });
}

} // namespace

TFrmBeyannameMuhSgk::TFrmBeyannameMuhSgk(const ProgramContext& context, TBeyannameBaseData data,
                                         const VersionDescriptor& descriptor)
    : TFrmBeyannameBase(context, std::move(data), &descriptor),
      DataImportTarget(static_cast<TBasisKovForm&>(*this)),
      pgcEkler(Add<TPageControl>("pgcEkler")),
      pgcSerbestBolgeler(Add<TPageControl>("pgcSerbestBolgeler")),
      cbclG4KBgv46IsrilgePjedu(Add<TKovComboBox>("cbclG4KBgv46IsrilgePjedu")),
      cbclGVTTSBSeesolVehsNo(Add<TKovComboBox>("cbclGVTTSBSeesolVehsNo")),
      cbclBKBIkaun50linPjedu(Add<TKovComboBox>("cbclBKBIkaun50linPjedu"))
{
    SetCaption(BeyannameTipiBilgisi(descriptor.tipi).caption);
    SetDesignedSize(150, 36);
    // The choice lists are kept by the window, for the cells of their columns; none of them is shown.
    for (TKovComboBox* box : {&cbclG4KBgv46IsrilgePjedu, &cbclGVTTSBSeesolVehsNo, &cbclBKBIkaun50linPjedu}) {
        box->setVisible(false);
        AddUnsavedControl(box->Name());
    }
    // From version 20 the research infrastructure's employees name their worker type.
    if (const GridRow* grid = descriptor.grids.Find("cxgrdtblvwBKBI2");
        grid && grid->columns.Find("clBKBI2kaun50IsciTuru")) {
        auto& box = Add<TKovComboBox>("cbBKBI2kaun50IsciTuru");
        Choices items;
        for (const QString& text : kAltyapiIsciTurleri)
            items.push_back(text);
        box.SetItems(items, kAltyapiIsciTurleri);
        box.setVisible(false);
        AddUnsavedControl(box.Name());
    }
    // The annexes are many, under long names: all their tabs stay in sight.
    pgcEkler.SetMultiLine(true);
    rgDuzenlemeHSV.SetItems({msg::VergiSorumlusu, msg::Diger}, {"0", "1"});
    chkBeyanEdilecekBilgimYok.SetCaption(msg::BundanSonrakiAylardaBeyanimVarYok);
    MakeFields();
    MakePages();
}

TFrmBeyannameMuhSgk::~TFrmBeyannameMuhSgk() = default;

void TFrmBeyannameMuhSgk::MakeFields()
{
    for (const FieldRow& field : Descriptor()->fields) {
        if (FindComponent(field.control))
            continue;
        if (field.kind == ValueKind::Check) {
            // The box's caption is two lines of the catalogue.
            const QString caption = field.caption.Text() + '\n' + Caption(msg::BeyanEderimIkinciSatir).Text();
            Add<TKovCheckBox>(field.control, Caption(caption, field.caption));
        } else {
            AddEditField(field, [this] { TutarlariHesapla(); });
        }
    }
    Find<TKovEdit>("txtSubeNo")->SetText("0");
    for (const GridRow& grid : Descriptor()->grids) {
        TableView& view = Add<TableView>(grid.name);
        // A grid of a few columns shares out its width among them; a wider one has them side by side, narrowed to
        // the grid's width under titles broken over lines, and scrolls only when even so they need more.
        const bool wide = grid.columns.size() > kColumnsOfTotalsUnder;
        const bool ofOneWidth = ArgeGridi(*Descriptor(), grid.name);
        view.ColumnAutoWidth = !wide;
        // The grids whose columns have the form's one width keep it, their titles broken over lines to fit in it.
        view.WrapTitles = wide || ofOneWidth;
        view.FitToWidth = wide && !ofOneWidth;
        view.SetPreferredRows(grid.name == kVergiyeTabi ? 6 : 8);
        view.KeepPreferredRows();
        TKovBeyannameGridButtons& bar = AddGridButtons(*this, view, grid);
        bar.OnExcelButton.InsteadOf += [this, name = grid.name] { ShowGridExcelImport(name); };
        // A grid whose rows are gone has its totals again.
        bar.AfterRowsGone([this] { TutarlariHesapla(); });
    }
    // Clearing "Vergi Bildirimi" gives it its rows again.
    GridButtons(kVergiBildirimi).OnClearRowsButton.After += [this] { VergiBildirimiSatirlariniOlustur(); };
    GridButtons(kVergiBildirimi).OnDelRowButton.After += [this] {
        VergiBildirimiSatirlariniYerlestir();
        TutarlariHesapla();
    };
    // The payroll fills these grids after their value button, unless a parameter of the focused row does.
    GridButtons(kVergiyeTabi).OnValueButton.After += [this] { BordrodanVergiyeTabiIslemler(); };
    GridButtons("cxtblvwSgkBildirimleri").OnValueButton.After += [this] { BordrodanSgkBildirimleri(); };
    for (const char* grid : {"cxgrdtblvwGVSE", "cxgrdtblvwGVSK"})
        GridButtons(grid).OnValueButton.After += [this, grid] { KovrelBordrodanGetir(grid); };
}

LayoutItem TFrmBeyannameMuhSgk::FieldItem(const FieldRow& field)
{
    auto& control = *Find<Component>(field.control);
    // The check box carries its caption itself.
    if (field.kind == ValueKind::Check)
        return dynamic_cast<QWidget&>(control);
    return RowField(control);
}

LayoutItems TFrmBeyannameMuhSgk::FieldsOf(const QString& page, const QString& section)
{
    LayoutItems items;
    for (const FieldRow& field : Descriptor()->fields) {
        if (field.page == page && field.section == section && !field.control.endsWith("__2"))
            items.push_back(FieldItem(field));
    }
    return items;
}

LayoutItem TFrmBeyannameMuhSgk::Section(const GridRow& grid)
{
    TableView& view = *Find<TableView>(grid.name);
    LayoutItems items{Row{Grow{view}, GridButtons(grid.name)}};
    // A grid of a few columns has its totals under the columns they sum, those of one caption in one row; a wider
    // one, whose columns scroll, lists them beside the captions of their columns, in two columns when there are more
    // than a few. A total of no column stands with its own caption.
    const bool underColumns = grid.columns.size() <= kColumnsOfTotalsUnder;
    ColumnTotals* totals = nullptr;
    QString caption;
    LayoutItems listed;
    for (const FieldRow& field : Descriptor()->fields) {
        if (field.section != grid.name)
            continue;
        const int column = SummedColumn(grid, field.control);
        if (column < 0) {
            listed.push_back(FieldItem(field));
            continue;
        }
        if (!underColumns) {
            const ColumnRow& summed = grid.columns.Rows().at(column);
            listed.push_back(Field{summed.caption, *Find<QWidget>(field.control)});
            continue;
        }
        if (!totals || field.caption.Text() != caption) {
            totals = new ColumnTotals(field.caption, view);
            caption = field.caption.Text();
            items.push_back(*totals);
        }
        totals->Add(*Find<QWidget>(field.control), column);
    }
    if (!listed.empty()) {
        const qsizetype half = listed.size() > kOneColumnOfTotals ? (qsizetype(listed.size()) + 1) / 2 : listed.size();
        LayoutItems left(std::make_move_iterator(listed.begin()), std::make_move_iterator(listed.begin() + half));
        LayoutItems right(std::make_move_iterator(listed.begin() + half), std::make_move_iterator(listed.end()));
        items.push_back(right.empty() ? Row{Column(std::move(left)), Stretch{}}
                                      : Row{Column(std::move(left)), Column(std::move(right)), Stretch{}});
    }
    return Group{grid.caption, Column(std::move(items))};
}

void TFrmBeyannameMuhSgk::MakePages()
{
    const VersionDescriptor& descriptor = *Descriptor();
    const auto pageItems = [&](const QString& page) {
        LayoutItems items;
        for (const GridRow& grid : descriptor.grids) {
            if (grid.page == page)
                items.push_back(Section(grid));
        }
        if (LayoutItems fields = FieldsOf(page, {}); !fields.empty())
            items.push_back(Column(std::move(fields)));
        for (const GroupRow& group : kGroups) {
            if (LayoutItems grouped = FieldsOf(page, group.name); !grouped.empty())
                items.push_back(Group{group.caption, Column(std::move(grouped))});
        }
        return items;
    };
    // An annex or a table that the version lacks has no page.
    const auto hasGrid = [&](const QString& page) {
        return std::ranges::any_of(descriptor.grids, [&](const GridRow& grid) { return grid.page == page; });
    };
    for (const PageRow& row : kPages) {
        const QString parent = row.parent;
        if (QString(row.name) != "tsEkler" && QString(row.name) != "tsSBGV" && parent != "pgcSerbestBolgeler" &&
            !hasGrid(row.name))
            continue;
        Message caption = row.caption;
        // The window's own version, not the one it was saved into, as its grids are.
        for (const PageCaptionRow& later : kPageCaptions) {
            if (later.surum <= MuhSgkIlkVaryantSurumu(descriptor.tipi, descriptor.surum.toInt()) &&
                QString(later.page) == row.name)
                caption = later.caption;
        }
        // The second variant's page of the shares given to employees is captioned as its grid is.
        if (descriptor.tipi == TBeyannameTipi::btMuhSgk2 && QString(row.name) == "tsGVK17")
            caption = msg::Gvk17Sayfasi_2;
        TTabSheet& page = Add<TTabSheet>(row.name, caption);
        if (QString(row.name) == "tsEkler")
            Column{Grow{pgcEkler}}.AttachTo(page);
        else if (QString(row.name) == "tsSBGV")
            Column{Grow{pgcSerbestBolgeler}}.AttachTo(page);
        else if (QString(row.name) == "tsSGKBildirimleri") {
            // The correction's box, under its note, follows the grid.
            LayoutItems items = pageItems(row.name);
            items.insert(items.end() - 1, Add<TLabel>("lblDuzeltme", msg::DuzeltmeBeyannamelerindeIsaretlenmelidir));
            Scroll{Column(std::move(items)), Stretch{}}.AttachTo(page);
        } else if (LayoutItems items = pageItems(row.name); items.size() == 1)
            // A page of one grid gives it the page, and scrolls where the page is too low for the grid's rows and
            // the buttons beside it, as under the many rows of the annexes' tabs at a large scale.
            Scroll{Grow{items.front()}}.AttachTo(page);
        else
            Scroll{Column(std::move(items)), Stretch{}}.AttachTo(page);
        if (parent == "pgcEkler")
            pgcEkler.AddPage(page);
        else if (parent == "pgcSerbestBolgeler")
            pgcSerbestBolgeler.AddPage(page);
        else if (QString(row.name) == "tsEkler")
            // The annexes come last, after the preparer's page.
            pgcBeyanname.AddPage(page);
        else
            // The family's main pages stand between the general one and that of the preparer.
            pgcBeyanname.AddPage(page, pgcBeyanname.PageCount() - 1);
    }
    for (const OpeningAnnexRow& opening : kOpeningAnnexes) {
        const int surum = descriptor.surum.toInt();
        if (descriptor.tipi == opening.tipi && surum >= opening.from && surum <= opening.to)
            pgcEkler.SetActivePage(*Find<TTabSheet>(opening.page));
    }
    AttachAboveFreeSpace(Row{Column(FieldsOf(tsGenelBilgiler.Name(), "pnlSube")),
                             Add<TLabel>("lblSubeNoIpucu", msg::MerkezIcin0Yaziniz), Stretch{}},
                         tsGenelBilgiler);
    if (LayoutItems preparer = FieldsOf(tsDuzenlemeBilgileri.Name(), "gbBynDuz"); !preparer.empty())
        AttachAboveFreeSpace(Group{msg::BeyannameyiDuzenleyen, Column(std::move(preparer))}, tsDuzenlemeBilgileri);
    // The law's long captions wrap, so that their amounts stay in sight.
    for (const FieldRow& field : descriptor.fields) {
        for (const QString& name : {field.control + "_L", "lbl" + field.control}) {
            if (auto* label = Find<QLabel>(name); label && label->text().size() > kLongCaption) {
                label->setWordWrap(true);
                label->setMinimumWidth(label->fontMetrics().averageCharWidth() * kLongCaption);
            }
        }
    }
}

void TFrmBeyannameMuhSgk::resizeEvent(QResizeEvent* event)
{
    TFrmBeyannameBase::resizeEvent(event);
    Guarded([this] {
        for (const auto& [name, column] : kArgeGridleri) {
            if (!ArgeGridi(*Descriptor(), name))
                continue;
            TableView& view = *Find<TableView>(name);
            for (int index = 0; index < view.ColumnCount(); ++index)
                view.SetColumnWidth(index, kArgeSutunGenisligi);
        }
    });
}

std::unique_ptr<IBeyannameEngine> TFrmBeyannameMuhSgk::CreateEngine()
{
    return std::make_unique<TMuhSgkBeyannamesiEngine>(BeyannameBaseData().BeyannameNo);
}

void TFrmBeyannameMuhSgk::SetupFamilyControls()
{
    TFrmBeyannameBase::SetupFamilyControls();
    for (const GridRow& row : Descriptor()->grids) {
        if (DeclarationGrid* grid = Grid(row.name))
            grid->OnTotals += [this] { TutarlariHesapla(); };
    }
    Grid("cxgrdtblvwBKBI")->OnTotals += [this] { ProjeListesiniYenile(); };
    Grid("cxgrdtblvwG4KB2")->OnTotals += [this] { BolgeProjeListesiniYenile(); };
    Grid("cxgrdtblvwGVTT")->OnTotals += [this] { SerbestBolgeListesiniYenile(); };
    // Its rows keep their order: only the grid's buttons remove one, and no column sorts or filters them. The Delete
    // key does nothing here, to a row or to a cell; within a cell being edited it still erases what is typed.
    TableView& vergiBildirimi = Grid(kVergiBildirimi)->View();
    vergiBildirimi.AllowDelete = false;
    vergiBildirimi.AllowAppend = false;
    vergiBildirimi.OnKeyDown += [&vergiBildirimi](KeyStroke& key) {
        if (key.Key == Qt::Key_Delete && !vergiBildirimi.IsEditing())
            key.Handled = true;
    };
    for (int column = 0; column < vergiBildirimi.ColumnCount(); ++column) {
        auto change = vergiBildirimi.ChangeColumn(column);
        change->Sortable = false;
        change->Filterable = false;
    }
}

void TFrmBeyannameMuhSgk::ClearForm()
{
    TFrmBeyannameBase::ClearForm();
    rgDuzenlemeHSV.SetItemIndex(0);
    chkBeyanEdilecekBilgimYok.SetChecked(true);
    if (auto* sube = Find<TKovEdit>("txtSubeNo"); sube && sube->Text().trimmed().isEmpty())
        sube->SetText("0");
    VergiBildirimiSatirlariniOlustur();
    AfterClear();
}

void TFrmBeyannameMuhSgk::AfterClear()
{
    TFrmBeyannameBase::AfterClear();
    for (const FieldRow& field : Descriptor()->fields) {
        if (field.kind == ValueKind::Amount)
            Find<TKovEdit>(field.control)->SetText(GetFloatValueForText(0));
    }
    for (const GridRow& row : Descriptor()->grids) {
        if (DeclarationGrid* grid = Grid(row.name))
            grid->RecalculateSums();
    }
    TutarlariHesapla();
}

void TFrmBeyannameMuhSgk::VergiBildirimiSatirlariniOlustur()
{
    DeclarationGrid& grid = *Grid(kVergiBildirimi);
    TableView& view = grid.View();
    {
        const TableUpdate update(view);
        const RecordChangeHold hold(view);
        view.ClearRecords();
        const int column = grid.ColumnIndex("clVBCalisanBilgisi");
        for (const Message satir : VergiBildirimiSatirAdlari())
            view.SetValueAt(column, view.AppendRecord(), Caption(satir).Text());
    }
    Find<TKovEdit>("txt5225KanunTecilTut")->SetText(GetFloatValueForText(0));
    for (const char* alan : kMahsupAlanlari)
        Find<TKovEdit>(alan)->SetText(GetFloatValueForText(0));
}

std::span<const Message> TFrmBeyannameMuhSgk::VergiBildirimiSatirAdlari() const
{
    return Descriptor()->tipi == TBeyannameTipi::btMuhSgk2
               ? std::span(kVergiBildirimiSatirlari).first(kIkinciVaryantinSatirlari)
               : std::span(kVergiBildirimiSatirlari);
}

void TFrmBeyannameMuhSgk::VergiBildirimiSatirlariniYerlestir()
{
    DeclarationGrid& grid = *Grid(kVergiBildirimi);
    TableView& view = grid.View();
    const int name = grid.ColumnIndex("clVBCalisanBilgisi");
    const auto figured = [&](int record) {
        for (int column = 0; column < view.ColumnCount(); ++column) {
            if (column != name && IsGridValueFilled(view, record, column))
                return true;
        }
        return false;
    };
    // The first row after `from` under that name, the one with figures first; -1 for none.
    const auto later = [&](const QString& text, int from) {
        int found = -1;
        for (int record = from; record < view.RecordCount(); ++record) {
            if (view.TextAt(name, record) != text)
                continue;
            if (figured(record))
                return record;
            if (found < 0)
                found = record;
        }
        return found;
    };
    const TableUpdate update(view);
    const RecordChangeHold hold(view);
    const std::span satirlar = VergiBildirimiSatirAdlari();
    for (int place = 0; place < int(satirlar.size()); ++place) {
        const QString text = Caption(satirlar[place]).Text();
        const bool here = place < view.RecordCount() && view.TextAt(name, place) == text;
        if (here && figured(place))
            continue;
        const int from = later(text, place + 1);
        if (here && (from < 0 || !figured(from)))
            continue;
        if (here)
            view.RemoveRecord(place);
        if (from < 0) {
            view.SetValueAt(name, view.InsertRecord(place), text);
            continue;
        }
        // The row moves up into its place, its figures with it.
        const int moved = here ? from - 1 : from;
        const int record = view.InsertRecord(place);
        for (int column = 0; column < view.ColumnCount(); ++column)
            view.SetValueAt(column, record, view.ValueAt(column, moved + 1));
        view.RemoveRecord(moved + 1);
    }
}

std::unique_ptr<TBeyannameXmlHazirla> TFrmBeyannameMuhSgk::CreateXmlHazirla()
{
    if (Descriptor()->xml.size() == 0)
        RaiseUnavailable(msg::SurumunDosyasi);
    return std::make_unique<TMuhSgkBeyannamesiXmlHazirla>(*this, *Descriptor());
}

bool TFrmBeyannameMuhSgk::ValidateFormData()
{
    if (!TFrmBeyannameBase::ValidateFormData())
        return false;
    if (Grid(kVergiBildirimi)->View().RecordCount() == 0)
        RaiseBeyanErr(msg::VergiBildirimiBos);
    if (Find<TKovEdit>("txtSubeNo")->Text().trimmed().isEmpty()) {
        FocusControl("txtSubeNo", -1);
        RaiseBeyanErr(msg::SubeNoGirilmelidir);
    }
    // The second variant wants both preparers' numbers whole, the one who gives the declaration and the one who
    // prepared it, also where nothing is declared.
    if (Descriptor()->tipi == TBeyannameTipi::btMuhSgk2) {
        for (TKovEdit* telefon : {&txtDuzenlemeTelNo__2, Find<TKovEdit>("txtBynDuzTelNo__2")}) {
            if (telefon->Text().trimmed().size() != kTelefonHanesi) {
                pgcBeyanname.SetActivePage(tsDuzenlemeBilgileri);
                if (telefon->CanFocus())
                    telefon->SetFocus();
                RaiseWarning(msg::TelefonHatali.Format(Caption(msg::IrtibatTelefonNo).Text(), QString()));
            }
        }
    }
    return true;
}

QString TFrmBeyannameMuhSgk::TeknolojiTerkinSutunu() const
{
    // The column whose total the page shows as the technology zone's write-off: the tax not withheld until version
    // 20, the amount written off from it.
    for (const ColumnRow& column : Descriptor()->grids.Find("cxgrdtblvwG4KB")->columns) {
        if (column.sumTarget == u"txtGvk4691TopKesVergiTut")
            return column.name;
    }
    return "clG4KBgv46CasargerTur";
}

void TFrmBeyannameMuhSgk::TutarlariHesapla()
{
    // The totals change no entered amount, so a run starts no other.
    if (calculating_)
        return;
    calculating_ = true;
    // From version 21 the article 33 deduction is its annex's total.
    if (const FieldRow* gvk33 = Descriptor()->fields.Find("txtGvk33KesTutari"); gvk33 && gvk33->computed)
        Find<TKovEdit>("txtGvk33KesTutari")->SetText(Find<TKovEdit>("txtYDHToplamTutar")->Text());
    const auto value = [this](const char* control) { return SafeStrToFloat(Find<TKovEdit>(control)->Text()); };
    const auto sum = [this](const char* grid, const QString& column) {
        const DeclarationGrid& declarationGrid = *Grid(grid);
        return CalculateSummuryOfColumn(declarationGrid.View(), declarationGrid.ColumnIndex(column));
    };
    const auto damga = [this](const char* column) {
        const DeclarationGrid& grid = *Grid(kVergiyeTabi);
        Decimal total;
        for (const char* tur : kDamgaVergisiTurleri)
            total += CalculateSummuryOfColumnByFilter(grid.View(), grid.ColumnIndex(column),
                                                      grid.ColumnIndex("clVTIOdemeTurKodu"), tur);
        return total;
    };
    const MuhSgkToplamlar toplam =
        HesaplaMuhSgkToplamlari({.gayrisafi = sum(kVergiyeTabi, "clVTIGayrisafiTut"),
                                 .vergiKesinti = sum(kVergiyeTabi, "clVTIVergiKesTut"),
                                 .damgaGayrisafi = damga("clVTIGayrisafiTut"),
                                 .damgaVergiKesinti = damga("clVTIVergiKesTut"),
                                 .kulturYatirimTerkin = value("txtKyhTopYatTerkinTut"),
                                 .kulturGirisimTerkin = value("txtKygTopGirTerkinTut"),
                                 .argeTerkin = value("txtGvsTerkinTop"),
                                 .teknolojiTerkin = sum("cxgrdtblvwG4KB", TeknolojiTerkinSutunu()),
                                 .kvk34 = value("txtKvk34KesintiTutari"),
                                 .menkulKiymet = value("txtMenkulKiyTevTutar"),
                                 .gvk33 = value("txtGvk33KesTutari"),
                                 .mevduat = value("txtMevHesDegKesTut"),
                                 .damgaVergisi = value("txtTevDamgaVergisi"),
                                 .serbestBolgeTecil = sum("cxgrdtblvwGVTT2", "clGVTTSBhg")},
                                GetNDSVal()[ndstTutar]);
    const auto show = [this](const char* control, Decimal amount) {
        Find<TKovEdit>(control)->SetText(GetFloatValueForText(amount));
    };
    show("txtToplamGayriSafiTut", toplam.toplamGayriSafi);
    show("txtToplamVergiKesTut", toplam.toplamVergiKesinti);
    show("txt5225KanunTecilTut", toplam.kanun5225);
    show("txtKanun5746TecilTut", toplam.kanun5746);
    show("txtKanun4691TecilTut", toplam.kanun4691);
    show("txtTerkinSonraKalanGVT", toplam.terkinSonrasiKalan);
    show("txtMahsupEdTopVergi", toplam.mahsupToplam);
    show("txtVBMatrah", toplam.matrah);
    show("txtVBTahakkukEden", toplam.tahakkukEden);
    show("txtVBMahsup", toplam.mahsup);
    show("txtVBTecilEdTutar", toplam.tecilEdilecek);
    show("txtVBOdenecekVergi", toplam.odenecekVergi);
    show("txtVBIadeEdilecek", toplam.iadeEdilecek);
    show("txtVBOdenecekDV", toplam.odenecekDamgaVergisi);
    // The share of foreign revenue, of a total above 0; else it stays as it was.
    if (const Decimal vud = value("txtVudSatisHasilat"); vud > Decimal())
        show("txtYDHPay", value("txtYdhVudHasilat") / vud * Decimal(100));
    calculating_ = false;
}

void TFrmBeyannameMuhSgk::ChoiceListRebuild(TKovComboBox& box, const QString& source, const QStringList& columns,
                                            const QString& list, const QString& target, const QString& column)
{
    const DeclarationGrid& grid = *Grid(source);
    const TableView& view = grid.View();
    // Drafts saved before the employees named a zone as `list` does hold the name of the version's own edition.
    const QString edition = grid.Row().columns.Rows().value(grid.ColumnIndex(columns.first())).lookup;
    QStringList texts;
    QHash<QString, QString> earlier;
    for (int record = 0; record < view.RecordCount(); ++record) {
        QStringList parts;
        for (const QString& name : columns) {
            if (!IsGridValueFilled(view, record, grid.ColumnIndex(name)))
                break;
            parts << GetGridValue(view, record, grid.ColumnIndex(name)).AsString();
        }
        if (parts.size() < columns.size())
            continue;
        if (!list.isEmpty() && parts.size() > 1) {
            const QString code = parts[0];
            parts[0] = Engine().GetRehberDisplayValue(edition.isEmpty() ? list : edition, code);
            const QString before = parts.join(kAyrac);
            parts[0] = Engine().GetRehberDisplayValue(list, code);
            earlier.insert(before, parts.join(kAyrac));
        }
        texts << parts.join(kAyrac);
    }
    if (texts == box.Values())
        return;
    Choices items;
    for (const QString& text : texts)
        items.push_back(text);
    box.SetItems(items, texts);
    DeclarationGrid& workers = *Grid(target);
    TableView& workersView = workers.View();
    const int cell = workers.ColumnIndex(column);
    for (int record = 0; record < workersView.RecordCount(); ++record) {
        if (!IsGridValueFilled(workersView, record, cell))
            continue;
        const QString value = GetGridValue(workersView, record, cell).AsString();
        if (texts.contains(value))
            continue;
        // A workplace that is still there keeps its employees under the name the box now gives it.
        const auto same = earlier.constFind(value);
        SetGridValue(workersView, record, cell, same != earlier.cend() ? Variant(*same) : Variant());
    }
}

void TFrmBeyannameMuhSgk::ProjeListesiniYenile()
{
    ChoiceListRebuild(cbclBKBIkaun50linPjedu, "cxgrdtblvwBKBI", {"clBKBIkaun50yePreKu"}, {}, "cxgrdtblvwBKBI2",
                      "clBKBIkaun50linPjedu");
}

void TFrmBeyannameMuhSgk::BolgeProjeListesiniYenile()
{
    // A zone is named as the family's list names it, whatever edition the version's column shows, so that an employee
    // copied from a return of another version still finds the workplace the authority has renamed or dropped since.
    ChoiceListRebuild(cbclG4KBgv46IsrilgePjedu, "cxgrdtblvwG4KB2", {"clG4KBgv46isrilg", "clG4KBgv46isriojod"},
                      rehber::TeknolojiBolgeleri, "cxgrdtblvwG4KB", "clG4KBgv46IsrilgePjedu");
}

void TFrmBeyannameMuhSgk::SerbestBolgeListesiniYenile()
{
    ChoiceListRebuild(cbclGVTTSBSeesolVehsNo, "cxgrdtblvwGVTT", {"clGVTTSBSeesol", "clGVTTSBRuat"}, "serbestBolgeler",
                      "cxgrdtblvwGVTT2", "clGVTTSBSeesolVehsNo");
}

} // namespace tavelmor
