#include "core/db/sql.h"
#include "core/session/core_thread.h"
#include "core/session/session.h"
#include "ledger/posting/account_codes.h"
#include "ledger/posting/provider.h"
#include "ledger/posting/voucher_numbers.h"
#include "platform/errors.h"
#include "platform/whole_characters.h"
#include "support/document_lines.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace tavelmor {
namespace {

const QDate march5(2025, 3, 5);
const PackAccountData accounts{.cariheskod = "120-01-001", .saticiheskod = "320-01-001"};

struct Document {
    QString key = "011A1";
    std::vector<std::pair<QString, Decimal>> lines = {{"600-01-001", 1000}, {"391-01-001", 200}};
    QString code = "CB";
    QDate date = march5;
    std::function<void(Enteg_rec&)> complete = {};
};

void Collect(TBaseARProvider& provider, const Document& document)
{
    for (const auto& [account, amount] : document.lines) {
        Enteg_rec line = DocumentLine(document.code, document.key, document.date, account, amount, "Satış");
        if (document.complete)
            document.complete(line);
        EntegRecTamamla(line);
        provider.AddToAccList(line);
    }
}

/// Returns the error.
QString Post(const Document& document, bool again = false, const ProviderOptions& options = {})
{
    const auto provider = TARProviderFactory::createARProvider(accounts, options);
    if (again)
        provider->ProcessOldRecord(document.key);
    Collect(*provider, document);
    provider->ProcessNewRecord(0);
    EXPECT_EQ(provider->AccCount(), 0);
    return provider->LastError();
}

QString Repost(const Document& document)
{
    return Post(document, true);
}

QString Cancel(const QString& key = "011A1")
{
    return Repost({key, {}});
}

class Posting : public LedgerTest {
protected:
    QString Lines(const QString& more = {})
    {
        return Sql("SELECT FISNO::bigint, SIRA, left(HES_KOD, 3), BA, trim_scale(TUTAR)" + more +
                   " FROM TBLTAVFIS ORDER BY AY_KODU, FISNO, SIRA");
    }
    QString Vouchers()
    {
        return Sql(R"(SELECT m.AY_KODU, MAS_FISNO::bigint, COUNT(SIRA) FROM TBLTAVMAS m
                      LEFT JOIN TBLTAVFIS f ON FISNO = MAS_FISNO AND f.AY_KODU = m.AY_KODU GROUP BY 1, 2 ORDER BY 1, 2)");
    }
    QString Staged(const QString& columns) { return Sql("SELECT " + columns + " FROM TBLTAVAGEC ORDER BY INCKEYNO"); }
};

TEST_F(Posting, ASaleIsPostedReplacedAndCancelled)
{
    Sql("UPDATE TBLSILINENKAYITLARPARAM SET GERI_ALINABILSIN = 'E'");
    EXPECT_EQ(Post({}), "");
    EXPECT_EQ(Lines(), "1|1|600|2|1000; 1|2|391|2|200; 1|3|120|1|1200");
    EXPECT_EQ(Sql("SELECT FISTIP, MASACIK1, (SELECT COUNT(*) FROM TAVFISEK) FROM TAVMAS"), "M|Müşteri borç fişi|3");

    Sql("UPDATE TBLTAVFIS SET KAYITYAPANKUL = 'AYSE'");
    EXPECT_EQ(Repost({.lines = {{"600-01-001", 500.004_d}, {"391-01-001", 0}}}), "");
    EXPECT_EQ(Lines(", KAYITYAPANKUL, DUZELTMEYAPANKUL"), "1|1|600|2|500|AYSE|ADMIN; 1|2|120|1|500|AYSE|ADMIN");
    EXPECT_EQ(Repost({.date = {2025, 4, 1}}), "");
    EXPECT_EQ(Vouchers(), "4|1|3");

    EXPECT_EQ(Cancel(), "");
    EXPECT_EQ(Vouchers(), "");
    // March's voucher, which the move to April emptied, is kept as it stood before, as April's is.
    EXPECT_EQ(Sql("SELECT KEY1, KEY2, KEY3, INFOCOLUMN1, INFOCOLUMN4 FROM SILINENKAYITLAR ORDER BY KEY1"),
              "3|000000000000001|2025|2025-03-05|500.0; 4|000000000000001|2025|2025-04-01|1200.0");
    const QByteArray bytes = SelectValue("SELECT SILINEN_KAYIT FROM SILINENKAYITLAR WHERE KEY1 = '4'").AsBytes();
    const QJsonDocument image = QJsonDocument::fromJson(
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2).toUtf8());
    EXPECT_EQ(image["TavFis.TableName"].toString(), "TAVFIS");
    EXPECT_EQ(image["Kalem"].toArray().size(), 3);
    EXPECT_EQ(image["Kalem"][2]["TUTAR"].toDouble(), 1200);
}

// A voucher that its document's cancel empties goes with its locks, those of the IFRS window too: left behind, they
// would lock the next voucher given its number.
TEST_F(Posting, ACancelledDocumentsVoucherTakesItsLocks)
{
    EXPECT_EQ(Post({}), "");
    Sql(R"(INSERT INTO TBLLOCKEDDATAMAS (MODUL_NO, PROGRAM_NO, KEYDATA, KILITLENECEK_ISLEM) VALUES
             (12, 4, '2025#$$#3#$$#000000000000001', 1), (12, 275, '2025#$$#3#$$#000000000000001', 1),
             (12, 4, '2025#$$#3#$$#000000000000002', 1))");
    EXPECT_EQ(Cancel(), "");
    EXPECT_EQ(Vouchers(), "");
    EXPECT_EQ(Sql("SELECT KEYDATA FROM TBLLOCKEDDATAMAS"), "2025#$$#3#$$#000000000000002");
}

// A description longer than its column keeps its first characters, one outside the basic plane counting once.
TEST_F(Posting, ALongDescriptionIsCutBetweenCharacters)
{
    const QString description = QString(99, u'a') + "𝓐b";
    EXPECT_EQ(Post({.complete = [&](Enteg_rec& line) { line.Aciklama = description; }}), "");
    EXPECT_EQ(Sql("SELECT DISTINCT length(ACIKLAMA), right(ACIKLAMA, 2) FROM TBLTAVFIS WHERE SIRA < 3"), "100|a𝓐");
}

// The lines of a posting go in together: a document of 200 lines costs the statements of one of 2, and its lines
// and document rows are stored as for the short one.
TEST_F(Posting, StatementsDoNotGrowWithTheLines)
{
    const auto statementsFor = [](const Document& document) {
        const auto provider = TARProviderFactory::createARProvider(accounts, {});
        Collect(*provider, document);
        const qint64 before = StatementCount();
        provider->ProcessNewRecord(0);
        EXPECT_EQ(provider->LastError(), "");
        return StatementCount() - before;
    };
    const qint64 few = statementsFor({.key = "011A1"});
    Document many{.key = "011A2", .lines = {}};
    for (int index = 0; index < 200; ++index)
        many.lines.push_back({"600-01-001", 10});
    EXPECT_LE(statementsFor(many), few + 2);
    EXPECT_EQ(Sql(R"(SELECT ENTEGREFKEY, COUNT(*), SUM(TUTAR)::int, COUNT(DISTINCT SIRA), MIN(SUBELI),
                            COUNT(KAYITYAPANKUL), COUNT(DUZELTMEYAPANKUL), COUNT(YEDEK8), MIN(YEDEK5)
                     FROM TBLTAVFIS GROUP BY ENTEGREFKEY ORDER BY 1)"),
              "011A1|3|2400|3|H|3|0|0|0; 011A2|201|4000|201|H|201|0|0|0");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFISEK"), "204");
}

TEST_F(Posting, InReversalModeEarlierLinesStayAndAreReversedOnce)
{
    Configure("UPDATE TBLPARAM SET TAVTERSKAYIT = 1");
    // A caller may name an earlier posting that there is none of: the first posting is still the first.
    EXPECT_EQ(Repost({.lines = {{"600-01-001", 100}}, .complete = [](Enteg_rec& line) { line.DovTut = 4; }}), "");
    EXPECT_EQ(Repost({.lines = {{"600-01-001", 70}}}), "");
    EXPECT_EQ(Lines(", KAYITSEKLI, ISLEMSIRANO, trim_scale(FIRMADOVTUT)"),
              "1|1|600|2|100|D|1|4; 1|2|120|1|100|D|1|0; 1|3|600|1|100|T|2|4; 1|4|120|2|100|T|2|0; "
              "2|1|600|2|70|D|2|0; 2|2|120|1|70|D|2|0");

    SetSpecialParameter("TAV", "TERSKAYITAYRIFIS");
    EXPECT_EQ(Cancel() + Cancel(), "");
    EXPECT_EQ(Vouchers(), "3|1|4; 3|2|2; 3|3|2");
    EXPECT_EQ(Sql("SELECT DISTINCT TARIH FROM TAVFIS WHERE ISLEMSIRANO = 3"), "2025-03-15");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM MUPLANSUBE WHERE BOAY_TUT3 <> ALAY_TUT3"), "0");
}

/// A document posted in a month whose e-ledger is produced since is corrected by reversal: its reversing lines may not
/// go into that month, but may go into today's, and its lines stay as they were booked.
TEST_F(Posting, AReversalOfAProducedMonthGoesIntoTodaysMonthOnly)
{
    Configure("UPDATE TBLPARAM SET TAVTERSKAYIT = 1");
    EXPECT_EQ(Post({.date = {2025, 2, 5}}), "");
    const QString february = Lines(", KAYITSEKLI, TARIH");
    CloseELedger({2025, 2});
    const QString refused = Repost({.lines = {{"600-01-001", 70}}});
    EXPECT_TRUE(Message(-6312).OccursIn(refused)) << refused.toStdString();
    EXPECT_EQ(Lines(", KAYITSEKLI, TARIH"), february);
    EXPECT_EQ(Vouchers(), "2|1|3");

    SetSpecialParameter("TAV", "TERSKAYITAYRIFIS");
    EXPECT_EQ(Repost({.lines = {{"600-01-001", 70}}}), "");
    EXPECT_EQ(Lines(", KAYITSEKLI, TARIH, ISLEMSIRANO"),
              "1|1|600|2|1000|D|2025-02-05|1; 1|2|391|2|200|D|2025-02-05|1; 1|3|120|1|1200|D|2025-02-05|1; "
              "1|1|600|1|1000|T|2025-03-15|2; 1|2|391|1|200|T|2025-03-15|2; 1|3|120|2|1200|T|2025-03-15|2; "
              "2|1|600|2|70|D|2025-03-05|2; 2|2|120|1|70|D|2025-03-05|2");
}

TEST_F(Posting, AFailureChangesNothing)
{
    Post({});
    const QString before = Lines();
    EXPECT_NE(Repost({.lines = {{"600-01-001", 1}, {"999", 1}}}), "");
    EXPECT_TRUE(Message(297, 38).OccursIn(Repost({.complete = [](Enteg_rec& line) {
        line.OnayNum = 1;
        line.OnayTipi = "B";
    }})));
    EXPECT_TRUE(Repost({.complete = [](Enteg_rec& line) {
                    line.Tarih = line.Tarih.addMonths(line.Tutar == 200);
                }}).contains("05.04.2025"));
    EXPECT_EQ(Repost({.code = "DD"}), Message(14707).Format("1.200,00").Text());
    EXPECT_EQ(Repost({.complete =
                          [](Enteg_rec& line) {
                              if (line.Tutar == 200)
                                  line.Tarih = QDate();
                          }}),
              Message(14706).Text());

    CloseELedger({2025, 3});
    for (const QString& error : {Post({"011A2"}), Repost({.date = {2025, 4, 1}}), Cancel()})
        EXPECT_TRUE(Message(-6312).OccursIn(error)) << error.toStdString();
    {
        Transaction callers;
        EXPECT_THROW(Post({"011A2"}, false, {.InTransaction = true}), EKovrelWarning);
    }
    EXPECT_EQ(Lines(), before);
    EXPECT_EQ(Vouchers(), "3|1|3");

    Session().EntegreFisKoruma = false;
    EXPECT_NE(Post({}, false, {.ConnectInfo = Connect_Rec{.Db_Name = "DENEME", .Db_UserName = "nobody"}}), "");
}

/// A caller that holds the transaction, is refused one document, keeps the refusal in its list and goes on, keeps
/// nothing of that document: no header, no line, no document row, and no number, which the next document takes.
TEST_F(Posting, ACallersTransactionKeepsNothingOfARefusedDocument)
{
    Transaction callers;
    EXPECT_EQ(Post({"011A1"}, false, {.InTransaction = true}), "");
    QStringList refusals;
    try {
        Post(
            {.key = "011A2", .complete = [](Enteg_rec& line) { line.Tarih = line.Tarih.addMonths(line.Tutar == 200); }},
            false, {.InTransaction = true});
    } catch (const EKovrelWarning& refusal) {
        refusals << refusal.Message;
    }
    EXPECT_EQ(Post({"011A3"}, false, {.InTransaction = true}), "");
    callers.Commit();
    // The refusal names the month of the voucher drawn for the document, whose number the next document took.
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals[0], Message(15096).Format("05.04.2025", "Mart 2025").Text());
    EXPECT_EQ(Vouchers(), "3|1|3; 3|2|3");
    EXPECT_EQ(Sql("SELECT FISNO::bigint, ENTEGREFKEY, COUNT(*) FROM TBLTAVFIS GROUP BY 1, 2 ORDER BY 1"),
              "1|011A1|3; 2|011A3|3");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFISEK"), "6");
}

/// A posting that holds its own transaction, stopped while it waits for the month's numbers, books nothing and says
/// so in the program's words.
TEST_F(Posting, AStoppedPostingOfItsOwnSaysItWasUndone)
{
    Transaction numbers;
    LockVoucherNumbers({2025, 3});
    QString error;
    const StoppedRun stopped = StopWhileWaiting(
        database, [&] { error = Post({}); }, [&] { numbers.Rollback(); });
    EXPECT_TRUE(stopped.ended) << stopped.milliseconds << " ms";
    EXPECT_EQ(error, Message(1724).Text());
    EXPECT_EQ(Lines(), "");
}

/// A posting that waits for its month's numbers while the month's e-ledger is produced is refused once it has them,
/// instead of going into the produced month.
TEST_F(Posting, AMonthProducedWhileAPostingWaitsForItsNumbersRefusesIt)
{
    CloseELedger({2025, 1});
    Transaction numbers;
    LockVoucherNumbers({2025, 3});
    QString error;
    OtherStation posting(database, [&] { error = Post({}); });
    EXPECT_TRUE(posting.Waited());
    Sql(QString("INSERT INTO kovrel.TBLEDEFTER (SIRKET, ISLETME_KODU, SUBE_KODU, YIL_KODU, AY_KODU) "
                "VALUES ('%1', 1, 0, 2025, 3)")
            .arg(testCompany));
    numbers.Rollback();
    EXPECT_EQ(posting.Finish(), "");
    EXPECT_TRUE(Message(-6312).OccursIn(error)) << error.toStdString();
    EXPECT_EQ(Lines(), "");
}

/// Where branches keep their own books, a branch's own e-ledger binds the head office too: the posting of the branch's
/// document is refused in a month that the branch produced, and one of the head office's own is not.
TEST_F(Posting, ABranchsDocumentIsBoundByTheBranchsOwnELedger)
{
    CloseBranchELedger(3, {2025, 3});
    const auto post = [](int branch) {
        const auto provider = TARProviderFactory::createARProvider(accounts, {});
        Collect(*provider, {});
        provider->ProcessNewRecord(branch);
        return provider->LastError();
    };
    const QString refused = post(3);
    EXPECT_TRUE(Message(-6312).OccursIn(refused)) << refused.toStdString();
    EXPECT_EQ(Lines(), "");
    EXPECT_EQ(post(0), "");
    EXPECT_EQ(Sql("SELECT SUBE_KODU, COUNT(*) FROM TBLTAVFIS GROUP BY 1"), "0|3");
}

/// The earlier lines that a posting takes away, or reverses, are bound by the e-ledger of their own branch, whoever
/// posts: a branch's lines in a month that the branch produced stay, and the posting is refused.
TEST_F(Posting, ABranchsEarlierLinesAreBoundByTheBranchsOwnELedger)
{
    Sql("INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (3, 1, 'Şube 3')");
    EXPECT_EQ(Post({}), "");
    Sql("UPDATE TBLTAVFIS SET SUBE_KODU = 3");
    CloseBranchELedger(3, {2025, 3});
    const QString before = Lines();
    const QString taken = Repost({.date = {2025, 4, 1}});
    EXPECT_TRUE(Message(-6312).OccursIn(taken)) << taken.toStdString();
    EXPECT_EQ(Lines(), before);
}

TEST_F(Posting, CashIsBalancedOnItsRegisterAndSmallDifferencesAreRounded)
{
    Sql("INSERT INTO KASAMAS (KSMAS_KOD, TAV_KOD, DOVIZTIPI) VALUES ('01', '100-01-001', 1)");
    SetSpecialParameter("ENTEGRE", "KASAACIKLAMADETAY");
    const auto inDollars = [](Enteg_rec& line) {
        line.Doviz_Tipi = 1;
        line.DovTut = 3;
        line.Aciklama = "FT 7 KDVSI";
    };
    EXPECT_EQ(Post({.key = "06F1", .lines = {{"120-01-001", 100}}, .code = "KB", .complete = inDollars}), "");
    EXPECT_EQ(Post({"06C2", {{"770-01-001", 40}}, "KA"}), "");
    EXPECT_EQ(Post({"11A1", {{"770-01-001", 100}, {"102-01-001", -99.99_d}}, "DD"}), "");
    EXPECT_EQ(Post({"11A2", {{"770-01-001", 0}}, "DD"}), "");
    EXPECT_EQ(Lines(), "1|1|120|2|100; 1|2|100|1|100; 2|1|770|1|40; 2|2|100|2|40; "
                       "3|1|770|1|100; 3|2|102|2|99.99; 3|3|679|2|0.01");
    EXPECT_EQ(Sql("SELECT FISTIP FROM TAVMAS ORDER BY MAS_FISNO"), "T; E; M");
    EXPECT_EQ(Sql("SELECT ACIKLAMA, trim_scale(DOVIZTUT) FROM TAVFIS WHERE MGECDK = 'KB' AND SIRA = 2"), "FT 7 |3");
    Cancel("11A1");
    EXPECT_EQ(Vouchers(), "3|1|2; 3|2|2");
}

/// A line goes only to a detail account of the chart, as in the voucher window: a posting to a group account or to
/// one that the chart lacks is refused naming the account, and leaves nothing.
TEST_F(Posting, ALineOutsideTheDetailAccountsIsRefusedByItsCode)
{
    for (const QString account : {"600", "999-01-001"}) {
        const QString error = Post({.lines = {{"600-01-001", 10}, {account, 1}}});
        EXPECT_EQ(error, Message(-2140).Format(account).Text()) << account.toStdString();
    }
    EXPECT_EQ(Lines(), "");
    EXPECT_EQ(Vouchers(), "");

    // An account made a group since its document was posted takes no new line, but lets the earlier ones be undone.
    EXPECT_EQ(Post({}), "");
    Sql("UPDATE TBLMUPLAN SET AGM = 'G' WHERE HESAP_KODU = '391-01-001'");
    EXPECT_EQ(Repost({}), Message(-2140).Format("391-01-001").Text());
    EXPECT_EQ(Lines(), "1|1|600|2|1000; 1|2|391|2|200; 1|3|120|1|1200");
    Configure("UPDATE TBLPARAM SET TAVTERSKAYIT = 1");
    EXPECT_EQ(Cancel(), "");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE KAYITSEKLI = 'T'"), "3");
}

/// A line's currency amount stands as the document gave it, of either sign, as a voucher line may hold it against its
/// side; a line of currency alone, whose side that amount chose, holds it on that side. The register's line balances
/// the currency that the lines hold.
TEST_F(Posting, ACurrencyAmountStandsAsGivenOrOnTheSideItChose)
{
    Sql("INSERT INTO KASAMAS (KSMAS_KOD, TAV_KOD, DOVIZTIPI) VALUES ('01', '100-01-001', 1)");
    const QHash<QString, Decimal> dollars = {{"3000", -100}, {"-1200", -40}, {"-1800", 60}, {"0", -5}, {"-300", -10}};
    const auto inDollars = [&](Enteg_rec& line) {
        line.Doviz_Tipi = 1;
        line.DovTut = dollars[line.Tutar.ToString()];
    };
    EXPECT_EQ(Post({"11A1",
                    {{"770-01-001", 3000}, {"102-01-001", -1200}, {"102-01-001", -1800}, {"102-01-001", 0}},
                    "DD",
                    march5,
                    inDollars}),
              "");
    EXPECT_EQ(Post({"06C1", {{"120-01-001", -300}}, "KB", march5, inDollars}), "");
    EXPECT_EQ(Lines(", trim_scale(DOVIZTUT)"), "1|1|770|1|3000|-100; 1|2|102|2|1200|-40; 1|3|102|2|1800|60; "
                                               "1|4|102|2|0|5; 2|1|120|1|300|-10; 2|2|100|2|300|-10");
}

/// A cash document whose register has no account in this branch is refused naming the register, whatever its amount,
/// where a small one went to the rounding account in place of the cash.
TEST_F(Posting, ACashDocumentWithoutItsRegistersAccountIsRefused)
{
    Sql(R"(INSERT INTO TBLKASAMAS (KSMAS_KOD, TAV_KOD, SUBE_KODU) VALUES ('02', '100-01-001', 3);
           INSERT INTO KASAMAS (KSMAS_KOD) VALUES ('03'))");
    const std::vector<std::pair<QString, Decimal>> documents = {
        {"99", 100}, {"99", 0.01_d}, {"02", 0.01_d}, {"03", 1}, {"", 1}};
    for (const auto& [register_, amount] : documents) {
        const QString error = Post({.key = "06C" + register_,
                                    .lines = {{"120-01-001", amount}},
                                    .code = "KB",
                                    .complete = [&](Enteg_rec& line) { line.Ks_Kod = register_; }});
        EXPECT_EQ(error, Message(14705).Format(register_).Text()) << register_.toStdString();
    }
    EXPECT_EQ(Lines(), "");
}

TEST_F(Posting, DocumentsAreGatheredByDayAndUser)
{
    Configure("UPDATE TBLTAVAPRM SET GUNBAZAKTARIM = 'E', KULBAZAKTARIM = 'E', GUNBAZFISNO = 'E'");
    Post({"011A1"});
    Post({"011A2"});
    Repost({"011A1"});
    EXPECT_EQ(Sql("SELECT FISNO, MIN(SIRA), MAX(SIRA) FROM TAVFIS GROUP BY 1, ENTEGREFKEY ORDER BY ENTEGREFKEY"),
              "000000305000001|7|9; 000000305000001|4|6");
    Sql("UPDATE TBLTAVFIS SET KULL_ID = 99");
    Repost({"011A2"});
    Post({.key = "011A3", .date = march5.addDays(1)});
    EXPECT_EQ(Vouchers(), "3|305000001|3; 3|305000002|3; 3|306000001|3");
}

TEST_F(Posting, InvoicesOfSomeDaysShareAVoucherUntilItIsFull)
{
    SetSpecialParameter("TAVELMOR", "EDEFTERFATURAAYNIFIS", "10;2");
    for (const int day : {1, 10, 9, 11})
        Post({.key = "011A" + QString::number(day), .date = {2025, 3, day}, .complete = [](Enteg_rec& line) {
                  line.Belge_Tipi = "Fatura";
              }});
    EXPECT_EQ(Vouchers(), "3|1|6; 3|2|3; 3|3|3");
}

/// The official journal book shows a printed voucher as it was printed: a document that the parameters would gather
/// into it, by its day or with the invoices of its days, and the reversing lines of a change go into a voucher of their
/// own, which the next document of the day joins. So do those that would go into a voucher locked against the user's
/// changes; a lock against its deletion alone lets them in.
TEST_F(Posting, APrintedOrLockedVoucherTakesNoOtherDocumentsLines)
{
    const auto print = [&] { Sql("UPDATE TBLTAVMAS SET RES_YEVM_NO = 1"); };
    Configure("UPDATE TBLTAVAPRM SET GUNBAZAKTARIM = 'E'");
    Post({"011A1"});
    print();
    Post({"011A2"});
    Post({"011A3"});
    EXPECT_EQ(Vouchers(), "3|1|3; 3|2|6");
    Sql(R"(INSERT INTO TBLLOCKEDDATAMAS (MODUL_NO, PROGRAM_NO, KEYDATA, KILITLENECEK_ISLEM) VALUES
           (12, 4, '2025#$$#3#$$#000000000000002', 1), (12, 4, '2025#$$#3#$$#000000000000003', 2))");
    Post({"011A4"});
    Post({"011A5"});
    EXPECT_EQ(Vouchers(), "3|1|3; 3|2|6; 3|3|6");

    Configure("UPDATE TBLTAVAPRM SET GUNBAZAKTARIM = 'H'");
    SetSpecialParameter("TAVELMOR", "EDEFTERFATURAAYNIFIS", "10;5");
    const auto invoice = [](Enteg_rec& line) { line.Belge_Tipi = "Fatura"; };
    for (const int day : {1, 2, 3}) {
        Post({.key = "011B" + QString::number(day), .date = {2025, 4, day}, .complete = invoice});
        print();
    }
    EXPECT_EQ(Vouchers(), "3|1|3; 3|2|6; 3|3|6; 4|1|3; 4|2|3; 4|3|3");

    Configure("UPDATE TBLPARAM SET TAVTERSKAYIT = 1");
    Post({.key = "011C1", .date = {2025, 5, 5}});
    print();
    EXPECT_EQ(Repost({.key = "011C1", .lines = {{"600-01-001", 70}}, .date = {2025, 5, 5}}), "");
    EXPECT_EQ(Sql("SELECT FISNO::bigint, SIRA, left(HES_KOD, 3), BA, trim_scale(TUTAR), KAYITSEKLI, ISLEMSIRANO "
                  "FROM TBLTAVFIS WHERE AY_KODU = 5 ORDER BY FISNO, SIRA"),
              "1|1|600|2|1000|D|1; 1|2|391|2|200|D|1; 1|3|120|1|1200|D|1; "
              "2|1|600|1|1000|T|2; 2|2|391|1|200|T|2; 2|3|120|2|1200|T|2; 2|4|600|2|70|D|2; 2|5|120|1|70|D|2");
}

TEST_F(Posting, AKeyFindsOnlyItsOwnDocument)
{
    for (const bool online : {true, false}) {
        Session().EntegreFisKoruma = online;
        Post({"011AX1"});
        Post({"11A00000AA1"});
        for (const char* key : {"011A_1", "011%", ""})
            Cancel(key);
        const QString live = online ? "SELECT DISTINCT ENTEGREFKEY FROM TAVFIS ORDER BY 1"
                                    : "SELECT DISTINCT ENTEGREFKEY FROM TAVAGEC WHERE KAYITTIPI = 1 ORDER BY 1";
        EXPECT_EQ(Sql(live), "011AX1; 11A00000AA1");
        Cancel("11A_____AA1");
        EXPECT_EQ(Sql(live), "011AX1");
    }
}

// A key longer than its column is stored to its last whole character, and is found by that, online or staged.
TEST_F(Posting, AKeyCutAtACharacterOutsideTheBasicPlaneIsFoundAgain)
{
    const QString key = "011A1" + QString(44, u'x') + "𝓐yz";
    for (const bool online : {true, false}) {
        Session().EntegreFisKoruma = online;
        const QString live = online ? "SELECT COUNT(*), right(ENTEGREFKEY, 2) FROM TAVFIS GROUP BY 2"
                                    : "SELECT COUNT(*), right(ENTEGREFKEY, 2) FROM TAVAGEC WHERE KAYITTIPI = 1 "
                                      "GROUP BY 2";
        // Staged are the document's own lines.
        const QString lines = online ? "3|x𝓐" : "2|x𝓐";
        EXPECT_EQ(Post({key}), "");
        EXPECT_EQ(Sql(live), lines);
        EXPECT_EQ(Repost({key}), "");
        EXPECT_EQ(Sql(live), lines);
        EXPECT_EQ(Cancel(key), "");
        EXPECT_EQ(Sql(live), "");
    }
}

// Postings stored before keys were cut by characters hold the key's first 50 units: half of a character at the end,
// which the database took as a question mark, or fewer characters after one outside the basic plane. A document
// posted so is still replaced and cancelled in place, online or staged.
TEST_F(Posting, AKeyStoredByItsFormerCutIsFoundAgain)
{
    const QStringList keys = {"011A1" + QString(44, u'x') + "𝓐yz", "011A1𝓐" + QString(50, u'x')};
    for (const QString& key : keys) {
        for (const bool online : {true, false}) {
            SCOPED_TRACE(qPrintable(QString("%1 %2").arg(key.right(3)).arg(online)));
            Session().EntegreFisKoruma = online;
            const QString table = online ? "TBLTAVFIS" : "TBLTAVAGEC";
            const QString live = "SELECT COUNT(*), length(ENTEGREFKEY) FROM " + table +
                                 (online ? "" : " WHERE KAYITTIPI = 1") + " GROUP BY 2";
            const QString lines = online ? "3|" : "2|";
            EXPECT_EQ(Post({key}), "");
            Execute("UPDATE " + table + " SET ENTEGREFKEY = :formerly", {{"formerly", key.left(50)}});
            EXPECT_EQ(Sql(live), lines + QString::number(CharacterCount(key.left(49)) + 1));
            EXPECT_EQ(Repost({key}), "");
            EXPECT_EQ(Sql(live), lines + "50");
            EXPECT_EQ(Cancel(key), "");
            EXPECT_EQ(Sql(live), "");
        }
    }
}

// Where a character outside the basic plane comes before the end of the key's column, the former cut holds a
// character fewer than the column: a document's replacement and cancellation look for that cut as it stands, and
// leave alone another document whose key differs only in the character that the former cut left out.
TEST_F(Posting, TheFormerCutOfAKeyFindsNoOtherDocument)
{
    const QString common = "011A1𝓐" + QString(43, u'x');
    const QString mine = common + "a-1", other = common + "b-1";
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "staged");
        Session().EntegreFisKoruma = online;
        const QString table = online ? "TBLTAVFIS" : "TBLTAVAGEC";
        const QString others = "SELECT COUNT(*) FROM " + table + " WHERE ENTEGREFKEY = '" + FirstCharacters(other, 50) +
                               "'" + (online ? "" : " AND KAYITTIPI = 1");
        EXPECT_EQ(Post({other}), "");
        EXPECT_EQ(Post({mine}), "");
        const QString before = Sql(others);
        EXPECT_NE(before, "0");
        EXPECT_EQ(Repost({mine}), "");
        EXPECT_EQ(Sql(others), before);
        EXPECT_EQ(Cancel(mine), "");
        EXPECT_EQ(Sql(others), before);
        EXPECT_EQ(Cancel(other), "");
    }
}

TEST_F(Posting, StationsPostingAtOnceGetVouchersOfTheirOwn)
{
    std::vector<std::unique_ptr<TCoreThread>> stations;
    for (int station = 0; station < 4; ++station) {
        stations.push_back(std::make_unique<TCoreThread>([station] {
            // Each document moves to the other month, half of the stations one way and half the other.
            for (int step = 0; step < 10; ++step)
                EXPECT_EQ(Repost({.key = QString("011S%1N%2").arg(station).arg(step / 2),
                                  .date = march5.addMonths((station + step) % 2)}),
                          "");
        }));
        stations.back()->start();
    }
    for (auto& station : stations)
        station->Join();
    EXPECT_EQ(Sql("SELECT COUNT(*), COUNT(DISTINCT (AY_KODU, FISNO)), (SELECT COUNT(*) FROM TAVMAS) FROM TAVFIS"),
              "60|20|20");
}

TEST_F(Posting, AnotherCompanyCanBePostedTo)
{
    Books().AddCompany({.name = "YENI", .title = "Yeni", .year = 2025});
    HesapPlaniKopyala("YENI");
    EXPECT_EQ(Post({}, false, {.ConnectInfo = Connect_Rec{.Db_Name = "YENI"}}), "");
    EXPECT_EQ(Sql("SELECT (SELECT COUNT(*) FROM yeni.TBLTAVFIS), (SELECT COUNT(*) FROM TBLTAVMAS)"), "3|0");
}

TEST_F(Posting, TheCallerMayPrintWhatWasPosted)
{
    Session().TavFisBas = u'E';
    const auto provider = TARProviderFactory::createARProvider(accounts);
    QString printed;
    provider->OnPrintAfterSuccessSave = [&](const QString&, const VoucherKey& key) { printed = key.ToString(); };
    Collect(*provider, {});
    provider->ProcessNewRecord(0);
    EXPECT_EQ(printed, "2025/03 " + provider->XFisNo());
    EXPECT_TRUE(provider->CanDoPrintInForm());
}

TEST_F(Posting, OfflineRowsAreCancelledAndWrittenAgain)
{
    Post({"011B1"});
    Session().EntegrasyonSecenegi = false;
    Post({.lines = {{"600-01-001", 10}, {"391-01-001", 0}}});
    Repost({.lines = {{"600-01-001", 20}}});
    EXPECT_EQ(Staged("KAYITTIPI, trim_scale(TUTAR), KAYITSEKLI, ISLEMSIRANO"), "3|10|D|1; 2|20|D|1");
    EXPECT_EQ(Sql("SELECT COUNT(DISTINCT GUID) FROM TAVAGEC"), "1");

    Sql("DELETE FROM TAVAGEC");
    Repost({"011B1", {{"600-01-001", 30}}});
    EXPECT_EQ(Staged("KAYITTIPI, MGECDK, ACIKLAMA"), "5|DD|000000000000001 / Satış; 4|CB|Satış");

    Sql("DELETE FROM TAVAGEC");
    const auto provider = TARProviderFactory::createARProvider(accounts);
    Collect(*provider, {});
    provider->ProcessLogRecord(0, "Kod değişti");
    provider->ProcessNewRecord(0);
    provider->ProcessNewRecord(0);
    EXPECT_EQ(Staged("KAYITTIPI, ACIKLAMA, TARIH"), "5|Kod değişti|2025-03-15");
}

TEST_F(Posting, AnOfflineReversalTakesTheOtherSideUnderEveryCode)
{
    Sql("INSERT INTO KASAMAS (KSMAS_KOD, TAV_KOD) VALUES ('01', '100-01-001')");
    for (const QString code : {"KA", "KB", "CA", "CB", "SA", "SB"}) {
        Session().EntegrasyonSecenegi = true;
        Post({.key = "06" + code, .lines = {{"770-01-001", 100}}, .code = code, .complete = [](Enteg_rec& line) {
                  line.TavRefKod = "R1";
              }});
        Session().EntegrasyonSecenegi = false;
        Session().EntegrasyonVarsayilani = true;
        Sql("DELETE FROM TAVAGEC");
        Cancel("06" + code);
        EXPECT_EQ(Staged("trim_scale(TUTAR), TAVREFKOD, KAYITTIPI, KAYITSEKLI, ISLEMSIRANO"),
                  "-100|R1|2|T|2; 100||2|T|2")
            << code.toStdString();
    }
}

TEST_F(Posting, TheLegacyProviderCancelsEarlierRowsAndMapsAccounts)
{
    Configure(R"(UPDATE TBLPARAM SET TAVENTEG = 0, ISLTIPBAZHESKODDEGISIM = 'E';
                 INSERT INTO TBLHESKODESLES (ISLEMTIPI, KAYNAKHESKOD, HEDEFHESKOD)
                 VALUES ('IHR', '600-??-???', '679-??-???'), ('YOK', '600-??-???', '601-??-???'))");
    const auto ofType = [](const char* type) { return [type](Enteg_rec& line) { line.RefKod = type; }; };
    EXPECT_TRUE(Post({.complete = ofType("YOK")}).contains("601-01-001"));
    EXPECT_EQ(Post({.complete = ofType("IHR")}), "");
    EXPECT_EQ(Staged("KOD, KAYITTIPI"), "679-01-001|1; 391-01-001|1");

    const auto provider = TARProviderFactory::createARProvider(accounts);
    provider->ForSecondRec = true;
    provider->ProcessOldRecord("011A1");
    EXPECT_TRUE(provider->OldRecFound());
    EXPECT_EQ(Staged("KAYITTIPI"), "1; 1");
    provider->ForSecondRec = false;
    provider->ProcessOldRecord("011A1");
    provider->ProcessNewRecord(0);
    EXPECT_EQ(Staged("KAYITTIPI"), "3; 3");
}

/// A replacement that fails leaves the document's staged rows as they were, where they were cancelled and nothing
/// took their place.
TEST_F(Posting, AFailedLegacyReplacementKeepsTheEarlierRows)
{
    Configure(R"(UPDATE TBLPARAM SET TAVENTEG = 0, ISLTIPBAZHESKODDEGISIM = 'E';
                 INSERT INTO TBLHESKODESLES (ISLEMTIPI, KAYNAKHESKOD, HEDEFHESKOD)
                 VALUES ('YOK', '600-??-???', '601-??-???'))");
    EXPECT_EQ(Post({}), "");
    EXPECT_TRUE(Repost({.complete = [](Enteg_rec& line) { line.RefKod = "YOK"; }}).contains("601-01-001"));
    EXPECT_EQ(Staged("KAYITTIPI, trim_scale(TUTAR)"), "1|1000; 1|200");
    EXPECT_EQ(Repost({.lines = {{"600-01-001", 50}}}), "");
    EXPECT_EQ(Staged("KAYITTIPI, trim_scale(TUTAR)"), "3|1000; 3|200; 1|50");

    // An event recorded in place of the new posting stays, the earlier rows cancelled before it.
    const auto provider = TARProviderFactory::createARProvider(accounts);
    provider->ProcessOldRecord("011A1");
    Collect(*provider, {.lines = {{"600-01-001", 50}}});
    provider->ProcessLogRecord(0, "Kod değişti");
    provider->ProcessNewRecord(0);
    EXPECT_EQ(provider->LastError(), "");
    EXPECT_EQ(Staged("KAYITTIPI, ACIKLAMA"), "3|Satış; 3|Satış; 3|Satış; 5|Kod değişti");
}

} // namespace
} // namespace tavelmor
