#include "core/db/sql.h"
#include "core/lib/lookup.h"
#include "declarations/framework/parameters/parameter_copy_dialog.h"
#include "platform/services.h"
#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

class ParameterCopyDialog : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Books().AddCompany({.name = "OTEKI", .title = "Öteki", .year = 2025});
        Books().SetPassword({"OTEKI", headOfficeBranch, firstAdministrator}, "oteki-sifre");
        Sql(R"(INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI) VALUES
                   ('000000000000001', 7), ('000000000000002', 7), ('000000000000003', 0))");
    }

    /// Whether the dialog of the first declaration accepts the source.
    static bool Accepts(const QString& company, const QString& number, const QString& password = "oteki-sifre")
    {
        TParamCopyForm dialog({}, "000000000000001", 7);
        dialog.Show();
        dialog.cbKaynakSirket.SetItemIndex(dialog.cbKaynakSirket.Items().indexOf(company));
        dialog.Sifre.SetText(password);
        dialog.txtKaynakBeyanname.SetText(number);
        dialog.btnTamamClick();
        const bool accepted = dialog.Result() == ModalResult::Ok;
        dialog.Close();
        return accepted;
    }
};

TEST_F(ParameterCopyDialog, AcceptsAnotherDeclarationOfTheSameTypeInTheChosenCompany)
{
    TParamCopyForm dialog({}, "000000000000001", 7);
    EXPECT_EQ(dialog.cbKaynakSirket.Items(), QStringList({"DENEME", "OTEKI"}));
    EXPECT_EQ(dialog.GetKaynakSirket(), "DENEME");

    // The open declaration itself, one of another type, and one that the other company lacks are refused silently.
    EXPECT_FALSE(Accepts("DENEME", "000000000000001"));
    EXPECT_FALSE(Accepts("DENEME", "000000000000003"));
    EXPECT_FALSE(Accepts("OTEKI", "000000000000002"));
    EXPECT_TRUE(Accepts("DENEME", "000000000000002"));
}

// Another company's definitions and scripts are read only by its user there, proven by the password there: the
// administrator here is not the one there, and the dialog neither lists nor takes that company's declarations.
TEST_F(ParameterCopyDialog, ReadsAnotherCompanysDeclarationsOnlyForItsUser)
{
    Sql(R"(INSERT INTO "oteki".TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI) VALUES ('000000000000005', 7))");
    EXPECT_TRUE(Accepts("OTEKI", "000000000000005"));
    for (const QString& password : {QString(), QString("yanlis")}) {
        EXPECT_FALSE(Accepts("OTEKI", "000000000000005", password));
        EXPECT_TRUE(messages.Told(Message(3598).Format("OTEKI")));
    }

    TParamCopyForm dialog({}, "000000000000001", 7);
    dialog.cbKaynakSirket.SetItemIndex(1);
    dialog.rhbKaynakBeyannameClick();
    EXPECT_TRUE(messages.Told(Message(3598).Format("OTEKI")));
    EXPECT_TRUE(dialog.GetKaynakBeyannameNo().isEmpty());
}

/// Answers a lookup with the first key it lists, and keeps the keys.
class FirstChoice : public LookupService {
public:
    QString Choose(const LookupRequest& request) override
    {
        listed = SelectTexts(QString("SELECT %1 FROM %2 WHERE %3 ORDER BY 1")
                                 .arg(request.Columns.front().FieldName, request.Table, request.Restriction),
                             request.Parameters);
        return listed.value(0);
    }
    void QuickView(const QuickViewRequest&) override {}

    QStringList listed;
};

TEST_F(ParameterCopyDialog, TheLookupListsTheChosenCompanysDeclarationsOfTheType)
{
    Sql(R"(INSERT INTO "oteki".TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI) VALUES
               ('000000000000001', 7), ('000000000000005', 7), ('000000000000006', 0))");
    FirstChoice lookup;
    const ScopedService<LookupService> service(lookup);
    TParamCopyForm dialog({}, "000000000000001", 7);
    dialog.txtKaynakBeyanname.SetText("typed");
    dialog.rhbKaynakBeyannameClick();
    EXPECT_EQ(lookup.listed, QStringList({"000000000000002"}));
    EXPECT_EQ(dialog.GetKaynakBeyannameNo(), "000000000000002");

    dialog.cbKaynakSirket.SetItemIndex(1);
    dialog.Sifre.SetText("oteki-sifre");
    dialog.rhbKaynakBeyannameClick();
    EXPECT_EQ(lookup.listed, QStringList({"000000000000005"}));
    EXPECT_EQ(dialog.GetKaynakBeyannameNo(), "000000000000005");

    // A lookup that chooses nothing leaves the typed number as it was.
    TParamCopyForm other({}, "000000000000001", 99);
    other.txtKaynakBeyanname.SetText("000000000000002");
    other.rhbKaynakBeyannameClick();
    EXPECT_TRUE(lookup.listed.isEmpty());
    EXPECT_EQ(other.GetKaynakBeyannameNo(), "000000000000002");
}

} // namespace
} // namespace tavelmor
