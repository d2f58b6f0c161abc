#include "declarations/framework/declaration_factory.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

// Every version that a family registers is a table that builds. A patch that names a row its version before lacks, or
// adds one it has, fails here, before any window of the version is opened.

namespace tavelmor {
namespace {

TEST(DeclarationVersions, EveryRegisteredVersionBuildsItsTable)
{
    int versions = 0;
    for (const BeyannameTipiRow& family : BeyannameTipleri()) {
        for (const DeclarationVersion* version : DeclarationVersion::Of(family.tipi)) {
            ++versions;
            const QString name = GetBeyannameTipiText(family.tipi) + " " + version->Surum();
            try {
                const VersionDescriptor& descriptor = version->Descriptor();
                EXPECT_EQ(descriptor.tipi, family.tipi) << qPrintable(name);
                EXPECT_EQ(descriptor.surum, version->Surum()) << qPrintable(name);
            } catch (const EDescriptorKey& fault) {
                ADD_FAILURE() << qPrintable(name) << ": " << qPrintable(fault.Message);
            }
        }
    }
    // The sample family's version at least.
    EXPECT_GE(versions, 1);
}

// A total that a grid's column adds up stands under that column, and shows nothing while the column is scrolled out of
// sight. It is worked out by the window, and so disabled: of no width, it takes the focus neither by Tab nor when
// asked.
TEST(DeclarationVersions, EveryFieldThatAColumnAddsUpIsWorkedOutByTheWindow)
{
    int totals = 0;
    for (const BeyannameTipiRow& family : BeyannameTipleri()) {
        for (const DeclarationVersion* version : DeclarationVersion::Of(family.tipi)) {
            const VersionDescriptor& descriptor = version->Descriptor();
            for (const GridRow& grid : descriptor.grids) {
                for (const ColumnRow& column : grid.columns) {
                    const FieldRow* total = descriptor.fields.Find(column.sumTarget);
                    if (column.sumTarget.isEmpty() || !total)
                        continue;
                    ++totals;
                    EXPECT_TRUE(total->computed)
                        << qPrintable(GetBeyannameTipiText(family.tipi)) << " " << qPrintable(version->Surum()) << " "
                        << qPrintable(grid.name) << " " << qPrintable(column.name) << " " << qPrintable(total->control);
                }
            }
        }
    }
    EXPECT_GT(totals, 0);
}

} // namespace
} // namespace tavelmor
