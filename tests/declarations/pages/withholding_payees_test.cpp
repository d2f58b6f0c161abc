#include "platform/widgets/user_input.h"
#include "support/company_fixture.h"
#include "ui/forms/form_registry.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

using WithholdingPayees = CompanyTest;

TEST_F(WithholdingPayees, APayeeOfTheMonthShowsHisLineAndAnotherStartsOne)
{
    Sql("INSERT INTO TBLMUHTASAR_TABLO3 (AYKODU, UNVAN_ADRES, TUR, MATRAH) VALUES ('3', 'Ali Kaya, Ankara', '021', 100)");
    TBasisKovForm* window =
        ProgramRegistration::Find("TMtasarEkFrm")->Run(ProgramContext{.module = 12, .program = 237}, false);
    ASSERT_NE(window, nullptr);
    Component& month = *window->FindComponent("AYKODU");
    Component& payee = *window->FindComponent("UNVAN_ADRES");
    EXPECT_THROW(EnterValue(month, "13"), EAbort);
    ASSERT_TRUE(EnterValue(month, "3"));
    ASSERT_TRUE(EnterValue(payee, "Ali Kaya, Ankara"));
    EXPECT_EQ(window->FindComponent("TUR")->Text(), "021");
    ASSERT_TRUE(EnterValue(payee, "Veli Can, İzmir"));
    EXPECT_EQ(window->FindComponent("TUR")->Text(), "");
    EXPECT_EQ(window->FindComponent("AYKODU")->Text(), "3");
    window->close();
}

} // namespace
} // namespace tavelmor
