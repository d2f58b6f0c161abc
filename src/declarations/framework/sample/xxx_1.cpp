/*
 * Describes one declaration version as a table of fields, grids and file rows, and builds the
 * window that edits it. The table and the window meet through control and column names held as
 * strings, so a rename on one side must be repeated on the other. A change in either tax grid
 * raises its OnTotals, and a change of the deduction raises OnChange; both lead to
 * CalculateTotals, which takes the bases from the grids and the taxes from their edits. A change
 * among the partners refills the choice of tax numbers instead. For saving, the window hands
 * itself and its table to the writer, which starts from an empty root.
 */
#include "declarations/framework/sample/xxx_1.h"

#include "core/lib/conversions.h"
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_queries.h"
#include "declarations/framework/parameters/parameter_buttons.h"
#include "declarations/framework/sample/xxx_engine.h"
#include "declarations/framework/sample/xxx_xml.h"
#include "platform/table/table_view.h"
#include "platform/turkish_text.h"
#include "platform/widgets/layout.h"
#include "ui/forms/form_registry.h"

namespace tavelmor {
namespace {

namespace msg {
// Captions are referred to by message number. One message may serve several places: VergiToplami
// labels both tax totals, and Matrah labels a tab as well as a column in each of the two tax
// grids.
constexpr Message Baslik{3680};
constexpr Message Matrah{3681};
constexpr Message TevkifatUygulanmayanlar{3682};
constexpr Message VergiToplami{3683};
constexpr Message DigerIslemler{3684};
constexpr Message ToplamMatrah{3685};
constexpr Message HesaplananKDV{3686};
constexpr Message IndirimKDV{3687};
constexpr Message ToplamKDV{3688};
constexpr Message Ekler{3689};
constexpr Message MukellefOrtaklik{3690};
constexpr Message GelirTablosu{817};
constexpr Message MukVeOrtVergiKimlikNo{3691};
constexpr Message Dipnot{3692};
constexpr Message Vergi{3693};
constexpr Message IslemTuru{3694};
constexpr Message KdvOrani{642};
constexpr Message OrtakVergiNo{3213};
constexpr Message OrtakKazancTespitSekli{3214};
constexpr Message OrtakPayOrani{3215};
constexpr Message OrtakUnvan{3216};
constexpr Message Aciklama{541};
constexpr Message CariDonem{801};
} // namespace msg

// The grids, by the names under which their cells' parameters are kept.
constexpr char kTevkifatsiz[] = "cxgrdTevUyglnmynIslmlr";
constexpr char kDiger[] = "cxgrdDigerIslemler";
constexpr char kOrtaklar[] = "cxgrdMukOrtakFirmalari";
constexpr char kGelirTablosu[] = "cxgrdGelirTablosu";

/// The lines of the income statement, each entered with 0.
QList<QStringList> GelirTablosuSatirlari()
{
    // The order of the lines in the text file is the order of the grid's rows, and the spreadsheet
    // import fills amounts by that position, so moving a line in the file changes which line an
    // imported amount reaches.
    QList<QStringList> rows;
    for (const QString& line : ReadTextFile(":/declarations/framework/sample/income_statement.txt").split('\n')) {
        // Blank lines and lines starting with # give no row, so the newline at the end of the file
        // adds nothing. A file of "# head", an empty line and "Sales" gives the single row
        // {"Sales", "0"}. Lines are not trimmed here, so a # after a space does not mark a
        // comment.
        if (!line.isEmpty() && !line.startsWith('#'))
            rows.append({line, "0"});
    }
    return rows;
}

// Has the shape kVersion needs for opening a window by function pointer. The data is taken by
// value and moved on, so the window receives it without a further copy here.
TBasisKovForm* OpenXXX_1(const ProgramContext& context, TBeyannameBaseData data)
{
    return &OpenWindow<TFrmBeyannameXXX_1>(context, std::move(data));
}

// Joins the declaration type and version "1" to the functions that build the table and open the
// window. Both are passed by address and not called on this line. The window's constructor takes
// its descriptor from this object, so its base works from this version's table.
const DeclarationVersion kVersion{TBeyannameTipi::btXXX, "1", &XXX_1, &OpenXXX_1};

} // namespace

// The compiler does not check the names in this table. Those of fields and grids must equal the
// ones the constructor gives its controls, and CalculateTotals, MukVeOrtVergiKimlikNoDoldur and
// the spreadsheet import look columns up by the names given here.
VersionDescriptor XXX_1()
{
    VersionDescriptor descriptor;
    // The fields marked computed are filled by the grids' sums or by CalculateTotals. Of the
    // amounts, only txtIndirimKDV is left for the user to enter.
    descriptor.fields = {
        {.control = "txtTevUyglnmynIslmlrVergiTop",
         .kind = ValueKind::Amount,
         .caption = msg::VergiToplami,
         .page = "tsMatrah",
         .computed = true},
        {.control = "txtDigIslVergiToplami",
         .kind = ValueKind::Amount,
         .caption = msg::VergiToplami,
         .page = "tsMatrah",
         .computed = true},
        {.control = "txtToplamMatrah",
         .kind = ValueKind::Amount,
         .caption = msg::ToplamMatrah,
         .page = "tsMatrah",
         .computed = true},
        {.control = "txtHesaplananKVD",
         .kind = ValueKind::Amount,
         .caption = msg::HesaplananKDV,
         .page = "tsMatrah",
         .computed = true},
        {.control = "txtIndirimKDV",
         .kind = ValueKind::Amount,
         .caption = msg::IndirimKDV,
         .parameters = kTumParametreler,
         .page = "tsMatrah"},
        {.control = "txtToplamKDV",
         .kind = ValueKind::Amount,
         .caption = msg::ToplamKDV,
         .page = "tsMatrah",
         .computed = true},
        {.control = "cbMukVeOrtVergiKimlikNo",
         .kind = ValueKind::Choice,
         .caption = msg::MukVeOrtVergiKimlikNo,
         .parameters = kSabitScriptSql,
         .page = "tsGelirTablosu"},
        {.control = "txtDipnot", .caption = msg::Dipnot, .parameters = kSabitScriptSql, .page = "tsGelirTablosu"},
    };
    // In the first grid the tax follows from base and rate; in the second it has no rule and is
    // entered by hand. The eight decimals matter for small rows: 0.03 at 8 percent is 0.0024, and
    // three such rows make 0.0072, which rounds to 0.01, while rounding each row first would give
    // 0. Both tax columns name the edit that takes their sum, and CalculateTotals later reads
    // those edits.
    descriptor.grids = {
        {.name = kTevkifatsiz,
         .columns =
             {{.name = "clMatrah", .kind = ValueKind::Amount, .caption = msg::Matrah, .parameters = kTumParametreler},
              {.name = "clKDVOrani",
               .kind = ValueKind::Choice,
               .caption = msg::KdvOrani,
               .lookup = rehber::KdvOranlari,
               .parameters = kTumParametreler,
               .dropDown = true},
              {.name = "clVergi",
               .kind = ValueKind::Amount,
               .caption = msg::Vergi,
               // A row's tax is kept as worked out, not rounded to kuruş: the cell shows it as an amount, and the
               // total rounds the sum of the rows.
               .computed = {.kind = ComputedRule::Percent, .inputs = {"clMatrah", "clKDVOrani"}, .decimals = 8},
               .sumTarget = "txtTevUyglnmynIslmlrVergiTop",
               .editable = false}},
         .parameters = kSabitScriptSql},
        {.name = kDiger,
         .columns = {{.name = "clDigIslslemTuru", .caption = msg::IslemTuru},
                     {.name = "clDigIslMatrah", .kind = ValueKind::Amount, .caption = msg::Matrah},
                     {.name = "clDigIslVergi",
                      .kind = ValueKind::Amount,
                      .caption = msg::Vergi,
                      .sumTarget = "txtDigIslVergiToplami"}},
         .parameters = kSabitScriptSql},
        // A tax number is a code of digits, whose leading zeros are its own: it is kept as typed, never as a number.
        {.name = kOrtaklar,
         .columns = {{.name = "clMukOrtakVergiNo", .caption = msg::OrtakVergiNo, .mask = R"(\d+)"},
                     {.name = "clMukOrtakUnvan", .caption = msg::OrtakUnvan},
                     {.name = "clMukOrtakKazancTesSek",
                      .kind = ValueKind::Integer,
                      .caption = msg::OrtakKazancTespitSekli,
                      .lookup = rehber::KazancTespitSekli},
                     {.name = "clMukOrtakPayOrani", .kind = ValueKind::Rate, .caption = msg::OrtakPayOrani}},
         .parameters = kSabitScriptSql},
        {.name = kGelirTablosu,
         .columns = {{.name = "clGelTabAciklama", .caption = msg::Aciklama, .editable = false},
                     {.name = "clGelTabCariDonem",
                      .kind = ValueKind::Amount,
                      .caption = msg::CariDonem,
                      .parameters = kTumParametreler}},
         .fixedRows = GelirTablosuSatirlari(),
         .parameters = kSabitScriptSql},
    };
    // The file holds the head only: nothing of the pages reaches it.
    descriptor.xml = {
        {.path = "beyanimYok", .source = "chkBeyanEdilecekBilgimYok", .presence = Presence::IfChecked},
        {.path = "genel/mukellef/vergiNo", .source = "="},
        {.path = "@kodVer", .source = "$kodVer"},
        {.path = "@paraBirimi", .source = "$paraBirimi"},
    };
    return descriptor;
}

// The writer.

TXXX_1BeyannamesiXmlHazirla::TXXX_1BeyannamesiXmlHazirla(TFrmBeyannameBase& form, const VersionDescriptor* descriptor)
    : TBeyannameXmlHazirla(form, descriptor)
{
}

void TXXX_1BeyannamesiXmlHazirla::CreateXmlDocument()
{
    // A fresh document replaces whatever the writer held, so each call starts from the bare root.
    FTarget = NewBeyanname();
}

void TXXX_1BeyannamesiXmlHazirla::SetEncoding()
{
    // The save prompt names the declaration by its code.
    FDescription = Descriptor()->KodVer();
    // The base step comes last, so the description is already set when it runs.
    TBeyannameXmlHazirla::SetEncoding();
}

// The window.

TFrmBeyannameXXX_1::TFrmBeyannameXXX_1(const ProgramContext& context, TBeyannameBaseData data)
    : TFrmBeyannameBase(context, std::move(data), &kVersion.Descriptor()),
      DataImportTarget(static_cast<TBasisKovForm&>(*this)),
      tsMatrah(Add<TTabSheet>("tsMatrah", msg::Matrah)),
      grpBxTevUyglnmynIslmlr(Add<TGroupBox>("grpBxTevUyglnmynIslmlr", msg::TevkifatUygulanmayanlar)),
      cxgrdTevUyglnmynIslmlr(Add<TableView>(kTevkifatsiz)),
      txtTevUyglnmynIslmlrVergiTop(AddField("txtTevUyglnmynIslmlrVergiTop")),
      grpbxDigerIslemler(Add<TGroupBox>("grpbxDigerIslemler", msg::DigerIslemler)),
      cxgrdDigerIslemler(Add<TableView>(kDiger)),
      txtDigIslVergiToplami(AddField("txtDigIslVergiToplami")),
      pnlTutarlar(Add<TPanel>("pnlTutarlar")),
      txtToplamMatrah(AddField("txtToplamMatrah")),
      txtHesaplananKVD(AddField("txtHesaplananKVD")),
      txtIndirimKDV(AddField("txtIndirimKDV")),
      txtToplamKDV(AddField("txtToplamKDV")),
      tsEkler(Add<TTabSheet>("tsEkler", msg::Ekler)),
      pgcEkler(Add<TPageControl>("pgcEkler")),
      tsMukellefOrtaklik(Add<TTabSheet>("tsMukellefOrtaklik", msg::MukellefOrtaklik)),
      cxgrdMukOrtakFirmalari(Add<TableView>(kOrtaklar)),
      tsGelirTablosu(Add<TTabSheet>("tsGelirTablosu", msg::GelirTablosu)),
      cbMukVeOrtVergiKimlikNo(AddField<TKovComboBox>("cbMukVeOrtVergiKimlikNo", {.ItemIndex = -1, .Width = 40})),
      cxgrdGelirTablosu(Add<TableView>(kGelirTablosu)),
      txtDipnot(AddField<TMemo>("txtDipnot", {.Lines = 3, .Width = 80})),
      bgbTevUyglnmynIslmlr(MakeGridButtons(cxgrdTevUyglnmynIslmlr)),
      bgbDigerIslemler(MakeGridButtons(cxgrdDigerIslemler)),
      nbgbMukOrtakFirmalari(MakeGridButtons(cxgrdMukOrtakFirmalari)),
      nbgbGelirTablosu(MakeGridButtons(cxgrdGelirTablosu)),
      nbpsbIndirimKDV(FieldButtons(txtIndirimKDV)),
      nbpsbMukVeOrtVergiKimlikNo(FieldButtons(cbMukVeOrtVergiKimlikNo)),
      nbpsbDipnot(FieldButtons(txtDipnot))
{
    SetCaption(msg::Baslik);
    // Set for the two tax grids only; the annex grids keep their default.
    bgbTevUyglnmynIslmlr.AppendRecordOnPrmResult = true;
    bgbDigerIslemler.AppendRecordOnPrmResult = true;
    // The lines of the income statement are fixed and imported amounts find them by position, so
    // the user gets no buttons to add or remove one.
    nbgbGelirTablosu.SetShowAddRowButton(false);
    nbgbGelirTablosu.SetShowDelRowButton(false);
    // Only the partners and the income statement take a workbook's rows.
    bgbTevUyglnmynIslmlr.SetShowExcelButton(false);
    bgbDigerIslemler.SetShowExcelButton(false);

    // CalculateTotals does not write to this edit, so the handler cannot set itself off again.
    txtIndirimKDV.OnChange += [this] { CalculateTotals(); };
    // The record and column passed by the event are ignored, because the list is rebuilt whole on
    // each change.
    cxgrdMukOrtakFirmalari.OnRecordChanged += [this](int, int) { MukVeOrtVergiKimlikNoDoldur(); };
    // Clearing takes the fixed lines away too. They are put back afterwards, since with the add
    // button hidden the user could not restore them.
    nbgbGelirTablosu.OnClearRowsButton.After += [this] { Grid(kGelirTablosu)->FillFixedRows(); };
    // The import window takes the place of the button's own action. The row type chosen here is
    // what DataImportProgress later tests to decide which grid to fill.
    nbgbGelirTablosu.OnExcelButton.InsteadOf += [this] { ShowExcelImport<TGelirVergisiExcelData>({}); };
    nbgbMukOrtakFirmalari.OnExcelButton.InsteadOf += [this] { ShowExcelImport<TMukOrtakFirmalariExcelData>({}); };

    // The row buttons of a grid stand in a strip beside it, as in every declaration, leaving the grid the page's
    // height for its rows. The page scrolls where a laptop's screen has not the room for both grids and the totals.
    Page{tsMatrah, Scroll{Group{grpBxTevUyglnmynIslmlr, Grow{Row{Grow{cxgrdTevUyglnmynIslmlr}, bgbTevUyglnmynIslmlr}},
                                RowField(txtTevUyglnmynIslmlrVergiTop)},
                          Group{grpbxDigerIslemler, Grow{Row{Grow{cxgrdDigerIslemler}, bgbDigerIslemler}},
                                RowField(txtDigIslVergiToplami)},
                          Panel{pnlTutarlar, RowField(txtToplamMatrah), RowField(txtHesaplananKVD),
                                RowField(txtIndirimKDV), RowField(txtToplamKDV)}}}
        .AttachTo(tsMatrah);
    Page{tsEkler,
         Tabs{pgcEkler, Page{tsMukellefOrtaklik, Grow{Row{Grow{cxgrdMukOrtakFirmalari}, nbgbMukOrtakFirmalari}}},
              Page{tsGelirTablosu, RowField(cbMukVeOrtVergiKimlikNo),
                   Grow{Row{Grow{cxgrdGelirTablosu}, nbgbGelirTablosu}, 4}, RowField(txtDipnot)}}}
        .AttachTo(tsEkler);
    // The order of these calls puts the tax page before the annexes.
    pgcBeyanname.AddPage(tsMatrah);
    pgcBeyanname.AddPage(tsEkler);
}

TFrmBeyannameXXX_1::~TFrmBeyannameXXX_1() = default;

std::unique_ptr<IBeyannameEngine> TFrmBeyannameXXX_1::CreateEngine()
{
    // The engine is made for the declaration number held at the time of the call, and the caller
    // owns it.
    return std::make_unique<TXXXBeyannamesiEngine>(BeyannameBaseData().BeyannameNo);
}

void TFrmBeyannameXXX_1::SetupFamilyControls()
{
    // The base sets up its controls before the handlers are attached. They are added with +=, so
    // running this method twice on the same grids would make each change recalculate twice. One
    // handler serves both grids, because CalculateTotals reads both whichever of them changed.
    TFrmBeyannameBase::SetupFamilyControls();
    for (const char* grid : {kTevkifatsiz, kDiger})
        Grid(grid)->OnTotals += [this] { CalculateTotals(); };
}

void TFrmBeyannameXXX_1::ClearForm()
{
    // The base clears first; the amounts are written afterwards so that they show a formatted zero
    // instead of staying empty.
    TFrmBeyannameBase::ClearForm();
    chkBeyanEdilecekBilgimYok.SetChecked(false);
    for (TKovEdit* total : {&txtTevUyglnmynIslmlrVergiTop, &txtDigIslVergiToplami, &txtToplamMatrah, &txtHesaplananKVD,
                            &txtIndirimKDV, &txtToplamKDV})
        total->SetText(GetFloatValueForText(0));
}

void TFrmBeyannameXXX_1::AfterClear()
{
    TFrmBeyannameBase::AfterClear();
    CalculateTotals();
    // The edits of the sums were emptied with the rest; the grids' sums are written again.
    for (const char* grid : {kTevkifatsiz, kDiger})
        Grid(grid)->RecalculateSums();
}

std::unique_ptr<TBeyannameXmlHazirla> TFrmBeyannameXXX_1::CreateXmlHazirla()
{
    // The writer gets this window by reference and its descriptor by pointer, so it owns neither;
    // the caller owns the writer.
    return std::make_unique<TXXX_1BeyannamesiXmlHazirla>(*this, Descriptor());
}

// With bases of 1000 and 500 in the two grids, and 180 and 50 in their tax edits, the total base
// becomes 1500 and the calculated tax 230. The tax edits must already hold the grids' sums, as
// they are read here and not worked out again.
void TFrmBeyannameXXX_1::CalculateTotals()
{
    // Columns are found by name on each call, so the sums do not depend on where a column stands
    // in its grid.
    const Decimal matrah =
        CalculateSummuryOfColumn(cxgrdTevUyglnmynIslmlr, Grid(kTevkifatsiz)->ColumnIndex("clMatrah")) +
        CalculateSummuryOfColumn(cxgrdDigerIslemler, Grid(kDiger)->ColumnIndex("clDigIslMatrah"));
    txtToplamMatrah.SetText(GetFloatValueForText(matrah));
    // The totals add what the window shows, rounded as it shows it.
    const Decimal hesaplanan =
        SafeStrToFloat(txtTevUyglnmynIslmlrVergiTop.Text()) + SafeStrToFloat(txtDigIslVergiToplami.Text());
    // This edit has to be written before the next statement, which reads its text back.
    txtHesaplananKVD.SetText(GetFloatValueForText(hesaplanan));
    txtToplamKDV.SetText(
        GetFloatValueForText(SafeStrToFloat(txtHesaplananKVD.Text()) + SafeStrToFloat(txtIndirimKDV.Text())));
}

// Rebuilds the choice from the partner grid while keeping the selected number where it is still
// there. A partner with number 0123 and title ABC is shown as "0123 - ABC" and stored as "0123".
void TFrmBeyannameXXX_1::MukVeOrtVergiKimlikNoDoldur()
{
    // Read before SetItems replaces the list, since the selection is found again by its value and
    // not by its old position.
    const QString chosen = cbMukVeOrtVergiKimlikNo.Value();
    Choices items;
    QStringList values;
    for (int record = 0; record < cxgrdMukOrtakFirmalari.RecordCount(); ++record) {
        const Variant number = cxgrdMukOrtakFirmalari.ValueAt("clMukOrtakVergiNo", record);
        // Partners without a number, or with one such as 000, are left out. The conversion serves
        // this test only; the text itself goes into the list, so leading zeros survive.
        if (number.IsEmpty() || SafeStrToFloat(number.AsString()) <= Decimal())
            continue;
        items << number.AsString() + " - " + cxgrdMukOrtakFirmalari.ValueAt("clMukOrtakUnvan", record).AsString();
        // Each partner adds one entry to both lists, which keeps a label and its value at the same
        // index even when rows are skipped.
        values << number.AsString();
    }
    cbMukVeOrtVergiKimlikNo.SetItems(items, values);
    // If the chosen partner is gone, indexOf gives -1, which is also the index the box is created
    // with and means no selection. If two partners share a number, the first is selected.
    cbMukVeOrtVergiKimlikNo.SetItemIndex(int(values.indexOf(chosen)));
}

} // namespace tavelmor
