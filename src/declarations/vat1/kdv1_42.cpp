// Versions 42 and 43 of the return. Version 42 is version 41 with the special base's codes up to 1014 and its
// deduction taken from the transaction's amount.

#include "declarations/framework/declaration_factory.h"
#include "declarations/vat1/kdv1_captions.h"
#include "declarations/vat1/kdv1_versions.h"
#include "declarations/vat1/vat1_xml_writer.h"

namespace tavelmor {
namespace {

using namespace kdv1;

constexpr char kOzelMatrah[] = "cxgrdtblvwOzelMatTesEdIslmlr";

const DeclarationVersion kVersion42{TBeyannameTipi::btKDV1, "42", &Kdv1_42, &OpenKdv1};

} // namespace

VersionDescriptor Kdv1_42()
{
    VersionDescriptor descriptor = DeclarationVersion::Find(TBeyannameTipi::btKDV1, "41")->Descriptor().Next("42");
    auto& ozel = descriptor.grids[kOzelMatrah].columns;
    ozel["clOzelIslemTuru"].lookup = "ozelMatrahSekliTespitIslemTurleri42";
    ozel["clOzelMatDusTut"].caption = msg::IslemBedelindenDusulecekTutar;
    descriptor.xml = Kdv1_42XmlRows(std::move(descriptor.xml));
    return descriptor;
}

} // namespace tavelmor
