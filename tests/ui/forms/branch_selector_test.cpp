/*
 * Checks which unit and branch a record is stored under, given the login and the state of the
 * branch panel. TOwnedRecordForm ties the panel to a query, so a test types a code, posts, and
 * reads ISLETME_KODU and SUBE_KODU back from the table. TCodeListForm is a code list whose panel
 * depends on the product. The fixture adds the branches and logs in first; a test that needs
 * another login makes it before opening its window.
 */
#include "ui/forms/branch_selector.h"

#include "core/db/query.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/user_input.h"
#include "support/company_fixture.h"
#include "support/printers.h"
#include "ui/forms/group_form.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {
namespace {

class TOwnedRecordForm : public TFormChild {
public:
    TOwnedRecordForm() : TFormChild({12, 6})
    {
        Form{Kod, SubeIsl, Isim}.AttachTo(*this);
        SubeIsl.Attach(Source);
        Query.Open();
        Show();
    }

    // References are initialised in this order, before the constructor's body: Source needs Query,
    // and the edits need Source.
    TXQuery& Query = AddQuery("Query", "TAVAREF", {"GRUP_KOD"});
    TDataSource& Source = AddDataSource("Source", Query);
    TDBNEdit& Kod = Add<TDBNEdit>("GRUP_KOD", Source);
    TDBNEdit& Isim = Add<TDBNEdit>("GRUP_ISIM", Source);
    TSubeIsletme& SubeIsl = Add<TSubeIsletme>("SubeIsl");
};

class TCodeListForm : public TGrup1Form {
public:
    TCodeListForm() : TGrup1Form({12, 6})
    {
        // Only the single ampersand is dropped from the window's title, which the last test
        // expects as "Kod && Ad".
        ShowGrup_Form(Source,
                      {.caption = QString("&Kod && Ad"), .codeLabel = QString("Kod"), .nameLabel = QString("İsim")});
        Show();
    }

    using TGrup1Form::GrupGrid, TGrup1Form::SubeIsl;
    TXQuery& Query = AddQuery("Query", "TAVAREF", {"GRUP_KOD"});
    TDataSource& Source = AddDataSource("Source", Query);
};

class BranchSelector : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // Branch 7 alone is given a third value, 2, and is the one that the head office is refused
        // below.
        for (const Branch& branch : {Branch{1, "Ankara"}, {2, "İzmir"}, {7, "Başka İşletme", 2}})
            Books().AddBranch(testCompany, branch);
        LoginAs();
    }
};

TEST_F(BranchSelector, ABranchOwnsWhatItEntersAndCannotChoose)
{
    LoginAs(firstAdministrator, 1);
    TOwnedRecordForm window;
    EXPECT_FALSE(window.SubeIsl.IsletmeKodu.Enabled() || window.SubeIsl.SubeKodu.Enabled());
    EXPECT_EQ(window.FindComponent("SubeKoduAck")->Text(), "Ankara");
    EnterValue(window.Kod, "R1");
    window.Query.Post();
    // Neither code was typed: both come from the login at branch 1.
    EXPECT_EQ(Sql("SELECT ISLETME_KODU, SUBE_KODU FROM TBLTAVAREF"), "1|1");
}

TEST_F(BranchSelector, TheHeadOfficeChoosesAmongItsOwnBranches)
{
    TOwnedRecordForm window;
    EXPECT_FALSE(window.SubeIsl.IsletmeKodu.Enabled());
    EnterValue(window.Kod, "R1");
    EXPECT_FALSE(EnterValue(window.SubeIsl.SubeKodu, "7"));
    // The refused branch holds up the post with EAbort; the same record is stored once branch 2 is
    // entered.
    EXPECT_THROW(window.Query.Post(), EAbort);
    EXPECT_TRUE(EnterValue(window.SubeIsl.SubeKodu, "2"));
    window.Query.Post();
    EXPECT_EQ(Sql("SELECT ISLETME_KODU, SUBE_KODU FROM TBLTAVAREF"), "1|2");
}

TEST_F(BranchSelector, AnIntegratedRecordKeepsItsUnitAndTheHeadOfficeChoosesItsBranch)
{
    TOwnedRecordForm window;
    window.SubeIsl.Entegre = true;
    // The constructor opened the query before Entegre was set, so it is opened again with the flag
    // on.
    window.Query.Close();
    window.Query.Open();
    EnterValue(window.Kod, "R1");
    EXPECT_TRUE(window.SubeIsl.Visible());
    EXPECT_FALSE(window.SubeIsl.IsletmeKodu.Enabled());
    EXPECT_TRUE(window.SubeIsl.SubeKodu.Enabled());
    EXPECT_EQ(window.FindComponent("SubeKoduAck")->Text(), CommonOwnerName());
    EXPECT_TRUE(EnterValue(window.SubeIsl.SubeKodu, "2"));
    window.Query.Post();
    EXPECT_EQ(Sql("SELECT ISLETME_KODU, SUBE_KODU FROM TBLTAVAREF"), "1|2");
}

TEST_F(BranchSelector, ACommonRecordCanLeaveBranchesOut)
{
    Sql("INSERT INTO TBLKODHARICHAR VALUES ('TBLTAVAREF', 'R1', 1)");
    TOwnedRecordForm window;
    EnterValue(window.Kod, "R1");
    EXPECT_FALSE(window.FindComponent("SubeHaricLbl")->Enabled());
    ClickComponent(*window.FindComponent("SubelelerdeOrtakBtn"));
    // The dialog's steps are queued before the click that opens it, as the check after that click
    // already reads the result.
    RunLater(&window, [] {
        TBasisKovForm& dialog = *TBasisKovForm::Active();
        Component& list = *dialog.FindComponent("cbSubeList");
        EXPECT_TRUE(list.Text().contains("Şube : 1 - Ankara"));
        list.Input("#1");
        ClickComponent(*dialog.FindComponent("btnTamam"));
    });
    ClickComponent(*window.FindComponent("SubeHaricLbl"));
    // Confirming replaces the row for branch 1 that was inserted at the start, so branch 2 stands
    // alone.
    EXPECT_EQ(Sql("SELECT TABLENAME, KOD, SUBE_KODU FROM TBLKODHARICHAR"), "TBLTAVAREF|R1|2");
}

TEST_F(BranchSelector, TheIntegratedProductHidesThePanelOfACodeList)
{
    for (const int product : {1, 2}) {
        Session().UrunNumarasi = product;
        TCodeListForm window;
        EXPECT_EQ(window.SubeIsl.Entegre, product == 2);
        EXPECT_EQ(window.SubeIsl.Visible(), product != 2);
        window.Query.Close();
        window.Query.Open();
        EXPECT_EQ(window.SubeIsl.Visible(), product != 2) << "after reopening";
        // "İsim" is put in capitals by Turkish rules, where i becomes İ.
        EXPECT_EQ(window.GrupGrid.Columns().at(1).Title.Text(), "İSİM");
        EXPECT_EQ(window.windowTitle(), "Kod && Ad");
    }
}

} // namespace
} // namespace tavelmor
