/*
 * Copies rows from the payroll package's tables into the declaration's grids: wages by payment
 * type, insured employees' notifications, and the workplaces and employees of the R&D annex. The
 * three fetches share one path: stop if a parameter stands for the focused row's first cell, find
 * the payroll's connection, build the workplace condition, read the rows, and append them one by
 * one under two guards. Column tables name the payroll's columns beside the grid's, so that one
 * list drives both the query and the filling. Rows already in a grid are not cleared: what is
 * fetched goes after them.
 */
#include "declarations/withholding/muhsgk_form.h"

#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/sql_text.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/parameters/field_parameter.h"
#include "declarations/framework/parameters/field_parameter_engine.h"
#include "declarations/framework/parameters/payroll_workplaces.h"
#include "declarations/framework/register/payroll_link.h"
#include "platform/message_box.h"
#include "platform/table/table_view.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message SgkBordroBos{12300};
constexpr Message ArgeIsyeriBordroBos{12301};
constexpr Message ArgeCalisanBordroBos{12302};
constexpr Message BordroBaglantisiYok{12303};
} // namespace msg

/// Every payroll page finds the connection missing: fetching everything says so once.
void WarnNoPayrollConnection()
{
    // Outside a run there is no current object, so each call warns; within one, FirstNotice
    // decides, and the pages that follow stay silent.
    FieldParameterRun* run = FieldParameterRun::Current();
    if (!run || run->FirstNotice(msg::BordroBaglantisiYok))
        Warn(msg::BordroBaglantisiYok);
}

/// The payroll's rows, read with its own login.
DbRows BordrodanOku(const TPaketBaglantiBilgileri& bordro, const QString& sql, const Params& params)
{
    // The object needs a name: a temporary would be destroyed at the end of its own statement,
    // before Select runs. Select is told nothing of the connection, so it relies on this object
    // being alive.
    const PayrollReading reading(bordro);
    return Select(sql, params);
}

/// How a payroll value becomes a cell.
enum class Donusum { Metin, Tamsayi, Tutar };

// One payroll column, the grid column that takes it, and the conversion between them. The query's
// column list and the cells are both made from these rows, so a column added to the table below is
// read and written with no other change.
struct SgkSutunu {
    const char* bordro;
    const char* sutun;
    Donusum donusum;
};

/// The payroll's columns of an insured employee's notification, in the order in which the grid's cells are filled.
constexpr SgkSutunu kSgkSutunlari[] = {
    {"BELGEMAHIYET", "clSgkBilBelgeMahiyeti", Donusum::Metin},
    {"BELGETURU", "clSgkBilBelTuru", Donusum::Metin},
    {"SSKKANUN", "clSqkBilKanunNo", Donusum::Metin},
    {"YENIUNITEKODU", "clSgkBilYeniUniteK", Donusum::Metin},
    {"ESKIUNITEKODU", "clSgkBilEskiUniteK", Donusum::Metin},
    {"ISYERISIRANO", "clSgkBilIsYeriSiraNo", Donusum::Metin},
    {"ILKODU", "clSgkBililKodu", Donusum::Metin},
    {"ARACINO", "clSgkBilAltIsverenNo", Donusum::Metin},
    {"SIGORTALISICIL", "clSgkBilSskSicil", Donusum::Metin},
    {"TCKNO", "clSgkBilSGNo", Donusum::Metin},
    {"ADI", "clSgkBilAd", Donusum::Metin},
    {"SOYADI", "clSgkBilSoyad", Donusum::Metin},
    {"GUN", "clSgkBilPrimOdGunu", Donusum::Metin},
    {"UZAKCALISMAGUN", "clSgkBilUzaktanCalGun", Donusum::Metin},
    {"HAKEDILENUCRET", "clSgkBilHakEdilenUcret", Donusum::Tutar},
    {"PRIMIKRAMIYE", "clSgkBilPrimistihkak", Donusum::Tutar},
    {"GIRISGUN", "clSgkBiliseGirisGun", Donusum::Tamsayi},
    {"GIRISAY", "clSgkBiliseGirisAy", Donusum::Tamsayi},
    {"CIKISGUN", "clSgkBilistenCikisGun", Donusum::Tamsayi},
    {"CIKISAY", "clSgkBilistenCikisAy", Donusum::Tamsayi},
    {"ISTENCIKISNEDENI", "clSgkBilistenCikisNedeni", Donusum::Metin},
    {"EKSIKGUNSAYISI", "clSgkBilEksikGunSay", Donusum::Tamsayi},
    {"EKSIKGUNNEDENI", "clSgkBilEksikGunNedeni", Donusum::Metin},
    {"MESLEKKODU", "clSgkBilMeslekKodu", Donusum::Metin},
    {"RAPCALISTI", "ckSgkBilistSureCalisma", Donusum::Metin},
    {"TAHAKKUKNEDENI", "clSgkBilTahakkukNedeni", Donusum::Metin},
    {"DONEMAY", "clSgkBilHizmetAy", Donusum::Tamsayi},
    {"DONEMYIL", "clSgkBilHizmetYil", Donusum::Tamsayi},
    {"GELIRVERGIMUAF", "clSgkBilGVdenMuafMi", Donusum::Metin},
    {"GVMATRAHI", "clSgkBilGVMatrah", Donusum::Tutar},
    {"GVENGELLILIKORANI", "clSgkBilGvEngelOran", Donusum::Tamsayi},
    {"HESAPLANANGV", "clSgkBilHesapGV", Donusum::Tutar},
    {"ASGARIUCRETISTISNAGVTUT", "clSgkBilAUIGvTutari", Donusum::Tutar},
    {"GVKESINTI", "clSgkBilGvKesintisi", Donusum::Tutar},
    {"ASGARIUCRETISTISNADVTUT", "clSgkBilAUUDVTutari", Donusum::Tutar},
    {"DVKESINTI", "clSgkBilDVKesintisi", Donusum::Tutar},
};

/// The R&D annex's columns: the payroll's, then the grid's, each copied as its text.
constexpr std::pair<const char*, const char*> kArgeIsyeriSutunlari[] = {
    {"ISYERI_ILILCE", "clGVSKGVtojIlc"}, {"VERGIDAIRESI", "clGVSKGVtojVod"}, {"ISCISAYISI", "clGVSKGVtojPsolSis"},
    {"ISYERISICNO", "clGVSKGVtojSil"},   {"ISYERIADRESI", "clGVSKGVtojAes"},
};
// Unlike the notification's table, these pairs name no conversion: the wage, tax and rate reach
// the grid as the text that the payroll gives.
constexpr std::pair<const char*, const char*> kArgeCalisanSutunlari[] = {
    {"TAHSILI", "clGVSEGVtojIiTu"},
    {"ADISOYADI", "clGVSEGVtojCisAdya"},
    {"TCNO", "clGVSEGVtojCisTC"},
    {"GIRISTARIHI", "clGVSEGVtojIasmari"},
    {"BRUTUCRET", "clGVSEGVtojButreopm"},
    {"UCRETTUTARI", "clGVSEGVtojAeUettri"},
    {"VERGITUTARI", "clGVSEGVtojAeH"},
    {"TERKINORANI", "clGVSEGVtojTkira"},
    {"TERKINTUTARI", "clGVSEGVtojTkidiceut"},
};

// These names serve twice: they tell which of the two fetches was asked for, and they find the
// grid to fill.
constexpr char kArgeIsyerleri[] = "cxgrdtblvwGVSK";
constexpr char kArgeCalisanlari[] = "cxgrdtblvwGVSE";
/// A monthly period of the R&D payroll.
constexpr int kAylikDonem = 0;
/// The places of an amount that the payroll gives.
constexpr int kTutarHaneleri = 2;

/// The declaration's payroll workplaces, as the numbers that the payroll keys its rows by; a code that is no number
/// names no payroll row.
QList<int> Isyerleri(const QString& personelSirket)
{
    // The flag of toInt is tested and not the value, so a code "0" counts as a number. The codes
    // "12", "A3", "7" give 12 and 7.
    QList<int> numbers;
    for (const QString& code : PersonelSirketiKodlari(personelSirket)) {
        bool number = false;
        if (const int value = code.toInt(&number); number)
            numbers << value;
    }
    return numbers;
}

/// The condition on the payroll's workplace, bound as an array; "1 = 1" without workplaces.
QString IsyeriKosulu(const QList<int>& isyerleri, Params& params)
{
    // Nothing is bound in this case, so the parameters hold no entry that the SQL text does not
    // name. The text is still a whole condition, which lets every caller put it after WHERE or AND
    // without a test.
    if (isyerleri.isEmpty())
        return "1 = 1";
    // One array under one name keeps the SQL text the same for one workplace or twenty. The
    // parameters changed here must be the ones passed with the returned text, so callers build the
    // condition before they read.
    params << Param("isyerleri", isyerleri);
    return "ISYERI = ANY(CAST(:isyerleri AS integer[]))";
}

/// A payroll value as its cell takes it. A number that does not read raises, and ends the import with the rows
/// taken so far: it is not written as 0.
Variant HucreDegeri(const Variant& value, Donusum donusum)
{
    // An SQL null and a text of blanks are treated alike from here on. They leave a whole number's
    // cell empty but make an amount 0, so a missing day of entry does not show as day 0.
    const QString text = value.IsEmpty() ? QString() : value.AsString();
    switch (donusum) {
    case Donusum::Metin: return text;
    case Donusum::Tamsayi: return text.trimmed().isEmpty() ? Variant() : Variant(value.AsInt64());
    case Donusum::Tutar: {
        // The payroll's sign is dropped: the declaration holds the amount, to two places; none is 0.
        if (text.trimmed().isEmpty())
            return Decimal();
        // The sign is turned before rounding: -1250.5 becomes 1250.50, the same as 1250.5 does.
        const Decimal amount = value.AsDecimal();
        return (amount < Decimal() ? -amount : amount).Round(kTutarHaneleri);
    }
    }
    // Each of the three conversions returns inside the switch; this line serves a value outside
    // the enumeration, which would pass as text.
    return text;
}

} // namespace

// Looks up the declaration's parameter under a key made of the grid's name, the focused row and
// column 0. Each fetch asks this first, before it looks for a connection, so a grid filled by a
// parameter causes no warning about the payroll.
bool TFrmBeyannameMuhSgk::HasFirstCellParameter(const QString& grid)
{
    const DeclarationGrid& declarationGrid = *Grid(grid);
    const int record = declarationGrid.GetFocusedRecordIndex();
    // A negative index means that no row has the focus, as in an empty grid; there is then no cell
    // whose parameter could win, and the payroll may fill the grid.
    if (record < 0)
        return false;
    return TBynParamTanimEngine().KayitGetir(this, BeyannameBaseData().BeyannameNo,
                                             GetGridCellParamKey(declarationGrid.Name(), record, 0)) != nullptr;
}

// The warning is given here, so a caller that gets no value just returns and adds no message of
// its own.
std::optional<TPaketBaglantiBilgileri> TFrmBeyannameMuhSgk::BordroVeritabani()
{
    const std::optional<TPaketBaglantiBilgileri> link = GetPaketBaglantisi();
    if (!link) {
        WarnNoPayrollConnection();
        return std::nullopt;
    }
    return link;
}

// Takes totals, not single payments, and differs from the two fetches below: its query names no
// year or month, and a result without rows ends quietly, with the grid as it was.
void TFrmBeyannameMuhSgk::BordrodanVergiyeTabiIslemler()
{
    const QString grid = "cxgrdtblvwVergiyeTabiIslemler";
    if (HasFirstCellParameter(grid))
        return;
    // A declaration of no payroll workplace takes nothing from the payroll.
    if (BeyannameBaseData().PersonelSirket.trimmed().isEmpty())
        return;
    const std::optional<TPaketBaglantiBilgileri> bordro = BordroVeritabani();
    if (!bordro)
        return;
    Params params;
    // This call also binds the workplaces into the parameters, which are empty until then.
    const QString kosul = IsyeriKosulu(Isyerleri(BeyannameBaseData().PersonelSirket), params);
    // All of the workplaces' periods are summed, by payment type; only wages of minimum and other earners are taken.
    const DbRows rows =
        BordrodanOku(*bordro,
                     "SELECT ODEME_TUR_KODU, SUM(GAYRISAFI_TUTAR) AS GAYRISAFI, SUM(VERGI_KESINTI_TUTARI) AS VERGI"
                     " FROM " +
                         GetDBTableName(bordro->dbName, "MATRAH_VERGI_BILDIRIM") + " WHERE " + kosul +
                         " GROUP BY ODEME_TUR_KODU ORDER BY ODEME_TUR_KODU",
                     params);
    DeclarationGrid& declarationGrid = *Grid(grid);
    TableView& view = declarationGrid.View();
    const TableUpdate update(view);
    const RecordChangeHold hold(view);
    // The query groups by payment type, so each code comes once and at most two rows are added.
    // Results for 011, 012 and 041 add the first two; the third is read and passed over.
    for (const DbRow& row : rows) {
        const QString kod = row["ODEME_TUR_KODU"].AsString();
        if (kod != "011" && kod != "012")
            continue;
        // The sums go in as the database gives them, sign and places included: HucreDegeri has no
        // part in this grid.
        declarationGrid.WriteRecord(view.AppendRecord(),
                                    {{declarationGrid.ColumnIndex("clVTIOdemeTurKodu"), kod},
                                     {declarationGrid.ColumnIndex("clVTIGayrisafiTut"), row["GAYRISAFI"].AsDecimal()},
                                     {declarationGrid.ColumnIndex("clVTIVergiKesTut"), row["VERGI"].AsDecimal()}});
    }
}

// Appends one row for each of the payroll's rows of the declaration's year and month. The steps
// before the query each end the fetch with the grid untouched; after it, a value that does not
// convert can stop the work between two rows.
void TFrmBeyannameMuhSgk::BordrodanSgkBildirimleri()
{
    const QString grid = "cxtblvwSgkBildirimleri";
    if (HasFirstCellParameter(grid))
        return;
    // The register links a declaration to the payroll when the payroll answered.
    if (!BeyannameBaseData().PersonelBaglantisi) {
        WarnNoPayrollConnection();
        return;
    }
    const std::optional<TPaketBaglantiBilgileri> bordro = BordroVeritabani();
    if (!bordro)
        return;
    // The period is bound first and the workplaces are added to the same set below, so the query's
    // three conditions draw on one list of parameters.
    Params params{{"yil", BeyannameBaseData().BasYil}, {"ay", BeyannameBaseData().BasAy}};
    const QString kosul = IsyeriKosulu(Isyerleri(BeyannameBaseData().PersonelSirket), params);
    // The names selected here are the ones by which each row is read further down, so both must
    // come from the same table.
    QStringList sutunlar;
    for (const SgkSutunu& sutun : kSgkSutunlari)
        sutunlar << sutun.bordro;
    const DbRows rows =
        BordrodanOku(*bordro,
                     "SELECT " + sutunlar.join(", ") + " FROM " + GetDBTableName(bordro->dbName, "TBLMUHTASAR") +
                         " WHERE DONEMYIL = :yil AND DONEMAY = :ay AND " + kosul,
                     params);
    // Tested before the grid is opened for changes, so an empty answer gives a message and no
    // redraw or new totals.
    if (rows.IsEmpty()) {
        MesajGoster(msg::SgkBordroBos);
        return;
    }
    DeclarationGrid& declarationGrid = *Grid(grid);
    TableView& view = declarationGrid.View();
    // Each column's place is looked up once, not for each employee. The list runs parallel to
    // kSgkSutunlari, and the loop below relies on one index fitting both.
    std::vector<int> columns;
    for (const SgkSutunu& sutun : kSgkSutunlari)
        columns.push_back(declarationGrid.ColumnIndex(sutun.sutun));
    // The totals wait for the last row, and are worked out once.
    const TableUpdate update(view);
    // Objects are destroyed in reverse order, so this hold ends before the table's update does.
    // Both also end when a conversion raises, and the grid is not left held.
    const RecordChangeHold hold(view);
    // One buffer serves all the rows. Every place in it is assigned anew for each employee, empty
    // values too, so nothing of the row before can stay behind.
    std::vector<std::pair<int, Variant>> cells(std::size(kSgkSutunlari));
    for (const DbRow& row : rows) {
        for (std::size_t index = 0; index < std::size(kSgkSutunlari); ++index)
            cells[index] = {columns[index],
                            HucreDegeri(row[kSgkSutunlari[index].bordro], kSgkSutunlari[index].donusum)};
        // The row is appended after all its values have been converted. A number that does not
        // read in the fifth employee therefore leaves four whole rows and no empty or half-filled
        // fifth.
        declarationGrid.WriteRecord(view.AppendRecord(), cells);
    }
}

// Serves two grids from one payroll table, with the same period and workplaces; what differs is
// the columns, DISTINCT and the message for an empty answer.
void TFrmBeyannameMuhSgk::KovrelBordrodanGetir(const QString& grid)
{
    // Any name but the workplaces' grid leads to the employees, so the target is set from this
    // test and not from the name passed in.
    const bool isyerleri = grid == kArgeIsyerleri;
    const QString hedef = isyerleri ? kArgeIsyerleri : kArgeCalisanlari;
    if (HasFirstCellParameter(hedef))
        return;
    const std::optional<TPaketBaglantiBilgileri> bordro = BordroVeritabani();
    if (!bordro)
        return;
    QStringList sutunlar;
    // Pairs the payroll's column name with the place of the grid's column, in the order of the
    // SELECT list, so the filling loop needs no lookup in the grid.
    std::vector<std::pair<QString, int>> eslesme;
    DeclarationGrid& declarationGrid = *Grid(hedef);
    // Generic because the two tables have different lengths, five and nine pairs, and are
    // therefore arrays of different types.
    const auto topla = [&](const auto& list) {
        for (const auto& [from, to] : list) {
            sutunlar << from;
            eslesme.emplace_back(from, declarationGrid.ColumnIndex(to));
        }
    };
    if (isyerleri)
        topla(kArgeIsyeriSutunlari);
    else
        topla(kArgeCalisanSutunlari);
    Params params{{"yil", BeyannameBaseData().BasYil}, {"ay", BeyannameBaseData().BasAy}, {"donem", kAylikDonem}};
    const QString kosul = IsyeriKosulu(Isyerleri(BeyannameBaseData().PersonelSirket), params);
    // DISTINCT merges rows that agree in all the selected columns: three rows with the same five
    // workplace values add one workplace. The employees are read without it, so two like rows both
    // reach the grid.
    const DbRows rows =
        BordrodanOku(*bordro,
                     QString("SELECT %1%2 FROM ").arg(isyerleri ? "DISTINCT " : "", sutunlar.join(", ")) +
                         GetDBTableName(bordro->dbName, "TBLMUHTASARARGEGVSTOPAJ") +
                         " WHERE YIL = :yil AND AY = :ay AND DONEMTIPI = :donem AND " + kosul,
                     params);
    if (rows.IsEmpty()) {
        MesajGoster(isyerleri ? msg::ArgeIsyeriBordroBos : msg::ArgeCalisanBordroBos);
        return;
    }
    TableView& view = declarationGrid.View();
    const TableUpdate update(view);
    const RecordChangeHold hold(view);
    for (const DbRow& row : rows) {
        std::vector<std::pair<int, Variant>> cells;
        // A null leaves the cell empty instead of holding an empty text. Nothing is rounded and no
        // sign is dropped here, in contrast to the amounts of the notification grid.
        for (const auto& [from, column] : eslesme)
            cells.emplace_back(column, row[from].IsEmpty() ? Variant() : Variant(row[from].AsString()));
        declarationGrid.WriteRecord(view.AppendRecord(), cells);
    }
}

} // namespace tavelmor
