#include "core/db/sql.h"
#include "core/lib/cipher.h"
#include "declarations/framework/register/payroll_link.h"
#include "support/company_fixture.h"
#include "support/test_database.h"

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
                          Case{"bordro", "kimse", "gizli", false}, Case{"eksik", "BORDRO", "gizli", false},
                          Case{"yok", "BORDRO", "gizli", false}}) {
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

// The books are read with the login that the row names, as the server checks it: a wrong password is no link, where the
// session's own login read them whatever the row said, and what they show is what that login may read.
TEST_F(PayrollLink, IsReadWithItsOwnLoginAsTheServerChecksIt)
{
    AddPasswordLogin("bordro_okur", "Bordro-Parolasi7");
    Sql(R"(CREATE SCHEMA IF NOT EXISTS kendi;
           CREATE VIEW kendi.TBLSIRKET AS SELECT ISYERI FROM bordro.TBLSIRKET WHERE current_user = 'bordro_okur')");
    Link("kendi", "bordro_okur", "yanlis");
    EXPECT_FALSE(GetPaketBaglantisi());
    Link("kendi", "bordro_okur", "Bordro-Parolasi7");
    const std::optional<TPaketBaglantiBilgileri> link = GetPaketBaglantisi();
    ASSERT_TRUE(link);
    EXPECT_EQ(PayrollWorkplaces(*link), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(SelectValue("SELECT COUNT(*) FROM kendi.TBLSIRKET").AsInteger(), 0); // the session's login
}

} // namespace
} // namespace tavelmor
