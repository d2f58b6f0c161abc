#include "core/lib/lookup.h"
#include "declarations/pages/annex_form.h"
#include "declarations/pages/declaration_page_form.h"
#include "declarations/pages/definition.h"
#include "platform/services.h"
#include "platform/widgets/user_input.h"
#include "support/company_fixture.h"
#include "support/dialog_script.h"
#include "ui/forms/form_registry.h"
#include "ui/html/dom_bridge.h"
#include "ui/html/web_browser.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <memory>

namespace tavelmor::pages {
namespace {

class PageWindow : public CompanyTest {};

TEST_F(PageWindow, NamesTheCurrencyAsTheSessionDoes)
{
    for (const char* currency : {"YTL", "TL"}) {
        // Set before the window is created, and a new window is opened for each currency, so the
        // text checked is the one it takes on opening.
        Session().TamParaBr = currency;
        std::unique_ptr<TBasisKovForm> window(
            ProgramRegistration::Find("TFrmKdvBeyan")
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
    // The node stays null if no annex has the Id, and the test stops here instead of opening an
    // empty annex.
    ASSERT_FALSE(incomeStatement.IsNull());
    const TOnayliVer host = Session().OnayliVer;
    // The session is shared with whatever runs next, so the version is put back even when an
    // assertion ends the test early.
    const auto restore = qScopeGuard([&] { Session().OnayliVer = host; });
    // The two versions lie on either side of the limit: release 31 hides the button and 32 shows
    // it.
    for (const auto& [version, shown] :
         {std::pair{TOnayliVer{9, 0, 31}, false}, std::pair{TOnayliVer{9, 0, 32}, true}}) {
        Session().OnayliVer = version;
        // Starts as the opposite of what is expected, so the check below also fails if the dialog
        // never opens and the callback never runs.
        bool seen = !shown;
        // Registered before ShowAnnex, because the callback has to look at the window while the
        // dialog is open.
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

TEST_F(PageWindow, TheWithholdingReturnAsksForItsTaxOfficeOnlyOnAHostThatHasIt)
{
    const TOnayliVer host = Session().OnayliVer;
    const auto restore = qScopeGuard([&] { Session().OnayliVer = host; });
    for (const auto& [version, asked] :
         {std::pair{TOnayliVer{9, 0, 18}, false}, std::pair{TOnayliVer{9, 0, 19}, true}}) {
        Session().OnayliVer = version;
        std::unique_ptr<TBasisKovForm> opened(
            ProgramRegistration::Find("TFrmMuhtasarBeyan")
                ->Run(ProgramContext{.module = 12, .program = 238, .argument = "0"}, false));
        // PageShown belongs to the page form, not to the base class that Run returns, hence the
        // cast and the check for null.
        auto* window = dynamic_cast<TFrmBeyanHtml*>(opened.get());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->FindComponent("txtVdKod")->Visible(), asked) << version.Release;
        // A month is chosen first, so that the empty tax office is the only thing left that can
        // keep the page from opening.
        ASSERT_TRUE(ClickComponent(*window->FindComponent("ChbAy3")));
        // An office left empty keeps the period tab, and says so; a host without the office lets the page open.
        ClickComponent(*window->FindComponent("TsBeyanHtml"));
        EXPECT_EQ(window->PageShown(), !asked) << version.Release;
        // The message has to be absent on the older host too; a page that opened but still
        // complained would fail here.
        EXPECT_EQ(messages.Told(13687), asked) << version.Release;
    }
}

// The withholding page's own line under the print margins holds the payroll's company codes, which show only in the
// parameters, where the margins do not: hidden with its panel alone, that field's caption still gave the margins'
// "Sol" its width, and the caption stood far from its box.
TEST_F(PageWindow, TheWithholdingPagesPrintMarginsKeepTheirCaptionsAsTheOtherPagesDo)
{
    // Gives the widths the three captions ask for, joined into one text so that a mismatch shows
    // them all. The size hint is what a caption needs by itself, whatever room the layout gives
    // it.
    const auto captionWidths = [](const char* windowClass, int program) {
        std::unique_ptr<TBasisKovForm> window(
            ProgramRegistration::Find(windowClass)
                ->Run(ProgramContext{.module = 12, .program = program, .argument = "0"}, false));
        QStringList widths;
        for (const char* caption : {"CmbSayfaNo_L", "NedtSol_L", "NedtUst_L"})
            widths << QString::number(dynamic_cast<QWidget*>(window->FindComponent(caption))->sizeHint().width());
        return widths.join(u'|').toStdString();
    };
    // The VAT page serves as the measure. Fixed pixel widths would change with the font and the
    // machine.
    EXPECT_EQ(captionWidths("TFrmMuhtasarBeyan", 238), captionWidths("TFrmKdvBeyan", 240));
}

/// Chooses one tax office, and keeps what each list asked for.
class ChoosingOffice : public LookupService {
public:
    QString Choose(const LookupRequest& request) override
    {
        QStringList columns;
        for (const LookupColumn& column : request.Columns)
            columns << column.FieldName;
        // The whole request goes into one text, so that two requests can be compared at once in
        // table, columns, title and restriction.
        asked << request.Table + "|" + columns.join(u',') + "|" + request.Title.Text() + "|" + request.Restriction;
        return "006250";
    }
    void QuickView(const QuickViewRequest&) override {}
    QStringList asked;
};

TEST_F(PageWindow, ThePagesAndThePeriodTabsTaxOfficeListAreOne)
{
    // An office that the register would not offer is still one the declaration may be given at.
    Sql(R"(INSERT INTO TBLBYNVERGIDAIRE (VDKOD, VDIL, VDAD, DURUM) VALUES ('006250', 'Ankara', 'Kavaklıdere', 'P'))");
    ChoosingOffice lookup;
    const ScopedService<LookupService> service(lookup);
    std::unique_ptr<TBasisKovForm> withholding(
        ProgramRegistration::Find("TFrmMuhtasarBeyan")
            ->Run(ProgramContext{.module = 12, .program = 238, .argument = "0"}, false));
    ASSERT_NE(withholding, nullptr);
    ASSERT_TRUE(ClickComponent(*withholding->FindComponent("NRtxtVdKod")));
    // The lookup returned only the code 006250; the name comes from the row inserted above.
    EXPECT_EQ(withholding->FindComponent("txtVDAd")->Text(), "Kavaklıdere");
    // The answer is queued before the window goes, because closing it asks a question.
    messages.AnswerNext(Answer::No);
    withholding.reset();

    std::unique_ptr<TBasisKovForm> opened(
        ProgramRegistration::Find("TFrmKdvBeyan")
            ->Run(ProgramContext{.module = 12, .program = 240, .argument = "0"}, false));
    auto* vat = dynamic_cast<TFrmBeyanHtml*>(opened.get());
    ASSERT_NE(vat, nullptr);
    // The period has to be chosen before the page tab opens; the page's document is used right
    // after.
    ASSERT_TRUE(ClickComponent(*vat->FindComponent("ChbAy3")));
    ASSERT_TRUE(ClickComponent(*vat->FindComponent("TsBeyanHtml")));
    // The office's list fills its code alone, whatever fields the button names; the name is the user's to type.
    vat->Browser().Dom().OnCommand("SelfRhbCall=txtVDAdi-VdKod2");
    EXPECT_EQ(vat->Browser().Dom().Read().Value("TxtVDKod"), "006250");
    EXPECT_EQ(vat->Browser().Dom().Read().Value("txtVDAdi"), "");
    // One request from each window. The count is asserted because the next lines index the list,
    // which would be out of range if a button had asked for nothing.
    ASSERT_EQ(lookup.asked.size(), 2);
    EXPECT_EQ(lookup.asked[0], lookup.asked[1]);
    EXPECT_TRUE(lookup.asked[0].startsWith("BYNVERGIDAIRE|VDKOD,VDAD,VDIL|")) << lookup.asked[0].toStdString();
    // The second window is destroyed only when the test ends, so its answer has to be waiting by
    // then.
    messages.AnswerNext(Answer::No);
}

} // namespace
} // namespace tavelmor::pages
