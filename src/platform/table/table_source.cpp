/*
 * Supplies the defaults of a read-only source that has nothing further to fetch, finds fields by
 * name, and maps database field types to cell types.
 */
#include "platform/table/table_source.h"

#include "platform/turkish_text.h"

namespace tavelmor {

TableSource::~TableSource() = default;

bool TableSource::HasMore() const
{
    return false;
}

void TableSource::Fetch(bool) {}

int TableSource::FieldIndex(const QString& name) const
{
    const QString bare = WithoutTablePrefix(name);
    const QStringList names = FieldNames();
    for (int field = 0; field < names.size() && !bare.isEmpty(); ++field) {
        // The second test finds a field whose own name contains what looks like a prefix.
        if (SameText(names[field], bare) || names[field] == name)
            return field;
    }
    return -1;
}

CellType TableSource::FieldType(int) const
{
    return CellType::Auto;
}

bool TableSource::SetValue(int, int, const Variant&)
{
    return false;
}

bool TableSource::Insert(int)
{
    return false;
}

CellType CellTypeOfField(TFieldType type)
{
    if (type == ftBoolean)
        return CellType::Check;
    if (IsNumericFieldType(type))
        return IsIntegerFieldType(type) ? CellType::Integer : CellType::Number;
    // A time without a date is shown as text.
    return IsDateFieldType(type) && type != ftTime ? CellType::Date : CellType::Text;
}

} // namespace tavelmor
