/*
 * Supplies the two steps that the base writer leaves to this return: the checks before writing,
 * then the encoding, the rows chosen by the form's combo index, and the file's name.
 */
#include "declarations/vat2/kdv2_xml_writer.h"

#include "declarations/framework/declaration_source.h"
#include "declarations/framework/xml/declaration_head_rows.h"
#include "declarations/vat2/kdv2_checks.h"

namespace tavelmor {

TKDV2BeyannamesiXmlHazirla::TKDV2BeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor)
    : TBeyannameXmlHazirla(form, &descriptor)
{
}

bool TKDV2BeyannamesiXmlHazirla::ValidateFormData()
{
    if (!TBeyannameXmlHazirla::ValidateFormData())
        return false;
    // The flag is false for version 15 and true from 16 on.
    Kdv2KurallariniUygula(Form(), Descriptor()->surum.toInt() >= 16);
    return true;
}

void TKDV2BeyannamesiXmlHazirla::SetEncoding()
{
    FTarget->SetEncoding("ISO-8859-9");
    WriteRows(RowsToWrite(Descriptor()->xml, GetFormComboIndex()));
    // The file is named by the taxpayer's tax number, else the citizen's, as written.
    const QString vergiNo = WrittenMukellef("vergiNo").trimmed();
    // The tax number is trimmed before this test, so one made of blanks counts as missing.
    const QString identity = vergiNo.isEmpty() ? WrittenMukellef("tcKimlikNo").trimmed() : vergiNo;
    FXmlName = GetDosyaAdi(Descriptor()->KodVer(), identity);
}

} // namespace tavelmor
