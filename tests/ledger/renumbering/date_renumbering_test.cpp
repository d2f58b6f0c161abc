#include "core/db/sql.h"
#include "core/lib/environment.h"
#include "ledger/posting/voucher_writer.h"
#include "ledger/renumbering/date_renumbering.h"
#include "ledger/renumbering/renumbering_checks.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace tavelmor {
namespace {

using DateRenumbering = LedgerTest;

TEST_F(DateRenumbering, ChoosesItsMethodByTheSpecialParameter)
{
    using Helper = TTarihBaziFisNoOzelPrmHelper;
    EXPECT_FALSE(Helper::AlternatifYontemKullanilsin());
    EXPECT_FALSE(Helper::AlternatifYontemDBSunucuUzerindeCalisacak());
    for (const auto& [value, dataFile] : {std::pair{"999", true}, {"0", false}, {"", false}, {"999x", false}}) {
        Sql("DELETE FROM kovrel.PRGOZELPRM");
        SetSpecialParameter("TAVELMOR", Helper::kKey, value);
        EXPECT_TRUE(Helper::AlternatifYontemKullanilsin());
        EXPECT_EQ(Helper::AlternatifYontemDBSunucuUzerindeCalisacak(), dataFile) << value;
    }
}

TEST_F(DateRenumbering, PassesOnlyWhenSomeBranchHasResultsAndNoneFailed)
{
    const auto result = [](int branch, CheckKind kind, const QString& text) {
        return TCheckResInfo{.checkerId = 1, .message = text, .resultKind = int(kind), .branchCode = branch};
    };
    QStringList lines;
    TTarihBaziCheckResInfoListManager none;
    EXPECT_FALSE(none.Evaluate(lines));
    EXPECT_TRUE(lines.isEmpty());

    TTarihBaziCheckResInfoListManager results;
    results.AddCheckResInfoItem(result(3, CheckKind::Passed, "a"));
    results.AddCheckResInfoItem(result(0, CheckKind::Passed, "b"));
    results.AddCheckResInfoItem(result(3, CheckKind::Passed, "c"));
    EXPECT_TRUE(results.Evaluate(lines));
    EXPECT_EQ(lines, QStringList({"a", "c", "b"}));

    // A failure ends the listing of its branch alone: the later branch is still told.
    results.AddCheckResInfoItem(result(3, CheckKind::Failure, "d"));
    results.AddCheckResInfoItem(result(3, CheckKind::Passed, "e"));
    lines.clear();
    EXPECT_FALSE(results.Evaluate(lines));
    EXPECT_EQ(lines, QStringList({"a", "c", "d", "b"}));
}

TEST_F(DateRenumbering, PassesTheMapThroughADataFileAndStartsAtOneAfterALetter)
{
    SetSpecialParameter("TAVELMOR", TTarihBaziFisNoOzelPrmHelper::kKey, "999");
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '000000000000005'), (2025, 3, '000000000000006');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, TUTAR) VALUES
           (2025, 3, '000000000000005', 1, '100-01-001', '2025-03-09', 1), (2025, 3, '000000000000006', 1, '100-01-001', '2025-03-02', 2))");
    // The system's temporary folder is every user's: the map is neither written nor left there.
    QTemporaryDir shared;
    const QByteArray systemTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    const auto restore = qScopeGuard([&] { qputenv("TMPDIR", systemTemp); });
    TTarihBaziFisNoParamData parameters{.month = 3, .year = 2025, .firstNumber = "000000000000ABC"};
    TXTavTarihBaziNumaralandirma run(parameters);
    run.showCompletion = false;
    run.Process();
    EXPECT_EQ(Sql("SELECT FISNO, TUTAR FROM TBLTAVFIS ORDER BY 1"), "000000000000001|2; 000000000000002|1");
    EXPECT_EQ(parameters.numberMap,
              QStringList({"000000000000006=000000000000001", "000000000000005=000000000000002"}));
    EXPECT_EQ(QDir(shared.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(GetTempDir()).entryList({"*.dat"}), QStringList());
}

TEST_F(DateRenumbering, ChecksAMonthAlreadyInOrderAndCommitsIt)
{
    SetSpecialParameter("TAVELMOR", TTarihBaziFisNoOzelPrmHelper::kKey, "1");
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '000000000000001'), (2025, 3, '000000000000002');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, TUTAR) VALUES
           (2025, 3, '000000000000001', 1, '100-01-001', '2025-03-02', 1), (2025, 3, '000000000000002', 1, '100-01-001', '2025-03-09', 2))");
    TTarihBaziFisNoParamData parameters{.month = 3, .year = 2025, .firstNumber = "000000000000001"};
    TXTavTarihBaziNumaralandirma run(parameters);
    run.showCompletion = false;
    EXPECT_NO_THROW(run.Process());
    EXPECT_EQ(run.Status(), "Yeniden numaralandırma işlemi tamamlandı.");
    EXPECT_EQ(Sql("SELECT FISNO, TUTAR FROM TBLTAVFIS ORDER BY 1"), "000000000000001|1; 000000000000002|2");
}

/// With the old number asked for, a voucher's second description receives the number that it leaves. The checked
/// method leaves every number of the month, also one that a voucher keeps, and so writes that voucher's own number; the
/// other method does not touch a voucher that keeps its number. "Only if blank" leaves a description that holds a text.
TEST_F(DateRenumbering, WritesTheNumberLeftIntoDescriptionTwoAsEachMethodLeavesIt)
{
    struct Case {
        const char* method;
        bool onlyIfBlank;
        const char* descriptions;
    };
    const Case cases[] = {
        {"", false, "1|; 2|dolu; 3|000000000000006; 4|000000000000005"},
        {"", true, "1|; 2|dolu; 3|000000000000006; 4|eski"},
        {"1", false, "1|000000000000001; 2|000000000000002; 3|000000000000006; 4|000000000000005"},
        {"1", true, "1|000000000000001; 2|dolu; 3|000000000000006; 4|eski"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(*c.method ? "checked" : "one by one") + (c.onlyIfBlank ? ", only if blank" : ""));
        Sql("DELETE FROM kovrel.PRGOZELPRM");
        if (*c.method)
            SetSpecialParameter("TAVELMOR", TTarihBaziFisNoOzelPrmHelper::kKey, c.method);
        for (const bool write : {false, true}) {
            Sql(R"(DELETE FROM TBLTAVFIS; DELETE FROM TBLTAVMAS;
                   INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, MASACIK2) VALUES
                   (2025, 3, '000000000000001', NULL), (2025, 3, '000000000000002', 'dolu'),
                   (2025, 3, '000000000000005', 'eski'), (2025, 3, '000000000000006', ' ');
                   INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, TUTAR)
                   SELECT YIL_KODU, AY_KODU, MAS_FISNO, 1, '100-01-001', CASE right(MAS_FISNO, 1)
                       WHEN '1' THEN DATE '2025-03-02' WHEN '2' THEN DATE '2025-03-05'
                       WHEN '6' THEN DATE '2025-03-10' ELSE DATE '2025-03-20' END, 1
                   FROM TBLTAVMAS)");
            TTarihBaziFisNoParamData parameters{.month = 3,
                                                .year = 2025,
                                                .firstNumber = "000000000000001",
                                                .writeOldNumber = write,
                                                .onlyIfBlank = write && c.onlyIfBlank};
            TXTavTarihBaziNumaralandirma run(parameters);
            run.showCompletion = false;
            run.Process();
            EXPECT_EQ(Sql("SELECT right(FISNO, 1), TARIH FROM TBLTAVFIS ORDER BY 1"),
                      "1|2025-03-02; 2|2025-03-05; 3|2025-03-10; 4|2025-03-20");
            EXPECT_EQ(Sql("SELECT right(MAS_FISNO, 1), MASACIK2 FROM TBLTAVMAS ORDER BY 1"),
                      write ? c.descriptions : "1|; 2|dolu; 3| ; 4|eski");
        }
    }
}

/// Voucher by voucher, a failed branch is told as 668 with its cause and logged as 668; the run then fails in words
/// that name it, which the log keeps with the cause. A later branch's failure says which branches stay renumbered.
TEST_F(DateRenumbering, OneByOneTellsAFailedBranchAndFailsNamingTheRun)
{
    Sql(R"(INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (1, 1, 'Ankara') ON CONFLICT DO NOTHING;
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES
           (2025, 3, '000000000000001', 0), (2025, 3, '000000000000002', 0), (2025, 3, '000000000000004', 0),
           (2025, 3, '000000000000003', 1), (2025, 3, '000010000000007', 1);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, TUTAR, SUBE_KODU)
           SELECT 2025, 3, MAS_FISNO, 1, '100-01-001', DATE '2025-03-20' - right(MAS_FISNO, 1)::integer, 1, SUBE_KODU
           FROM TBLTAVMAS;
           CREATE FUNCTION merkez_kilitli() RETURNS trigger LANGUAGE plpgsql AS $$
           BEGIN IF OLD.SUBE_KODU = 0 THEN RAISE EXCEPTION 'kilitli'; END IF; RETURN NEW; END $$;)");
    Session().LogSystemActive = true;
    Session().SubeliTavelmor = true;
    Session().SubelerListesi = {0, 1};
    const QString clash = "000000000000003 numarası 1 numaralı şubenin başka bir fişinde";
    const QString kept = "0 numaralı şubenin fişleri olduğu gibi kaldı; 1 numaralı şubelerinkiler yeniden numaralandı.";
    struct Case {
        bool headquartersOnly;
        QString cause;
        QList<int> renumbered;
    };
    for (const Case& c : {Case{true, clash, {}}, Case{false, kept, {1}}}) {
        SCOPED_TRACE(c.headquartersOnly ? "first branch" : "later branch");
        if (!c.headquartersOnly)
            Sql("CREATE TRIGGER merkez_kilitli BEFORE UPDATE ON TBLTAVMAS FOR EACH ROW EXECUTE FUNCTION merkez_kilitli()");
        Sql("DELETE FROM TBLKOVRELLOG");
        const QString before = Sql("SELECT string_agg(MAS_FISNO, ' ' ORDER BY 1) FROM TBLTAVMAS WHERE SUBE_KODU = 0");
        TTarihBaziFisNoParamData parameters{
            .month = 3, .year = 2025, .firstNumber = "000000000000001", .headquartersOnly = c.headquartersOnly};
        TXTavTarihBaziNumaralandirma run(parameters);
        run.showCompletion = false;
        const QString failure = Refusal([&] { run.Process(); });
        EXPECT_TRUE(messages.Told(Message(668)));
        EXPECT_TRUE(failure.startsWith("TARIH BAZI NUMARALANDIRMA işleminde Hata oluştu.\r\n Hata Detayı :"))
            << failure.toStdString();
        EXPECT_TRUE(failure.contains(c.cause)) << failure.toStdString();
        EXPECT_EQ(run.Renumbered(), c.renumbered);
        EXPECT_EQ(Sql("SELECT string_agg(MAS_FISNO, ' ' ORDER BY 1) FROM TBLTAVMAS WHERE SUBE_KODU = 0"), before);
        EXPECT_EQ(Sql(R"(SELECT KAYNAK, left(SUBSTRING(YENIKAYIT FROM 'CDATA\[(.*?)\]\]'), 40) FROM TBLKOVRELLOG
                         WHERE YENIKAYIT LIKE '%İşlem tamamlanamadı%' OR YENIKAYIT LIKE '%İşlem başarısız%'
                         ORDER BY INCKEYNO)"),
                  "Tavelmor|İşlem tamamlanamadı.; TARIH BAZI NUMARALANDIRMA| İşlem başarısız. " +
                      failure.section("Hata Detayı :", 1).left(22));
    }
}

/// A branch's vouchers are numbered within the branch's own numbers, as the vouchers drawn there are: a first number
/// too near the branch's last is refused before anything moves, by either method.
TEST_F(DateRenumbering, RefusesNumbersThatRunPastTheBranchsLast)
{
    Sql(R"(INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (1, 1, 'Ankara') ON CONFLICT DO NOTHING;
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES
           (2025, 3, '000010000000001', 1), (2025, 3, '000010000000002', 1);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, TUTAR, SUBE_KODU) VALUES
           (2025, 3, '000010000000001', 1, '100-01-001', '2025-03-20', 1, 1),
           (2025, 3, '000010000000002', 1, '100-01-001', '2025-03-05', 2, 1))");
    const auto renumber = [](const QString& first) {
        // A special parameter logs in afresh.
        Session().SubeliTavelmor = true;
        Session().SetSubeKodu(1);
        TTarihBaziFisNoParamData parameters{.month = 3, .year = 2025, .firstNumber = first};
        TXTavTarihBaziNumaralandirma run(parameters);
        run.showCompletion = false;
        return Refusal([&] { run.Process(); });
    };
    for (const char* method : {"", "1"}) {
        SCOPED_TRACE(*method ? "checked" : "one by one");
        if (*method)
            SetSpecialParameter("TAVELMOR", TTarihBaziFisNoOzelPrmHelper::kKey, method);
        const QString refusal = renumber("000019999999999");
        EXPECT_TRUE(refusal.contains("1 numaralı şubenin bu aydaki 2 fişi 000019999999999 numarasından başlayarak "
                                     "numaralanamaz: şubenin son fiş numarası 000019999999999."))
            << refusal.toStdString();
        if (!*method)
            EXPECT_TRUE(messages.Told(Message(668)));
        EXPECT_EQ(Sql("SELECT FISNO, TUTAR FROM TBLTAVFIS ORDER BY 1"), "000010000000001|1; 000010000000002|2");
    }
    EXPECT_EQ(renumber("000019999999998"), "");
    EXPECT_EQ(Sql("SELECT FISNO, TUTAR FROM TBLTAVFIS ORDER BY 1"), "000019999999998|2; 000019999999999|1");
    // A first number that holds a letter after the prefix starts at 1, whose prefix the numbers then keep.
    EXPECT_EQ(renumber("00001ABC0000001"), "");
    EXPECT_EQ(Sql("SELECT FISNO, TUTAR FROM TBLTAVFIS ORDER BY 1"), "000000000000001|2; 000000000000002|1");
}

/// From reading the month's vouchers to moving them, nobody else may draw or take a number of the month: a voucher
/// saved meanwhile would stand in the way of a new number.
TEST_F(DateRenumbering, HoldsTheMonthsNumbersFromReadingTheVouchersToMovingThem)
{
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '000000000000005'), (2025, 3, '000000000000006');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, TUTAR) VALUES
           (2025, 3, '000000000000005', 1, '100-01-001', '2025-03-09', 1), (2025, 3, '000000000000006', 1, '100-01-001', '2025-03-02', 2))");
    AdminConnection& other = database.AsSession();
    QStringList free;
    TTarihBaziFisNoParamData parameters{.month = 3, .year = 2025, .firstNumber = "000000000000001"};
    TXTavTarihBaziNumaralandirma run(parameters);
    run.showCompletion = false;
    run.OnProgress = [&](const TXTavTarihBaziProcessInfo* info) {
        if (info && info->total > 0 && info->done == 0)
            free << other.Value("SELECT pg_try_advisory_xact_lock(hashtextextended(current_schema() || '.' || "
                                "'FISNO 2025/3', 0))");
    };
    run.Process();
    EXPECT_EQ(free, QStringList({"f"}));
    EXPECT_EQ(Sql("SELECT FISNO, TUTAR FROM TBLTAVFIS ORDER BY 1"), "000000000000001|2; 000000000000002|1");
}

/// The run itself refuses a month whose e-ledger has been produced, by either method and whoever starts it, in the
/// window's words and before any voucher moves; the month after it renumbers.
TEST_F(DateRenumbering, RefusesAMonthWhoseELedgerIsProduced)
{
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '000000000000005'), (2025, 3, '000000000000006'),
                                                                 (2025, 4, '000000000000005'), (2025, 4, '000000000000006');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, TUTAR) VALUES
           (2025, 3, '000000000000005', 1, '100-01-001', '2025-03-09', 1), (2025, 3, '000000000000006', 1, '100-01-001', '2025-03-02', 2),
           (2025, 4, '000000000000005', 1, '100-01-001', '2025-04-09', 3), (2025, 4, '000000000000006', 1, '100-01-001', '2025-04-02', 4))");
    CloseELedger({2025, 3});
    const auto renumber = [](int month) {
        TTarihBaziFisNoParamData parameters{.month = month, .year = 2025, .firstNumber = "000000000000001"};
        TXTavTarihBaziNumaralandirma run(parameters);
        run.showCompletion = false;
        return Refusal([&] { run.Process(); });
    };
    for (const char* method : {"", "1"}) {
        SCOPED_TRACE(method);
        if (*method)
            SetSpecialParameter("TAVELMOR", TTarihBaziFisNoOzelPrmHelper::kKey, method);
        EXPECT_EQ(renumber(3), Message(-6231).Text());
    }
    EXPECT_EQ(Sql("SELECT FISNO, TUTAR FROM TBLTAVFIS WHERE AY_KODU = 3 ORDER BY 1"),
              "000000000000005|1; 000000000000006|2");
    EXPECT_EQ(renumber(4), "");
    EXPECT_EQ(Sql("SELECT FISNO, TUTAR FROM TBLTAVFIS WHERE AY_KODU = 4 ORDER BY 1"),
              "000000000000001|4; 000000000000002|3");
}

/// Where branches keep their own books, the head office renumbers no voucher that holds a line of a branch whose
/// e-ledger of the month has been produced, by either method, and says whose; its own vouchers alone it renumbers.
TEST_F(DateRenumbering, RefusesABranchsMonthWhoseELedgerThatBranchProduced)
{
    CloseBranchELedger(3, {2025, 3});
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES
           (2025, 3, '000000000000005', 0), (2025, 3, '000000000000006', 0),
           (2025, 3, '000030000000005', 3), (2025, 3, '000030000000006', 3);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, TUTAR, SUBE_KODU)
           SELECT 2025, 3, MAS_FISNO, 1, '100-01-001', DATE '2025-03-10' - right(MAS_FISNO, 1)::integer, 1, SUBE_KODU
           FROM TBLTAVMAS)");
    const auto renumber = [](TTarihBaziFisNoParamData parameters) {
        // A special parameter logs in afresh.
        Session().SubeliTavelmor = true;
        Session().SubelerListesi = {0, 3};
        parameters.month = 3;
        parameters.year = 2025;
        parameters.firstNumber = "000000000000001";
        TXTavTarihBaziNumaralandirma run(parameters);
        run.showCompletion = false;
        return Refusal([&] { run.Process(); });
    };
    const QString refusal = "3 numaralı şubenin Mart ayı e-Defteri oluşturulduğu için o şubenin bu aydaki kayıtları "
                            "yeniden numaralanamaz.";
    const QString unchanged = "000000000000005; 000000000000006; 000030000000005; 000030000000006";
    for (const char* method : {"", "1"}) {
        SCOPED_TRACE(method);
        if (*method)
            SetSpecialParameter("TAVELMOR", TTarihBaziFisNoOzelPrmHelper::kKey, method);
        EXPECT_EQ(renumber({}), refusal);
        EXPECT_EQ(renumber({.includeBranches = true}), refusal);
        EXPECT_EQ(Sql("SELECT FISNO FROM TBLTAVFIS ORDER BY 1"), unchanged);
    }
    EXPECT_EQ(renumber({.headquartersOnly = true}), "");
    EXPECT_EQ(Sql("SELECT FISNO, TARIH FROM TBLTAVFIS ORDER BY 1"),
              "000000000000001|2025-03-04; 000000000000002|2025-03-05; 000030000000005|2025-03-05; "
              "000030000000006|2025-03-04");
    // A line of the branch within a voucher of the head office binds that voucher too.
    Sql("UPDATE TBLTAVFIS SET SUBE_KODU = 3 WHERE FISNO = '000000000000002'");
    EXPECT_EQ(renumber({.headquartersOnly = true}), refusal);
}

/// Another station cancels a voucher of the month during its renumbering. A deletion that has begun is waited for, and
/// its voucher takes no number; one that comes once the run has read the month waits for the run, and then finds its
/// voucher moved and deletes nothing. Either way the run goes through, the numbers follow on from the first without a
/// gap, and the balances are those of the lines that stay.
TEST_F(DateRenumbering, GoesThroughAVoucherThatAnotherStationCancelsMeanwhile)
{
    const auto write = [](int day, int amount) {
        Voucher voucher{.date = QDate(2025, 3, day)};
        voucher.Add("100-01-001", amount);
        voucher.Add("600-01-001", -amount);
        return *WriteVoucher(voucher);
    };
    const auto renumber = [](std::function<void()> meanwhile = {}) {
        TTarihBaziFisNoParamData parameters{.month = 3, .year = 2025, .firstNumber = "000000000000001"};
        TXTavTarihBaziNumaralandirma run(parameters);
        run.showCompletion = false;
        run.OnProgress = [&](const TXTavTarihBaziProcessInfo* info) {
            if (info && info->total > 0 && info->done == 0 && meanwhile)
                std::exchange(meanwhile, nullptr)();
        };
        run.Process();
    };

    // The deletion first: the run waits for it. The voucher of the ninth would otherwise move to number 3, and the
    // deletion remove the voucher that took its number 1.
    {
        const VoucherKey ninth = write(9, 1);
        write(5, 2);
        write(2, 3);
        std::unique_ptr<OtherStation> run;
        DeleteVoucher(ninth,
                      {.requireAsRead = [&] { run = std::make_unique<OtherStation>(database, [&] { renumber(); }); }});
        EXPECT_TRUE(run->Waited());
        EXPECT_EQ(run->Finish(), "");
        EXPECT_EQ(CashAndSalesBooks(), "1 2 / 1|3 3; 2|2 2 / 5|0; 0|5");
    }
    Sql("DELETE FROM TBLTAVMAS");

    // The run first: the deletion waits for it, and is refused once the voucher has moved.
    {
        const VoucherKey ninth = write(9, 1);
        write(5, 2);
        write(2, 3);
        std::unique_ptr<OtherStation> deletion;
        renumber([&] { deletion = std::make_unique<OtherStation>(database, [&] { DeleteVoucher(ninth); }); });
        EXPECT_TRUE(deletion->Waited());
        const QString refusal = deletion->Finish();
        EXPECT_TRUE(refusal.contains("numaralı fiş bulunamadı")) << refusal.toStdString();
        EXPECT_EQ(CashAndSalesBooks(), "1 2 3 / 1|3 3; 2|2 2; 3|1 1 / 6|0; 0|6");
    }
}

/// A month's renumbering may take at most five times as long as one update of its voucher numbers, and tells where it
/// is on the way.
TEST_F(DateRenumbering, TakesLittleLongerThanOneUpdateOfTheNumbers)
{
    constexpr int vouchers = 3000;
    Sql(QString(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO)
                   SELECT 2025, 3, lpad(n::text, 15, '0') FROM generate_series(1, %1) n;
                   INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
                   SELECT 2025, 3, lpad(n::text, 15, '0'), s, CASE s % 2 WHEN 1 THEN '100-01-001' ELSE '600-01-001' END,
                          DATE '2025-03-31' - n % 31, (2 - s % 2)::varchar, n
                   FROM generate_series(1, %1) n, generate_series(1, 4) s;
                   INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, SUBE_KODU)
                   SELECT YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU FROM TBLTAVFIS;
                   ANALYZE)")
            .arg(vouchers));

    // The machine is shared: the update is timed before and after the run, and the slower time counts.
    QElapsedTimer timer;
    const auto oneUpdate = [&timer] {
        Transaction transaction;
        timer.start();
        Execute("UPDATE TBLTAVMAS SET MAS_FISNO = '~' || MAS_FISNO WHERE YIL_KODU = 2025 AND AY_KODU = 3");
        return timer.elapsed();
    };
    qint64 update = oneUpdate();

    TTarihBaziFisNoParamData parameters{.month = 3, .year = 2025, .firstNumber = "000000000000001"};
    TXTavTarihBaziNumaralandirma run(parameters);
    run.showCompletion = false;
    // The window hears of the run step by step: each record, and then a call without one.
    QList<int> done;
    int withoutRecord = 0;
    run.OnProgress = [&](const TXTavTarihBaziProcessInfo* info) {
        if (info)
            done << info->done;
        else
            ++withoutRecord;
    };
    timer.start();
    run.Process();
    const qint64 renumbering = timer.elapsed();
    update = std::max(update, oneUpdate());
    std::printf("one update %lld ms, renumbering %lld ms\n", update, renumbering);

    EXPECT_EQ(Sql("SELECT FISNO, TARIH FROM TBLTAVFIS WHERE SIRA = 1 AND FISNO IN ('000000000000001', "
                  "'000000000003000') ORDER BY 1"),
              "000000000000001|2025-03-01; 000000000003000|2025-03-31");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFISEK e JOIN TBLTAVFIS f ON (f.YIL_KODU, f.AY_KODU, f.FISNO, f.SIRA) = "
                  "(e.TAVYIL_KODU, e.TAVAY_KODU, e.TAVFISNO, e.TAVSIRA)"),
              QString::number(vouchers * 4));
    // The benchmark holds the run to five updates on a quiet machine; here other tests share the cores, so the bound
    // is looser and catches a run that went back to work voucher by voucher.
    EXPECT_LE(renumbering, 15 * std::max<qint64>(update, 1));
    EXPECT_GE(done.size(), 5);
    EXPECT_EQ(withoutRecord, done.size());
    EXPECT_TRUE(std::ranges::is_sorted(done));
    EXPECT_EQ(done.last(), vouchers);
}

} // namespace
} // namespace tavelmor
