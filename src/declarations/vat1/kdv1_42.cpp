// Versions 42 and 43 of the return. Version 42 is version 41 with the special base's codes up to 1014 and its
// deduction taken from the transaction's amount. Version 43 names the financial leasing company of a machine sold
// under an investment incentive certificate.

#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/grid_column_kinds.h"
#include "declarations/vat1/kdv1_captions.h"
#include "declarations/vat1/kdv1_versions.h"
#include "declarations/vat1/vat1_xml_writer.h"

namespace tavelmor {
namespace {

using namespace kdv1;

constexpr char kOzelMatrah[] = "cxgrdtblvwOzelMatTesEdIslmlr";

const DeclarationVersion kVersion42{TBeyannameTipi::btKDV1, "42", &Kdv1_42, &OpenKdv1};
const DeclarationVersion kVersion43{TBeyannameTipi::btKDV1, "43", &Kdv1_43, &OpenKdv1};

} // namespace

VersionDescriptor Kdv1_42()
{
    VersionDescriptor descriptor = DeclarationVersion::Find(TBeyannameTipi::btKDV1, "41")->Descriptor().Next("42");
    // The file is named by the kodVer again.
    descriptor.fileCode.clear();
    auto& ozel = descriptor.grids[kOzelMatrah].columns;
    ozel["clOzelIslemTuru"].lookup = "ozelMatrahSekliTespitIslemTurleri42";
    ozel["clOzelMatDusTut"].caption = msg::IslemBedelindenDusulecekTutar;
    descriptor.xml = Kdv1_42XmlRows(std::move(descriptor.xml));
    return descriptor;
}

VersionDescriptor Kdv1_43()
{
    VersionDescriptor descriptor = DeclarationVersion::Find(TBeyannameTipi::btKDV1, "42")->Descriptor().Next("43");
    descriptor.grids["cxgrdtblvwYatTesBelKap"].columns.Add({.name = "clYatTesBelKapAlFinKirSirVkn",
                                                            .kind = ValueKind::Text,
                                                            .caption = msg::FinansalKiralamaSirketininVergiNo,
                                                            .mask = DigitsMask(10),
                                                            .maxLength = 10,
                                                            .parameters = kTumParametreler});
    descriptor.xml = Kdv1_43XmlRows(std::move(descriptor.xml));
    return descriptor;
}

} // namespace tavelmor
