#pragma once

// The payroll company that a withholding declaration draws its staff from. The payroll module supplies the link;
// without it no declaration has one, and the register offers no payroll company.

#include <QString>
#include <QStringList>

#include <optional>

namespace tavelmor {

/// Where the payroll books are: the database name under which their tables are addressed, and its login.
struct TPaketBaglantiBilgileri {
    QString dbName;
    QString user;
    QString password;
};

/// Supplied by the payroll module.
struct PayrollLinkService {
    virtual ~PayrollLinkService() = default;
    /// The payroll database, when its parameters are set and it answers; empty otherwise.
    virtual std::optional<TPaketBaglantiBilgileri> GetPaketBaglantisi() = 0;
};

/// The payroll database, or empty when there is no payroll link.
std::optional<TPaketBaglantiBilgileri> GetPaketBaglantisi();

/// The workplace codes of the payroll companies that are in use ("CP_YEDEK2 = 'A'").
QStringList PayrollWorkplaces(const TPaketBaglantiBilgileri& link);

} // namespace tavelmor
