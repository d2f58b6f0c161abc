/*
 * Sorts the column types into text, whole-number, numeric, date and binary families for code that
 * branches on them; whole numbers, ftAutoInc among them, are numeric too, while ftBoolean and
 * ftUnknown belong to no family and need a case of their own.
 */
#include "platform/data/field_type.h"

namespace tavelmor {

bool IsTextFieldType(TFieldType type)
{
    return type == ftString || type == ftWideString || type == ftMemo || type == ftWideMemo;
}

bool IsIntegerFieldType(TFieldType type)
{
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftLargeint || type == ftByte ||
           type == ftAutoInc;
}

bool IsNumericFieldType(TFieldType type)
{
    return IsIntegerFieldType(type) || type == ftFloat || type == ftCurrency || type == ftBCD || type == ftFMTBcd;
}

bool IsDateFieldType(TFieldType type)
{
    return type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp;
}

bool IsBinaryFieldType(TFieldType type)
{
    return type == ftBlob || type == ftBytes;
}

} // namespace tavelmor
