#pragma once

// The file of the provisional tax declaration. Its head is the common one with the period's `dilim`, the taxpayer's
// texts as typed and four identity blocks that always stand (`hsv`, `duzenleyen`, `gonderen`, `ymm`); no schema
// location and no `beyanimYok`. Then `ozel`: the tax base with the deductions, the tax with the firms and the gross
// earnings, and the annexes, each collection only when its grid has rows, the industrial property block always.
// Amounts are written in the general form ("1000", "82.5"); choice cells as the place of their text in their list.
// The file is named by the taxpayer's citizen number, else the tax number; reading the two for the name leaves the
// missing one as an empty element at the end of `mukellef`, as the authority's own program writes it.

#include "declarations/framework/xml/xml_writer.h"

namespace tavelmor {

/// The rows of the file of version 23, and of version 24, a patch of them.
RowList<XmlRow> GeciciVergiXmlRows_23();
RowList<XmlRow> GeciciVergiXmlRows_24();

class TGeciciBeyannamesiXmlHazirla : public TBeyannameXmlHazirla {
public:
    TGeciciBeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor);

protected:
    bool ValidateFormData() override;
    void SetEncoding() override;
    QString GetHsvSifat() override;
    std::optional<Variant> GetFact(QStringView fact) override;
    std::optional<Variant> GetRowFact(QStringView fact, const QString& grid, int row) override;
};

} // namespace tavelmor
