/*
 * Holds the XML rows of four declaration versions against the element trees loaded from the schema
 * resources. Each path under "ozel/" is walked down its tree, and the kind of the element it
 * reaches must agree with the path's "[]" ending or the row's value format.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/xml/xml_binding.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// The schema's element of a row's path under the root; null when the schema has none.
const XmlTree::Element* SchemaElement(const XmlTree& tree, const QString& path)
{
    const XmlTree::Element* element = &tree.Top();
    for (QString segment : path.split('/')) {
        // Element names carry no marker, so "a[]/b" is looked up as "a" and then "b".
        segment.remove("[]");
        element = element ? element->Find(segment) : nullptr;
    }
    return element;
}

TEST(ContributionFiles, EveryRowOfTheFamilyPartIsAnElementOfItsTreeOfItsKind)
{
    const std::tuple<TBeyannameTipi, const char*, const char*> versions[] = {
        {TBeyannameTipi::btPoset, "7", ":/declarations/recovery/xml_tree.txt"},
        {TBeyannameTipi::btPoset, "8", ":/declarations/recovery/xml_tree.txt"},
        {TBeyannameTipi::btPoset, "9", ":/declarations/recovery/xml_tree.txt"},
        {TBeyannameTipi::btTurizmKatkiPayi, "3", ":/declarations/tourism/xml_tree.txt"},
    };
    for (const auto& [tipi, surum, file] : versions) {
        const XmlTree& tree = XmlTree::Load(file);
        int rows = 0;
        for (const XmlRow& row : DeclarationVersion::Find(tipi, surum)->Descriptor().xml) {
            if (!row.path.startsWith("ozel/"))
                continue;
            ++rows;
            const XmlTree::Element* element = SchemaElement(tree, row.path);
            // Asserted because the kind is read next; a failure also ends the test for the
            // remaining versions.
            ASSERT_TRUE(element) << surum << " " << row.path.toStdString();
            if (row.path.endsWith("[]"))
                EXPECT_EQ(element->kind, XmlTree::Kind::Record) << row.path.toStdString();
            else
                EXPECT_EQ(element->kind == XmlTree::Kind::Integer, row.format == ValueFormat::Integer)
                    << row.path.toStdString();
        }
        // Without this floor, a version whose rows were all skipped by the prefix filter would
        // pass with nothing compared.
        EXPECT_GT(rows, 20) << surum;
    }
}

} // namespace
} // namespace tavelmor
