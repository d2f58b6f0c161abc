#pragma once

// The payroll company that a withholding declaration draws its staff from. The payroll module supplies the link, or
// the company names the payroll books in PAKETDBPARAM; without either no declaration has one, and the register offers
// no payroll company.

#include "core/db/sql.h"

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
/// it names a database and a user and that database's companies can be read with its login; empty otherwise. Nothing
/// is shown.
std::optional<TPaketBaglantiBilgileri> GetPaketBaglantisi();
/// The row of PAKETDBPARAM, its password read back from its protected form, once the server lets its login in and its
/// database answers that login; empty when there is none, it lacks a name or a user, the server refuses the login, or
/// the database does not answer.
std::optional<TPaketBaglantiBilgileri> ReadPaketDbParam();

/// A connection to the payroll books with the link's own login, on the session's server, whose rights decide what it
/// may read. Raises where the server refuses the login.
ConnectionPtr PayrollConnection(const TPaketBaglantiBilgileri& link);

/// While it lives, this thread's statements read the payroll books on `PayrollConnection`: the session's login reads
/// none of them. The connection waits, when it goes, for the next reading of that login.
class PayrollReading {
public:
    explicit PayrollReading(const TPaketBaglantiBilgileri& link);
    ~PayrollReading();
    PayrollReading(const PayrollReading&) = delete;
    PayrollReading& operator=(const PayrollReading&) = delete;

    const ConnectionPtr& Connection() const { return connection_; }

private:
    ConnectionPtr connection_;
    std::optional<ConnectionScope> scope_;
};

/// The workplace codes of every payroll company, closed ones too: a workplace closed in the month still has that
/// month's payroll to declare. The lists offer only those in use.
QStringList PayrollWorkplaces(const TPaketBaglantiBilgileri& link);

} // namespace tavelmor
