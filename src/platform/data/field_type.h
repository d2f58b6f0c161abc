#pragma once

#include <QtGlobal>

namespace tavelmor {

/// The type of a column. The numbers are stored in user-defined field tables and handed to scripts.
///
/// Columns of the database arrive as `ftString` (`ftMemo` above 255 characters), `ftSmallint`, `ftInteger`,
/// `ftLargeint`, `ftFloat` (any number with a fraction; its values are `Decimal`s), `ftBoolean`, `ftDate`, `ftTime`,
/// `ftDateTime` or `ftBlob`.
enum TFieldType : quint8 {
    ftUnknown = 0,
    ftString = 1,
    ftSmallint = 2,
    ftInteger = 3,
    ftWord = 4,
    ftBoolean = 5,
    ftFloat = 6,
    ftCurrency = 7,
    ftBCD = 8,
    ftDate = 9,
    ftTime = 10,
    ftDateTime = 11,
    ftBytes = 12,
    ftAutoInc = 14,
    ftBlob = 15,
    ftMemo = 16,
    ftWideString = 24,
    ftLargeint = 25,
    ftTimeStamp = 36,
    ftFMTBcd = 37,
    ftWideMemo = 39,
    ftByte = 43,
};

bool IsTextFieldType(TFieldType type);
bool IsIntegerFieldType(TFieldType type);
/// Whole or with a fraction.
bool IsNumericFieldType(TFieldType type);
/// A date, a time, or both.
bool IsDateFieldType(TFieldType type);
bool IsBinaryFieldType(TFieldType type);

} // namespace tavelmor
