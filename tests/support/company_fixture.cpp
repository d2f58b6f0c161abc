#include "support/company_fixture.h"

#include "core/db/connection.h"
#include "core/session/login.h"
#include "platform/clock.h"

namespace tavelmor {

CompanyTest::CompanyTest() : messages([](const QString& problem) { ADD_FAILURE() << problem.toStdString(); })
{
    FoundTestCompany(database);
}

CompanyTest::~CompanyTest()
{
    session_.reset();
    AttachSession(nullptr);
    ResetClock();
    for (const Notice& notice : messages.unclaimed)
        ADD_FAILURE() << "nothing claimed the notice " << Describe(notice).toStdString();
}

void CompanyTest::SetUp()
{
    LoginAs();
}

TBasisClass& CompanyTest::LoginAs(const QString& user, int branch, const QString& company)
{
    session_ = OpenSession(database.Settings(), company, branch, user);
    AttachSession(session_.get());
    session_->SetModulNo(kOwnMessageModule);
    return *session_;
}

UserKey CompanyTest::AddUser(const QString& name, int branch)
{
    const UserKey user{testCompany, branch, name};
    Books().AddUser(user);
    return user;
}

Administration CompanyTest::Books()
{
    return Administration(database.Admin());
}

QString CompanyTest::Sql(const QString& statements)
{
    return RowsText(database.AsSession().Execute(statements));
}

std::shared_ptr<TKovrelBaseDbConnection> CompanyTest::OdbcConnection()
{
    ConnectionSettings server = database.Settings();
    server.host = QString("Driver=PostgreSQL Unicode;Server=%1;Port=%2;Database=%3;ByteaAsLongVarBinary=1;"
                          "BoolsAsChar=0;LFConversion=0;CommLog=0")
                      .arg(server.host)
                      .arg(server.port > 0 ? server.port : 5432)
                      .arg(server.database);
    return CreateDBXConnection({server, testCompany});
}

} // namespace tavelmor
