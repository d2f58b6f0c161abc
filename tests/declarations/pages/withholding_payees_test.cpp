#include "platform/widgets/user_input.h"
#include "support/company_fixture.h"
#include "ui/forms/form_registry.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

using WithholdingPayees = CompanyTest;

/// Closes the window as the user does and lets the program go on as it would: the list loads what it put off, and
/// the window is freed, while the test's session is there. Left pending, the load would run in a later test, without
/// a session, and stop it on an error box.
void Close(TBasisKovForm* window)
{
    const QPointer<TBasisKovForm> closing(window);
    EXPECT_TRUE(window->close());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closing);
}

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
    Close(window);
}

TEST_F(WithholdingPayees, ALineChangedIsSavedBeforeAnotherPayeeIsShown)
{
    Sql("INSERT INTO TBLMUHTASAR_TABLO3 (AYKODU, UNVAN_ADRES, TUR, MATRAH, VERGI) VALUES ('3', 'Ahmet', '041', 20000, "
        "4000), ('3', 'Zeynep', '021', 10000, 2000)");
    TBasisKovForm* window =
        ProgramRegistration::Find("TMtasarEkFrm")->Run(ProgramContext{.module = 12, .program = 237}, false);
    ASSERT_NE(window, nullptr);
    Component& month = *window->FindComponent("AYKODU");
    Component& payee = *window->FindComponent("UNVAN_ADRES");
    // The tax of the line shown changed, then Zeynep's April typed: the changed line is stored under its own key,
    // and April's line of Zeynep begins empty.
    const auto changeTaxThenTypeZeynepsApril = [&](const QString& changed, const QString& tax) {
        ASSERT_TRUE(EnterValue(*window->FindComponent("VERGI"), tax));
        ASSERT_TRUE(EnterValue(month, "4"));
        ASSERT_TRUE(EnterValue(payee, "Zeynep"));
        EXPECT_EQ(Sql("SELECT AYKODU, trim_scale(VERGI) FROM TBLMUHTASAR_TABLO3 WHERE UNVAN_ADRES = '" + changed + "'"),
                  "3|" + tax);
        EXPECT_EQ(window->FindComponent("AYKODU")->Text(), "4");
        EXPECT_EQ(window->FindComponent("TUR")->Text(), "");
    };
    ASSERT_TRUE(EnterValue(month, "3"));
    ASSERT_TRUE(EnterValue(payee, "Ahmet"));
    // Another month and payee typed over the changed line: the line keeps its own key and its change.
    changeTaxThenTypeZeynepsApril("Ahmet", "4100");
    ASSERT_TRUE(EnterValue(month, "3"));
    ASSERT_TRUE(EnterValue(payee, "Zeynep"));
    EXPECT_EQ(window->FindComponent("TUR")->Text(), "021");
    // Another month typed for the same payee: the line keeps its change, and the payee's line of that month begins.
    changeTaxThenTypeZeynepsApril("Zeynep", "2100");
    Close(window);
}

} // namespace
} // namespace tavelmor
