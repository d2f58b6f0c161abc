/*
 * Turns a user's column definition into extra columns of a finished report workbook. Validate
 * collects key values from single cells and UpdateValidatedResult those carried down from rows
 * above, both into ValidatedResult. SaveValidatedResultToDB writes them to the key table under the
 * manager's session id, DataQueryText ties the user's query to those rows, and
 * WriteResultsToRaporBook runs it and puts titles and values beside the report. The steps need
 * that order, since the query finds only what has been stored. A key's place in its list decides
 * its slot and its database column throughout. Serialize and Deserialize carry the definition as
 * JSON, without the session id or the collected values.
 */
#include "reporting/columns/user_defined_columns.h"

#include "core/db/bulk_insert_engine.h"
#include "core/db/record_json.h"
#include "core/db/sql.h"
#include "core/db/sql_scan.h"
#include "core/lib/sql_text.h"
#include "core/lib/text_helpers.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "platform/widgets/guarded.h"
#include "reporting/result/report_layout.h"
#include "ui/workbook/number_format.h"
#include "ui/workbook/sheet_metrics.h"
#include "ui/workbook/workbook.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Esit{-1230};
constexpr Message EsitDegil{-4214};
constexpr Message Benzer{-4217};
constexpr Message HucreDegeri{-7190};
constexpr Message YukaridanTasinan{-7191};
constexpr Message SorguCalismadi{-7209};
constexpr Message KolonTanimiOkunamadi{14786};
constexpr Message KolonSorgusuSelectOlmali{14787};
} // namespace msg

constexpr const char* kKeyTable = "TBLANAHTARSAHALAR";

// Both sides are put into Turkish upper case first, so letter case does not count. An empty value
// equals an empty cell, and an operand outside the three gives false.
bool Compare(TRuleOperand operand, const QString& text, const QString& value)
{
    const QString cell = TurkishUpper(text);
    const QString wanted = TurkishUpper(value);
    switch (operand) {
    case rEqual: return cell == wanted;
    case rNotEqual: return cell != wanted;
    // Every text contains the empty text, so without the first test a rule with no value would
    // match each cell.
    case rLike: return !wanted.isEmpty() && cell.contains(wanted);
    }
    return false;
}

QString OperandDesc(TRuleOperand operand)
{
    return (operand == rEqual ? msg::Esit : operand == rNotEqual ? msg::EsitDegil : msg::Benzer).Text();
}

// Keeps a stored number within the known operands, because a value outside the enum would fall
// through the switch in Compare and match nothing.
TRuleOperand OperandOf(const QJsonValue& value)
{
    return TRuleOperand(std::clamp(value.toInt(), int(rEqual), int(rLike)));
}

// The map sorts these keys as text, so "1#10" comes before "1#2". Rows are therefore not stored in
// report order, and the query has to sort them by sheet and row.
QString Key(int sheet, int row)
{
    return QString("%1#%2").arg(sheet).arg(row);
}

// Creates the row with empty slots on first use, so keys found at different times for one report
// row meet in the same entry.
TValidatedRow& RowOf(std::map<QString, TValidatedRow>& results, int sheet, int row)
{
    return results[Key(sheet, row)];
}

/// Where the query's first SELECT stands, outside its literals and comments.
qsizetype FirstSelect(const QString& sql)
{
    static const QRegularExpression select(R"(\bSELECT\b)", QRegularExpression::CaseInsensitiveOption);
    // The position is found in the masked text but used on the original, which relies on MaskSQL
    // keeping every character's place.
    const QRegularExpressionMatch match = select.match(MaskSQL(sql));
    return match.hasMatch() ? match.capturedStart() : -1;
}

/// A value of the query as a number, whether the server sent one or a text in either form.
std::optional<Decimal> NumberOf(const Variant& value)
{
    if (value.IsNumber())
        return value.AsDecimal();
    const QString text = value.AsString().trimmed();
    if (auto number = Decimal::Parse(QStringView(text)))
        return number;
    return ParseNumber(text);
}

struct CellLook {
    CellColor color = color::Black;
    TNDSType kind = ndstNone;
    bool bold = false;
    bool italic = false;
};

// Writes a number when the look has a kind and the value can be read as one, and otherwise the
// text as it is. An empty value or a place outside the sheet writes nothing and leaves the cell's
// format alone.
void WriteCell(Worksheet& sheet, int row, int col, const Variant& value, const CellLook& look,
               const ReportLayout& layout)
{
    const QString text = value.AsString();
    if (text.isEmpty() || row < 1 || col < 1)
        return;
    const std::optional<Decimal> number = look.kind == ndstNone ? std::nullopt : NumberOf(value);
    QString format;
    if (number) {
        // The figure is divided by the scale of its kind: 12500 with a scale of 1000 is written as
        // 12.5. A scale of 0 gives 0 instead of a division by zero.
        const Decimal scale = layout.NDSOlcek[look.kind];
        sheet.SetNumberRC(row, col, scale == 1 ? *number : scale.IsZero() ? Decimal() : *number / scale);
        format = GroupedNumberFormat(layout.Numbers.places[look.kind]);
    } else {
        sheet.SetTextRC(row, col, text);
    }
    // Only the font, and for a number its format, are set; the cell's other settings are not
    // touched here.
    sheet.ChangeFormat(CellRange::Cell(row, col), [&](TCellFormat& cell) {
        cell.FontColor = look.color;
        cell.FontBold = look.bold;
        cell.FontItalic = look.italic;
        if (number)
            cell.NumberFormat = format;
    });
}

// Reads six hexadecimal digits such as "FF8000". Other lengths and unreadable texts give black, so
// a damaged definition still prints.
CellColor ColorOf(const QString& rgb)
{
    bool ok = false;
    const uint color = rgb.toUInt(&ok, 16);
    return ok && rgb.size() == 6 ? CellColor(color) : color::Black;
}

} // namespace

QString ColumnLetter(int column)
{
    if (column < 1 || column > 256)
        return {};
    // Subtracting one first makes Z end the single letters: 26 gives 0 and "Z", while 27 gives 1
    // and "AA". For 256 the quotient is 9 and the remainder 21, which makes "IV".
    const int first = (column - 1) / 26;
    const QChar last = QChar('A' + (column - 1) % 26);
    return first == 0 ? QString(last) : QString(QChar('A' + first - 1)) + last;
}

// Rules

QString TDefinedColumnsRule::ColumnDesc() const
{
    return ColumnLetter(Column);
}

bool TDefinedColumnsRule::CompareValue(const QString& text) const
{
    return Compare(Operand, text, Value);
}

QJsonObject TDefinedColumnsRule::Serialize() const
{
    return {{"Column", Column}, {"Operand", int(Operand)}, {"Value", Value}};
}

TDefinedColumnsRule TDefinedColumnsRule::Deserialize(const QJsonObject& json)
{
    return {json["Column"].toInt(), OperandOf(json["Operand"]), json["Value"].toString()};
}

// Result fields

QString TResultField::NDSTypeDesc() const
{
    return GetCustomColumnKindCaption(NDSType);
}

// The names written here are the ones Deserialize looks up, so a change to one side has to be made
// on the other, and definitions already stored keep the old name.
QJsonObject TResultField::Serialize() const
{
    return {{"Id", Id},
            {"Bold", Bold},
            {"Caption", Caption},
            {"Color", Color},
            {"FieldName", FieldName},
            {"Italic", Italic},
            {"NDSType", int(NDSType)},
            {"Rule", Rule},
            {"DataRule", DataRule.Serialize()},
            {"CaptionRule", CaptionRule.Serialize()}};
}

// A missing member falls back to a default: Id to -1, the colour to black, the texts to empty and
// the switches to off.
std::shared_ptr<TResultField> TResultField::Deserialize(const QJsonObject& json)
{
    auto field = std::make_shared<TResultField>();
    field->Id = json["Id"].toInt(-1);
    field->Bold = json["Bold"].toBool();
    field->Caption = json["Caption"].toString();
    field->Color = json["Color"].toString("000000");
    field->FieldName = json["FieldName"].toString();
    field->Italic = json["Italic"].toBool();
    // WriteCell uses the kind as an index into the layout's scales and decimal places, so a number
    // outside the enum must not get through.
    field->NDSType = TNDSType(std::clamp(json["NDSType"].toInt(), int(ndstNone), int(ndstDovFiyat)));
    field->Rule = json["Rule"].toBool();
    field->DataRule = TDataRule::Deserialize(json["DataRule"].toObject());
    field->CaptionRule = TCaptionRule::Deserialize(json["CaptionRule"].toObject());
    return field;
}

// Key fields

QString TUserDefinedKeyField::ColumnUsedQueryDesc() const
{
    return ColumnLetter(ColumnUsedQuery);
}

QString TUserDefinedKeyField::ReturnValueColumnDesc() const
{
    return ColumnLetter(ReturnValueColumn);
}

QString TUserDefinedKeyField::ValuationTypeDesc() const
{
    return (ValuationType == vCellValue ? msg::HucreDegeri : msg::YukaridanTasinan).Text();
}

QString TUserDefinedKeyField::SearchOperandDesc() const
{
    return OperandDesc(SearchOperand);
}

bool TUserDefinedKeyField::Matches(const QString& text) const
{
    return Compare(SearchOperand, text, SearchValue);
}

QJsonObject TUserDefinedKeyField::Serialize() const
{
    return {{"ColumnUsedQuery", ColumnUsedQuery},     {"Id", Id},
            {"ReturnValueColumn", ReturnValueColumn}, {"ValuationType", int(ValuationType)},
            {"SearchOperand", int(SearchOperand)},    {"SearchValue", SearchValue}};
}

// Missing columns become -1, which matches no cell, and a valuation type other than vUpForward is
// read as a cell value.
std::shared_ptr<TUserDefinedKeyField> TUserDefinedKeyField::Deserialize(const QJsonObject& json)
{
    auto field = std::make_shared<TUserDefinedKeyField>();
    field->ColumnUsedQuery = json["ColumnUsedQuery"].toInt(-1);
    field->Id = json["Id"].toInt(-1);
    field->ReturnValueColumn = json["ReturnValueColumn"].toInt(-1);
    field->ValuationType = json["ValuationType"].toInt() == vUpForward ? vUpForward : vCellValue;
    field->SearchOperand = OperandOf(json["SearchOperand"]);
    field->SearchValue = json["SearchValue"].toString();
    return field;
}

// The manager

TUserDefinedReportFieldsManager::TUserDefinedReportFieldsManager() : sessionId_(NewGuidStr()) {}

// Deletes this session's rows from the key table if a save was begun. The work runs inside Guarded
// because an exception that leaves a destructor ends the program.
TUserDefinedReportFieldsManager::~TUserDefinedReportFieldsManager()
{
    if (!stored_)
        return;
    Guarded([this] {
        const QString p = ColumnPrefix();
        Execute(QString("DELETE FROM %1 WHERE %2SESSIONID = :id").arg(kKeyTable, p), {{"id", sessionId_}});
    });
}

// The mark before the key table's column names: "#" on SQL Server, "X" on another database or
// without a session. Saving, querying and deleting have to use the same one, or the rows would not
// be found.
QString TUserDefinedReportFieldsManager::ColumnPrefix()
{
    return HasSession() && Session().GetDBType() == dtMsSQL ? "#" : "X";
}

const QString& TUserDefinedReportFieldsManager::SessionId() const
{
    return sessionId_;
}

// A query, at least one key and at least one result field are all needed; if one is missing,
// WriteResultsToRaporBook leaves the workbook as it is.
bool TUserDefinedReportFieldsManager::isEmpty() const
{
    return QueryText.trimmed().isEmpty() || UserDefinedKeyFieldList.empty() || ResultFields.empty();
}

void TUserDefinedReportFieldsManager::ClearItems()
{
    UserDefinedKeyFieldList.clear();
    ResultFields.clear();
    QueryText.clear();
}

// The encoded form is Base64 over the JSON's Windows-1254 bytes. Deserialize undoes the same two
// steps in reverse, so both have to be called with the same flag.
QString TUserDefinedReportFieldsManager::Serialize(bool encoded) const
{
    QJsonArray results, keys;
    for (const auto& field : ResultFields)
        results.append(field->Serialize());
    for (const auto& field : UserDefinedKeyFieldList)
        keys.append(field->Serialize());
    const QString json =
        AsciiJson({{"QueryText", QueryText}, {"ResultFields", results}, {"UserDefinedKeyFieldList", keys}});
    return encoded ? Base64Encode(EncodeText(json, TextEncoding::Windows1254)) : json;
}

// A blank text means there is no definition and gives a null pointer, which the caller has to
// test. A text that is not a JSON object raises a warning instead.
std::unique_ptr<TUserDefinedReportFieldsManager> TUserDefinedReportFieldsManager::Deserialize(const QString& text,
                                                                                              bool encoded)
{
    if (text.trimmed().isEmpty())
        return nullptr;
    const QString json = encoded ? DecodeWindows1254(Base64Decode(text)) : text;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (!document.isObject())
        RaiseWarning(msg::KolonTanimiOkunamadi.Format(error.errorString()));
    const QJsonObject definition = document.object();
    // The new manager gets a session id of its own, so two managers read from the same text do not
    // share rows in the key table.
    auto manager = std::make_unique<TUserDefinedReportFieldsManager>();
    manager->QueryText = definition["QueryText"].toString();
    for (const QJsonValue field : definition["ResultFields"].toArray())
        manager->ResultFields.push_back(TResultField::Deserialize(field.toObject()));
    for (const QJsonValue field : definition["UserDefinedKeyFieldList"].toArray())
        manager->UserDefinedKeyFieldList.push_back(TUserDefinedKeyField::Deserialize(field.toObject()));
    return manager;
}

// Records one report cell for each key that reads its value from that column; two keys may use the
// same one. A second call for the same cell replaces the value.
void TUserDefinedReportFieldsManager::Validate(int sheet, int col, int row, const QString& value)
{
    // A row has kMaxKeyFields slots, so keys beyond that number are left out rather than written
    // past the end.
    const size_t count = std::min<size_t>(UserDefinedKeyFieldList.size(), kMaxKeyFields);
    for (size_t at = 0; at < count; ++at) {
        const TUserDefinedKeyField& field = *UserDefinedKeyFieldList[at];
        if (field.ValuationType == vCellValue && field.ColumnUsedQuery == col)
            RowOf(ValidatedResult, sheet, row)[at] = TValidatedResult{value, row, sheet};
    }
}

// Fills the slots of the keys whose value comes from above, row by row on each sheet. It reads the
// text in the workbook, so the report has to be written by then.
void TUserDefinedReportFieldsManager::UpdateValidatedResult(const TRaporBook& book)
{
    const size_t count = std::min<size_t>(UserDefinedKeyFieldList.size(), kMaxKeyFields);
    for (int number = 1; number <= book.NumSheets(); ++number) {
        const Worksheet& sheet = book.Sheet(number);
        for (size_t at = 0; at < count; ++at) {
            const TUserDefinedKeyField& field = *UserDefinedKeyFieldList[at];
            if (field.ValuationType != vUpForward)
                continue;
            // Starts empty for each sheet and key, so nothing is carried over from the sheet
            // before. If rows 3 and 7 match and their return column holds "X1" and "X2", rows 1
            // and 2 get an empty value, rows 3 to 6 "X1" and rows 7 onward "X2".
            QString carried;
            for (int row = 1; row <= sheet.LastRow(); ++row) {
                if (field.Matches(sheet.TextRC(row, field.ColumnUsedQuery)))
                    carried = sheet.TextRC(row, field.ReturnValueColumn);
                RowOf(ValidatedResult, number, row)[at] = TValidatedResult{carried, row, number};
            }
        }
    }
}

// Writes one database row per report row. The column names and the values in each row are matched
// by position, so their order must stay the same.
void TUserDefinedReportFieldsManager::SaveValidatedResultToDB()
{
    const QString p = ColumnPrefix();
    TKovSqlBulkInsertEngine engine(kKeyTable);
    QStringList columns{p + "SESSIONID", p + "SHEETNUM", p + "SATIRNO"};
    for (int key = 1; key <= kMaxKeyFields; ++key)
        columns << p + "ANAHTAR" + QString::number(key);
    engine.DestinationColumnMappings = columns.join(';');
    engine.RebuildIndex = false;
    for (const auto& [key, slots] : ValidatedResult) {
        // The first three places are the session, the sheet and the row, and the keys follow: the
        // first key stands at 3 and the second at 4. A key without a value stays an empty text.
        QList<Variant> row(3 + kMaxKeyFields, QString());
        row[0] = sessionId_;
        bool filled = false;
        for (int at = 0; at < kMaxKeyFields; ++at) {
            if (!slots[at])
                continue;
            filled = true;
            row[1] = slots[at]->SheetNum;
            row[2] = slots[at]->RowNum;
            row[3 + at] = slots[at]->KeyFieldValue;
        }
        if (filled)
            engine.AddRow(row);
    }
    if (engine.RowCount() == 0)
        return;
    // Set before the insert, so that the destructor also removes rows left behind by a load that
    // failed halfway.
    stored_ = true;
    engine.BulkInsertFromFile();
}

// Builds the statement to run from the user's query. "SELECT B.AD FROM TBLANAHTARSAHALAR A" gets
// the sheet and row columns in front of B.AD, then the condition on this session and, if ordered,
// the sorting by sheet and row.
QString TUserDefinedReportFieldsManager::DataQueryText(bool ordered) const
{
    const QString p = ColumnPrefix();
    QString sql = QueryText.trimmed();
    // A closing semicolon would end the statement before the run's own condition.
    while (sql.endsWith(';'))
        sql.chop(1);
    const qsizetype select = FirstSelect(sql);
    if (select < 0)
        RaiseWarning(msg::KolonSorgusuSelectOlmali);
    // The 6 is the length of SELECT. The two columns have to come first, because
    // WriteResultsToRaporBook reads the sheet from place 0 and the row from place 1.
    sql.replace(select, 6, QString("SELECT A.%1SHEETNUM,A.%1SATIRNO, ").arg(p));
    // Starts on a new line, so that a query ending in a "--" comment does not swallow the
    // condition. The condition keeps out the rows of other sessions in the same table.
    sql += QString("\nWHERE A.%1SESSIONID=%2").arg(p, SQLQuotedStr(sessionId_));
    if (ordered)
        sql += QString("\nORDER BY A.%1SHEETNUM,A.%1SATIRNO").arg(p);
    return sql;
}

DbRows TUserDefinedReportFieldsManager::DataQuery() const
{
    // The user's own statement: one query, which can change nothing.
    return SelectReadOnly(DataQueryText(true));
}

// Answers only whether the query runs; the error itself is dropped. QueryColumns lets it through
// for callers that want to show it.
bool TUserDefinedReportFieldsManager::ValidateSql() const
{
    if (QueryText.trimmed().isEmpty())
        return false;
    try {
        SelectReadOnly(DataQueryText(false), {}, 0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Returns the names as the result gives them, beginning with the sheet and row columns that
// DataQueryText puts in front. An error of the query goes on to the caller.
QStringList TUserDefinedReportFieldsManager::QueryColumns() const
{
    QStringList names;
    const DbRows rows = SelectReadOnly(DataQueryText(false), {}, 1);
    for (int at = 0; at < rows.Columns().Count(); ++at)
        names << rows.Columns()[at].Name;
    return names;
}

// Goes through the records sorted by sheet and row. Each result field first gets a column by
// having its title written in the row above, and its values then go under that title.
void TUserDefinedReportFieldsManager::WriteResultsToRaporBook(TRaporBook& book, const ReportLayout& layout)
{
    if (isEmpty())
        return;
    DbRows rows;
    try {
        rows = DataQuery();
    } catch (const Exception& error) {
        MesajGoster(msg::SorguCalismadi.Text() + "\n\n" + error.Message, MessageKind::Warning);
        return;
    }
    // The places are looked up once for all records. A field whose name the result lacks is marked
    // by a negative place and gets a title but no values.
    std::vector<int> fields;
    for (const auto& field : ResultFields)
        fields.push_back(rows.Columns().IndexOf(field->FieldName));
    // Collects each column that received a title once per sheet, so that its width is set a single
    // time at the end.
    std::map<std::pair<int, int>, bool> written;
    int sheetInUse = 0;
    for (const DbRow& record : rows) {
        const int number = record[0].AsInteger();
        if (number < 1 || number > book.NumSheets())
            continue;
        Worksheet& sheet = book.Sheet(number);
        const int row = record[1].AsInteger();
        // Each sheet has columns of its own: a column free on the one before may hold this one's figures. A sheet's
        // first values get their title at its own next free column, unless they begin on its first row, which has
        // no row above for a title and goes on in the column of the sheet before.
        if (std::exchange(sheetInUse, number) != number && row > 1) {
            for (const auto& field : ResultFields)
                field->FbaslikBasildi = false;
        }
        for (size_t at = 0; at < ResultFields.size(); ++at) {
            TResultField& field = *ResultFields[at];
            int title = row - 1;
            if (title > 0) {
                // With a caption rule the title is written above each record whose row above
                // satisfies the rule, and so may appear several times on a sheet. Without one, the
                // first title on the sheet is the only one.
                if (field.Rule && field.CaptionRule.Column > 0) {
                    if (!field.CaptionRule.CompareValue(sheet.TextRC(title, field.CaptionRule.Column)))
                        title = 0;
                } else if (field.FbaslikBasildi) {
                    title = 0;
                }
            }
            if (title > 0) {
                // The next column free in the title's row and in the row under it, as far as the workbook reaches,
                // so that a title over a group's heading, which fills only its first cells, leaves the report's own
                // columns under it as they were; a full row takes no title.
                const int col = std::max(sheet.LastColOfRow(title), sheet.LastColOfRow(row)) + 1;
                // If row 4 reaches column 6 and row 5 column 8, the title goes to column 9 of row
                // 4. The next field then finds column 9 taken and moves to column 10.
                if (col > TRaporBook::kMaxCols)
                    continue;
                WriteCell(sheet, title, col, field.Caption, {color::Red, field.NDSType, true, false}, layout);
                field.FbaslikBasildi = true;
                // Kept on the field, so that the following records go into the same column until
                // another title is placed.
                field.FCaptionCol = col;
                written[{number, col}] = true;
            }
            // Until a title has been placed the field has no column to write to, so its values are
            // passed over.
            if (!field.FbaslikBasildi || fields[at] < 0)
                continue;
            // The rule is tested against the report row that would receive the value. A row that
            // fails stays empty in this column, and the title above remains.
            if (field.Rule && field.DataRule.Column > 0 &&
                !field.DataRule.CompareValue(sheet.TextRC(row, field.DataRule.Column)))
                continue;
            WriteCell(sheet, row, field.FCaptionCol, record[fields[at]],
                      {ColorOf(field.Color), field.NDSType, field.Bold, field.Italic}, layout);
        }
    }
    // Done last, because the width should fit the longest text in the column, down to the sheet's
    // last row.
    for (const auto& [place, _] : written)
        SetColWidthAuto(book.Sheet(place.first), {1, place.second, book.Sheet(place.first).LastRow(), place.second});
}

} // namespace tavelmor
