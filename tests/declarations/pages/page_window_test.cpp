#include "declarations/pages/declaration_page_form.h"
#include "support/company_fixture.h"
#include "ui/forms/form_registry.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavelmor::pages {
namespace {

class PageWindow : public CompanyTest {};

TEST_F(PageWindow, NamesTheCurrencyAsTheSessionDoes)
{
    for (const char* currency : {"YTL", "TL"}) {
        Session().TamParaBr = currency;
        std::unique_ptr<TBasisKovForm> window(ProgramRegistration::Find("TFrmKdvBeyan")
                                                  ->Run(ProgramContext{.module = 12, .program = 240, .argument = "0"}, false));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->FindComponent("CBParaBirim")->Text(), currency);
    }
}

} // namespace
} // namespace tavelmor::pages
