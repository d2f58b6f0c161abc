/*
 * Tests what happens to documents around their posting: whether a posted one may still be changed,
 * how current account movements are written, which account a customer posts to, how open items are
 * closed, how numbers are reserved, how rows are written in batches and how deductible VAT data is
 * kept and entered. The tests share the fixture's database, session and recorded messages; the
 * small structs stand in for windows, services and number sources, and record calls or give fixed
 * answers. Dialogs are driven by timers set before the call that opens them, because that call
 * returns only once the dialog is closed.
 */
#include "core/db/query.h"
#include "core/db/record_json.h"
#include "core/lib/rights.h"
#include "core/session/integration_settings.h"
#include "core/session/login.h"
#include "core/session/session.h"
#include "ledger/posting/batch_writer.h"
#include "ledger/posting/current_accounts.h"
#include "ledger/posting/deductible_vat.h"
#include "ledger/posting/document_numbers.h"
#include "ledger/posting/e_ledger_documents.h"
#include "ledger/posting/integrated_documents.h"
#include "ledger/posting/voucher_writer.h"
#include "ledger/vouchers/voucher_copier.h"
#include "platform/formats.h"
#include "platform/services.h"
#include "platform/widgets/user_input.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"
#include "ui/forms/form_extensions.h"
#include "ui/forms/kov_form.h"

#include <QTimer>

namespace tavelmor {
namespace {

const QDate march5(2025, 3, 5);

class Documents : public LedgerTest {
protected:
    /// A debit for each key and description, and one credit.
    static VoucherKey PostLines(const QList<std::pair<QString, QString>>& lines)
    {
        Voucher voucher{.date = march5};
        for (const auto& [key, description] : lines)
            voucher.Add("191-01-001", 1, description).ENTEGREFKEY = key;
        // Brings the voucher's difference to zero, since WriteVoucher is called here without leave
        // for an imbalance. This line carries no ENTEGREFKEY, so a document is found by its debits
        // alone.
        voucher.Add("320-01-001", -voucher.Difference());
        return *WriteVoucher(voucher);
    }
};

// A window with the least that the lock functions ask of it: key says which posted lines are its
// own, and locked records what SetEntegreKilit was told.
struct DocumentWindow : TKovForm, IIntegration {
    DocumentWindow() : TKovForm({}) { SetCaption("Havale"); }
    QString GetEntegRefKey() override { return key; }
    void SetEntegreKilit(bool on) override { locked = on; }
    bool FisBasilabilirMi() override { return true; }
    bool FisBasimiKapaliMi() override { return false; }

    QString key = "37012A";
    bool locked = false;
};

TEST_F(Documents, APostedOneIsLockedByTheELedgerOrByMissingRights)
{
    PostLines({{"37012A", ""}});
    Session().EntegrasyonVarsayilani = true;
    {
        DocumentWindow window;
        // The call with true asks the user first, and No makes it refuse. The call with false gets
        // by without an answer.
        messages.AnswerNext(Answer::No);
        EXPECT_FALSE(EntegreBelgeDegistirilebilirMi(window, true));
        EXPECT_TRUE(EntegreBelgeDegistirilebilirMi(window, false));
        EXPECT_FALSE(EntegreBelgeKilitliMi(window));
        // A form that does not implement IIntegration is refused with an error and not taken for
        // unlocked.
        TKovForm plain({});
        EXPECT_EQ(Refusal([&] { EntegreBelgeKilitliMi(plain); }), "Integration Interface is not supported!");
    }
    AddUser("AYSE");
    LoginAs("AYSE");
    {
        DocumentWindow window;
        EXPECT_TRUE(EntegreBelgeKilitliMi(window));
    }
    CloseELedger({2025, 3});
    DocumentWindow window;
    EntegreBelgeKilitAyarla(window);
    EXPECT_TRUE(window.locked);
    EXPECT_TRUE(Message(-6311).OccursIn(window.GetCaption()));
    EXPECT_TRUE(Message(-6312).OccursIn(Refusal([&] { EntegreBelgeDegistirilebilirMi(window, false); })));
    // The underscore stands for any one character in LIKE, so a search by pattern would find the
    // posted 37012A. The key has to be taken literally, which leaves this document unposted and
    // gives the window its plain caption back.
    window.key = "37012_";
    EntegreBelgeKilitAyarla(window);
    EXPECT_FALSE(window.locked);
    EXPECT_EQ(window.GetCaption(), "Havale");
}

/// A change of the document goes to each of its lines, so each of their days is asked: lines of 10 and 12 March under
/// days that end on the 10th lock the document, whichever day comes first.
TEST_F(Documents, APostedOneIsLockedByAnyOfItsLinesDays)
{
    Voucher voucher{.date = march5};
    for (const int day : {12, 10, 11}) {
        TavFis_rec& line = voucher.Add("191-01-001", 1);
        line.TARIH = QDate(2025, 3, day);
        line.ENTEGREFKEY = "37012A";
    }
    voucher.Add("320-01-001", -voucher.Difference()).ENTEGREFKEY = "37012A";
    ASSERT_TRUE(WriteVoucher(voucher));
    const UserKey user = AddUser("AYSE");
    // With full rights granted, the days alone can lock the document.
    Books().Grant(user, 266, rightAll);
    // The lines reach 12 March: a range up to the 12th covers them all, one up to the 11th leaves
    // out the line that was added first.
    for (const auto& [last, locked] : {std::pair(QDate(2025, 3, 12), false), std::pair(QDate(2025, 3, 11), true)}) {
        Books().SetDateLock(user, {QDate(2025, 3, 5), last});
        LoginAs("AYSE");
        DocumentWindow window;
        EXPECT_EQ(EntegreBelgeKilitliMi(window), locked) << FormatDate(last).toStdString();
        EntegreBelgeKilitAyarla(window);
        EXPECT_EQ(window.locked, locked);
        EXPECT_EQ(EntegreBelgeDegistirilebilirMi(window, false), !locked);
        if (locked) {
            // The three calls above leave one message between them, and it names the day that
            // falls outside the range.
            ASSERT_EQ(messages.unclaimed.size(), 1);
            const QString told = messages.unclaimed.takeFirst().text;
            EXPECT_TRUE(Message(-303).OccursIn(told) && told.contains("(12.03.2025)")) << told.toStdString();
        }
    }
}

TEST_F(Documents, MovementsAreWrittenUnlessTheirAccountIsLocked)
{
    Sql("INSERT INTO CASABIT (CARI_KOD) VALUES ('C1'), ('C2')");
    // Three decimals on purpose: 10.005 is written as 10.01.
    Cahar_rec movement{.CARI_KOD = "C1", .TARIH = march5, .BORC = 10.005_d, .ENT_REF_KEY = "011A1"};
    // The new key goes back into the record, because the update below has to find this row by it.
    movement.INC_KEY_NUMBER = CaharKaydiYaz(movement).newKey;
    EXPECT_EQ(CaharKaydiYaz({.CARI_KOD = "C2", .ENT_REF_KEY = "011A1X"}).newKey, movement.INC_KEY_NUMBER + 1);
    movement.operation = RowOperation::Update;
    movement.ACIKLAMA = "Fatura";
    // An empty ONAYTIPI is written as A, as the query below shows.
    movement.ONAYTIPI.clear();
    EXPECT_TRUE(CaharKaydiYaz(movement));
    EXPECT_EQ(Sql("SELECT trim_scale(BORC), ACIKLAMA, ONAYTIPI FROM CAHAR ORDER BY CARI_KOD"), "10.01|Fatura|A; 0||A");

    // Carries no account and no row key, just the reference. It reaches the movements whose
    // reference starts with 011A1, so C2's 011A1X is removed along with C1's.
    const Cahar_rec removal{.ENT_REF_KEY = "011A1", .operation = RowOperation::Delete};
    Sql("UPDATE CASABIT SET C_YEDEK1 = 'C' WHERE CARI_KOD = 'C2'");
    // One locked account refuses the whole removal, so C1's movement stays as well.
    EXPECT_EQ(CaharKaydiYaz(removal).lockedAccount, "C2");
    // A change that would move C1's movement onto the locked account is refused as a new movement of it would be.
    movement.CARI_KOD = "C2";
    EXPECT_EQ(CaharKaydiYaz(movement).lockedAccount, "C2");
    EXPECT_EQ(Sql("SELECT CARI_KOD FROM CAHAR WHERE ENT_REF_KEY = '011A1'"), "C1");
    // Without the view, whether an account is locked cannot be read. That has to end in an error
    // with both movements kept, and not pass for an unlocked account.
    Sql("ALTER VIEW CASABIT RENAME TO GIZLI");
    EXPECT_THROW((void)CaharKaydiYaz(removal), EKovDataBaseError);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM CAHAR"), "2");
    Sql("ALTER VIEW GIZLI RENAME TO CASABIT; UPDATE CASABIT SET C_YEDEK1 = NULL");
    EXPECT_TRUE(CaharKaydiYaz(removal));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM CAHAR"), "0");
}

TEST_F(Documents, ACustomerPostsToTheCollectiveItsOwnOrItsContractsAccount)
{
    Sql(R"(INSERT INTO CASABIT (CARI_KOD, CARI_TIP, M_KOD) VALUES ('C1', 'T', 'own');
           INSERT INTO BAGLANTI VALUES (5, 'A', 'alis', 'borc'))");
    Session().Mh_Hes_Ent = true;
    // While tav_mustd is off, the collective account wins even over contract 5.
    Integration().Ent_C = {.must_hes_kod = "all"};
    EXPECT_EQ(BaglantiHesapKodlariGetir("C1", 5), "all");
    Integration().Ent_C.tav_mustd = true;
    EXPECT_EQ(BaglantiHesapKodlariGetir("C1", 0), "own");
    // With tav_mustd on, the contract's account depends on the running module: 9 takes the first
    // one, 8 the second, and 12 gets none.
    for (const auto& [modul, account] : {std::pair(9, "alis"), {8, "borc"}, {12, ""}}) {
        const ProgramScope running(modul, 1);
        EXPECT_EQ(BaglantiHesapKodlariGetir("C1", 5), account);
    }
    EXPECT_EQ(CariTipDovizGetir("C1")->type, u'A');

    // A supplier posts as a customer does, by the suppliers' settings; an account of type I to its own account, one
    // of another type to none. An empty type counts as a customer's here, and reads as "D".
    Sql(R"(INSERT INTO CASABIT (CARI_KOD, CARI_TIP, M_KOD, DOVIZLIMI, DOVIZ_TIPI) VALUES
           ('S1', 'M', 'sown', 'H', 0), ('I1', 'I', 'iown', 'H', 0), ('X1', 'X', 'xown', 'H', 0), ('E1', '', 'eown', 'E', 2))");
    Integration().Ent_C.sat_hes_kod = "suppliers";
    const std::tuple<const char*, const char*, char16_t, bool> kinds[] = {{"S1", "suppliers", u'S', false},
                                                                          {"I1", "iown", u'I', false},
                                                                          {"X1", "", u'X', false},
                                                                          {"E1", "eown", u'D', true}};
    // tav_mustd is still on from above, so E1 gets its own account, while S1 gets the collective
    // one until tav_satd is set below.
    for (const auto& [code, account, type, inEuros] : kinds) {
        EXPECT_EQ(BaglantiHesapKodlariGetir(code, 0), account) << code;
        const auto read = CariTipDovizGetir(code);
        EXPECT_EQ(QString(read->type) + QString::number(read->currency), QString(type) + (inEuros ? "2" : "0"));
        EXPECT_EQ(DovizliCariMi(code), inEuros) << code;
    }
    Integration().Ent_C.tav_satd = true;
    EXPECT_EQ(BaglantiHesapKodlariGetir("S1", 0), "sown");
    // An unknown code gives no value at all, and an empty one counts as an account without foreign
    // currency.
    EXPECT_FALSE(CariTipDovizGetir("YOK") || DovizliCariMi(""));
    Session().Mh_Hes_Ent = false;
    EXPECT_EQ(BaglantiHesapKodlariGetir("S1", 0), "");
}

// Records which of the two ways was taken and for whom, so that the order of calls can be compared
// as one text.
struct Closing : OpenItemClosing {
    bool OzelHesapKapatmaEx(const OpenItemRequest& request) override
    {
        asked << "klasik " + request.cariKod;
        return true;
    }
    void FormGoster(const OpenItemRequest& request) override { asked << "pencere " + request.cariKod; }
    QStringList asked;
};

/// A customer's open items are closed in the closing window, or by the classic closing where the special parameter
/// says so; never while another user closes the same account, nor for an empty choice of movements.
TEST_F(Documents, OpenItemsAreClosedUnlessAnotherUserClosesThatAccount)
{
    Closing closing;
    const ScopedService<OpenItemClosing> provided(closing);
    EXPECT_TRUE(OzelHesapKapatmaCalistir({.cariKod = "C1"}));
    // A list that is present but empty is a choice of nothing and is refused; leaving items unset,
    // as above, is not.
    EXPECT_FALSE(OzelHesapKapatmaCalistir({.cariKod = "C1", .items = QList<int>()}));
    EXPECT_TRUE(messages.Told(Message(1360, 11)));
    // A row in this table marks C1 as being closed by someone. It holds back C1 and leaves C2
    // free.
    Sql("INSERT INTO TBLOZHESAP_TEMP VALUES ('C1')");
    EXPECT_FALSE(OzelHesapKapatmaCalistir({.cariKod = "C1"}));
    EXPECT_TRUE(messages.Told(Message(-6378)));
    EXPECT_TRUE(OzelHesapKapatmaCalistir({.cariKod = "C2", .items = QList<int>{7}}));
    // With this parameter the mark no longer counts: C1 is closed although its row is still there.
    SetSpecialParameter("OZHES", "FLAGATILMASIN");
    EXPECT_TRUE(OzelHesapKapatmaCalistir({.cariKod = "C1"}));
    SetSpecialParameter("OZELHES", "KLASIKFORM");
    EXPECT_TRUE(OzelHesapKapatmaCalistir({.cariKod = "C1"}));
    // The two refused calls left no entry, so the closing was never reached for them.
    EXPECT_EQ(closing.asked.join(", "), "pencere C1, pencere C2, pencere C1, klasik C1");
    Session().OzHesGostermesin = true;
    EXPECT_FALSE(OzelHesapKapatmaCalistir({.cariKod = "C1"}));
    EXPECT_EQ(closing.asked.size(), 4);
}

// Numbers its documents from fixed answers: three numbers are used, and A009 is the last one.
struct InvoiceNumber : TDocNumberController {
    explicit InvoiceNumber(const QString& number) : TDocNumberController(number, "FATURA") {}
    bool IsNumberUsed(const QString& number) override { return number == "A005" || number == "A009" || number == "AB"; }
    QString GetLastNumber() override { return "A009"; }
};

TEST_F(Documents, ANumberMovesOnUntilItIsNeitherUsedNorReserved)
{
    // A number of another series counts for its own alone, though its letters begin as these do.
    Sql(R"(INSERT INTO TBLDOCNUMBER VALUES ('x', 'FATURA', 'A010'), ('x', 'FATURA', 'A015'), ('x', 'FATURA', 'B090'),
                                           ('x', 'FATURA', 'AB99'), ('x', 'FATURA', '0020'))");
    // This reservation does not hold A001 back: the first case still gets it, and the row is gone
    // by the count at the end.
    Sql("INSERT INTO TBLDOCNUMBER VALUES ('crashed', 'FATURA', 'A001', -1)");
    // A taken number moves past the highest one known in its series, not to the next gap: A005 is
    // used, the last is A009 and A015 is reserved, so it becomes A016. B090 and AB99 play no part,
    // and 0020 keeps its width as 0021.
    for (const auto& [wanted, given] :
         {std::pair("A001", "A001"), {"A010", "A016"}, {"A005", "A016"}, {"0020", "0021"}}) {
        InvoiceNumber number(wanted);
        EXPECT_EQ(number.GetUniqueNumber(), given);
        // Asking again returns the number already held and reserves no second one.
        EXPECT_EQ(number.GetUniqueNumber(), given);
        // One row besides those of 'x' also shows that the controller of the round before gave up
        // its number when it was destroyed.
        EXPECT_EQ(Sql("SELECT NUMARA FROM TBLDOCNUMBER WHERE IPSNO <> 'x'"), given);
    }
    // AB is used and has no digits to count up, so no other number can be derived from it.
    EXPECT_THROW(InvoiceNumber("AB").GetUniqueNumber(), EKovrelWarning);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLDOCNUMBER"), "5");

    // A database that lacks the table is told in the program's words, not in the server's.
    Sql("DROP TABLE TBLDOCNUMBER CASCADE");
    EXPECT_TRUE(Refusal([] {
                    InvoiceNumber("A001").GetUniqueNumber();
                }).startsWith("TBLDOCNUMBER veritabanı nesnesi bulunamadı."));
}

/// Two users who number invoices at once get a number each: the second waits until the first holds its number, and
/// moves past it. Each gives up its own number alone.
TEST_F(Documents, TwoUsersNumberingAtOnceGetANumberEach)
{
    const std::unique_ptr<TG_VClass> other =
        OpenSession(database.Settings(), testCompany, headOfficeBranch, AddUser("AYSE").name);
    // Kept outside the lambda because a controller holds its number for as long as it lives.
    std::unique_ptr<InvoiceNumber> first, second;
    const auto number = [](std::unique_ptr<InvoiceNumber>& controller) {
        controller = std::make_unique<InvoiceNumber>("A012");
        controller->GetUniqueNumber();
    };
    // A SHARE lock lets others read the table but not write to it, so both users are held up at
    // their reservation and then compete for A012.
    EXPECT_EQ(RunTwoBehindALock(
                  database, "LOCK TABLE TBLDOCNUMBER IN SHARE MODE", [&] { number(first); }, [&] { number(second); },
                  other.get()),
              "");
    EXPECT_EQ(first->Number + " " + second->Number, "A012 A013");
    EXPECT_TRUE(second->CheckDocNumber() && first->CheckDocNumber());
    second.reset();
    EXPECT_EQ(Sql("SELECT NUMARA FROM TBLDOCNUMBER"), "A012");
}

TEST_F(Documents, ABatchHandsEachNewKeyToItsDependentRow)
{
    // SUBE_KODU and KAYITYAPANKUL are never set below; the batch fills them with the session's
    // branch and user.
    Sql(R"(CREATE TABLE KALEM (INCKEYNO serial, SUBE_KODU integer, AD varchar(30), FIYAT numeric, KAYITYAPANKUL varchar(9));
           CREATE TABLE KALEMEK (REFINCKEYNO integer, TARIH date))");
    TXQuery line, extra;
    line.SetTable("KALEM", {"INCKEYNO"});
    extra.SetTable("KALEMEK", {"REFINCKEYNO"});
    line.Open();
    extra.Open();
    TKovBatchInsertUpdate batch;
    batch.AddToVariableList("DECLARE yeni INT");
    batch.VarForInckeyNo = "yeni";
    // Names the dependent tables, parted by semicolons. In a row of one of them REFINCKEYNO takes
    // the variable's value, which is why the test never sets it.
    batch.AddToDependentTableList("REFINCKEYNO", "BASKA;KALEMEK");
    // The first name holds a quote, an END;, a $$, a parameter mark and a backslash, each of which
    // could end or alter the block if it were written in unescaped.
    for (const char* name : {"a'; END; $$ :x \\", "b", "c"}) {
        line.Insert();
        line["AD"] = name;
        batch.GetFromXQuery(line, false, dsInsert);
        // lastval() gives the session's latest sequence value, so it has to stand between the
        // insert that draws the key and the dependent row that needs it.
        batch.AddToExpressionList("yeni := lastval()");
        extra.Insert();
        extra["TARIH"] = march5;
        batch.GetFromXQuery(extra, true, dsInsert);
        batch.AddToQueryList();
    }
    const qint64 before = StatementCount();
    // Three entries in groups of two make two statements, one with two entries and one with the
    // last.
    batch.Execute(2);
    EXPECT_EQ(StatementCount() - before, 2);
    EXPECT_EQ(
        Sql("SELECT AD, SUBE_KODU, KAYITYAPANKUL, TARIH FROM KALEM JOIN KALEMEK ON REFINCKEYNO = INCKEYNO ORDER BY 1"),
        "a'; END; $$ :x \\|0|ADMIN|2025-03-05; b|0|ADMIN|2025-03-05; c|0|ADMIN|2025-03-05");

    ASSERT_TRUE(line.FindKey({2}));
    // The 9 must not replace the row's key: the update below still has to reach row 2. The price
    // has 19 digits, more than a double can hold, so it has to travel as text or decimal all the
    // way.
    QueryRecordFromJson(line, {{"INCKEYNO", 9}, {"FIYAT", "12345678901.12345678"}});
    EXPECT_EQ(QueryRecordToJsonObject(line)["FIYAT"].toString(), "12345678901.12345678");
    batch.GetFromXQuery(line, false, dsEdit);
    batch.AddToQueryList();
    batch.Execute();
    EXPECT_EQ(Sql("SELECT INCKEYNO, AD FROM KALEM WHERE FIYAT = 12345678901.12345678"), "2|b");

    // A moment on 1 January 0001 or before is written as no value; a later one before 1900 as the mark of no date.
    Sql("CREATE TABLE ANLAR (INCKEYNO serial, ZAMAN timestamp)");
    TXQuery moments;
    moments.SetTable("ANLAR", {"INCKEYNO"});
    moments.Open();
    for (const QDateTime& moment : {QDateTime(QDate(1, 1, 1), QTime(13, 0)), QDateTime(QDate(-5, 6, 1), QTime()),
                                    QDateTime(QDate(1, 1, 2), QTime(0, 0)), QDateTime(QDate(1899, 12, 29), QTime()),
                                    QDateTime(march5, QTime(10, 20, 30))}) {
        moments.Insert();
        moments["ZAMAN"] = moment;
        batch.GetFromXQuery(moments, false, dsInsert);
        batch.AddToQueryList();
    }
    batch.Execute(5);
    // COALESCE makes the missing moments visible as a dash. The order by key matches the order of
    // the list above.
    EXPECT_EQ(Sql("SELECT COALESCE(ZAMAN::text, '-') FROM ANLAR ORDER BY INCKEYNO"),
              "-; -; 1900-01-01 00:00:00; 1900-01-01 00:00:00; 2025-03-05 10:20:30");

    // A block that the server's error echoes in front of its words is taken out of them.
    const std::pair<const char*, const char*> echoes[] = {
        {"  SQL :\nBEGIN\nINSERT INTO KALEM (AD) VALUES ('x');\nEND;\n Değer çok uzun ", "Değer çok uzun"},
        {"SQL : BEGIN yarım", "SQL : BEGIN yarım"},
        {"sql : BEGIN END; küçük harf", "sql : BEGIN END; küçük harf"},
        {"Hata END; SQL : yok", "Hata END; SQL : yok"},
    };
    // Just the first message is cut. The second never closes its block, the third starts in small
    // letters, and the fourth has its END; in front of SQL.
    for (const auto& [message, shown] : echoes)
        EXPECT_EQ(TKovBatchInsertUpdate::RemoveSqlBlock(message), shown);
}

TEST_F(Documents, TheVatDialogSharesTheLinesRowWithTheELedger)
{
    const VoucherKey key = PostLines({{"", ""}});
    // Stands for what the e-ledger keeps in the same row; saving the dialog must leave it as it
    // is.
    Sql("UPDATE TAVFISEK SET BELGE_TIPI = 'Fatura'");
    const auto enter = [&](const std::function<void(TBasisKovForm&)>& user) {
        // The timer is set first because the call below blocks while its dialog is open; the
        // dialog's own event loop then runs the user's part.
        QTimer::singleShot(0, [&] {
            TBasisKovForm& dialog = *TBasisKovForm::Active();
            Guarded([&] { user(dialog); });
            // An entry that was refused leaves the dialog open, and without this the call would
            // never return.
            if (dialog.Showing())
                dialog.Close();
        });
        TIndKDVRec offered{.AlisTarihi = march5, .SaticiUnvan = "Önerilen", .KDVDonem = "202503"};
        return IndKDVTavGirisCagir(key, 1, offered);
    };
    const auto set = [](TBasisKovForm& dialog, const char* name, const char* value) {
        EnterValue(*dialog.FindComponent(name), value);
    };
    EXPECT_TRUE(enter([&](TBasisKovForm& dialog) {
        set(dialog, "SaticiUnvan", "Ege Kâğıt");
        ClickComponent(*dialog.FindComponent("btnTamam"));
    }));
    // The second visit shows the name saved by the first and not the offered one. Month 13 is then
    // refused, so the row keeps 202503.
    EXPECT_FALSE(enter([&](TBasisKovForm& dialog) {
        EXPECT_EQ(dialog.FindComponent("SaticiUnvan")->Text(), "Ege Kâğıt");
        set(dialog, "KDVDonem", "202513");
        ClickComponent(*dialog.FindComponent("btnTamam"));
    }));
    EXPECT_TRUE(messages.Told("KDV dönemini"));
    EXPECT_EQ(Sql("SELECT BELGE_TIPI, ISLEM_TIPI, CARIUNVAN, KDVDONEMI, D_YEDEK1 FROM TAVFISEK WHERE TAVSIRA = 1"),
              "Fatura|0|Ege Kâğıt|202503|2025-03-05");

    // A sale's invoice shows and takes the document of the rate it is asked for.
    const InvoiceKey invoice{u'1', "F1", "C1"};
    // Only rate 20 has a row beforehand, so its dialog opens with Yirmi, while the one for rate 10
    // falls back on the offered name.
    FatUirsEkIndKDVYaz({.FtFisNo = "A-20", .SaticiUnvan = "Yirmi", .IndTip = itAlacak, .KDVOran = 20}, invoice);
    for (const int rate : {20, 10}) {
        QTimer::singleShot(0, [&] {
            TBasisKovForm& dialog = *TBasisKovForm::Active();
            Guarded([&] {
                EXPECT_EQ(dialog.FindComponent("SaticiUnvan")->Text(), rate == 20 ? "Yirmi" : "Önerilen");
                set(dialog, "FtFisNo", rate == 20 ? "A-21" : "A-10");
                ClickComponent(*dialog.FindComponent("btnTamam"));
            });
        });
        TIndKDVRec offered{.SaticiUnvan = "Önerilen", .IndTip = itAlacak, .KDVOran = rate};
        EXPECT_TRUE(IndKDVFatGirisCagir(invoice, offered));
        // The record passed in comes back with what the user entered.
        EXPECT_EQ(offered.FtFisNo, rate == 20 ? "A-21" : "A-10");
    }
    EXPECT_EQ(Sql("SELECT KDV::int, FTFIS_NO, CARIUNVAN FROM FATUIRSEK ORDER BY KDV"),
              "10|A-10|Önerilen; 20|A-21|Yirmi");
}

TEST_F(Documents, ACopiedLineWithoutVatDataOffersTheLinesOwn)
{
    const VoucherKey source = PostLines({{"", ""}});
    // Leaves the source without VAT rows, so the copy has none to take over.
    Sql("DELETE FROM TBLTAVFISEK");
    const VoucherKey copy{source.period, "000000000000099"};
    CopyVoucher(source, copy);
    // The copy still gets a row for each of its two lines, with 0 and an empty name. Such a row
    // must not pass for entered data, or the dialog would show blanks instead of the offer.
    EXPECT_EQ(Sql("SELECT TAVFISNO, ISLEM_TIPI, CARIUNVAN FROM TAVFISEK ORDER BY TAVSIRA"),
              "000000000000099|0|; 000000000000099|0|");

    QString shown;
    QTimer::singleShot(0, [&] {
        TBasisKovForm& dialog = *TBasisKovForm::Active();
        shown = dialog.FindComponent("SaticiUnvan")->Text() + "|" + dialog.FindComponent("KDVDonem")->Text();
        dialog.Close();
    });
    TIndKDVRec offered{.AlisTarihi = march5, .SaticiUnvan = "Önerilen", .KDVDonem = "202503"};
    IndKDVTavGirisCagir(copy, 1, offered);
    EXPECT_EQ(shown, "Önerilen|202503");
}

TEST_F(Documents, ASaleKeepsAVatRowForEachRateAndAPurchaseOne)
{
    for (const TIndTip side : {itBorc, itAlacak})
        for (const int rate : {10, 20, 10}) {
            const TIndKDVRec record{.KDVEkDeger = rate == 20 ? 5 : 0, .IndTip = side, .KDVOran = rate};
            FatUirsEkIndKDVYaz(record, {side == itBorc ? u'2' : u'1', "F1", "C1"});
            DekOtraEkIndKDVYaz(record, {0, "AA", 1, 1});
            KasaEkIndKDVYaz(record, "01", march5, 1);
        }
    // A sale ends with one row per rate. A purchase has a single row that follows the last rate,
    // 10, yet still shows the 5 written with rate 20, because the 0 that came after did not
    // overwrite it.
    EXPECT_EQ(Sql("SELECT FTIRSIP, KDV::int, F_YEDEK1::int FROM FATUIRSEK ORDER BY 1, 2"), "1|10|; 1|20|5; 2|10|5");
    EXPECT_EQ(Sql("SELECT B_A, KDV::int FROM DEKOTRAEK ORDER BY 1, 2"), "A|10; A|20; B|10");
    // Cash rows are not split by rate: three writes on either side leave one row each.
    EXPECT_EQ(Sql("SELECT KASAIO FROM KASAEK ORDER BY 1"), "C; G");

    Sql("INSERT INTO INDKDVPRM (MODULTIPI, INDTIP, C_YEDEK1) VALUES ('F', 'A', 'E'), ('M', 'A', 'E'), ('M', 'B', 'H')");
    EXPECT_FALSE(IndKDVPrmVarMi(VatSource::Invoice, itAlacak, true));
    EXPECT_TRUE(IndKDVPrmVarMi(VatSource::Voucher, itAlacak, true));
    EXPECT_FALSE(IndKDVPrmVarMi(VatSource::Voucher, itBorc));
}

} // namespace
} // namespace tavelmor
