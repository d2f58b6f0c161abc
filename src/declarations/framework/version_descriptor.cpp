#include "declarations/framework/version_descriptor.h"

namespace tavelmor {

void RaiseDescriptorKey(const QString& key)
{
    // A fault of a version's table, found when the table is first built: the key says which row.
    throw EDescriptorKey(key);
}

Decimal ComputedRule::ShareValue(const QString& text)
{
    const QStringList parts = text.trimmed().split('/');
    bool ok = parts.size() == 2;
    const int numerator = ok ? parts[0].trimmed().toInt(&ok) : 0;
    const int denominator = ok ? parts[1].trimmed().toInt(&ok) : 0;
    return ok && denominator > 0 ? Decimal(numerator) / Decimal(denominator) : Decimal();
}

RowList<RequiredRow> IdentityRequiredRows()
{
    // The preparer is the taxpayer itself (the first capacity), so its numbers are the taxpayer's.
    constexpr char kTaxNumber[] = "1234567890";
    return {
        {.target = "txtVergiKimlikNo", .value = kTaxNumber},
        {.target = "txtSoyadi", .value = "ORNEK TICARET"},
        {.target = "txtIrtibatTel__1", .value = "312"},
        {.target = "txtIrtibatTel__2", .value = "5550101"},
        {.target = "txtDuzenlemeVergiKNo", .value = kTaxNumber},
        {.target = "txtDuzenlemeSoyadi", .value = "ORNEK TICARET"},
        {.target = "txtDuzenlemeTelNo__1", .value = "312"},
        {.target = "txtDuzenlemeTelNo__2", .value = "5550101"},
    };
}

VersionDescriptor VersionDescriptor::Next(const QString& next) const
{
    VersionDescriptor descriptor = *this;
    descriptor.surum = next;
    return descriptor;
}

QString VersionDescriptor::KodVer() const
{
    const QString prefix = BeyannameTipiBilgisi(tipi).kodVerOnEki;
    return prefix.isEmpty() ? QString() : prefix + "_" + surum;
}

QString VersionDescriptor::FileCode() const
{
    return fileCode.isEmpty() ? KodVer() : fileCode;
}

} // namespace tavelmor
