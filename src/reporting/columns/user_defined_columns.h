#pragma once

// The columns that a user adds to any report of a draft. Key fields take values from cells of the finished result;
// the values are stored under the run's own id in TBLANAHTARSAHALAR, and the user's one query joins them with a table
// of the user's choice. Each result field of that query is written beside the row that its key came from.

#include "platform/number_display.h"

#include <QJsonObject>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavelmor {

class DbRows;
class TRaporBook;
struct ReportLayout;

enum TRuleOperand { rEqual, rNotEqual, rLike };
enum TValuationType {
    vCellValue, ///< The text of a cell of the row.
    vUpForward  ///< The text of a row that meets a condition, carried down to the rows below it.
};

/// "A" to "IV" for columns 1 to 256; empty for any other.
QString ColumnLetter(int column);

/// The cell of `Column` meets `Operand` against `Value`.
class TDefinedColumnsRule {
public:
    /// 0 for none.
    int Column = 0;
    TRuleOperand Operand = rEqual;
    QString Value;

    QString ColumnDesc() const;
    /// In capitals as Turkish writes them. An empty value is never part of a text.
    bool CompareValue(const QString& text) const;
    QJsonObject Serialize() const;
    static TDefinedColumnsRule Deserialize(const QJsonObject& json);
};
using TCaptionRule = TDefinedColumnsRule;
using TDataRule = TDefinedColumnsRule;

/// A column of the user's query that is written into the report.
class TResultField {
public:
    bool Bold = false;
    QString Caption;
    /// When `Rule`: the title goes above each data row whose row above meets it.
    TCaptionRule CaptionRule;
    /// "RRGGBB".
    QString Color = "000000";
    /// When `Rule`: only the rows that meet it get a value.
    TDataRule DataRule;
    QString FieldName;
    bool Italic = false;
    TNDSType NDSType = ndstNone;
    bool Rule = false;
    /// Given by the wizard; -1 until it is added.
    int Id = -1;

    // Of one run.
    bool FbaslikBasildi = false;
    int FCaptionCol = -1;

    QString NDSTypeDesc() const;
    QJsonObject Serialize() const;
    static std::shared_ptr<TResultField> Deserialize(const QJsonObject& json);
};

/// Where a row's key value comes from.
class TUserDefinedKeyField {
public:
    int ColumnUsedQuery = -1;
    /// 1 to 10, given by the wizard; -1 until it is added.
    int Id = -1;
    /// `vUpForward`: the column whose cell becomes the value, on a row whose searched cell meets the condition.
    int ReturnValueColumn = -1;
    TValuationType ValuationType = vCellValue;
    QString SearchValue;
    TRuleOperand SearchOperand = rEqual;

    QString ColumnUsedQueryDesc() const;
    QString ReturnValueColumnDesc() const;
    QString ValuationTypeDesc() const;
    QString SearchOperandDesc() const;
    bool Matches(const QString& text) const;
    QJsonObject Serialize() const;
    static std::shared_ptr<TUserDefinedKeyField> Deserialize(const QJsonObject& json);
};

struct TValidatedResult {
    QString KeyFieldValue;
    int RowNum = 0;
    int SheetNum = 0;
};

inline constexpr int kMaxKeyFields = 10;
using TValidatedRow = std::array<std::optional<TValidatedResult>, kMaxKeyFields>;

/// The definition of a draft's columns and the values of one run.
class TUserDefinedReportFieldsManager {
public:
    TUserDefinedReportFieldsManager();
    /// Deletes the run's stored values.
    ~TUserDefinedReportFieldsManager();
    TUserDefinedReportFieldsManager(const TUserDefinedReportFieldsManager&) = delete;
    TUserDefinedReportFieldsManager& operator=(const TUserDefinedReportFieldsManager&) = delete;

    /// "X" before each column name of the key table, "#" on SQL Server.
    static QString ColumnPrefix();

    /// The key field at position j fills key column j + 1.
    std::vector<std::shared_ptr<TUserDefinedKeyField>> UserDefinedKeyFieldList;
    std::vector<std::shared_ptr<TResultField>> ResultFields;
    /// By "sheet#row".
    std::map<QString, TValidatedRow> ValidatedResult;
    /// As the user wrote it: one SELECT from TBLANAHTARSAHALAR A, without WHERE or ORDER BY.
    QString QueryText;
    /// After the wizard accepted a definition.
    std::function<void(TUserDefinedReportFieldsManager&)> OnSaveItem;
    /// After the wizard cleared the definition.
    std::function<void()> OnDeleteItem;

    const QString& SessionId() const;
    bool isEmpty() const;
    /// Empties both lists, without touching their items, and the query.
    void ClearItems();

    /// The definition as JSON in ASCII, or with `encoded` as Base64 of it.
    QString Serialize(bool encoded) const;
    /// Null for an empty text. Raises for a text that holds no definition.
    static std::unique_ptr<TUserDefinedReportFieldsManager> Deserialize(const QString& text, bool encoded);

    /// Modally; what it accepts reaches `OnSaveItem`.
    void ShowWizard();

    /// Collects the key of a written cell.
    void Validate(int sheet, int col, int row, const QString& value);
    /// Collects the keys that are carried down, from the finished workbook.
    void UpdateValidatedResult(const TRaporBook& book);
    /// Stores the collected keys in one load.
    void SaveValidatedResultToDB();
    /// Runs the query once and writes the result fields. A query that fails is shown, and nothing is written.
    void WriteResultsToRaporBook(TRaporBook& book, const ReportLayout& layout);

    /// The query as it runs: with the sheet and row first, and kept to this run's keys; read-only.
    QString DataQueryText(bool ordered) const;
    /// Raises what the server says of the query.
    DbRows DataQuery() const;
    /// Whether the query can be run.
    bool ValidateSql() const;
    /// The names of the query's columns, from running it once; raises what the server says.
    QStringList QueryColumns() const;

private:
    QString sessionId_;
    bool stored_ = false;
};

} // namespace tavelmor
