#pragma once

// The file of the withholding VAT return, versions 15 and 16. Its rows (kdv2_versions.cpp) write the head with the
// currency, then `beyanimYok` when there is nothing to declare, else `ozel`: the three tables of the tax note, the
// sellers, the four totals as amounts (the one to be added only when it is not 0), and the two annexes, each list
// only when it has an item. The checks are the return's own (kdv2_checks.h), after the identity checks.

#include "declarations/framework/xml/xml_writer.h"

namespace tavelmor {

class TKDV2BeyannamesiXmlHazirla : public TBeyannameXmlHazirla {
public:
    TKDV2BeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor);

protected:
    bool ValidateFormData() override;
    void SetEncoding() override;
};

} // namespace tavelmor
