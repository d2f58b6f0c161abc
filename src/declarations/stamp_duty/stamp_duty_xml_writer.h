#pragma once

// The file of the stamp duty declaration. The root names its schema ("DAMGA_5.xsd") before the version code; the
// head of every declaration follows, the taxpayer's texts as typed and the capacity's trimmed; then `beyanimYok`
// when there is nothing to declare, else `ozel` with a `duzenlenenKagit` for each paper and the two totals that the
// window shows. The file is named by the taxpayer's citizen number, else the tax number.

#include "declarations/framework/xml/xml_writer.h"

namespace tavelmor {

/// The rows of the file of every version, in file order.
RowList<XmlRow> DamgaVergisiXmlRows();

class TDamgaVergisiBeyannamesiXmlHazirla : public TBeyannameXmlHazirla {
public:
    TDamgaVergisiBeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor);

protected:
    void CreateXmlDocument() override;
    bool ValidateFormData() override;
    void SetEncoding() override;
};

} // namespace tavelmor
