/*
 * Turns the filled-in tourism contribution form into its XML file. TurizmXmlRows pairs element
 * paths with form fields, grid columns or `$` facts; the version's descriptor holds that table,
 * and SetEncoding reads it back from there. While grid rows are written, GetRowFact answers the
 * facts with the code of the row's activity. The table's order is the file's order, except for the
 * general totals, whose place depends on whether the first grid has rows.
 */
#include "declarations/tourism/tourism_xml_writer.h"

#include "declarations/framework/declaration_source.h"
#include "declarations/framework/xml/declaration_head_rows.h"
#include "declarations/framework/xml/xml_node.h"
#include "declarations/recovery/contribution_file.h"
#include "declarations/tourism/tourism_activities.h"
#include "declarations/tourism/tourism_checks.h"
#include "declarations/tourism/tourism_rows.h"

namespace tavelmor {
namespace {

using namespace turizm;

constexpr ValueFormat N = ValueFormat::Number;
constexpr ValueFormat T = ValueFormat::Text;

// The table names these facts with a leading `$` and GetRowFact compares them without it, so both
// sides share one constant.
constexpr char kFaaliyetKodu[] = "faaliyetKodu";
constexpr char kIsletmeKodu[] = "isletmeKodu";
/// Where the general totals stand when the first table is empty: after the reduced activities.
constexpr char kIsletmeler[] = "ozel/turizmIndirimliIsletme/indirimliIsletme/isletme[]";

void Activities(RowList<XmlRow>& rows, const QString& item, const char* grid, const char* activity)
{
    const QString repeated = item + "[]/";
    rows.Add({.path = item + "[]", .source = grid, .presence = Presence::IfFilled});
    rows.Add({.path = repeated + activity, .source = QString("$") + kFaaliyetKodu, .format = T});
    // In the order of grid columns 2 to 5: column 2 goes to `vudSatisBedeli`, elements[0], and
    // column 5 to `hesaplananPayBedeli`, elements[3]. Moving a column in the grid means moving its
    // name here.
    const char* elements[] = {"vudSatisBedeli", "kiraBedeli", "payOrani", "hesaplananPayBedeli"};
    for (int n = 2; n <= 5; ++n)
        rows.Add({.path = repeated + elements[n - 2], .source = Sutun(grid, n), .format = N});
}

// `onlyWith` names the grid that the three totals go with: the table passes the first grid,
// SetEncoding the reduced one when the first is empty.
RowList<XmlRow> GeneralTotals(const char* onlyWith)
{
    return {{.path = "ozel/genelVudSatis", .source = GenelTutar, .format = N, .onlyWith = onlyWith},
            {.path = "ozel/genelKiraBedel", .source = GenelKira, .format = N, .onlyWith = onlyWith},
            {.path = "ozel/genelHesaplananPay", .source = GenelPay, .format = N, .onlyWith = onlyWith}};
}

} // namespace

RowList<XmlRow> TurizmXmlRows()
{
    RowList<XmlRow> rows = ContributionHeadRows();
    Activities(rows, "ozel/turizmPayFaaliyet/turizmFaaliyeti/faaliyet", Faaliyet, "turizmFaaliyet");
    for (const XmlRow& row : GeneralTotals(Faaliyet))
        rows.Add(row);
    Activities(rows, "ozel/turizmPayIndirimliFaaliyet/turizmIndirimliFaaliyeti/indirimliFaaliyet", Indirimli,
               "turizmIndirimliFaaliyet");
    const QString isletme = QString(kIsletmeler) + "/";
    // This must stay the first row after the reduced activities, because SetEncoding splits the
    // table at exactly this path.
    rows.Add({.path = kIsletmeler, .source = Isletme, .presence = Presence::IfFilled});
    rows.Add({.path = isletme + "turizmIsletmeFaaliyet", .source = QString("$") + kIsletmeKodu});
    rows.Add({.path = isletme + "kurumAdi", .source = Sutun(Isletme, 2)});
    rows.Add({.path = isletme + "tesisAdi", .source = Sutun(Isletme, 3)});
    rows.Add({.path = isletme + "belgeTarih", .source = Sutun(Isletme, 4), .format = ValueFormat::Date});
    rows.Add({.path = isletme + "belgeSayi", .source = Sutun(Isletme, 5)});
    rows.Add({.path = "ozel/toplamMatrah", .source = Matrah, .format = N});
    rows.Add({.path = "ozel/toplamHesaplananTurizmPayi", .source = HesaplananPay, .format = N});
    rows.Add({.path = "ozel/toplamOdenecekTurizmPayi", .source = OdenecekPay, .format = N});
    return rows;
}

TTurizmBeyannamesiXmlHazirla::TTurizmBeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor)
    : TBeyannameXmlHazirla(form, &descriptor)
{
}

bool TTurizmBeyannamesiXmlHazirla::ValidateFormData()
{
    // The base's checks come first, and their failure ends the validation before the preparer and
    // the tourism rules are looked at.
    if (!TBeyannameXmlHazirla::ValidateFormData())
        return false;
    CheckContributionPreparer(Form());
    TurizmKurallariniUygula(Form());
    return true;
}

void TTurizmBeyannamesiXmlHazirla::SetEncoding()
{
    FTarget->SetEncoding("ISO-8859-9");
    // The general totals follow the first table; without its rows they follow the reduced activities.
    RowList<XmlRow> before;
    RowList<XmlRow> after;
    // Once `after` holds the businesses' row, each later row joins it too, so the three totals of
    // the notice stay behind the businesses.
    for (const XmlRow& row : RowsToWrite(Descriptor()->xml, GetFormComboIndex()))
        (after.size() > 0 || row.path == kIsletmeler ? after : before).Add(row);
    WriteRows(before);
    // With 0 rows in the first grid and 2 in the reduced one, the general totals are written here,
    // between the reduced activities and the businesses. A nonzero form index skips them.
    if (!GetFormComboIndex() && Form().GridRowCount(Faaliyet) == 0)
        WriteRows(GeneralTotals(Indirimli));
    WriteRows(after);
    // The identity in the file's name is taken from the target, so the name is made after the rows
    // are written.
    FXmlName = GetDosyaAdi(Descriptor()->FileCode(), ContributionIdentity(*FTarget));
}

std::optional<Variant> TTurizmBeyannamesiXmlHazirla::GetRowFact(QStringView fact, const QString& grid, int row)
{
    const QString activity = Form().CellValue(grid, row, Sutun(grid, 1)).AsString();
    if (fact == QLatin1StringView(kFaaliyetKodu)) {
        // The same text can have a different place in each list, so the grid decides which list is
        // searched.
        const QStringList& items = grid == Faaliyet ? TurizmFaaliyetleri() : IndirimliTurizmFaaliyetleri();
        return QString::number(FaaliyetKodu(items, activity));
    }
    if (fact == QLatin1StringView(kIsletmeKodu)) {
        const int code = FaaliyetKodu(IndirimliTurizmFaaliyetleri(), activity);
        // A code that is not above 0 becomes an empty text for a business, whereas an activity's
        // code is returned as a number whatever it is.
        return code > 0 ? QString::number(code) : QString();
    }
    return std::nullopt;
}

} // namespace tavelmor
