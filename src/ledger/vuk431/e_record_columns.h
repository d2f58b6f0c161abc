#pragma once

// One table of columns per family of records: the grid, the HTML page, the workbook and the file all read it.

#include "ledger/vuk431/e_records.h"
#include "platform/number_display.h"

#include <QList>

namespace tavelmor {

enum class EValueForm { Text, Number, Date };

/// The value of one column for one record.
struct EValue {
    EValueForm form = EValueForm::Text;
    QString text = {};
    double number = 0;
    QDate date = {};
};

/// What a column reads: a document with one of its lines, a stock record with one of its components, or a
/// serial-numbered product with one of its components.
struct ERecordRef {
    const TVUKEKayitBelgeMas* document = nullptr;
    const TVUKEKayitBelgeTra* line = nullptr;
    const TVUKEKayitStok* stock = nullptr;
    const TVUKEKayitStok* component = nullptr;
    const TVUKEKayitSeri* serial = nullptr;
    const TVUKEKayitSeri* serialComponent = nullptr;
};

struct ERecordColumn {
    /// "%1" stands for the kind's role word.
    QString caption;
    /// The element of the file, empty where the file has none, and its place among the record's elements.
    QString element;
    int elementOrder;
    EValueForm form;
    /// Of the workbook's column.
    double width;
    EValue (*value)(const ERecordRef&);
    /// The result page's caption where it differs; "%2" stands for the direction of foreign trade.
    QString pageCaption = {};
    /// The decimals of a figure on the page: quantity, amount or price. A text column with one is read as a number.
    TNDSType figure = ndstNone;
};

/// The columns of a family's record rows, and of the rows of its lines or components (none for stock).
struct EColumnTable {
    QList<ERecordColumn> records;
    QList<ERecordColumn> lines;
    /// The workbook's first record column and first line column.
    static constexpr int kFirstRecordColumn = 2;
    static constexpr int kFirstLineColumn = 3;
};

const EColumnTable& ColumnsOf(ERecordFamily family);
QString CaptionFor(const ERecordColumn& column, const EKayitKind& kind);

/// The file's forms: "." decimals without grouping and up to 15 significant digits, dd.MM.yyyy, an empty text for no
/// date.
QString NumberText(double value);
QString DateText(QDate date);
QString ValueText(const EValue& value);
/// What a person reads of a text column's value: a line's quantity, which stands as it was read in the file's form,
/// with the decimal comma of the program's figures.
QString ShownText(const ERecordColumn& column, const EValue& value);

} // namespace tavelmor
