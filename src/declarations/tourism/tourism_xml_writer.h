#pragma once

// The file of the tourism contribution declaration: the contribution head (contribution_file.h), then `beyanimYok`
// when there is nothing to declare, else `ozel`: the activities with the general totals after them, the reduced
// activities, the reduced-rate businesses and the three totals of the tax notice. Amounts are plain numbers ("5000",
// "0.5"); an activity is written by its place in its list from 1.

#include "declarations/framework/xml/xml_writer.h"

namespace tavelmor {

/// The rows of the file, in file order.
RowList<XmlRow> TurizmXmlRows();

class TTurizmBeyannamesiXmlHazirla : public TBeyannameXmlHazirla {
public:
    TTurizmBeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor);

protected:
    bool ValidateFormData() override;
    void SetEncoding() override;
    std::optional<Variant> GetRowFact(QStringView fact, const QString& grid, int row) override;
};

} // namespace tavelmor
