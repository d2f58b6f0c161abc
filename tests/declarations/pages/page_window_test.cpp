#include "declarations/pages/annex_form.h"
#include "declarations/pages/declaration_page_form.h"
#include "declarations/pages/definition.h"
#include "support/dialog_script.h"
#include "support/company_fixture.h"
#include "ui/forms/form_registry.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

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

TEST_F(PageWindow, TheIncomeStatementFetchesFromTheBooksOnlyOnAHostThatHasIt)
{
    DefinitionNode incomeStatement;
    for (const DefinitionNode& annex : Definition::FromResource("GeciciByn").EkAlanlar()) {
        if (annex.Text("Id") == "Ek6")
            incomeStatement = annex;
    }
    ASSERT_FALSE(incomeStatement.IsNull());
    const TOnayliVer host = Session().OnayliVer;
    const auto restore = qScopeGuard([&] { Session().OnayliVer = host; });
    for (const auto& [version, shown] : {std::pair{TOnayliVer{9, 0, 31}, false}, std::pair{TOnayliVer{9, 0, 32}, true}}) {
        Session().OnayliVer = version;
        bool seen = !shown;
        InNextDialog([&](TBasisKovForm& window) { seen = window.FindComponent("tbGetir")->Visible(); });
        ShowAnnex(AnnexOpening{.key = {"20252010203", "GeciciByn", u'S', {}},
                               .annex = incomeStatement,
                               .start = QDate(2025, 1, 1),
                               .end = QDate(2025, 3, 31),
                               .year = "2025",
                               .month = "1",
                               .donemTipi = "3aylik"});
        EXPECT_EQ(seen, shown) << version.Release;
    }
}

} // namespace
} // namespace tavelmor::pages
