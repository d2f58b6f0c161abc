/*
 * Founds a test company in its own database and keeps one session on it attached for the module's
 * code. Each login replaces that session, while SQL for setup and checks runs on connections
 * beside it. Settings take effect through a new login, so the helpers that change them end with
 * one.
 */
#include "support/company_fixture.h"

#include "core/db/connection.h"
#include "core/session/login.h"
#include "platform/clock.h"
#include "platform/errors.h"

namespace tavelmor {

CompanyTest::CompanyTest() : messages([](const QString& problem) { ADD_FAILURE() << problem.toStdString(); })
{
    FoundTestCompany(database);
}

CompanyTest::~CompanyTest()
{
    // The session goes before the body ends, because the database it works on is a member
    // destroyed after it.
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
    // A server set by `LoginThrough` stays in use for every later login of the test. The
    // assignment destroys the previous session, so references from earlier logins are then
    // invalid.
    session_ = OpenSession(server_.value_or(database.Settings()), company, branch, user);
    AttachSession(session_.get());
    session_->SetModulNo(kOwnMessageModule);
    return *session_;
}

TBasisClass& CompanyTest::LoginThrough(const ConnectionSettings& server)
{
    server_ = server;
    return LoginAs();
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

void CompanyTest::LetUsersRead(const QString& tables)
{
    // GRANT takes no expression for a role, so the block builds the statement at run time; `%I`
    // quotes the role's name as an identifier.
    Sql(QString("DO $$ BEGIN EXECUTE format('GRANT SELECT ON %1 TO %I', reading_role()); END $$").arg(tables));
}

QString CompanyTest::Sql(const QString& statements)
{
    return RowsText(database.AsSession().Execute(statements));
}

void CompanyTest::Configure(const QString& statements)
{
    Sql(statements);
    // This logs in with the defaults: a test working as another user is the first administrator
    // again afterwards and must repeat its own login.
    LoginAs();
}

void CompanyTest::SetSpecialParameter(const QString& section, const QString& name, const QString& value)
{
    // Quotes are doubled in the value only, so "A'B" is stored intact.
    Configure(
        QString(
            R"(INSERT INTO kovrel.PRGOZELPRM (PAKETNO, SIRKET_KODU, ISLETME_KODU, SUBE_KODU, GRUPKOD, ANAHTAR, DEGER)
                         VALUES ('0', '%1', 1, 0, '%2', '%3', '%4'))")
            .arg(testCompany, section, name, QString(value).replace(u'\'', "''")));
}

// Only `Exception` is turned into text; anything else thrown passes through to the test.
QString CompanyTest::Refusal(const std::function<void()>& action)
try {
    action();
    return {};
} catch (const Exception& error) {
    return error.Message;
}

std::shared_ptr<TKovrelBaseDbConnection> CompanyTest::OdbcConnection()
{
    ConnectionSettings server = database.Settings();
    // The host carries a whole ODBC connection string; a port of 0 becomes 5432.
    server.host = QString("Driver=PostgreSQL Unicode;Server=%1;Port=%2;Database=%3;ByteaAsLongVarBinary=1;"
                          "BoolsAsChar=0;LFConversion=0;CommLog=0")
                      .arg(server.host)
                      .arg(server.port > 0 ? server.port : 5432)
                      .arg(server.database);
    return CreateDBXConnection({server, testCompany});
}

} // namespace tavelmor
