#pragma once

// The file of the recovery-contribution declaration: the contribution head (contribution_file.h), then `beyanimYok`
// when there is nothing to declare, else `ozel`: each grid's rows with their total when the grid has rows, the offset,
// the rows of the products on which nothing is collected and the results. Amounts are written as amounts; the items
// of the hidden lists by their place from 1, a bag's month in two digits. Versions 7 and 8 name their file as 7.

#include "declarations/framework/xml/xml_writer.h"

namespace tavelmor {

/// The rows of the file of every version, in file order.
RowList<XmlRow> PosetXmlRows();

class TPosetBeyannamesiXmlHazirla : public TBeyannameXmlHazirla {
public:
    TPosetBeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor);

protected:
    bool ValidateFormData() override;
    void SetEncoding() override;
    std::optional<Variant> GetRowFact(QStringView fact, const QString& grid, int row) override;
};

} // namespace tavelmor
