#include "declarations/pages/annex_definition.h"

#include "declarations/pages/annex_rules.h"

namespace tavelmor::pages {

AnnexDataType DataTypeCode(const QString& text)
{
    int code = names::kDataTypes.indexOf(text);
    // A definition may also give the kind by its number.
    if (code < 0 && text.size() == 1 && text[0].digitValue() >= 0 && text[0].digitValue() < names::kDataTypes.size())
        code = text[0].digitValue();
    return code < 0 ? adInt : AnnexDataType(code);
}

AnnexDefinition AnnexDefinition::From(const DefinitionNode& annex)
{
    AnnexDefinition definition{annex.Text("Id"), annex.Text("Baslik"), annex.Text("UUID"), {}};
    for (const DefinitionNode& col : annex.Children("EkAlanCol")) {
        AnnexColumn column{col.Text("Id"), col.Text("Adi"), DataTypeCode(col.Text("DataType"))};
        column.readOnly = !col.Text("Value").trimmed().isEmpty() || col.Text("Props").contains("Disabled") ||
                          IsComputedColumn(definition.caption, definition.uuid, column.title);
        definition.columns << column;
    }
    return definition;
}

int AnnexDefinition::FindColumnOfField(const QString& field) const
{
    // A cell is stored under its column's id, "#" and its row: that column takes it back, also where an earlier
    // column's id is a part of that id ("TevkifatAd" of "TevkifatAdres#1"), which took the address over the name.
    const QString own = field.section(u'#', 0, 0);
    for (int i = 0; i < columns.size(); ++i) {
        if (!own.isEmpty() && columns[i].id == own)
            return i;
    }
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns[i].id.isEmpty() && field.contains(columns[i].id, Qt::CaseSensitive))
            return i;
    }
    return -1;
}

AnnexDataType AnnexDefinition::FieldDataTypeOf(const QString& field) const
{
    const int column = FindColumnOfField(field);
    return column < 0 ? adStr : columns[column].type;
}

bool AnnexDefinition::Is(const char* key) const
{
    return caption == AnnexCaption(QString::fromUtf8(key));
}

} // namespace tavelmor::pages
