/*
 * Binds the part `ozel` to its element tree and creates new documents.
 */
#include "declarations/framework/sample/xxx_xml.h"

namespace tavelmor {
namespace {

constexpr char kOzel[] = "ozel";

} // namespace

const XmlTree& XXXBeyannameTree()
{
    return XmlTree::Load(":/declarations/framework/sample/xml_tree.txt");
}

XmlBinding TXMLBeyannameXXX_type::Ozel() const
{
    // The tree must list `ozel` at its top, because Find's result is dereferenced.
    return XmlBinding(Node().Child(kOzel), *XXXBeyannameTree().Top().Find(kOzel));
}

std::unique_ptr<XmlDocument> NewBeyanname()
{
    return std::make_unique<XmlDocument>("beyanname");
}

} // namespace tavelmor
