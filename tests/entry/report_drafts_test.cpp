/*
 * Saves drafts of the chart list through the draft engine, runs them through the draft service and
 * compares the account codes in the result sheet. SetUp provides the accounts and starts the
 * module, SaveDraft stores a draft and returns its number, and Run opens the report and reads its
 * first column. The tests cover filters given with a run, restrictions stored in a draft and the
 * right to the report behind it.
 */
#include "core/db/sql.h"
#include "core/session/module_exports.h"
#include "core/session/session.h"
#include "platform/services.h"
#include "reporting/drafts/report_draft_engine.h"
#include "reporting/parameters/report_form.h"
#include "reporting/result/result_form.h"
#include "support/company_fixture.h"
#include "ui/forms/data_module.h"
#include "ui/forms/unattended_report.h"
#include "ui/workbook/worksheet.h"

#include <QJsonArray>

namespace tavelmor {
namespace {

constexpr auto kChartListKey = "3.0_6E1892C6-9BC0-4D46-A18F-8E0B430190AF";

// Works with four accounts, 100, 102, 120 and 153, so an expected list shows directly which of
// them a filter let through.
class ReportDrafts : public CompanyTest {
protected:
    void SetUp() override
    {
        // The base class goes first, as the inserts need its company; the module starts last,
        // since Run looks for windows in its data module.
        CompanyTest::SetUp();
        for (const char* account : {"100", "102", "120", "153"})
            Sql(QString("INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_BLKZ, CALIS_TIP, HS_ADI) "
                        "VALUES ('%1', 'A', 'A', 'B', 'Hesap %1')")
                    .arg(account));
        InitDll(&Session(), 12);
    }
    ~ReportDrafts() override { ModulKapat(); }

    /// A draft of the chart list, for everybody: all accounts, the highest first, unless `restrictions` says more.
    int SaveDraft(const QString& restrictions = "[]")
    {
        auto draft = std::make_unique<TRaporTaslakBilgi>();
        draft->RapForDataRapno = kChartListKey;
        draft->ModulNo = 12;
        draft->ProgramNo = 100;
        draft->YetkilendirmeTipi = TRaporTaslakYetkilendirmeTipi::tytTumKullanicilar;
        // The restrictions are pasted in as JSON text, so the argument must be a whole array.
        draft->SetRapForDataOnSorgu(QString(R"({"controls":{"hesapTuru":"0"},
            "criteria":{"order":[{"descending":true,"field":"HESAP_KODU","subtotal":false}],"restrictions":%1}})")
                                        .arg(restrictions)
                                        .toUtf8());
        TRaporTaslakEngine engine;
        // The draft is handed over by move and must not be read afterwards; its number is taken
        // from the engine's list instead.
        EXPECT_TRUE(engine.RaporTaslakBilgiKaydet(std::move(draft)).Ok());
        return engine.UserRaporTaslakBilgiList.at(0)->RapForDataSirano;
    }

    /// The first column of the result that the draft's run opened.
    QStringList Run(int draft, const QJsonArray& filters)
    {
        RequireService<ReportDraftService>().SerbestRaporCalistir(draft, {{"FILTERS", filters}});
        // Windows of earlier runs in a test may still be open, so the loop does not stop at the
        // first match: the last one in the list wins.
        TRaporForm* result = nullptr;
        for (TBasisKovForm* window : TBasGFrmDM::Current()->OpenFormList()) {
            if (auto* parameters = dynamic_cast<TOnSorguForm*>(window); parameters && parameters->ActiveRaporForm())
                result = parameters->ActiveRaporForm();
        }
        // An empty list can therefore mean that no result window opened, as well as a report
        // without rows.
        if (!result)
            return {};
        // The sheet may be read only once the report has finished.
        result->WaitForReport();
        QStringList codes;
        const Worksheet& sheet = result->Report.Book.Sheet();
        // Reading starts at row 2 and ends at the first empty cell: with all four accounts that is
        // rows 2 to 5.
        for (int row = 2; !sheet.TextRC(row, 1).isEmpty(); ++row)
            codes << sheet.TextRC(row, 1);
        return codes;
    }
};

TEST_F(ReportDrafts, AMenuOrAWindowRunsADraftWithItsOwnFilters)
{
    const int draft = SaveDraft();
    EXPECT_EQ(Run(draft, {}), (QStringList{"153", "120", "102", "100"}));
    // The value of IN is split at the comma; the draft's descending order still applies, so 120
    // comes before 100.
    EXPECT_EQ(Run(draft, {QJsonObject{{"FIELDNAME", "HESAP_KODU"}, {"OPR", "IN"}, {"VALUE", "100,120"}}}),
              (QStringList{"120", "100"}));
    // A filter is a value of one of the report's fields, never SQL.
    EXPECT_EQ(Run(draft, {QJsonObject{{"FIELDNAME", "HESAP_KODU"}, {"OPR", "EQ"}, {"VALUE", "1' OR '1'='1"}}}),
              QStringList{});
    // An unknown field or operator is refused with an exception, while an odd value above is
    // merely compared and matches no account.
    EXPECT_THROW(Run(draft, {QJsonObject{{"FIELDNAME", "1=1) OR (HESAP_KODU"}, {"OPR", "EQ"}, {"VALUE", "1"}}}),
                 EKovrelWarning);
    EXPECT_THROW(Run(draft, {QJsonObject{{"FIELDNAME", "HESAP_KODU"}, {"OPR", "OR"}, {"VALUE", "1"}}}), EKovrelWarning);
    EXPECT_THROW(Run(draft + 1, {}), EKovrelWarning);
}

TEST_F(ReportDrafts, WhatAnotherUserStoredReachesSQLOnlyAsTheReportsFieldsAndValues)
{
    // Stored restrictions keep the same rule: a value with quotes matches nothing, type 9 with two
    // values finds both accounts, and a field that the report does not have throws.
    EXPECT_EQ(Run(SaveDraft(R"([{"field":"HESAP_KODU","type":0,"values":["100' OR '1'='1"]}])"), {}), QStringList{});
    EXPECT_EQ(Run(SaveDraft(R"([{"field":"HESAP_KODU","type":9,"values":["100","153"]}])"), {}),
              (QStringList{"153", "100"}));
    EXPECT_THROW(Run(SaveDraft(R"([{"field":"HESAP_KODU = HESAP_KODU OR 1","type":0,"values":["1"]}])"), {}),
                 EKovrelWarning);
}

TEST_F(ReportDrafts, ARunTakesOnlyItsOwnFiltersAndNeedsTheRightToTheDraftsReport)
{
    const int draft = SaveDraft();
    EXPECT_EQ(Run(draft, {QJsonObject{{"FIELDNAME", "HESAP_KODU"}, {"OPR", "IN"}, {"VALUE", "100,120"}}}),
              (QStringList{"120", "100"}));
    // The second run gives all four accounts again, so the filters of the first were not kept in
    // the draft.
    EXPECT_EQ(Run(draft, {}), (QStringList{"153", "120", "102", "100"}));

    // The draft is public, yet the report that it is a draft of stays closed to a user without a right to it.
    const UserKey ayse = AddUser("AYSE");
    // The module is closed before the user changes and started afterwards, so that its menu is
    // built with the new user's rights.
    const auto loginAs = [this] {
        ModulKapat();
        LoginAs("AYSE");
        InitDll(&Session(), 12);
    };
    loginAs();
    EXPECT_EQ(Run(draft, {}), QStringList{});
    EXPECT_TRUE(messages.Told("yetkiniz yok"));
    // The right is given to program 100, the one stored in the draft, not to the draft itself.
    Books().Grant(ayse, 100, rightQuery);
    loginAs();
    EXPECT_EQ(Run(draft, {}), (QStringList{"153", "120", "102", "100"}));
}

} // namespace
} // namespace tavelmor
