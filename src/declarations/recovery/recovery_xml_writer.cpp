/*
 * Describes the declaration's XML file as a list of rows, each tying an element's path to a
 * control, a grid column or a computed fact, and writes the file from it. PosetXmlRows makes the
 * list in file order; the writer class checks the form, writes the descriptor's rows and then
 * names the file. Sources marked with "$" are not cells: GetRowFact answers them for each grid
 * row, turning the text of a list's item into its code.
 */
#include "declarations/recovery/recovery_xml_writer.h"

#include "declarations/framework/declaration_source.h"
#include "declarations/framework/xml/declaration_head_rows.h"
#include "declarations/framework/xml/xml_node.h"
#include "declarations/recovery/contribution_file.h"
#include "declarations/recovery/recovery_engine.h"
#include "declarations/recovery/recovery_lists.h"
#include "declarations/recovery/recovery_rows.h"

namespace tavelmor {
namespace {

using namespace poset;

constexpr ValueFormat A = ValueFormat::Amount;
constexpr ValueFormat N = ValueFormat::Integer;
constexpr ValueFormat T = ValueFormat::Text;

/// The facts of a row whose item of a hidden list is written by its place.
constexpr char kUlkeKodu[] = "ulkeKodu";
constexpr char kAyKodu[] = "ayKodu";
constexpr char kDayanakKodu[] = "dayanakKodu";

// The "$" tells a fact from a control or column source; GetRowFact compares the bare name without
// it.
QString Fact(const char* name)
{
    return QString("$") + name;
}

/// The items of a list of a grid's rows, each child from a column of the grid (from 1) or a row's fact.
void ListeSatirlari(RowList<XmlRow>& rows, const QString& item, const char* grid,
                    std::initializer_list<std::tuple<const char*, QString, ValueFormat>> children)
{
    // The "[]" marks the element repeated for the grid's rows, and the children hang below it:
    // "ozel/posetBilgileri/posetBilgisi" gives "ozel/posetBilgileri/posetBilgisi[]/ulke". The
    // parent row is added before its children.
    const QString repeated = item + "[]";
    rows.Add({.path = repeated, .source = grid, .presence = Presence::IfFilled});
    for (const auto& [element, source, format] : children)
        rows.Add({.path = repeated + "/" + element, .source = source, .format = format});
}

/// Product, deposit code, unit's rate, quantity and amount.
void UrunSatirlari(RowList<XmlRow>& rows, const QString& item, const char* grid)
{
    // Fits only grids whose first five columns are in this order; the home, import and
    // previous-year grids share it.
    ListeSatirlari(rows, item, grid,
                   {{"urun", Sutun(grid, 1), T},
                    {"depozito", Sutun(grid, 2), T},
                    {"birimTutar", Sutun(grid, 3), T},
                    {"miktar", Sutun(grid, 4), N},
                    {"tutar", Sutun(grid, 5), A}});
}

void Toplam(RowList<XmlRow>& rows, const char* element, const char* source, const char* grid = "")
{
    // Given a grid, the total is written only along with that grid's rows; the empty default ties
    // it to none, as for the offset and the results.
    rows.Add({.path = QString("ozel/") + element, .source = source, .format = A, .onlyWith = grid});
}

} // namespace

RowList<XmlRow> PosetXmlRows()
{
    RowList<XmlRow> rows = ContributionHeadRows();
    ListeSatirlari(rows, "ozel/posetBilgileri/posetBilgisi", PlaPos,
                   {{"ulke", Fact(kUlkeKodu), T},
                    {"il", Sutun(PlaPos, 2), T},
                    {"vknTckn", Sutun(PlaPos, 3), T},
                    {"unvan", Sutun(PlaPos, 4), T},
                    {"ay", Fact(kAyKodu), T},
                    {"posetAdedi", Sutun(PlaPos, 6), N},
                    {"kazanimTutari", Sutun(PlaPos, 7), A}});
    Toplam(rows, "toplamKazanim", PlastikPosetToplam, PlaPos);
    UrunSatirlari(rows, "ozel/yurtIciUrunler/yurtIciUrun", YurtIci);
    Toplam(rows, "toplamYurtIciKazanim", YurtIciToplam, YurtIci);
    UrunSatirlari(rows, "ozel/ithalUrunler/ithalUrun", Ithal);
    Toplam(rows, "toplamIthalKazanim", IthalToplam, Ithal);
    // No total follows this grid here; oncekiYilDepozitoToplam comes later among the results, from
    // SonucC.
    UrunSatirlari(rows, "ozel/oncekiYilDepozitoluUrunler/oncekiYilDepozitoluUrun", OncekiYil);
    Toplam(rows, "oncekiDonemdenDevredenGekap", OncekiDonemMahsup);
    Toplam(rows, "cariGekap", BuDonemMahsup);
    Toplam(rows, "toplamMahsupGekap", MahsupToplam);
    // UrunSatirlari does not fit here, because the first column holds the legal basis, written by
    // its code, and the product stands in the second.
    ListeSatirlari(rows, "ozel/tahsilEdilmeyecekUrunler/tahsilEdilmeyecekUrun", TahsilEdilmeyen,
                   {{"dayanak", Fact(kDayanakKodu), T},
                    {"urun", Sutun(TahsilEdilmeyen, 2), T},
                    {"birimTutar", Sutun(TahsilEdilmeyen, 3), T},
                    {"miktar", Sutun(TahsilEdilmeyen, 4), N},
                    {"tutar", Sutun(TahsilEdilmeyen, 5), A}});
    Toplam(rows, "toplamtahsilEdilmeyecekKazanim", TahsilEdilmeyenToplam, TahsilEdilmeyen);
    // The order of the pairs is the order of the elements in the file, so a new result goes in at
    // its place and not simply at the end.
    const std::pair<const char*, const char*> results[] = {
        {"posetTutar", SonucPoset},
        {"madeniYagTutar", SonucMadeniYag},
        {"elektrikTutar", SonucElektrik},
        {"ambalajTutar", SonucAmbalaj},
        {"ilacTutar", SonucIlac},
        {"pilTutar", SonucPil},
        {"akuTutar", SonucAku},
        {"bitkiselYagTutar", SonucBitkiselYag},
        {"lastikTutar", SonucLastik},
        {"yurtIciIthalGekapToplam", SonucB},
        {"oncekiYilDepozitoToplam", SonucC},
        {"mahsupEdilecekGekap", SonucD},
        {"yurtIciIthalGekap", SonucE},
        {"devredenGekap", SonucDevreden},
        {"odenecekGekap", SonucOdenecek},
    };
    for (const auto& [element, control] : results)
        Toplam(rows, element, control);
    return rows;
}

TPosetBeyannamesiXmlHazirla::TPosetBeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor)
    : TBeyannameXmlHazirla(form, &descriptor)
{
}

bool TPosetBeyannamesiXmlHazirla::ValidateFormData()
{
    if (!TBeyannameXmlHazirla::ValidateFormData())
        return false;
    // Reached only when the base class's checks have passed. Its outcome is not read from a return
    // value, so validation succeeds whenever the call returns.
    CheckContributionPreparer(Form());
    return true;
}

void TPosetBeyannamesiXmlHazirla::SetEncoding()
{
    // ISO-8859-9 is the Latin alphabet with the Turkish letters; it is set before the rows are
    // written.
    FTarget->SetEncoding("ISO-8859-9");
    WriteRows(RowsToWrite(Descriptor()->xml, GetFormComboIndex()));
    // The identity in the file's name is taken from the target, so this has to follow WriteRows.
    FXmlName = GetDosyaAdi(Descriptor()->FileCode(), ContributionIdentity(*FTarget));
}

std::optional<Variant> TPosetBeyannamesiXmlHazirla::GetRowFact(QStringView fact, const QString& grid, int row)
{
    // Reads the row's cell as text, with the column counted from 1, and looks up its code in the
    // named list.
    const auto code = [&](const char* list, int column) {
        return PosetListeKodu(list, Form().CellValue(grid, row, Sutun(grid, column)).AsString());
    };
    if (fact == QLatin1StringView(kUlkeKodu))
        return QString::number(code(rehber::Ulke, 1));
    // The month is padded to two digits: 3 is written "03" and 12 stays "12". The other two codes
    // are written without padding.
    if (fact == QLatin1StringView(kAyKodu))
        return QString("%1").arg(code(rehber::Aylar, 5), 2, 10, QChar('0'));
    if (fact == QLatin1StringView(kDayanakKodu))
        return QString::number(code(rehber::Dayanak, 1));
    // A name not handled here yields no value, which is distinct from an empty text.
    return std::nullopt;
}

} // namespace tavelmor
