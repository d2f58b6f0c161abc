#include "core/db/sql.h"
#include "core/lib/cipher.h"
#include "declarations/framework/register/payroll_link.h"
#include "support/company_fixture.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// Payroll books in the schema "bordro", with their companies' table; the schema "eksik" lacks it.
class PayrollLink : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql(R"(CREATE SCHEMA IF NOT EXISTS bordro;
               CREATE TABLE bordro.TBLSIRKET (ISYERI integer, CP_YEDEK2 varchar(1));
               INSERT INTO bordro.TBLSIRKET VALUES (2, 'A'), (1, 'A'), (3, 'P');
               CREATE SCHEMA IF NOT EXISTS eksik)");
    }

    void Link(const QString& database, const QString& user, const QString& password)
    {
        Sql("DELETE FROM TBLPAKETDBPARAM");
        Sql(QString("INSERT INTO TBLPAKETDBPARAM (PERDBNAME, PERDBUSER, PERDBPASSW) VALUES ('%1', '%2', %3)")
                .arg(database, user, password.isNull() ? "NULL" : "'" + ProtectText(password) + "'"));
    }
};

TEST_F(PayrollLink, IsTheCompanysRowWhenItNamesBooksThatAnswer)
{
    EXPECT_FALSE(GetPaketBaglantisi()); // no row
    struct Case {
        const char* database;
        const char* user;
        QString password;
        bool linked;
    };
    for (const Case& c : {Case{"bordro", "BORDRO", "gizli", true}, Case{"bordro", "BORDRO", QString(), true},
                          Case{"bordro", "", "gizli", false}, Case{"", "BORDRO", "gizli", false},
                          Case{"eksik", "BORDRO", "gizli", false}, Case{"yok", "BORDRO", "gizli", false}}) {
        Link(c.database, c.user, c.password);
        const std::optional<TPaketBaglantiBilgileri> link = GetPaketBaglantisi();
        ASSERT_EQ(link.has_value(), c.linked) << c.database << "/" << c.user;
        if (link)
            EXPECT_EQ(std::tuple(link->dbName, link->user, link->password),
                      std::tuple(QString(c.database), QString(c.user), c.password));
    }
    // A failed probe inside a transaction leaves the transaction's work usable.
    Link("eksik", "BORDRO", "gizli");
    Transaction work;
    EXPECT_FALSE(GetPaketBaglantisi());
    EXPECT_EQ(SelectValue("SELECT PERDBNAME FROM PAKETDBPARAM").AsString(), "eksik");
    work.Commit();
}

TEST_F(PayrollLink, KnowsEveryWorkplaceInItsOrderTheClosedOnesToo)
{
    Link("bordro", "BORDRO", "gizli");
    const std::optional<TPaketBaglantiBilgileri> link = GetPaketBaglantisi();
    ASSERT_TRUE(link);
    EXPECT_EQ(PayrollWorkplaces(*link), (QStringList{"1", "2", "3"}));
}

} // namespace
} // namespace tavelmor
