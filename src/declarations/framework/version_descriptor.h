#pragma once

// A version of a declaration is a table: the fields of its window, its grids, its checks, the rows of its XML file
// and, for the versions that are sent, of its JSON body. A later version is the descriptor of the one before with
// rows added, dropped or renamed, never a copy: see `VersionDescriptor::Next`. What no table can say stays in the
// family's hooks (its window, its writer).

#include "declarations/framework/declaration_types.h"
#include "platform/decimal.h"
#include "platform/number_display.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace tavelmor {

/// The kinds of field parameter, stored by their ordinal in BEYANNAMEPRMTANIM.TANIMTIPI.
enum class TParamTanimTipi : std::uint8_t { pttSabitDeger = 0, pttScript = 1, pttHesapKodu = 2, pttSql = 3 };

/// A set of parameter kinds: those that a field or a column lets the user define. Empty: no parameter buttons.
class ParamTanimTipleri {
public:
    constexpr ParamTanimTipleri() = default;
    constexpr ParamTanimTipleri(std::initializer_list<TParamTanimTipi> kinds)
    {
        for (const TParamTanimTipi kind : kinds)
            bits_ |= std::uint8_t(1u << std::uint8_t(kind));
    }
    constexpr bool Has(TParamTanimTipi kind) const { return bits_ & (1u << std::uint8_t(kind)); }
    constexpr bool IsEmpty() const { return bits_ == 0; }
    friend constexpr bool operator==(ParamTanimTipleri, ParamTanimTipleri) = default;

private:
    std::uint8_t bits_ = 0;
};

/// What the identity fields and most amount fields offer: a fixed value, a script or a statement.
inline constexpr ParamTanimTipleri kSabitScriptSql{TParamTanimTipi::pttSabitDeger, TParamTanimTipi::pttScript,
                                                   TParamTanimTipi::pttSql};
/// All four kinds, the sums of account balances included.
inline constexpr ParamTanimTipleri kTumParametreler{TParamTanimTipi::pttSabitDeger, TParamTanimTipi::pttScript,
                                                    TParamTanimTipi::pttHesapKodu, TParamTanimTipi::pttSql};

/// The type of a field's or a cell's value, as the window holds it.
enum class ValueKind : std::uint8_t {
    Text,
    Integer,  // digits only; identity numbers too, which are held as text so that no digit is lost
    Amount,   // a `Decimal` shown with the amount decimals
    Rate,     // a `Decimal` shown with the rate decimals
    Quantity, // a `Decimal` shown with the quantity decimals
    Date,
    Check,        // yes or no
    Choice,       // one of a list; the value is the chosen item's value text
    ExchangeRate, // a `Decimal` shown with the exchange rate's decimals
};

/// One control of a version's window that carries data.
struct FieldRow {
    /// The control's name: "txtIndirimKDV". The key of the row.
    QString control;
    ValueKind kind = ValueKind::Text;
    Message caption;
    /// A regular expression that a typed text must match whole; empty: any text of its kind.
    QString mask;
    /// The most characters; 0: no limit.
    int maxLength = 0;
    /// The parameter kinds its buttons offer.
    ParamTanimTipleri parameters;
    /// The lookup table of a code field; empty: none.
    QString lookup;
    /// The page it stands on, for checks that lead the user to it; empty: the general page.
    QString page;
    /// The grid or group box it stands in, among the totals under a grid; empty: among the page's own fields.
    QString section;
    /// Worked out by the window from other fields and grids: shown, never entered, and offering no parameter.
    bool computed = false;
    /// Kept, cleared, saved and written like any other, but not shown, nor its buttons: a field that a later version's
    /// window hides.
    bool hidden = false;

    const QString& Key() const { return control; }
};

/// An amount among the totals of a page's section, worked out by the window unless `computed` says otherwise.
inline FieldRow AmountField(const char* control, Message caption, const char* page, const char* section = "",
                            bool computed = true)
{
    return {.control = control,
            .kind = ValueKind::Amount,
            .caption = caption,
            .page = page,
            .section = section,
            .computed = computed};
}

/// How a cell is computed from other cells of its row. Computed cells are not entered.
struct ComputedRule {
    enum Kind : std::uint8_t {
        None,
        Percent,          // inputs[0] * inputs[1] / 100: a tax from its base and rate
        Product,          // inputs[0] * inputs[1]
        Sum,              // the sum of the inputs
        Difference,       // inputs[0] - inputs[1]
        LookupField,      // the `field` column of the `lookup` table's row for the code in inputs[0]; the code itself
                          // when the table lacks it (a withholding ratio from the chosen kind of transaction); a
                          // field that lists several shares ("2/10,3/10") leaves the cell to the user's choice
        PercentLessShare, // inputs[0] * inputs[1] / 100 * (1 - the share in inputs[2]): the tax that is not withheld
        Share,            // inputs[0] * the share in inputs[1]: the part of a tax that is withheld
        BaseOfPercent,    // inputs[0] * 100 / inputs[1]: a base from its tax and rate; none for a rate of 0
        Less,             // inputs[0] - inputs[1], an empty inputs[1] counting as 0: a tax less what is exempt
        Smaller,          // the smaller of inputs[0] and inputs[1], inputs[0] when they are equal
        PercentOf,        // inputs[0] * 100 / inputs[1]: a part's share of a whole in percent; 0 for a whole of 0
        PercentOfBoth,    // inputs[0] * 100 / (inputs[0] + inputs[1]): a part's share of itself and the other part,
                          // whatever a cell of their total holds; 0 for parts that make 0
        PercentOfShare,   // inputs[0] * inputs[1] / 100 * the share in inputs[2]: the withheld part of a tax
        PercentWithheld,  // the same, where a share of "--" is the whole tax and an empty share none; only
                          // inputs[0] and inputs[1] must be given
        Excess,           // inputs[0] - inputs[1], empty inputs counting as 0, and 0 where inputs[1] is the greater:
                          // what is left of a tax after an offset
        PercentOfAny,     // inputs[0] * inputs[1] / 100, empty inputs counting as 0: what a rate writes off, nothing
                          // without a rate
    };
    /// A share is a text "a/b" of whole numbers, "9/10"; one that does not read so, or with b of 0, is 0.
    static Decimal ShareValue(const QString& text);
    Kind kind = None;
    QStringList inputs;
    /// The table and its column of `LookupField`.
    QString lookup;
    QString field;
    /// Decimals of the result; -1: those of the column's kind.
    int decimals = -1;
    /// A fixed number that stands as the last input, such as a rate of 1 for a tax of one percent; empty: none.
    QString constant;
    /// The result is a proposal: the user can still choose another value for the cell.
    bool proposed = false;
};

/// One column of a grid.
struct ColumnRow {
    /// The column's name: "clMatrah". The key of the row within its grid.
    QString name;
    ValueKind kind = ValueKind::Text;
    Message caption;
    QString mask;
    /// Reshapes what the user types into a cell as it is typed (`FormatDonemInput`); null: nothing.
    QString (*typing)(const QString& text) = nullptr;
    int maxLength = 0;
    /// The lookup table that shows the code's text, offers a pick list and refuses codes it lacks; empty: none.
    QString lookup;
    ParamTanimTipleri parameters;
    ComputedRule computed;
    /// The control that shows the column's sum (of the filled cells above 0); empty: none.
    QString sumTarget;
    bool editable = true;
    /// A button that picks the date of a date column.
    bool datePicker = false;
    /// With `lookup` and no parameters: the list's button is followed by two more under the parameter's and the
    /// value's captions, each of which opens the list as well.
    bool lookupOnEveryButton = false;
    /// A button in front of the parameter buttons that drops the list of a choice column down over the cell, as the
    /// cell's own drop-down does: the entry chosen goes into the cell.
    bool dropDown = false;
    /// The window's hidden list box whose values the cell takes, through its button: a choice among rows of another
    /// grid, which the window keeps in that box. Empty: none.
    QString choiceBox;
    /// Kept, and written by drafts and imports, but not shown: a column that a later version no longer asks for.
    bool hidden = false;
    /// Its choices' names read whole, however long, and give way last where the grid narrows to its width: names
    /// that a choice is made by, whole in the version's own words.
    bool wholeTexts = false;

    const QString& Key() const { return name; }
};

/// A column of amounts that takes every kind of parameter, summed into `sumTarget` when one is given.
inline ColumnRow AmountColumn(const char* name, Message caption, const QString& sumTarget = {})
{
    return {.name = name,
            .kind = ValueKind::Amount,
            .caption = caption,
            .parameters = kTumParametreler,
            .sumTarget = sumTarget};
}

/// The rows of one of the lists of a descriptor, in order, each found by its key. A patch that names a key the list
/// lacks, or adds one it has, is a fault of the table and raises.
template <class Row>
class RowList {
public:
    RowList() = default;
    RowList(std::initializer_list<Row> rows);

    /// At the end, or after the row of that key.
    RowList& Add(Row row, const QString& after = {});
    /// Before the row of that key.
    RowList& Insert(Row row, const QString& before);
    RowList& Drop(const QString& key);
    /// The row of `key` in the place of the row of `key` itself.
    RowList& Replace(Row row, const QString& key);
    /// The same row under another key.
    RowList& Rename(const QString& key, const QString& newKey);

    /// Null when there is none.
    const Row* Find(const QString& key) const;
    Row& operator[](const QString& key);
    const QList<Row>& Rows() const { return rows_; }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }
    qsizetype size() const { return rows_.size(); }

private:
    qsizetype IndexOf(const QString& key) const;
    qsizetype Require(const QString& key) const;

    QList<Row> rows_;
};

/// A grid of a version's window.
struct GridRow {
    /// The grid's name: "cxgrdtblvwTevUyglnmynIslmlr". The key of the row.
    QString name;
    RowList<ColumnRow> columns;
    /// The rows a grid always has, each a list of texts of its first columns (an income statement's lines); empty:
    /// the user adds rows.
    QList<QStringList> fixedRows;
    /// The parameter kinds of the grid's own parameter, which fills its rows.
    ParamTanimTipleri parameters;
    /// The title of the section that holds it, and the page it stands on.
    Message caption;
    QString page;

    const QString& Key() const { return name; }
};

/// One rule that a version's data must keep before its file is written. The first broken rule stops the writing
/// with its message, and leads the user to its focus.
struct CheckRow {
    enum Kind : std::uint8_t {
        Required,         // `target` is filled
        Length,           // `target`'s trimmed text has `minimum` to `maximum` characters (equal for an exact length)
        IdentityPair,     // exactly one of `target` (TCKN, 11 digits) and `other` (VKN, 10 digits) is filled
        UniqueColumn,     // no two rows of the grid hold the same value in column `target` ("grid.column")
        ColumnComparison, // in every row, column `target` stands in `comparison` to column `other`
        SumEqualsField,   // the sum of column `target` equals the amount in field `other`
        PeriodRange,      // the date in `target` lies within the declaration's period
    };
    enum Comparison : std::uint8_t { Equal, NotAbove, Below, NotBelow, Above };

    /// Tells the rule apart from others of the table: "kimlik", "tevkifat-orani". The key of the row.
    QString id;
    Kind kind = Required;
    /// A field, or "grid.column".
    QString target;
    QString other;
    int minimum = 0;
    int maximum = 0;
    Comparison comparison = Equal;
    Message message;
    /// The control that takes the focus; empty: `target`.
    QString focus;

    const QString& Key() const { return id; }
};

/// How a value is written into the file.
enum class ValueFormat : std::uint8_t {
    Text,    // as it stands
    Trimmed, // without the blanks around it
    Amount,  // "1500.0": no grouping, "." for the decimals, at least one decimal
    Date,    // "ddmmyyyy" in XML, "yyyy-mm-dd" in JSON
    Integer, // decimal digits
    Count,   // decimal digits of 0 or more, which the file holds unsigned; below 0 stops the writing naming its cell
    Number,  // a decimal number as it stands, "1500", "12.5": no grouping, "." for the decimals, none forced
    Period,  // a period range "2024/01-2024/03" as its four parts run together, "202401202403"; empty stays empty,
             // and a range of another form stops the writing with the form's message
    Code,    // a code of a number column as it stands, "0" when the cell is empty, as an empty number cell reads
};

/// When a row is written.
enum class Presence : std::uint8_t {
    Always,
    IfFilled,   // only when its value is not empty (for amounts: not zero)
    IfTyped,    // only when its text as typed is not empty: blanks alone count as given
    IfChecked,  // an empty element, only when the check box of `source` is ticked
    IfPositive, // only when its value is a number above 0: a count or an amount that an empty or zero cell leaves out
    IfShown,    // only when its text, trimmed, is not empty and is not the bare "0": an edit showing 0,00 is written
    Required,   // always; an empty value cannot be written, and stops the writing naming its cell (XML: a date or
                // a whole number)
};

/// One element or attribute of the XML file, or member of the JSON body, in file order: writing the rows in order
/// makes the file, because an element is placed where it is first touched.
///
/// In XML, `path` is separated by "/": "genel/idari/vdKodu"; "@kodVer" is an attribute of the root and
/// "genel/hsv/@sifat" one of `hsv`. In JSON it is separated by ".". A segment that ends in "[]" repeats for each row
/// of the grid named by `source` of the row that opens it ("ozel/tevkifatUygulanmayanlar/tevkifatUygulanmayan[]");
/// the rows after it whose path begins with it are written once per grid row, and their sources are columns; one that
/// ends in "[1]" is a single element that each row writes over, so that the last row's values stand (XML only). A
/// source is a field's control, a column, "=" and a fixed text, or a fact of the declaration ("$kodVer", "$vdKodu",
/// "$donemTipi", "$yil", "$ay", "$dilim", "$baslangic", "$bitis", "$sifat", "$paraBirimi").
struct FileRow {
    QString path;
    QString source;
    ValueFormat format = ValueFormat::Text;
    Presence presence = Presence::Always;
    /// A grid that must have a row for this one to be written (the totals of a list); empty: none.
    QString onlyWith;
    /// Of a repeated element: the column of its grid without which a grid row writes no item; empty: every row does.
    QString rowsWith;

    const QString& Key() const { return path; }
};
using XmlRow = FileRow;
using JsonRow = FileRow;

/// What a version's rules ask to be filled before its file is written, with a value that they take: a field, or a
/// row of a grid. Together they are the least that a declaration of the version holds; a family declares them once,
/// in its first version, and a later version's patch adds, drops or replaces them as its rules change.
struct RequiredRow {
    /// A field's control, or a grid's name. The key of the row.
    QString target;
    /// The field's value, as typed.
    QString value;
    /// A grid's row: its cells in the order typed, column and value; empty for a field.
    QList<std::pair<QString, QString>> cells;
    /// Of a grid whose rows are fixed, the row whose cells are typed, counted from 0; -1: a row is added.
    int fixedRow = -1;

    const QString& Key() const { return target; }
    bool IsGridRow() const { return !cells.isEmpty(); }
};

/// The identity that the window of every declaration asks for: a company's tax number, its title and phone, and the
/// preparer's page that names the company itself.
RowList<RequiredRow> IdentityRequiredRows();

/// One version of a declaration family.
struct VersionDescriptor {
    TBeyannameTipi tipi = TBeyannameTipi::btKDV1;
    /// The version's text as the register stores it: "37". Exact: "037" is another text.
    QString surum;
    RowList<FieldRow> fields;
    RowList<GridRow> grids;
    RowList<CheckRow> checks;
    RowList<XmlRow> xml;
    RowList<JsonRow> json;
    /// What its rules require before the file is written; every version starts with the identity.
    RowList<RequiredRow> required = IdentityRequiredRows();
    /// The code word of its file's proposed name where that is not its `KodVer`: "TURIZM_3". A later version keeps
    /// it unless its patch names its own.
    QString fileCode;

    /// This version as the start of the next one: the same rows under version `surum`.
    VersionDescriptor Next(const QString& surum) const;
    /// "KDV1_37": the family's prefix, "_" and the version; empty when the family has no prefix.
    QString KodVer() const;
    /// `fileCode`, else `KodVer`.
    QString FileCode() const;
};

/// A row key that a patch names but its list lacks, or one that it adds twice.
struct EDescriptorKey;

} // namespace tavelmor

#include "declarations/framework/version_descriptor_rows.h"
