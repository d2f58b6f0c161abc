/*
 * Checks how a report draft gets its dynamic date rules and how those rules put dates back into
 * the form. FillDateRules makes rules from the form's date edits and date criteria;
 * UpdateDinamikTarihFields computes them and writes each result to the control or criterion value
 * that the rule points at. Both run against a small report form, and the fixture fixes today's
 * date so that the results do not move.
 */
#include "platform/clock.h"
#include "reporting/drafts/draft_dates.h"
#include "reporting/drafts/report_draft.h"
#include "reporting/parameters/report_form.h"
#include "support/company_fixture.h"
#include "ui/controls/controls.h"
#include "ui/forms/data_module.h"

namespace tavelmor {
namespace {

using enum RestrictionType;

class TTarihliRapor : public TOnSorguForm {
public:
    explicit TTarihliRapor(const ProgramContext& context) : TOnSorguForm(context)
    {
        Form{Field{Tarih_L, Tarih__1, Tarih__2}, Field{"Vade", Vade}}.AttachTo(Sayfa);
        AddReportPage(Sayfa);
        // Criteria name a field by its place in this list, counted from 0, so field 1 is the date.
        OfferFields({{"Kod", "KOD"}, {"Fiş Tarihi", "FIS_TARIHI", ftDate}, {"Tutar", "TUTAR", ftFloat}});
    }

    TDateEdit& Tarih__1 = Add<TDateEdit>("Tarih__1");
    TDateEdit& Tarih__2 = Add<TDateEdit>("Tarih__2");
    TDateEdit& Vade = Add<TDateEdit>("Vade");
    TLabel& Tarih_L = Add<TLabel>("Tarih_L", "Fiş Tarihi Aralığı");

private:
    void RaporBtn1Click() override {}
    TTabSheet& Sayfa = Add<TTabSheet>("Sayfa", "Tarihler");
};

class DraftDates : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        module = std::make_unique<TBasGFrmDM>(12, false);
        // With today at 12 March 2025 the month ends on 31.03.2025 and the year starts on
        // 01.01.2025, the values expected below.
        SetToday({2025, 3, 12});
    }

    std::unique_ptr<TBasGFrmDM> module;
};

TEST_F(DraftDates, EachDateCriterionGetsARuleAndARangeOneForEachBound)
{
    auto& form = OpenWindow<TTarihliRapor>({.module = 12, .program = 100, .reportId = "TARIH"});
    form.SetCriteria({.fields = form.GetCriteria().fields,
                      .restrictions = {{.field = 0, .values = {"A"}},
                                       {.field = 1, .type = Between, .values = {"01.01.2025", "31.01.2025"}},
                                       {.field = 1, .type = InList, .values = {"01.02.2025"}},
                                       {.field = 1, .type = Less, .values = {"01.02.2025"}}}});
    TRaporTaslakBilgi draft;
    FillDateRules(form, draft);
    ASSERT_TRUE(draft.DinamikTarih);
    QStringList rules;
    for (const auto& rule : draft.DinamikTarih->Items)
        rules << QString("%1|%2|%3|%4").arg(rule->ControlName, rule->Description).arg(rule->KisitLbIndx).arg(rule->Tag);
    // Each entry reads control, description, criterion row and bound. Rows 0 and 2 give no rule,
    // one not being a date and the other being a list; Between at row 1 gives tags 0 and 1, and
    // Less at row 3 gives tag 0. Rules for controls carry row -1.
    EXPECT_EQ(rules, (QStringList{"Tarih__1|Fiş Tarihi Aralığı - 1|-1|0", "Tarih__2|Fiş Tarihi Aralığı - 2|-1|0",
                                  "Vade|Vade|-1|0", "|Fiş Tarihi|1|0", "|Fiş Tarihi|1|1", "|Fiş Tarihi|3|0"}));
    // A draft that has its rules keeps them.
    draft.DinamikTarih->Items.resize(1);
    FillDateRules(form, draft);
    EXPECT_EQ(draft.DinamikTarih->Items.size(), 1u);
}

TEST_F(DraftDates, ARuleReplacesItsOwnValueOnly)
{
    auto& form = OpenWindow<TTarihliRapor>({.module = 12, .program = 100, .reportId = "TARIH"});
    form.SetCriteria({.fields = form.GetCriteria().fields,
                      .restrictions = {{.field = 1, .type = Between, .values = {"01.01.2025", "31.01.2025"}},
                                       {.field = 0, .values = {"A"}}}});
    TRaporTaslakBilgi draft;
    draft.DinamikTarih = std::make_unique<TRaporTaslakDinamikTarihList>();
    const auto add = [&](const QString& control, const QString& description, int row, int tag, TDatePolicy policy) {
        TRaporTaslakDinamikTarih& rule = draft.DinamikTarih->Add();
        rule.ControlName = control;
        rule.Description = description;
        rule.KisitLbIndx = row;
        rule.Tag = tag;
        rule.SetDatePolicy(policy);
    };
    // Tag 1 points at the upper bound, so 31.01.2025 becomes 31.03.2025 and the lower bound stays.
    add("", "Fiş Tarihi", 0, 1, TDatePolicy::dtpLastDayofMonth);
    // Row 1 now holds Kod, which does not match this description, so its value A must stay.
    add("", "Vade Tarihi", 1, 0, TDatePolicy::dtpFirstDayofMonth); // the row was another when the rule was made
    add("Tarih__1", "", -1, 0, TDatePolicy::dtpFirstDayofYear);
    // A rule without a policy leaves its control alone, so the 05.05.2025 set below survives the
    // update.
    add("Tarih__2", "", -1, 0, TDatePolicy::dtpNone);
    form.Tarih__2.SetText("05.05.2025");
    UpdateDinamikTarihFields(form, draft);
    EXPECT_EQ(form.GetCriteria().restrictions[0].values, (QStringList{"01.01.2025", "31.03.2025"}));
    EXPECT_EQ(form.GetCriteria().restrictions[1].values, QStringList{"A"});
    EXPECT_EQ(form.Tarih__1.Text(), "01.01.2025");
    EXPECT_EQ(form.Tarih__2.Text(), "05.05.2025");

    // The other bound, applied on its own, leaves the first as it was.
    draft.DinamikTarih->Items[0]->Tag = 0;
    draft.DinamikTarih->Items[0]->SetDatePolicy(TDatePolicy::dtpToday);
    UpdateDinamikTarihFields(form, draft);
    // The upper bound is still the 31.03.2025 of the first update: a second run works on what the
    // form holds now, not on the criteria first set.
    EXPECT_EQ(form.GetCriteria().restrictions[0].values, (QStringList{"12.03.2025", "31.03.2025"}));
}

} // namespace
} // namespace tavelmor
