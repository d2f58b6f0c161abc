#pragma once

// The payroll company that a withholding declaration draws its staff from. The payroll module supplies the link, or
// the company names the payroll books in PAKETDBPARAM; without either no declaration has one, and the register offers
// no payroll company.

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

/// The payroll database: the payroll module's link when it supplies one, else the company's row of PAKETDBPARAM when
/// it names a database and a user and that database's companies can be read; empty otherwise. Nothing is shown.
std::optional<TPaketBaglantiBilgileri> GetPaketBaglantisi();
/// The row of PAKETDBPARAM, its password read back from its protected form, once its database answers; empty when
/// there is none, it lacks a name or a user, or the database does not answer.
std::optional<TPaketBaglantiBilgileri> ReadPaketDbParam();

/// The workplace codes of every payroll company, closed ones too: a workplace closed in the month still has that
/// month's payroll to declare. The lists offer only those in use.
QStringList PayrollWorkplaces(const TPaketBaglantiBilgileri& link);

} // namespace tavelmor
