#include "declarations/pages/annex_payroll.h"

#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/sql_text.h"
#include "declarations/pages/annex_calculation.h"
#include "declarations/pages/page_text.h"
#include "platform/message_box.h"

namespace tavelmor::pages {

namespace msg {
constexpr Message IsyeriRaporuYok{13756};
constexpr Message SgkBildirgesiYok{13761};
constexpr Message StopajIsyeriRaporuYok{13762};
constexpr Message StopajTerkinRaporuYok{13763};
} // namespace msg

namespace {

/// How a record's value becomes a cell: its text, an amount without its sign to two places, a figure with its sign
/// and places, or a month of two digits.
enum class Cell { Text, Amount, Figure, TwoDigits };

struct PayrollColumn {
    const char* field;
    Cell cell = Cell::Text;
};

/// One kind of import: the package's table, its year and month columns, whether only its monthly rows count, and
/// the record's fields in the order of the annex's columns.
struct PayrollSource {
    PayrollRows kind;
    const char* table;
    const char* year;
    const char* month;
    bool distinct;
    bool monthlyOnly;
    Message missing;
    std::vector<PayrollColumn> columns;
};

const std::vector<PayrollSource>& Sources()
{
    static const std::vector<PayrollSource> sources{
        {PayrollRows::Workplaces,
         "TBLMUHTABEY",
         "YIL",
         "AY",
         false,
         false,
         msg::IsyeriRaporuYok,
         {{"ISYERI_TURU"},
          {"ISYERI_SUBE_KODU"},
          {"TICARETSICNO"},
          {"TIC_SIC_MUD"},
          {"NACE_KODU"},
          {"UNVAN"},
          {"ISYERI_ADRES_NO"},
          {"MULKIYET_DURUMU"}}},
        {PayrollRows::SocialSecurity,
         "TBLMUHTASAR",
         "DONEMYIL",
         "DONEMAY",
         false,
         false,
         msg::SgkBildirgesiYok,
         {{"BELGEMAHIYET"},
          {"BELGETURU"},
          {"SSKKANUN"},
          {"YENIUNITEKODU"},
          {"ESKIUNITEKODU"},
          {"ISYERISIRANO"},
          {"ILKODU"},
          {"ARACINO"},
          {"SIGORTALISICIL"},
          {"TCKNO"},
          {"ADI"},
          {"SOYADI"},
          {"GUN"},
          {"UZAKCALISMAGUN"},
          {"HAKEDILENUCRET", Cell::Amount},
          {"PRIMIKRAMIYE", Cell::Amount},
          {"GIRISGUN"},
          {"GIRISAY"},
          {"CIKISGUN"},
          {"CIKISAY"},
          {"ISTENCIKISNEDENI"},
          {"EKSIKGUNSAYISI"},
          {"EKSIKGUNNEDENI"},
          {"MESLEKKODU"},
          {"RAPCALISTI"},
          {"TAHAKKUKNEDENI"},
          {"DONEMAY", Cell::TwoDigits},
          {"DONEMYIL"},
          {"GELIRVERGIMUAF"},
          {"GVMATRAHI", Cell::Amount},
          {"GVENGELLILIKORANI"},
          {"HESAPLANANGV", Cell::Amount},
          {"ASGARIUCRETISTISNAGVTUT", Cell::Amount},
          {"GVKESINTI", Cell::Amount},
          {"ASGARIUCRETISTISNADVTUT", Cell::Amount},
          {"DVKESINTI", Cell::Amount}}},
        {PayrollRows::StoppageWorkplaces,
         "TBLMUHTASARARGEGVSTOPAJ",
         "YIL",
         "AY",
         true,
         true,
         msg::StopajIsyeriRaporuYok,
         {{"ISYERI_ILILCE"}, {"VERGIDAIRESI"}, {"ISCISAYISI"}, {"ISYERISICNO"}, {"ISYERIADRESI"}}},
        {PayrollRows::StoppageEmployees,
         "TBLMUHTASARARGEGVSTOPAJ",
         "YIL",
         "AY",
         false,
         true,
         msg::StopajTerkinRaporuYok,
         {{"TAHSILI"},
          {"ADISOYADI"},
          {"TCNO"},
          {"GIRISTARIHI"},
          {"BRUTUCRET", Cell::Figure},
          {"UCRETTUTARI", Cell::Figure},
          {"VERGITUTARI", Cell::Figure},
          {"TERKINORANI", Cell::Figure},
          {"TERKINTUTARI", Cell::Figure}}},
    };
    return sources;
}

QString CellText(const PayrollColumn& column, const Variant& field)
{
    const QString value = field.AsString();
    switch (column.cell) {
    // The package may keep an amount as a number or as a text of its own database's; either is read as that.
    case Cell::Amount: return AnnexAmount(SafeStrToFloat(DbAmountToStr(DatabaseText(field))));
    // Read as the package keeps it, too, where the cell's text in the package's own form, "6375.06", would be saved
    // as 637.506. A text that is no number of the package's stays as it came, so that the save refuses it.
    case Cell::Figure: {
        const std::optional<Decimal> figure = ReadStoredAmount(DatabaseText(field));
        return figure ? AnnexAmount(*figure) : value;
    }
    // A month of one digit is shown as the notification writes it: "03".
    case Cell::TwoDigits: return value.size() == 1 && SafeStrToInt(value) < 10 ? "0" + value : value;
    case Cell::Text: break;
    }
    return value;
}

} // namespace

PayrollRows PayrollRowsOf(const AnnexDefinition& annex)
{
    if (annex.uuid == "muhtasar_isyeri_bilgileri")
        return PayrollRows::Workplaces;
    if (annex.id == "Ek32")
        return PayrollRows::SocialSecurity;
    if (annex.id == "Ek20")
        return PayrollRows::StoppageWorkplaces;
    if (annex.id == "Ek21")
        return PayrollRows::StoppageEmployees;
    return PayrollRows::None;
}

bool ImportPayrollRows(const TPaketBaglantiBilgileri& books, PayrollRows kind, const QStringList& workplaces, int year,
                       int month, AnnexCells& cells)
{
    const auto source = std::find_if(Sources().cbegin(), Sources().cend(),
                                     [kind](const PayrollSource& each) { return each.kind == kind; });
    if (source == Sources().cend())
        return false;
    QStringList fields;
    for (const PayrollColumn& column : source->columns)
        fields << column.field;
    fields.removeDuplicates();
    // The package keeps its periods as numbers or as texts; they are compared as texts.
    Params params{{"yil", QString::number(year)}, {"ay", QString::number(month)}};
    QString sql = QString("SELECT %1%2 FROM %3 WHERE CAST(%4 AS text) = :yil AND CAST(%5 AS text) = :ay")
                      .arg(source->distinct ? "DISTINCT " : "", fields.join(", "),
                           GetDBTableName(books.dbName, source->table), source->year, source->month);
    if (!workplaces.isEmpty()) {
        sql += " AND CAST(ISYERI AS text) IN (:isyerleri)";
        params << Param("isyerleri", workplaces);
    }
    if (source->monthlyOnly)
        sql += " AND DONEMTIPI = 0";
    const DbRows records = [&] {
        const PayrollReading reading(books);
        return Select(sql, params);
    }();
    if (records.IsEmpty()) {
        Tell(source->missing);
        return false;
    }
    cells.SetRowCount(1);
    cells.SetRowCount(records.Count() + 2);
    int r = 0;
    for (const DbRow& record : records) {
        ++r;
        int c = 0;
        for (const PayrollColumn& column : source->columns)
            cells.SetCell(++c, r, CellText(column, record[column.field]));
    }
    for (int c = 1; c <= int(source->columns.size()); ++c)
        cells.SetCell(c, r + 1, QString());
    return true;
}

} // namespace tavelmor::pages
