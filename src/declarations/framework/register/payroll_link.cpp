#include "declarations/framework/register/payroll_link.h"

#include "core/db/connection.h"
#include "core/db/sql.h"
#include "core/lib/cipher.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "platform/services.h"

namespace tavelmor {

std::optional<TPaketBaglantiBilgileri> GetPaketBaglantisi()
{
    if (auto* service = FindService<PayrollLinkService>())
        return service->GetPaketBaglantisi();
    return ReadPaketDbParam();
}

std::optional<TPaketBaglantiBilgileri> ReadPaketDbParam()
{
    std::optional<TPaketBaglantiBilgileri> link;
    // A failed read is no link; the savepoint keeps an open transaction usable after it.
    try {
        Transaction read;
        const DbRow row = SelectRow("SELECT PERDBNAME, PERDBUSER, PERDBPASSW FROM PAKETDBPARAM");
        if (!row || row["PERDBNAME"].AsString().isEmpty() || row["PERDBUSER"].AsString().isEmpty())
            return std::nullopt;
        link = TPaketBaglantiBilgileri{.dbName = row["PERDBNAME"].AsString(),
                                       .user = row["PERDBUSER"].AsString(),
                                       .password = UnprotectText(row["PERDBPASSW"].AsString())};
        read.Commit();
    } catch (const Exception&) {
        return std::nullopt;
    }
    // The payroll books must be there for their own login: the server lets it in, and their companies' table answers
    // it. A refused login, as a wrong password, is no link.
    try {
        const PayrollReading reading(*link);
        Select("SELECT ISYERI FROM " + GetDBTableName(link->dbName, "TBLSIRKET") + " WHERE 1 = 2");
        return link;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

ConnectionPtr PayrollConnection(const TPaketBaglantiBilgileri& link)
{
    // The session's server and database, whose schema the payroll books are, under the payroll's login, with the
    // password that the server expects of a payroll login.
    TConnParam login = CompanyConnParam(link.dbName);
    login.Server.user = link.user;
    login.Server.password = Session().CalcNPDBPassWord(ptPayroll, link.user, link.password);
    ConnectionPtr connection = SharedConnection(login);
    connection->Open();
    return connection;
}

PayrollReading::PayrollReading(const TPaketBaglantiBilgileri& link) : connection_(PayrollConnection(link))
{
    scope_.emplace(connection_);
}

PayrollReading::~PayrollReading()
{
    scope_.reset();
    HandOverConnection(std::move(connection_));
}

QStringList PayrollWorkplaces(const TPaketBaglantiBilgileri& link)
{
    const PayrollReading reading(link);
    return SelectTexts("SELECT ISYERI FROM " + GetDBTableName(link.dbName, "TBLSIRKET") + " ORDER BY ISYERI");
}

} // namespace tavelmor
