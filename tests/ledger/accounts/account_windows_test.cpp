/*
 * Exercises the chart of accounts' card and its neighbours: imports of accounts and references, an
 * account saved together with its approval, the monthly detail window, the VAT table and a few
 * functions on fiscal years and configuration descriptions. Sheet takes the wizard's place and
 * drives a target through checking and importing, and Approvals takes the workflow's place and
 * refuses a later change. Both are registered as scoped services before the window under test
 * calls on them. Expected figures are worked out by hand from vouchers written with plain SQL.
 */
#include "core/lib/accounting_settings.h"
#include "core/session/session.h"
#include "ledger/accounts/account_card.h"
#include "ledger/accounts/account_detail_form.h"
#include "ledger/accounts/account_import.h"
#include "ledger/accounts/account_sums.h"
#include "ledger/accounts/stock_descriptions.h"
#include "ledger/accounts/vat_table_form.h"
#include "platform/services.h"
#include "support/ledger_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

/// Stands in for the wizard: checks and imports a sheet whose first line names the columns.
struct Sheet : ExcelImportWizard {
    // Runs the whole import in one call without a window: it marks the columns the sheet names,
    // fills and checks a row for each line, and then hands all rows to the target. The first line
    // must be present, as first() needs one.
    void Show(DataImportTarget& target, const std::shared_ptr<ImportLayout>& layout, const QString&,
              const QJsonObject&) override
    {
        const QStringList names = lines.first().split(u'|');
        // Only columns named in the heading are marked and filled; the rest of a row stays as
        // NewRow made it.
        for (TKovFieldProperties& column : layout->Columns)
            column.InculededField = names.contains(column.Name);
        // Rows of an earlier run are dropped, so Statuses tells of the latest sheet alone.
        rows.clear();
        for (const QString& line : lines.mid(1)) {
            TBaseExcel& row = *rows.emplace_back(layout->NewRow());
            for (const TKovFieldProperties& column : layout->Columns) {
                // A column is found by its place in the heading, and value() gives an empty string
                // where a line is too short to reach it.
                if (column.InculededField)
                    column.Set(row, line.split(u'|').value(names.indexOf(column.Name)));
            }
            target.DataImportValidation(row);
        }
        // The import starts only after every row has been checked, so a refusal further down is
        // already known.
        target.RunDataImport(rows, {}, policy);
    }

    /// Imports the sheet through the chart of accounts' card, as its import button does.
    void IntoTheAccountCard()
    {
        const ScopedService<ExcelImportWizard> wizard(*this);
        TTavHesapForm card({12, 2});
        card.Show();
        card.DataImportWizardShow({});
    }

    std::vector<TImportDataStatus> Statuses() const
    {
        std::vector<TImportDataStatus> statuses;
        for (const auto& row : rows)
            statuses.push_back(row->Status());
        return statuses;
    }

    QStringList lines;
    TDataImportPolicyFlags policy = fgNone;
    ImportRows rows;
};

// Records what the card asks of the approval workflow and answers with fixed values that the test
// can find again in the account.
struct Approvals : ApprovalWorkflow {
    QString WorkFlowPathGoster(int user, int, int, TDataSet&, TDataSetState state) override
    {
        asked.push_back({user, state});
        return "MUDUR";
    }
    // This number is expected in the account's ONAYNUM and comes back to DeleteCondition when the
    // account is deleted.
    int ExecMainProcess(const TWorkFlowTra&, int) override { return 7; }
    PendingStep PrepareUserWorkPath(int) override { return {1, "MUDUR"}; }
    // Fails on purpose, so that a change to an account with an approval breaks off in the middle
    // of its save.
    void CheckAndUpdatePath(const QString&, int, const PendingStep&, TDataSet&, QChar) override
    {
        throw Exception("Yol güncellenemedi.");
    }
    void DeleteCondition(int number) override { deleted = number; }

    int deleted = 0;
    std::vector<std::pair<int, TDataSetState>> asked;
};

using AccountWindows = LedgerTest;

TEST_F(AccountWindows, ImportedAccountsGoThroughTheCard)
{
    Sql("UPDATE TBLTAVAPRM SET BASLIK5 = 'Bölge'");
    Books().AddBranch(testCompany, {1, "İzmir"});
    LoginAs();
    Sheet sheet;
    // With this policy an account that already exists is passed over, so the first row ends as
    // dsIgnore.
    sheet.policy = fgOnlyNewRecord;
    // Codes may come without separators: 34001001 is stored as 340-01-001. From 341 to 999-01 each
    // row has one fault: an unknown kind, a group flagged for the inventory book, a branch that
    // does not exist and an account with no main account above it.
    sheet.lines = {"fHesapKodu|fHesapAdi|fHesapTipi|fHesapTur|FEnvanterDefterindeRaporlansin|fkull1s|FSubeKodu",
                   "10001001|Değişmez|||||0",
                   "340|Alınan Avanslar||A|E||-1",
                   "340-01|Yurt İçi|||||-1",
                   "34001001|Ege Ltd.|N|||Ege|1",
                   "341|Yanlış tip|X||||0",
                   "340-02|Envanter grubu||G|E||0",
                   "342|Yanlış şube|||||9",
                   "999-01|Yetim|||||0",
                   "343|Sırası gelmez|||||0"};
    sheet.IntoTheAccountCard();

    // dsFail comes from the check and does not stop the rest, while dsImportFail comes from the
    // save itself and ends the import, so the last row is never tried and stays dsInitial.
    EXPECT_EQ(sheet.Statuses(), (std::vector{dsIgnore, dsImportSuccess, dsImportSuccess, dsImportSuccess, dsFail,
                                             dsFail, dsFail, dsImportFail, dsInitial}));
    EXPECT_TRUE(sheet.rows[4]->StatusMessage.contains("A-P-G-I-N"));
    EXPECT_EQ(sheet.rows[7]->StatusMessage, Message(920).Text());
    // LIKE '34%' would also bring 341, 342 and 343, so it shows that none of them was written.
    // Empty cells are filled in: the level gives G for 340-01 and M for 340-01-001, the type
    // becomes P and the inventory flag H.
    EXPECT_EQ(Sql(R"(SELECT HESAP_KODU, AGM, HS_BLKZ, ENVANTERDEFTER_DAHIL, SUBE_KODU, COALESCE(KULL1S, '-')
                     FROM TBLMUPLAN JOIN TBLMUPLANEK ON KOD = HESAP_KODU WHERE KOD LIKE '34%' ORDER BY 1)"),
              "340|A|P|E|-1|-; 340-01|G|P|H|-1|-; 340-01-001|M|N|H|1|Ege");
}

TEST_F(AccountWindows, AnImportedInventoryBookFlagIsTakenInEitherCase)
{
    // The row's check reads the flag in capitals, so a small letter that passes it is what the row imports; the last
    // row shows that the import went on past the first two.
    Sheet sheet;
    sheet.lines = {"fHesapKodu|fHesapAdi|fHesapTur|FEnvanterDefterindeRaporlansin", "150|İlk Madde ve Malzeme|A|e",
                   "360|Ödenecek Vergi ve Fonlar|A|h", "361|Ödenecek Sosyal Güvenlik Kesintileri|A|"};
    sheet.IntoTheAccountCard();

    EXPECT_EQ(sheet.Statuses(), (std::vector{dsImportSuccess, dsImportSuccess, dsImportSuccess}));
    EXPECT_EQ(Sql("SELECT HESAP_KODU, HS_ADI, ENVANTERDEFTER_DAHIL FROM TBLMUPLAN WHERE HESAP_KODU IN ('150', '360') "
                  "ORDER BY 1"),
              "150|İlk Madde ve Malzeme|E; 360|Ödenecek Vergi ve Fonlar|H");
}

TEST_F(AccountWindows, AnImportedAccountsCurrencyMustBeKnown)
{
    Sql("INSERT INTO KUR VALUES (1, 'USD', 1)");
    // A date in the currency's column comes as its serial, which no currency has and the column cannot hold.
    Sheet sheet;
    // Only currency 1 is in the table, so 45716 and -1 are both refused by the check and 350 is
    // still imported.
    sheet.lines = {"fHesapKodu|fHesapAdi|fDovizTip", "350|Bilinen|1", "351|Tarih|45716", "352|Eksi|-1"};
    sheet.IntoTheAccountCard();

    EXPECT_EQ(sheet.Statuses(), (std::vector{dsImportSuccess, dsFail, dsFail}));
    EXPECT_EQ(sheet.rows[1]->StatusMessage, Message(-209).Text());
    EXPECT_EQ(Sql("SELECT HESAP_KODU, DOVIZ_TIPI FROM TBLMUPLAN WHERE HESAP_KODU LIKE '35%'"), "350|1");
}

TEST_F(AccountWindows, AnImportedAccountTakesAnInflationDifferenceAccountOfTheLevelsItWasOpenedWith)
{
    // 698-01-001 was opened with three digits to the detail level, which now has four; the card's lookup offers it.
    Configure(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_BLKZ, CALIS_TIP, HS_GRKOD, HS_ADI, CALIS_BAG) VALUES
                   ('698', 'A', 'I', 'B', '69', 'Enflasyon Düzeltmesi Hesabı', 'H'),
                   ('698-01', 'G', 'I', 'B', '69', 'Enflasyon Düzeltmesi Hesabı', 'H'),
                   ('698-01-001', 'M', 'I', 'B', '69', 'Enflasyon Düzeltmesi Hesabı', 'F');
                 UPDATE TBLPARAM SET SEVIYELER3 = 4)");
    Sheet sheet;
    // The first row names the account with its three digits, as stored. 698-01-009 does not exist,
    // and 698010001 splits by the present levels into 698-01-0001, which does not exist either.
    sheet.lines = {"fHesapKodu|fHesapAdi|fDovizli|fEnfFHesKod", "153-01-0001|Ticari Mallar|E|698-01-001",
                   "153-01-0002|Eksik|E|698-01-009", "153-01-0003|Yeni boy|E|698010001"};
    sheet.IntoTheAccountCard();

    EXPECT_EQ(sheet.Statuses(), (std::vector{dsImportSuccess, dsFail, dsFail}));
    EXPECT_EQ(sheet.rows[1]->StatusMessage, Message(3274).Text());
    // The underscore stands for one character, so the pattern takes the three new accounts with
    // four digits and no three-digit one.
    EXPECT_EQ(Sql("SELECT HESAP_KODU, ENF_FARK_HESKOD FROM TBLMUPLAN WHERE HESAP_KODU LIKE '153-01-000_' ORDER BY 1"),
              "153-01-0001|698-01-001");
}

TEST_F(AccountWindows, ReferencesAreImportedWithTheirKind)
{
    // Without the hierarchy every code is one that lines carry, whatever its kind in the sheet, as the window's own
    // are; with it a main reference stays one.
    for (const bool hierarchy : {false, true}) {
        Sql("DELETE FROM TBLTAVAREF");
        Sql(QString("UPDATE TBLTAVAPRM SET REFHIYERARSIKULLAN = '%1'").arg(hierarchy ? "E" : "H"));
        // The switch was changed in the database behind the settings already loaded, so they are
        // read again.
        ReloadTavSettings();
        Sheet sheet;
        const ScopedService<ExcelImportWizard> wizard(sheet);
        const QPointer<TBasisKovForm> window = ProgramRegistration::Find("TTavRefForm")->Run({12, 6}, false);
        // The second row has no code and the third an unknown kind, so both are refused in either
        // round. Muavin, written as a word, gets past the check.
        sheet.lines = {"FGRUP_KOD|FGRUP_ISIM|FAGM", "R3|Üç|A", "|Kodsuz|M", "R2|İki|X", "R1|Bir|Muavin"};
        window->DataImportWizardShow({});
        delete window;

        EXPECT_EQ(sheet.Statuses()[1], dsFail);
        EXPECT_EQ(sheet.Statuses()[2], dsFail);
        EXPECT_EQ(Sql("SELECT GRUP_KOD, GRUP_ISIM, AGM FROM TAVAREFBASE ORDER BY 1"),
                  hierarchy ? "R3|Üç|A" : "R1|Bir|M; R3|Üç|M");
        if (!hierarchy)
            EXPECT_EQ(Sql("SELECT string_agg(GRUP_KOD, ',' ORDER BY GRUP_KOD) FROM TAVAREF"), "R1,R3");
        // The sheet names no parent, which a detail or group reference of the hierarchy needs: its save stops, as
        // the window's does, and the row is not imported.
        if (hierarchy)
            EXPECT_EQ(sheet.Statuses()[3], dsImportFail);
    }
}

TEST_F(AccountWindows, AnAccountAndItsApprovalAreWrittenTogether)
{
    Session().WorkplaceVarMi = true;
    Approvals approvals;
    const ScopedService<ApprovalWorkflow> workflow(approvals);
    TTavHesapForm card({12, 2});
    card.Show();
    TXQuery& accounts = *card.Find<TXQuery>("Muplan_inq");
    const QString stored = "SELECT ONAYTIPI, ONAYNUM, HS_ADI FROM TBLMUPLAN WHERE HESAP_KODU = '340'";

    card.SetCode("340");
    accounts["HS_ADI"] = "Avanslar";
    accounts.Post();
    EXPECT_EQ(Sql(stored), "I|7|Avanslar");

    card.SetCode("340");
    accounts["HS_ADI"] = "Değişti";
    EXPECT_ANY_THROW(accounts.Post());
    // The update of the approval threw after the save had begun, yet no transaction is left open
    // and the old name is still stored, so the change was rolled back as a whole.
    EXPECT_FALSE(InTransaction());
    EXPECT_EQ(Sql(stored), "I|7|Avanslar");
    // The pending step of an insert is asked as a change.
    EXPECT_EQ(approvals.asked,
              (std::vector<std::pair<int, TDataSetState>>{{Session().GetKullaniciNo(), dsInsert}, {1, dsEdit}}));

    // The refused change stays on the card until it is given up.
    accounts.Cancel();
    card.SetCode("340");
    accounts.DeleteWarning = false;
    accounts.Delete();
    EXPECT_EQ(approvals.deleted, 7);
    EXPECT_EQ(Sql(stored), "");
}

TEST_F(AccountWindows, DetailReadsEachMonthFromItsOwnYear)
{
    Sql(R"(INSERT INTO TAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2024, 3, '1'), (2024, 8, '1'), (2025, 3, '1');
           INSERT INTO TAVFIS (YIL_KODU, AY_KODU, FISNO, HES_KOD, TARIH, BA, TUTAR, MIKTAR) VALUES
               (2024, 3, '1', '100-01-001', '2024-03-01', '1', 9000, 9), (2024, 8, '1', '100-01-001', '2024-08-01', '1', 200, 2),
               (2025, 3, '1', '100-01-001', '2025-03-01', '2', 230, 3))");
    // With a fiscal year from July, March 2025 reaches back to July 2024. August's debit of 200
    // counts and March 2024's 9000 does not, so 200 against 230 leaves 30 on the credit side.
    TTavHesDtForm detail("100-01-001", {2025, 3}, 7);
    const auto text = [&](const char* name) { return detail.FindComponent(name)->Text(); };
    EXPECT_EQ(text("tutarborc"), "200,00");
    EXPECT_EQ(text("tutarbakiye_L") + " " + text("tutarbakiye"), "Alacak Bakiye 30,00");
    // Quantities are those of the shown month alone: August's 2 is left out.
    EXPECT_EQ(text("miktarborc") + " " + text("miktaralacak"), "0,00 3,00");
    EXPECT_EQ(text("baslik3") + " " + text("kod2"), "Muavin 100-01");
    // The code has three levels, so no field is made for a fourth.
    EXPECT_FALSE(detail.FindComponent("kod4"));
}

TEST_F(AccountWindows, DetailAtTheHalfYearIsTheBranchsTrialBalance)
{
    Books().AddBranch(testCompany, {1, "İzmir"});
    LoginAs();
    Sql(R"(INSERT INTO TAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES
               (2025, 1, '1', 0), (2025, 2, '1', 0), (2025, 3, '1', 1), (2025, 6, '1', 0), (2025, 6, '2', -1), (2025, 7, '1', 0);
           INSERT INTO TAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, MIKTAR, SUBE_KODU) VALUES
               (2025, 1, '1', 1, '100-01-001', '2025-01-05', '1', 1000, 0, 0),
               (2025, 2, '1', 1, '100-01-001', '2025-02-05', '2', 300, 0, 0),
               (2025, 3, '1', 1, '100-01-001', '2025-03-05', '1', 5000, 50, 1),
               (2025, 6, '1', 1, '100-01-001', '2025-06-05', '1', 200, 2, 0),
               (2025, 6, '1', 2, '100-01-001', '2025-06-06', '2', 50, 1, 0),
               (2025, 6, '2', 1, '100-01-001', '2025-06-07', '2', 40, 4, -1),
               (2025, 7, '1', 1, '100-01-001', '2025-07-05', '2', 9000, 9, 0))");
    // By hand: January to June of the head office and of no particular branch, the other branch's March left out:
    // debit 1.000 + 200, credit 300 + 50 + 40; June's quantities 2 and 1 + 4.
    TTavHesDtForm detail("100-01-001", {2025, 6}, 1);
    const auto text = [&](const char* name) { return detail.FindComponent(name)->Text(); };
    EXPECT_EQ(text("tutarborc") + " " + text("tutaralacak"), "1.200,00 390,00");
    EXPECT_EQ(text("tutarbakiye_L") + " " + text("tutarbakiye"), "Borç Bakiye 810,00");
    EXPECT_EQ(text("miktarborc") + " " + text("miktaralacak"), "2,00 5,00");
    const AccountTotals trial =
        AccountSums({.months = MonthsUpTo(2025, 1, 6), .branchCondition = OwnBranchCondition()}).Own("100-01-001");
    EXPECT_EQ(trial.debit.ToString() + " " + trial.credit.ToString(), "1200 390");

    // At the other branch: its own March, and the line of no particular branch again.
    LoginAs(firstAdministrator, 1);
    TTavHesDtForm branch("100-01-001", {2025, 6}, 1);
    const auto shown = [&](const char* name) { return branch.FindComponent(name)->Text(); };
    EXPECT_EQ(shown("tutarborc") + " " + shown("tutaralacak") + " " + shown("tutarbakiye"), "5.000,00 40,00 4.960,00");
    // March's quantity of 50 is not shown, as June has only the shared voucher's 4.
    EXPECT_EQ(shown("miktarborc") + " " + shown("miktaralacak"), "0,00 4,00");
}

TEST_F(AccountWindows, DetailShowsEightLevelsAtMostAndAnEvenBalance)
{
    const QString deep = "153-01-001-1-2-3-4-5-6";
    // The code has nine levels. The fourth, eighth and ninth are added to the chart here, and the
    // fifth to seventh are not.
    Sql(QString(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('153-01-001-1', 'G', 'Dördüncü'),
                       ('153-01-001-1-2-3-4-5', 'M', 'Sekizinci'), ('%1', 'M', 'Dokuzuncu');
                   INSERT INTO TAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 2, '1'), (2025, 3, '1');
                   INSERT INTO TAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, MIKTAR) VALUES
                       (2025, 2, '1', 1, '%1', '2025-02-01', '1', 70, 0),
                       (2025, 3, '1', 1, '%1', '2025-03-01', '1', 40, 2),
                       (2025, 3, '1', 2, '%1', '2025-03-02', '2', 40, 2))")
            .arg(deep));
    // By hand: March alone, from a fiscal year that begins in March: 40 against 40, and quantities 2 against 2.
    TTavHesDtForm detail(deep, {2025, 3}, 3);
    const auto text = [&](const char* name) { return detail.FindComponent(name)->Text(); };
    EXPECT_EQ(text("tutarborc") + " " + text("tutaralacak"), "40,00 40,00");
    // With both sides equal the caption names no side and the amount is a bare 0.
    EXPECT_EQ(text("tutarbakiye_L") + " " + text("tutarbakiye"), "Bakiye 0");
    EXPECT_EQ(text("miktarborc") + " " + text("miktaralacak"), "2,00 2,00");
    EXPECT_EQ(text("miktarbakiye_L") + " " + text("miktarbakiye"), "Bakiye 0");
    EXPECT_EQ(text("baslik4") + " " + text("kod4") + " " + text("isim4"), "Grup 153-01-001-1 Dördüncü");
    // Level five has no account in the chart, so its caption appears with code and name empty.
    EXPECT_EQ(text("baslik5") + " " + text("kod5") + text("isim5"), "Grup ");
    EXPECT_EQ(text("baslik8") + " " + text("kod8") + " " + text("isim8"), "Muavin 153-01-001-1-2-3-4-5 Sekizinci");
    EXPECT_FALSE(detail.FindComponent("kod9"));

    // From January, February's 70 counts too.
    TTavHesDtForm year(deep, {2025, 3}, 1);
    const auto shown = [&](const char* name) { return year.FindComponent(name)->Text(); };
    EXPECT_EQ(shown("tutarbakiye_L") + " " + shown("tutarbakiye"), "Borç Bakiye 70,00");
}

// The VAT table's total is told apart from the rates by a navy band that runs from its caption to its amount.
TEST_F(AccountWindows, TheVatTablesTotalStandsOnANavyBand)
{
    TTavKDVForm table;
    table.Show();
    const auto& total = *table.Find<TLabel>("miktarbakiyel");
    const QImage picture = table.grab().toImage();
    const QPoint caption = total.mapTo(&table, QPoint(2, total.height() / 2));
    // The picture has device pixels while the widgets give logical points, so each point is scaled
    // before its colour is read.
    EXPECT_EQ(picture.pixelColor(caption * picture.devicePixelRatio()), QColor(0, 0, 128));
    // The band may end at most 16 points short of the amount's left edge.
    EXPECT_GE(total.mapTo(&table, QPoint(total.width(), 0)).x() + 16, table.toplamtutar.mapTo(&table, QPoint()).x());
    EXPECT_EQ(picture.pixelColor(table.Find<TLabel>("oran1")->mapTo(&table, QPoint(2, 2)) * picture.devicePixelRatio()),
              table.palette().color(QPalette::Window));
}

TEST(SubLedgerPeriod, IsTheFiscalYearAroundTheIntegrationDate)
{
    // February comes before an April start, so 2024 gives the twelve months from April 2023; from
    // the first day of April it gives those from April 2024.
    EXPECT_EQ(FiscalYearAround(2024, 4, {2025, 2, 10}), std::pair(QDate(2023, 4, 1), QDate(2024, 3, 31)));
    EXPECT_EQ(FiscalYearAround(2024, 4, {2025, 4, 1}), std::pair(QDate(2024, 4, 1), QDate(2025, 3, 31)));
    EXPECT_EQ(FiscalYearAround(2024, 1, {2025, 1, 1}), std::pair(QDate(2024, 1, 1), QDate(2024, 12, 31)));
}

TEST(ConfigurationDescription, IsTakenFromTheTableOfTheFieldReference)
{
    // The part before the dot names the table; without it ESNYAPMAS is used, and an empty
    // reference gives an empty column.
    EXPECT_EQ(EsnekYapAciklamaKolonu("S.YAPACIK", "A"), " S.GEN_ACIK A ");
    EXPECT_EQ(EsnekYapAciklamaKolonu("YAPACIK", "A"), " ESNYAPMAS.GEN_ACIK A ");
    EXPECT_EQ(EsnekYapAciklamaKolonu("", "A"), "");
    // The quote in the code is doubled to keep the literal whole. With false as the first argument
    // the stock code S1 does not enter the statement.
    EXPECT_EQ(EsnekYapAciklamaSQL(false, "O'1", "S1"),
              "SELECT  ESNYAPMAS.GEN_ACIK YAPACIK FROM ESNYAPMAS WHERE YAPKOD = 'O''1'");
}

TEST_F(AccountWindows, ASharedConfigurationIsFoundOnlyWhereThatIsSwitchedOn)
{
    Sql("INSERT INTO TBLESNYAPMAS VALUES ('Y1', 'S1', 'Kırmızı'), ('Y2', NULL, 'Ortak')");
    // Y1 belongs to S1, so the lookup for S2 adds nothing to the joined text.
    EXPECT_EQ(EsnekYapAciklamaGetir("Y1", "S1") + EsnekYapAciklamaGetir("Y1", "S2"), "Kırmızı");
    EXPECT_EQ(EsnekYapAciklamaGetir("Y2", "S1"), "");
    // Y2 has no stock of its own; it is shared, and is found only after this switch is written and
    // the user logs in again.
    Sql("INSERT INTO PRGOZELPRM (SIRKET_KODU, GRUPKOD, ANAHTAR) VALUES ('DENEME', 'ESNEKYAP', 'ORTAK_YAPKOD')");
    LoginAs();
    EXPECT_EQ(EsnekYapAciklamaGetir("Y2", "S1"), "Ortak");
}

} // namespace
} // namespace tavelmor
