#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/declaration_source.h"
#include "declarations/framework/xml/xml_writer.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

// Every version that a family registers is a table that builds, whose file rows name what the writer knows. A patch
// that names a row its version before lacks fails here, before any window of it is opened.

namespace tavelmor {
namespace {

/// A declaration of the version with nothing entered.
class EmptyDeclaration : public DeclarationSource {
public:
    explicit EmptyDeclaration(const VersionDescriptor& version)
    {
        data.BeyannameTipi = version.tipi;
        data.Surum = version.surum;
        data.BasYil = data.BitYil = 2025;
        data.BasAy = data.BitAy = 1;
    }
    const TBeyannameBaseData& BeyannameBaseData() const override { return data; }
    QString GetSurum() const override { return data.Surum; }
    QString GetOrginalCaption() const override { return {}; }
    Variant FieldValue(const QString&) const override { return {}; }
    int GridRowCount(const QString&) const override { return 1; }
    Variant CellValue(const QString&, int, const QString&) const override { return {}; }
    bool ValidateFormData() override { return true; }
    void RaiseBeyanErr(const Caption&) override { Abort(); }

    TBeyannameBaseData data;
};

/// The fill of the version's rows alone, without its checks.
class RowsOnly : public TBeyannameXmlHazirla {
public:
    using TBeyannameXmlHazirla::TBeyannameXmlHazirla;

protected:
    bool ValidateFormData() override { return true; }
};

TEST(DeclarationVersions, EveryRegisteredVersionBuildsItsTableAndItsFileRows)
{
    int versions = 0;
    for (const BeyannameTipiRow& family : BeyannameTipleri()) {
        for (const DeclarationVersion* version : DeclarationVersion::Of(family.tipi)) {
            ++versions;
            const QString name = GetBeyannameTipiText(family.tipi) + " " + version->Surum();
            try {
                const VersionDescriptor& descriptor = version->Descriptor();
                EXPECT_EQ(descriptor.surum, version->Surum());
                EmptyDeclaration declaration(descriptor);
                EXPECT_TRUE(RowsOnly(declaration, &descriptor).Build()) << qPrintable(name);
            } catch (const EDescriptorKey& fault) {
                ADD_FAILURE() << qPrintable(name) << ": " << qPrintable(fault.Message);
            }
        }
    }
    // The sample family's version at least.
    EXPECT_GE(versions, 1);
}

} // namespace
} // namespace tavelmor
