// Versions 44 and 45 of the return, the first that are also sent to the gateway. Version 44 is version 43 with the
// annex of the invoices taken out of the VAT carried from the previous period, a document number for each payment of
// the 109 annex and the special base's codes up to 1013. Version 45 gives each row of this period's deductible VAT by
// rate its kind of deduction, and takes the other transactions and the reasons of the deductions carried forward
// from lists of its own.

#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/grid_column_kinds.h"
#include "declarations/vat1/kdv1_captions.h"
#include "declarations/vat1/kdv1_versions.h"
#include "declarations/vat1/vat1_xml_writer.h"

namespace tavelmor {
namespace {

using namespace kdv1;

constexpr char kCikarilanFaturalar[] = "cxgrdtblvwOncDonDevKDVCikFatIliBil";
constexpr char kCikarilanFaturalarSayfasi[] = "tsOncDonDevKDVCikFatIliBil";

FieldRow Total(const char* control, Message caption)
{
    return AmountField(control, caption, kCikarilanFaturalarSayfasi, kCikarilanFaturalar);
}

GridRow CikarilanFaturalarGrid()
{
    return {.name = kCikarilanFaturalar,
            .columns = {{.name = "clOncDonDevKdvFatIliBilVknTckn",
                         .kind = ValueKind::Text,
                         .caption = msg::AlisYapilanMukellefeAitKimlikNo,
                         .mask = R"(\d{0,11})",
                         .maxLength = 11,
                         .parameters = kTumParametreler},
                        {.name = "clOncDonDevKdvFatIliBilVerDon",
                         .kind = ValueKind::Text,
                         .caption = msg::VergiDonemiAraligi,
                         .mask = DonemAraligiMask(),
                         .parameters = kTumParametreler},
                        AmountColumn("clOncDonDevKdvFatIliBilKdvHarTut", msg::KdvHaricTutar,
                                     "txtOncDonDevKDVCikFatHarTutTop"),
                        AmountColumn("clOncDonDevKdvFatIliBilKdvTut", msg::KdvTutari, "txtOncDonDevKDVCikFatTutTop")},
            .parameters = kTumParametreler,
            .caption = msg::OncekiDonemdenDevredenKdvdenCikarilanFaturalar,
            .page = kCikarilanFaturalarSayfasi};
}

const DeclarationVersion kVersion44{TBeyannameTipi::btKDV1, "44", &Kdv1_44, &OpenKdv1};
const DeclarationVersion kVersion45{TBeyannameTipi::btKDV1, "45", &Kdv1_45, &OpenKdv1};

} // namespace

VersionDescriptor Kdv1_44()
{
    VersionDescriptor descriptor = DeclarationVersion::Find(TBeyannameTipi::btKDV1, "43")->Descriptor().Next("44");
    descriptor.grids["cxgrdtblvwOzelMatTesEdIslmlr"].columns["clOzelIslemTuru"].lookup =
        "ozelMatrahSekliTespitIslemTurleri44";
    descriptor.grids["cxgrdtblvw109SifOdeKdv"].columns.Add(
        {.name = "cl109_BelgeNo", .kind = ValueKind::Text, .caption = msg::BelgeNo, .parameters = kTumParametreler});
    descriptor.grids.Add(CikarilanFaturalarGrid());
    descriptor.fields.Add(Total("txtOncDonDevKDVCikFatHarTutTop", msg::KdvHaricTutarToplam))
        .Add(Total("txtOncDonDevKDVCikFatTutTop", msg::KdvTutarToplam));
    descriptor.xml = Kdv1_44XmlRows(std::move(descriptor.xml));
    return descriptor;
}

VersionDescriptor Kdv1_45()
{
    VersionDescriptor descriptor = DeclarationVersion::Find(TBeyannameTipi::btKDV1, "44")->Descriptor().Next("45");
    RowList<GridRow>& grids = descriptor.grids;
    grids["cxgrdtblvwBuDonIndKDVDag"].columns.Insert({.name = "clBuDonIndirKDVDagIndTur",
                                                      .kind = ValueKind::Text,
                                                      .caption = msg::IndirimTuru,
                                                      .mask = NumericMask(),
                                                      .lookup = "indirimOD",
                                                      .parameters = kTumParametreler},
                                                     "clBuDonIndKDVDagKDVOrani");
    grids["cxgrdtblvwDigerIslemler"].columns["clDigIslslemTuru"].lookup = "digerIslemler45";
    grids["cxgrdtblvwOncDonIndKDV"].columns["clOncDonIndKDVIslemTuru"].lookup = "indirimNedenleri45";
    descriptor.xml = Kdv1_45XmlRows(std::move(descriptor.xml));
    return descriptor;
}

} // namespace tavelmor
