/*
 * Describes the file as rows of path, source control and format, and fits their writing into the
 * steps of the base writer. ValidateFormData puts the stamp duty rules behind the base's checks,
 * and CreateXmlDocument adds the schema to the document that the base makes. SetEncoding does more
 * than its name says: it also writes the rows and names the file.
 */
#include "declarations/stamp_duty/stamp_duty_xml_writer.h"

#include "declarations/framework/declaration_source.h"
#include "declarations/framework/xml/declaration_head_rows.h"
#include "declarations/stamp_duty/stamp_duty_checks.h"
#include "declarations/stamp_duty/stamp_duty_rows.h"

namespace tavelmor {
namespace {

constexpr char kKagit[] = "ozel/duzenlenenKagitlar/duzenlenenKagit[]";

} // namespace

RowList<XmlRow> DamgaVergisiXmlRows()
{
    RowList<XmlRow> rows = DeclarationHeadRows({.mukellefAsEntered = true, .duzenleyen = false});
    const auto add = [&](const QString& path, const QString& source, ValueFormat format,
                         Presence presence = Presence::Always) {
        rows.Add({.path = path, .source = source, .format = format, .presence = presence});
    };
    const QString kagit = QString(kKagit) + "/";
    // The source here is the grid itself, not a column: this row stands for the repeated element,
    // and the rows under it fill its children from the grid's columns.
    add(kKagit, damga::VergiBildirimi, ValueFormat::Text, Presence::IfFilled);
    // The file's sequence number is unsigned; a sign that a workbook or a field parameter brings stops the file.
    add(kagit + "siraNo", damga::Sira, ValueFormat::Count);
    add(kagit + "duzenlemeTarihi", damga::DuzenlemeTarihi, ValueFormat::Date);
    add(kagit + "no", damga::No, ValueFormat::Trimmed);
    // The stored code, never the description that the grid shows.
    add(kagit + "turu", damga::TuruKodu, ValueFormat::Trimmed);
    // The description is the one cell that the checks let stay empty, so its element may be left
    // out.
    add(kagit + "aciklama", damga::Aciklama, ValueFormat::Trimmed, Presence::IfFilled);
    add(kagit + "icerdigiBelliPara", damga::IcerdigiBelliPara, ValueFormat::Amount);
    add(kagit + "damgaVergisi", damga::DamgaVergisi, ValueFormat::Amount);
    // The totals as the window shows them: the positive amounts, at the amount decimals.
    add("ozel/toplamIcerdigiBelliPara", damga::BelliParaToplami, ValueFormat::Amount);
    add("ozel/toplamDamgaVergisi", damga::DamgaVergisiToplami, ValueFormat::Amount);
    return rows;
}

TDamgaVergisiBeyannamesiXmlHazirla::TDamgaVergisiBeyannamesiXmlHazirla(DeclarationSource& form,
                                                                       const VersionDescriptor& descriptor)
    : TBeyannameXmlHazirla(form, &descriptor)
{
}

void TDamgaVergisiBeyannamesiXmlHazirla::CreateXmlDocument()
{
    TBeyannameXmlHazirla::CreateXmlDocument();
    SetSchemaLocation(*FTarget, Descriptor()->KodVer() + ".xsd");
}

bool TDamgaVergisiBeyannamesiXmlHazirla::ValidateFormData()
{
    if (!TBeyannameXmlHazirla::ValidateFormData())
        return false;
    // A broken rule does not come back as false: the call raises it, so reaching the next line
    // means that all the rules held.
    DamgaVergisiKurallariniUygula(Form(), *Descriptor()->grids.Find(damga::VergiBildirimi));
    return true;
}

void TDamgaVergisiBeyannamesiXmlHazirla::SetEncoding()
{
    FTarget->SetEncoding("ISO-8859-9");
    WriteRows(RowsToWrite(Descriptor()->xml, GetFormComboIndex()));
    // This stays below WriteRows, because the file is named by the number that went into it.
    const QString tcKimlikNo = WrittenMukellef("tcKimlikNo");
    FXmlName = GetDosyaAdi(Descriptor()->KodVer(), tcKimlikNo.isEmpty() ? WrittenMukellef("vergiNo") : tcKimlikNo);
}

} // namespace tavelmor
