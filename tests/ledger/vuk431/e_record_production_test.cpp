/*
 * Exercises the gathering of e-records, from the step list, the export manager and the grid
 * sources to stock cards, recipes and serial recipes read from company books. The first tests
 * build their objects in memory. The later ones share a small set of production movements and a
 * filter set to March 2025: a test adds rows or narrows the filter, lets GatherStock,
 * GatherRecipes, GatherRecipeSerials or ProcessKind fill a fresh pool or record set, and mostly
 * flattens the result into one string. Such a string fixes the order of records and components as
 * well as their values, so a change to the shared movements reaches many expectations.
 */
#include "core/db/sql.h"
#include "core/session/core_thread.h"
#include "core/session/custom_parameters.h"
#include "core/session/session.h"
#include "ledger/vuk431/e_record_director.h"
#include "ledger/vuk431/e_record_export.h"
#include "ledger/vuk431/e_record_grid_sources.h"
#include "ledger/vuk431/e_record_progress.h"
#include "ledger/vuk431/production_records.h"
#include "ledger/vuk431/stock_records.h"
#include "platform/clock.h"
#include "reporting/parameters/report_fields.h"
#include "reporting/parameters/view_filter.h"
#include "support/company_fixture.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

namespace tavelmor {
namespace {

// The helper adds its steps to the list while it is being constructed, so the list's handlers have
// to be set before it. Afterwards each change of status reaches the handler that the step was
// given when it was added.
TEST(EKayitAdimlari, StepsTellTheirStateAndTimeAndTheListTellsWhenItIsComplete)
{
    TVUK431ProgressDataList list;
    QStringList events;
    // Each step gets its status handler at the moment it is added. No status event appears among
    // the additions, so a new step does not report its initial state.
    list.OnProgressDataAdded = [&](TVUK431ProgressData& step) {
        events << "added " + QString::number(step.SequenceNo);
        step.OnProgressDataStatusChanged = [&](TVUK431ProgressData& changed) {
            events << QString("%1:%2").arg(changed.SequenceNo).arg(int(changed.ProgressStatusType()));
        };
    };
    list.OnProgressListCompleted = [&](TVUK431ProgressDataList& completed) {
        events << "complete " + QString::number(completed.ProgressCount());
    };
    TVUK431ProgressHelper steps(vuk431detAlisFat, list);
    // Completion is told once, after the sixth addition, and by then the list already counts all
    // six steps.
    EXPECT_EQ(events.join(','), "added 1,added 2,added 3,added 4,added 5,added 6,complete 6");
    EXPECT_EQ(list.GetProgressData(3)->Caption, "Alış Kayıtları");
    EXPECT_EQ(list.GetProgressData(4)->Description, "Belge kalemleri düzenleniyor...");
    EXPECT_EQ(list.GetProgressData(6)->Caption, "HTML");
    // Sequence numbers start at 1 and serve as the lookup key; a number past the last step gives
    // null instead of failing.
    EXPECT_EQ(list.GetProgressData(7), nullptr);

    events.clear();
    // The clock is held so that the duration is exact: from 10:00:00.000 to 10:01:02.345 is
    // 00:01:02:345, with a colon before the milliseconds as well.
    SetNow(QDateTime({2025, 3, 1}, {10, 0}));
    steps.ChangeProgressStatus(2, pstContinue);
    SetNow(QDateTime({2025, 3, 1}, {10, 1, 2, 345}));
    steps.ChangeProgressStatus(2, pstCompleted);
    // A step completed without a start has no duration.
    steps.ChangeProgressStatus(3, pstCompleted);
    // The real clock returns before the checks. The durations are not affected, since they come
    // from the start and end times already stored in the steps.
    ResetClock();
    EXPECT_EQ(events.join(','), "2:1,2:2,3:2");
    EXPECT_EQ(list.GetProgressData(2)->DurationAsStr(), "00:01:02:345");
    EXPECT_EQ(list.GetProgressData(3)->DurationAsStr(), "00:00:00:000");
    // Whole days are dropped.
    TVUK431ProgressData& first = *list.GetProgressData(1);
    // From 10:00 on one day to 11:00 on the next is 25 hours, of which only the hour past the
    // whole day is shown. Start and end are plain fields, so the duration is worked out when it is
    // asked for.
    first.StartTime = QDateTime({2025, 3, 1}, {10, 0});
    first.EndTime = QDateTime({2025, 3, 2}, {11, 0});
    EXPECT_EQ(first.DurationAsStr(), "01:00:00:000");
}

// An export manager takes over its parameters by unique_ptr and hands them to the helper made for
// its export type. The parameters must carry an option themselves, or the helper keeps its empty
// file name.
TEST(EKayitAktarimi, PartsAndKindsMatchAndAManagerOwnsItsParameters)
{
    // The loop casts plain integers to kinds, so it relies on the values from vuk431detNone to
    // vuk431detUretimRecete having no gaps. Mapping a kind to its part and back must give the same
    // kind, which fails as soon as two kinds share a part.
    for (int kind = vuk431detNone; kind <= vuk431detUretimRecete; ++kind)
        EXPECT_EQ(GetDetayKayitTip(GetExpPartType(TVUK431DetayKayitTipi(kind))), kind);
    EXPECT_EQ(TExportParam().DosyaAdi, "TEST");

    const EKayitSet records;
    // A type without a helper leaves Helper() null, so callers have to check it before they use
    // it.
    EXPECT_EQ(TVUK431ExportManager(3).Helper(), nullptr);
    TVUK431ExportManager excel(vuk431eoExcel);
    EXPECT_EQ(excel.Helper()->GetExportType(), vuk431eoExcel);
    // Parameters that name no option are not taken.
    excel.Initialize(records, std::make_unique<TExportParam>());
    EXPECT_EQ(excel.Helper()->GetDosyaAdi(), "");
    auto param = std::make_unique<TExportParam>();
    // The option is set before the move, because the manager owns the object afterwards and param
    // is empty.
    param->FExportOpt = vuk431eoExcel;
    excel.Initialize(records, std::move(param));
    EXPECT_EQ(excel.Helper()->GetDosyaAdi(), "TEST");
    // The cast to a reference throws if the helper is of another class, so a wrong type cannot
    // pass unnoticed. The base name is the export's own title followed directly by DosyaAdi, with
    // nothing between them.
    EXPECT_TRUE(
        dynamic_cast<const TExcelVUK431ExportHelper&>(*excel.Helper()).BaseFileName().endsWith("/Excel AktarımıTEST"));
}

TEST(UretimBelgeleri, ADocumentNumberIsFoundInAnyCaseOfAToZAndTurkishLettersStayApart)
{
    TUretimFisStokListManager documents;
    documents.AddStokItem("Ab-1", 1);
    documents.AddStokItem("AB-1", 2);
    documents.AddStokItem("Aı-1", 3);
    documents.AddStokItem("AI-1", 4);
    documents.AddStokItem("Ai-1", 5);
    documents.AddStokItem("Aİ-1", 6);
    EXPECT_EQ(documents.GetUretimFisStokList("ab-1"), (std::vector<int>{1, 2}));
    EXPECT_EQ(documents.GetUretimFisStokList("Aı-1"), std::vector<int>{3});
    EXPECT_EQ(documents.GetUretimFisStokList("ai-1"), (std::vector<int>{4, 5}));
    EXPECT_EQ(documents.GetUretimFisStokList("Aİ-1"), std::vector<int>{6});
    // Removal matches the number as loosely as the lookup does: aI-1 reaches the list that AI-1
    // and Ai-1 share. It takes out item 4 alone and leaves 5 in place.
    documents.RemoveStokItem("aI-1", 4);
    EXPECT_EQ(documents.GetUretimFisStokList("AI-1"), std::vector<int>{5});
    // The total counts items over all documents, not documents: six were added and one removed.
    EXPECT_EQ(documents.ToplamFisUretimStokSay(), 5);
}

// The detail source reads its lines through the master source but does not follow it by itself.
// The current record has to be given with SetMasterRecordIndex, and until then the source is
// empty.
TEST(EKayitKaynaklari, GridsReadThePoolAndTheLinesOfTheCurrentRecordOnly)
{
    EKayitPool pool;
    pool.documents.push_back({.kind = vuk431detSatisFat, .BelgeSiraNo = "A0001", .GenelToplam = 72});
    pool.documents[0].BelgeTraList = {{.UrunKodu = "M1", .MalMiktarStr = "1.5"}, {.UrunKodu = "M2"}};
    EKayitMasterSource master(pool, ERecordFamily::Invoice);
    EKayitDetailSource lines(master);
    ASSERT_EQ(master.RecordCount(), 1);
    // Value takes the column first and the record second, both counted from 0. Columns are fixed
    // positions: 4 is BelgeSiraNo and 18, the last one, is GenelToplam.
    EXPECT_EQ(master.Value(4, 0).AsString(), "A0001");
    EXPECT_EQ(master.Value(18, 0).AsDouble(), 72);
    // Beyond the last column or record there is nothing; nothing is written.
    EXPECT_TRUE(master.Value(19, 0).IsNull());
    EXPECT_TRUE(master.Value(0, 1).IsNull());
    EXPECT_FALSE(master.SetValue(4, 0, "B"));
    // Without a current master record there are no lines.
    EXPECT_EQ(lines.RecordCount(), 0);
    lines.SetMasterRecordIndex(0);
    ASSERT_EQ(lines.RecordCount(), 2);
    EXPECT_EQ(lines.Value(0, 1).AsString(), "M2");
    // A quantity kept as text is a number to the grid.
    EXPECT_EQ(lines.Value(3, 0).AsDouble(), 1.5);
    // The pool has one document, so index 1 points past it. The detail then has no lines, rather
    // than keeping those of the former record or failing.
    lines.SetMasterRecordIndex(1);
    EXPECT_EQ(lines.RecordCount(), 0);
}

// Field and caption are compared as pairs in column order, so a column that moves, changes its
// field or is renamed breaks the match.
TEST(EKayitKaynaklari, TheViewsCaptionTheirColumnsAsTheWindowDoesForEveryKind)
{
    const auto captions = [](TVUK431DetayKayitTipi kind, bool lines) {
        QStringList titles;
        for (const TableColumn& column : EKayitGridColumns(KindOf(kind).family, lines, KindOf(kind)))
            titles << column.DataField + '=' + column.Title.Text();
        return titles.join('|');
    };
    // These six columns must stand next to each other and in this order. The columns around them
    // may differ between kinds, since the heads are only searched for this run.
    const QString party = "C3=Belge SeriNo|C4=Belge Sira No|C5=Cari Kodu|C6=Cari Ünvan|C7=Cari Soyadı|"
                          "C8=Cari Vergi/TC KNo";
    for (const TVUK431DetayKayitTipi kind : {vuk431detSatisFat, vuk431detAlisFat, vuk431detIthalat}) {
        const QString head = captions(kind, false);
        EXPECT_TRUE(head.contains(party)) << head.toStdString();
        // The caption is the plain OTV. The equals sign and the bar around it demand that it is
        // the whole title and not the last column.
        EXPECT_TRUE(head.contains("=OTV|") && !head.contains("ÖTV")) << head.toStdString();
    }
    // Imports put the country and customs columns straight after the party's C8.
    EXPECT_TRUE(captions(vuk431detIthalat, false).contains("C9=Ülke Kodu|C10=Ülke Adı|C11=Gümrük İdaresi"));
    // A recipe's components have no unit on the grid; the lines of documents keep their captions.
    EXPECT_EQ(captions(vuk431detUretimRecete, true), "C0=Ürün Kodu|C1=Ürün Adı|C2=Miktar");
    EXPECT_EQ(captions(vuk431detSatisFat, true),
              "C0=Ürün Kodu|C1=Ürün Adı|C2=Mal Cinsi|C3=Mal Miktarı|C4=Ölçü Birimi|C5=Birim Fiyat|C6=Tutar");
}

// Shared movements for stock, recipe and serial gathering. GoogleTest makes a new fixture object
// for every test, so what one test does to the filter does not reach the next.
class UretimKayitlari : public CompanyTest {
protected:
    // Rows with G bring an item in and rows with C take it out; on the C rows of production,
    // STHAR_ACIKLAMA names the product the item went into. U1 makes one P1 and one Y1; U2 makes
    // two P1 and four P2. Row 10 lies in April, outside the filter's period, and D1 enters without
    // any production document. Row 6 bears M in STHAR_SIP_TURU, yet still counts in P1's recipe.
    void SetUp() override
    {
        // The base setup comes first, since the inserts below write into the company's books.
        CompanyTest::SetUp();
        // P1 is made of H1 and the semi-finished Y1, which the same document makes of H2; P2 is made of H1.
        Sql(R"(INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, OLCU_BR1) VALUES
                 ('P1', 'Masa', 'AD'), ('P2', 'Sandalye', 'AD'), ('Y1', 'Tabla', 'AD'), ('H1', 'Kereste', 'M3'),
                 ('H2', 'Tutkal', 'KG'), ('D1', 'Depodaki', 'AD');
               INSERT INTO TBLSTSABITEK (STOK_KODU, TUR) VALUES ('P1', 'M'), ('P2', NULL), ('Y1', 'Y'), ('H1', 'I'),
                 ('H2', 'I'), ('D1', 'T');
               INSERT INTO TBLSTHAR (INCKEYNO, STOK_KODU, FISNO, STHAR_ACIKLAMA, STHAR_TARIH, STHAR_GCKOD, STHAR_HTUR,
                                     STHAR_BGTIP, STHAR_GCMIK, STHAR_GCMIK2, STHAR_SIP_TURU) VALUES
                 (1, 'H1', 'U1', 'P1', '2025-03-03', 'C', 'C', 'V', 2, 0, NULL),
                 (2, 'Y1', 'U1', 'P1', '2025-03-03', 'C', 'C', 'V', 1, 0, NULL),
                 (3, 'H2', 'U1', 'Y1', '2025-03-03', 'C', 'C', 'V', 0.5, 0, NULL),
                 (4, 'P1', 'U1', NULL, '2025-03-03', 'G', 'C', 'U', 1, 0.1, NULL),
                 (5, 'Y1', 'U1', NULL, '2025-03-03', 'G', 'C', 'U', 1, 0, NULL),
                 (6, 'H1', 'U2', 'P1', '2025-03-10', 'C', 'C', 'V', 3, 0, 'M'),
                 (7, 'P1', 'U2', NULL, '2025-03-10', 'G', 'C', 'U', 2, 0.2, NULL),
                 (8, 'H1', 'U2', 'P2', '2025-03-10', 'C', 'C', 'V', 1, 0, NULL),
                 (9, 'P2', 'U2', NULL, '2025-03-10', 'G', 'C', 'U', 4, 0, NULL),
                 (10, 'H1', 'U3', 'P2', '2025-04-01', 'C', 'C', 'V', 9, 0, NULL),
                 (11, 'D1', NULL, NULL, '2025-03-05', 'G', NULL, 'F', 5, 0, NULL))");
        // March takes in every movement above but row 10; with that row P2's recipe would show 10
        // of H1 instead of 1.
        filter.StartDateTime = {2025, 3, 1};
        filter.EndDateTime = {2025, 3, 31};
    }

    /// Each recipe serial that the gathering gives, a line each: serial/item quantity: its components' serial/item
    /// quantity.
    QString SerialRecipes(bool keepOneProduct = false)
    {
        // A fresh pool for each call keeps the serials of an earlier gathering out, so a test can
        // call this twice with different filters.
        EKayitPool pool;
        GatherRecipeSerials(filter, pool, keepOneProduct);
        QStringList listed;
        for (const TVUKEKayitSeri& product : pool.serials) {
            QStringList components;
            // Components are listed as gathered, without sorting, so the callers' expected text
            // also checks their order.
            for (const TVUKEKayitSeri& component : product.KalemList)
                components << QString("%1/%2 %3").arg(component.SeriNo, component.StokKodu).arg(component.Miktar);
            listed << QString("%1/%2 %3: %4")
                          .arg(product.SeriNo, product.StokKodu)
                          .arg(product.UretimMiktar)
                          .arg(components.join(", "));
        }
        return listed.join('\n');
    }

    // SetUp sets the period. A test that needs another period or a single product changes it
    // before gathering, as each gathering reads it as it stands.
    TVUK431FilterData filter;
};

// Inputs come from the C rows of production and outputs from its G rows, which is why Y1, made and
// used up in U1, is in both lists. H1 leaves in three rows of March and is listed once. D1 belongs
// to the stock kind alone, and each list runs in the order of the codes.
TEST_F(UretimKayitlari, InputsAndOutputsAreTheCardsThatProductionMovedEachOnce)
{
    const auto codes = [&](TVUK431DetayKayitTipi kind) {
        EKayitPool pool;
        GatherStock(filter, kind, pool);
        QStringList listed;
        for (const TVUKEKayitStok& card : pool.stocks)
            listed << card.StokKodu + ':' + card.Tur;
        return listed.join(',');
    };
    // The consumption for a made order (M) is no input; an empty kind is a raw material.
    EXPECT_EQ(codes(vuk431detUretimGirdi), "H1:I,H2:I,Y1:Y");
    EXPECT_EQ(codes(vuk431detUretimCikti), "P1:M,P2:I,Y1:Y");
    EXPECT_EQ(codes(vuk431detStok), "D1:T,H1:I,H2:I,P1:M,P2:I,Y1:Y");

    // A configured card carries its configuration's description.
    Sql(R"(INSERT INTO TBLESNYAPMAS (YAPKOD, GEN_ACIK) VALUES ('Y-01', 'Meşe, cilalı');
           UPDATE TBLSTSABIT SET YAPKOD = 'Y-01', YAPILANDIR = 'E' WHERE STOK_KODU = 'P1';
           UPDATE TBLSTSABIT SET YAPKOD = 'Y-01' WHERE STOK_KODU = 'P2')");
    EKayitPool outputs;
    GatherStock(filter, vuk431detUretimCikti, outputs);
    // Outputs are ordered by code, so index 0 is P1 and index 1 is P2.
    EXPECT_EQ(QStringList({outputs.stocks[0].YapilandirKod, outputs.stocks[0].YapilandirAcik}).join('|'),
              "Y-01|Meşe, cilalı");
    EXPECT_TRUE(outputs.stocks[0].Yapilandir);
    // P2 bears the same YAPKOD but no E in YAPILANDIR. It therefore counts as not configured, and
    // the description is left empty although the code has one.
    EXPECT_FALSE(outputs.stocks[1].Yapilandir);
    EXPECT_EQ(outputs.stocks[1].YapilandirAcik, "");
}

// Each card's figures are read by its code: when each card read every movement of the books instead, 400 cards of
// 100 movements each took seconds, those of the production kinds as those of the stock kind.
TEST_F(UretimKayitlari, ACardsFiguresAreFoundByItsCodeAmongManyCardsAndMovements)
{
    // Card K001 gets the movements 0, 400, 800 and so on up to 39.600, a hundred in all. Their day
    // offsets, i % 120, run 0, 40, 80 and round again, which is 1 January, 10 February and 22
    // March, so 34 + 33 fall before March and 33 in it. Keys start at 1000 to stay clear of the
    // fixture's 1 to 11, and ANALYZE gives the planner its figures on the new rows.
    Sql(R"(INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) SELECT 'K' || lpad(n::text, 3, '0'), 'Kart ' || n
             FROM generate_series(1, 400) n;
           INSERT INTO TBLSTSABITEK (STOK_KODU, TUR) SELECT 'K' || lpad(n::text, 3, '0'), 'I' FROM generate_series(1, 400) n;
           INSERT INTO TBLSTHAR (INCKEYNO, STOK_KODU, FISNO, STHAR_ACIKLAMA, STHAR_TARIH, STHAR_GCKOD, STHAR_HTUR,
                                 STHAR_BGTIP, STHAR_GCMIK)
             SELECT 1000 + i, 'K' || lpad((i % 400 + 1)::text, 3, '0'), 'UK' || (i / 4), 'P1', DATE '2025-01-01' + i % 120,
                    'C', 'C', 'V', 1
             FROM generate_series(0, 39999) i;
           ANALYZE TBLSTHAR)");
    for (const TVUK431DetayKayitTipi kind : {vuk431detUretimGirdi, vuk431detStok}) {
        // The time covers the gathering alone, not the inserts. One second is a coarse limit,
        // meant to tell a lookup by code from a walk through all 40.000 movements for each card.
        QElapsedTimer clock;
        clock.start();
        EKayitPool pool;
        GatherStock(filter, kind, pool);
        EXPECT_LT(clock.elapsed(), 1000) << int(kind);
        const auto card = std::ranges::find(pool.stocks, QString("K001"), &TVUKEKayitStok::StokKodu);
        ASSERT_NE(card, pool.stocks.end());
        // 100 exits, 67 of them before March and the others in it.
        EXPECT_EQ(card->DonemData.DevirMik, -67) << int(kind);
        EXPECT_EQ(card->DonemData.DonemCikisMik, 33) << int(kind);
    }
}

// A card's latest cost is found among its own movements, also where it stopped moving early in the year while the
// others went on: asked for as the first movement by key, the server walked back through the others' to find it.
TEST_F(UretimKayitlari, TheLatestCostOfACardThatStoppedMovingIsFoundAmongItsOwnMovements)
{
    // 80.000 movements in the order of their dates: the first 100 of 400 cards move in January only.
    Sql(R"(INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) SELECT 'S' || lpad(n::text, 3, '0'), 'Kart ' || n
             FROM generate_series(1, 400) n;
           INSERT INTO TBLSTSABITEK (STOK_KODU, TUR) SELECT 'S' || lpad(n::text, 3, '0'), 'T' FROM generate_series(1, 400) n;
           INSERT INTO TBLSTHAR (INCKEYNO, STOK_KODU, FISNO, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_IAF)
             SELECT 1000 + i, 'S' || lpad((CASE WHEN i <= 6794 THEN i % 400 + 1 ELSE 101 + i % 300 END)::text, 3, '0'),
                    'SF' || i, DATE '2025-01-01' + i * 365 / 80000, 'G', 1, i % 97
             FROM generate_series(0, 79999) i;
           ANALYZE TBLSTHAR)");
    // The first two figures stand for the time before the period and the last two for the period
    // itself. A cost is the STHAR_IAF of the latest movement, filled with i % 97: movement 6.400
    // gives 95, 73.200 gives 62 and 79.800 gives 66. S101's opening of 239 is 17 movements of
    // January and 222 from February to November; its other 22 fall in December.
    struct Case {
        QDate start, end;
        const char* card;
        double opening, openingCost, entries, cost;
    };
    // S001 moved 17 times, last at 6.400; S101 last before December at 73.200, and last of all at 79.800.
    const Case cases[]{
        {{2025, 1, 1}, {2025, 12, 31}, "S001", 0, 95, 17, 95},
        {{2025, 12, 1}, {2025, 12, 31}, "S001", 17, 95, 0, 0},
        {{2025, 12, 1}, {2025, 12, 31}, "S101", 239, 62, 22, 66},
    };
    for (const Case& c : cases) {
        // Each case replaces the whole period. In the first one nothing precedes the period, and
        // the opening cost is then the period's own 95, not 0. In the second nothing falls within
        // it, and the period's cost is 0 while the opening cost stays 95.
        filter.StartDateTime = c.start;
        filter.EndDateTime = c.end;
        QElapsedTimer clock;
        clock.start();
        EKayitPool pool;
        GatherStock(filter, vuk431detStok, pool);
        EXPECT_LT(clock.elapsed(), 1000) << c.card;
        const auto card = std::ranges::find(pool.stocks, QString(c.card), &TVUKEKayitStok::StokKodu);
        ASSERT_NE(card, pool.stocks.end());
        EXPECT_EQ(card->DonemData.DevirMik, c.opening) << c.card;
        EXPECT_EQ(card->DonemData.DevirFiat, c.openingCost) << c.card;
        EXPECT_EQ(card->DonemData.DonemGirisMik, c.entries) << c.card;
        EXPECT_EQ(card->DonemData.DonemFiat, c.cost) << c.card;
    }
}

// A month of 5.000 production documents: each component is related to its product within its document, and found
// again by that document when it closes, not among the components of every document before it.
TEST_F(UretimKayitlari, TheRecipesOfManyDocumentsAreWalkedDocumentByDocument)
{
    // Document i names R(i % 10) as its product and takes one each of R10 to R13, so 500 documents
    // of the 5.000 belong to R3. Only C rows are inserted: a product is found by the name on its
    // components' rows, even where no row brings it in.
    Sql(R"(INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) SELECT 'R' || n, 'Ürün ' || n FROM generate_series(0, 13) n;
           INSERT INTO TBLSTSABITEK (STOK_KODU, TUR) SELECT 'R' || n, 'M' FROM generate_series(0, 13) n;
           INSERT INTO TBLSTHAR (INCKEYNO, STOK_KODU, FISNO, STHAR_ACIKLAMA, STHAR_TARIH, STHAR_GCKOD, STHAR_HTUR,
                                 STHAR_BGTIP, STHAR_GCMIK)
             SELECT 1000 + i * 4 + j, 'R' || (10 + j), 'RD' || lpad(i::text, 4, '0'), 'R' || (i % 10),
                    DATE '2025-03-01' + i % 31, 'C', 'C', 'V', 1
             FROM generate_series(0, 4999) i, generate_series(0, 3) j;
           ANALYZE TBLSTHAR)");
    QElapsedTimer clock;
    clock.start();
    EKayitPool pool;
    GatherRecipes(filter, pool);
    EXPECT_LT(clock.elapsed(), 5000);
    // The pool also holds the products of the fixture's own documents, so R3 is looked up by code
    // and not by position.
    const auto product = std::ranges::find(pool.stocks, QString("R3"), &TVUKEKayitStok::StokKodu);
    ASSERT_NE(product, pool.stocks.end());
    QStringList components;
    for (const TVUKEKayitStok& component : product->KalemList)
        components << component.StokKodu + ':' + QString::number(component.Miktar);
    // R3 is one record for the whole period, and the ones of its 500 documents add up in each
    // component.
    EXPECT_EQ(components.join(','), "R10:500,R11:500,R12:500,R13:500");
}

TEST_F(UretimKayitlari, TheOwnRestrictionOfProductionSelectsTheMovementsAndTheGeneralOneExcludes)
{
    const QList<ReportField> fields = FieldsOf("STHAR", {}, {}, "STHAR");
    // Gives the stored text of a one-line filter, field equal to value. Its single quotes are
    // doubled because the text is pasted into an SQL literal below; without that the first quote
    // would end the literal.
    const auto only = [&](const QString& field, const QString& value) {
        return ViewFilter{
            .fields = fields,
            .lines = {{.field = FieldCalled(fields, field), .comparison = FilterOperator::Equal, .value1 = value}}}
            .FullData()
            .replace("'", "''");
    };
    // The restrictions are changed in the table between two calls and take effect at once, so the
    // gathering must read them anew each time.
    const auto inputs = [&] {
        EKayitPool pool;
        GatherStock(filter, vuk431detUretimGirdi, pool);
        QStringList codes;
        for (const TVUKEKayitStok& card : pool.stocks)
            codes << card.StokKodu;
        return codes.join(',');
    };
    Sql("INSERT INTO TBLVUK431PRM (ISLETME_KODU, KAYITTIPI, KISIT1) VALUES (session_unit(), 3, '" +
        only("FISNO", "U2") + "')");
    // KISIT1 keeps what it matches: of U2's rows, H1 is the only item that went into a product.
    EXPECT_EQ(inputs(), "H1");
    // KISIT1 is cleared in the same statement, or both restrictions would apply together.
    // GENELKISIT works the other way round and drops what it matches, so H1 goes and H2 and Y1
    // stay.
    Sql("UPDATE TBLVUK431PRM SET KISIT1 = NULL, GENELKISIT = '" + only("STOK_KODU", "H1") + "'");
    EXPECT_EQ(inputs(), "H2,Y1");
    // Recipes read the same restrictions: without H1's movements P2 is no product of the period; what P1 took is the
    // production module's to say.
    EKayitPool recipes;
    GatherRecipes(filter, recipes);
    QStringList products;
    for (const TVUKEKayitStok& product : recipes.stocks)
        products << product.StokKodu + ':' + QString::number(product.KalemList.size());
    // P1 remains a product through the row of Y1 in U1. Its one component is H1, which the
    // production module still reports for U1 despite the restriction, while Y1 is left out as made
    // in the same document.
    EXPECT_EQ(products.join(','), "P1:1,Y1:1");
}

// A product is one record over all its documents, and its quantities are added up: P1 has 1 + 2
// made, 0.1 + 0.2 wasted and 2 + 3 of H1. FisNo keeps the first document only, so P1 shows U1
// although U2 made it too. Products stand in the order in which the documents bring them.
TEST_F(UretimKayitlari, ARecipeIsWhatItsProductTookInThePeriodWithoutWhatTheSameDocumentMade)
{
    EKayitPool pool;
    GatherRecipes(filter, pool);
    QStringList recipes;
    for (const TVUKEKayitStok& product : pool.stocks) {
        QStringList components;
        for (const TVUKEKayitStok& component : product.KalemList)
            components << QString("%1 %2 %3").arg(component.StokKodu, component.StokAd).arg(component.Miktar);
        recipes << QString("%1 %2 %3/%4 %5: %6")
                       .arg(product.StokKodu, product.FisNo)
                       .arg(product.UretimMiktar)
                       .arg(product.FireMiktar)
                       .arg(product.Tur, components.join(", "));
    }
    // P1 took H1 in both documents; Y1, made in U1, is none of its components there. Components take the names of
    // the raw materials met.
    EXPECT_EQ(recipes.join('\n'), "P1 U1 3/0.3 M: H1 Kereste 5\n"
                                  "Y1 U1 1/0 Y: H2 Tutkal 0.5\n"
                                  "P2 U2 4/0 I: H1 Kereste 1");
}

TEST_F(UretimKayitlari, SerialRecipesTraceEachSerialAndCanKeepOneProduct)
{
    // STRA_INC ties each serial row to its movement by INCKEYNO, so these numbers must match the
    // fixture's rows. HARACIK names the product an item went into, as STHAR_ACIKLAMA does on the
    // movement.
    Sql(R"(INSERT INTO TBLSERITRA (SERI_NO, STOK_KODU, STRA_INC, GCKOD, BELGENO, BELGETIP, HARACIK, MIKTAR, MIKTAR2,
                                   SIRA_NO) VALUES
             ('S-P1', 'P1', 4, 'G', 'U1', 'U', NULL, 1, 0.1, 1),
             ('S-Y1', 'Y1', 5, 'G', 'U1', 'U', NULL, 1, 0, 2),
             ('S-H1', 'H1', 1, 'C', 'U1', 'U', 'P1', 2, 0, 3),
             ('S-Y1', 'Y1', 2, 'C', 'U1', 'U', 'P1', 1, 0, 4),
             ('S-H2', 'H2', 3, 'C', 'U1', 'U', 'Y1', 0.5, 0, 5),
             ('S-P2', 'P2', 9, 'G', 'U2', 'U', NULL, 4, 0, 6),
             ('S-H1', 'H1', 8, 'C', 'U2', 'U', 'P2', 1, 0, 7))");
    // The semi-finished serial made in U1 is not a component of P1's serial; what went into it is.
    EXPECT_EQ(SerialRecipes(), "S-P1/P1 1: S-H1/H1 2, S-H2/H2 0.5\n"
                               "S-Y1/Y1 1: S-H2/H2 0.5\n"
                               "S-P2/P2 4: S-H1/H1 1");
    // The product code comes from the filter and the flag asks to keep that product alone; S-P1
    // and S-Y1 of U1 then drop out.
    filter.CurrentStockCode = "P2";
    EXPECT_EQ(SerialRecipes(true), "S-P2/P2 4: S-H1/H1 1");
}

// A lot number that two items carry keeps them two components: the timber and the glue of lot L-7 that went into
// the table, not 2,5 of timber.
TEST_F(UretimKayitlari, TwoItemsOfOneSerialNumberAreTwoComponents)
{
    Sql(R"(INSERT INTO TBLSERITRA (SERI_NO, STOK_KODU, STRA_INC, GCKOD, BELGENO, BELGETIP, HARACIK, MIKTAR) VALUES
             ('S-P1', 'P1', 4, 'G', 'U1', 'U', NULL, 1), ('S-Y1', 'Y1', 5, 'G', 'U1', 'U', NULL, 1),
             ('L-7', 'H1', 1, 'C', 'U1', 'U', 'P1', 2), ('S-Y1', 'Y1', 2, 'C', 'U1', 'U', 'P1', 1),
             ('L-7', 'H2', 3, 'C', 'U1', 'U', 'Y1', 0.5))");
    // Components are told apart by serial and item together. P1's recipe reaches the glue through
    // S-Y1, which is itself left out because U1 made it.
    EXPECT_EQ(SerialRecipes(), "S-P1/P1 1: L-7/H1 2, L-7/H2 0.5\nS-Y1/Y1 1: L-7/H2 0.5");
}

// Another station saves a production document of serials while the serials are gathered, as the production module
// traces them: the document is in all that the gathering reads or in none, never a serial without what went into it.
TEST_F(UretimKayitlari, ADocumentSavedWhileTheSerialsAreGatheredIsInAllTheyReadOrInNone)
{
    // The tracing function is renamed and wrapped in one that sleeps for a second first. This
    // holds the gathering open between its reads, long enough for the other station to save its
    // document.
    Sql(R"(INSERT INTO TBLSERITRA (SERI_NO, STOK_KODU, STRA_INC, GCKOD, BELGENO, BELGETIP, HARACIK, MIKTAR) VALUES
             ('S-P1', 'P1', 4, 'G', 'U1', 'U', NULL, 1), ('S-H1', 'H1', 1, 'C', 'U1', 'U', 'P1', 2);
           ALTER FUNCTION KSP_URET_SERI_IZLE RENAME TO KSP_URET_SERI_IZLE_HIZLI;
           CREATE FUNCTION KSP_URET_SERI_IZLE(p_stok varchar, p_belgeno varchar, p_seri varchar, p_tip varchar)
           RETURNS TABLE (STOK_KODU varchar, SERI_NO varchar, STOK_ADI varchar, MIKTAR numeric) LANGUAGE plpgsql AS $$
           BEGIN
               PERFORM pg_sleep(1);
               RETURN QUERY SELECT * FROM KSP_URET_SERI_IZLE_HIZLI(p_stok, p_belgeno, p_seri, p_tip);
           END $$)");
    TCoreThread station([this] {
        // The station waits until some session of this database is asleep in pg_sleep, which shows
        // that the gathering has begun. The ten-second deadline ends the wait if that never
        // happens, so the test fails on its result instead of hanging.
        for (const QDeadlineTimer deadline(10'000);
             !deadline.hasExpired() && Sql("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                           "AND wait_event = 'PgSleep'") == "0";)
            QThread::msleep(10);
        Sql(R"(INSERT INTO TBLSTHAR (INCKEYNO, STOK_KODU, FISNO, STHAR_ACIKLAMA, STHAR_TARIH, STHAR_GCKOD, STHAR_HTUR,
                                     STHAR_BGTIP, STHAR_GCMIK) VALUES
                 (20, 'H2', 'U4', 'P2', '2025-03-20', 'C', 'C', 'V', 3), (21, 'P2', 'U4', NULL, '2025-03-20', 'G', 'C', 'U', 1);
               INSERT INTO TBLSERITRA (SERI_NO, STOK_KODU, STRA_INC, GCKOD, BELGENO, BELGETIP, HARACIK, MIKTAR) VALUES
                 ('S-P2', 'P2', 21, 'G', 'U4', 'U', NULL, 1), ('S-H2', 'H2', 20, 'C', 'U4', 'U', 'P2', 3))");
    });
    station.start();
    EKayitPool pool;
    GatherRecipeSerials(filter, pool, false);
    // The thread uses this test's objects and must have finished before they go out of scope;
    // joining it also guarantees that the save has taken place before the result is judged.
    station.Join();
    QStringList listed;
    for (const TVUKEKayitSeri& product : pool.serials)
        listed << QString("%1 %2 %3").arg(product.SeriNo).arg(product.UretimMiktar).arg(product.KalemList.size());
    // The save falls after the first reads, so the right answer here is none of it: S-P2 is absent
    // altogether, and S-P1 keeps its one component.
    EXPECT_EQ(listed.join(", ").toStdString(), "S-P1 1 1");
}

// U0 puts a bought quarter of the lot S-Y1 into P1's lot S-P1; U1 makes more of S-Y1 and puts it into S-P1 too.
// Only what U1 made leaves the recipe, whichever of the two documents comes first.
TEST_F(UretimKayitlari, ASerialBoughtInForAProductStaysWhereAnotherDocumentMakesItForTheProduct)
{
    Sql(R"(INSERT INTO TBLSTHAR (INCKEYNO, STOK_KODU, FISNO, STHAR_ACIKLAMA, STHAR_TARIH, STHAR_GCKOD, STHAR_HTUR,
                                 STHAR_BGTIP, STHAR_GCMIK) VALUES
             (12, 'Y1', 'U0', 'P1', '2025-03-02', 'C', 'C', 'V', 0.25),
             (13, 'P1', 'U0', NULL, '2025-03-02', 'G', 'C', 'U', 1);
           INSERT INTO TBLSERITRA (SERI_NO, STOK_KODU, STRA_INC, GCKOD, BELGENO, BELGETIP, HARACIK, MIKTAR) VALUES
             ('S-P1', 'P1', 13, 'G', 'U0', 'U', NULL, 1), ('S-Y1', 'Y1', 12, 'C', 'U0', 'U', 'P1', 0.25),
             ('S-P1', 'P1', 4, 'G', 'U1', 'U', NULL, 1), ('S-Y1', 'Y1', 5, 'G', 'U1', 'U', NULL, 1),
             ('S-H1', 'H1', 1, 'C', 'U1', 'U', 'P1', 2), ('S-Y1', 'Y1', 2, 'C', 'U1', 'U', 'P1', 1),
             ('S-H2', 'H2', 3, 'C', 'U1', 'U', 'Y1', 0.5))");
    // Position 0 has to be S-P1, which holds in both runs because U0 and U1 both make it. The call
    // to at throws if nothing was gathered.
    const auto recipe = [&] {
        EKayitPool pool;
        GatherRecipeSerials(filter, pool, false);
        QStringList components;
        for (const TVUKEKayitSeri& component : pool.serials.at(0).KalemList)
            components << QString("%1 %2").arg(component.SeriNo).arg(component.Miktar);
        return pool.serials.at(0).SeriNo + ": " + components.join(", ");
    };
    // S-Y1 stays with the 0.25 of U0, while the 1 that U1 made and used up is dropped and replaced
    // by the 0.5 of S-H2 that went into it. Dropping by serial number alone would lose the 0.25 as
    // well.
    EXPECT_EQ(recipe(), "S-P1: S-Y1 0.25, S-H1 2, S-H2 0.5");
    // Both tables must be renumbered together, since serial rows and movements meet on the
    // document number. U9 sorts after U1 although its date, 2 March, is still the earlier one: the
    // documents are taken by number, and S-Y1 moves to the end.
    Sql("UPDATE TBLSTHAR SET FISNO = 'U9' WHERE FISNO = 'U0'; UPDATE TBLSERITRA SET BELGENO = 'U9' WHERE BELGENO = 'U0'");
    EXPECT_EQ(recipe(), "S-P1: S-H1 2, S-H2 0.5, S-Y1 0.25");
}

TEST_F(UretimKayitlari, AFailureOfTheProductionModuleNamesItsDocumentAndProduct)
{
    // The production module fails on P2 of U2 only, and its serial trace on P2 only.
    Sql(R"(CREATE OR REPLACE FUNCTION KSF_FISBILESENGETIR(p_fisno varchar, p_mamul varchar)
           RETURNS TABLE (BILESEN_KODU varchar, STHAR_GCMIK numeric) LANGUAGE plpgsql STABLE AS $$
           BEGIN
               IF p_fisno = 'U2' AND p_mamul = 'P2' THEN RAISE EXCEPTION 'reçete okunamadı'; END IF;
               RETURN QUERY SELECT H.STOK_KODU, H.STHAR_GCMIK FROM STHAR H WHERE H.FISNO = p_fisno
                             AND H.STHAR_ACIKLAMA = p_mamul AND H.STHAR_HTUR = 'C' AND H.STHAR_GCKOD = 'C';
           END $$;
           CREATE OR REPLACE FUNCTION KSP_URET_SERI_IZLE(p_stok varchar, p_belgeno varchar, p_seri varchar,
                                                         p_tip varchar)
           RETURNS TABLE (STOK_KODU varchar, SERI_NO varchar, STOK_ADI varchar, MIKTAR numeric) LANGUAGE plpgsql
           STABLE AS $$
           BEGIN
               IF p_stok = 'P2' THEN RAISE EXCEPTION 'seri izlenemedi'; END IF;
           END $$;
           INSERT INTO TBLSERITRA (SERI_NO, STOK_KODU, STRA_INC, GCKOD, BELGENO, BELGETIP, HARACIK, MIKTAR) VALUES
             ('S-P1', 'P1', 4, 'G', 'U1', 'U', NULL, 1), ('S-H1', 'H1', 1, 'C', 'U1', 'U', 'P1', 2),
             ('S-P2', 'P2', 9, 'G', 'U2', 'U', NULL, 4), ('S-H1', 'H1', 8, 'C', 'U2', 'U', 'P2', 1))");
    const QString raised = "E-kayıtların oluşturulması esnasında hata ile karşılaşıldı. \r\n Hata Detayı : ";
    EKayitSet records;
    // Only the start is compared, because the production module's own words follow on the next
    // line and the server may add to them.
    const QString recipes = Refusal([&] { ProcessKind(filter, vuk431detUretimRecete, records); });
    EXPECT_TRUE(recipes.startsWith(raised + "U2 fis no icerisinde \r\nP2 stok recete bilgileri tespit edilemedi.\r\n"))
        << recipes.toStdString();
    EXPECT_TRUE(recipes.contains("reçete okunamadı")) << recipes.toStdString();
    const QString serials = Refusal([&] { ProcessKind(filter, vuk431detUretimReceteSeri, records); });
    EXPECT_TRUE(serials.startsWith(raised + "U2 fis no icerisinde \r\nP2 stok ve S-P2 numaralı seri recete bilgileri "
                                            "tespit edilemedi.\r\n"))
        << serials.toStdString();
    // A failure that is not the module's own refusal names the document and product alike, the server's own words
    // in the details.
    Sql(R"(CREATE OR REPLACE FUNCTION KSF_FISBILESENGETIR(p_fisno varchar, p_mamul varchar)
           RETURNS TABLE (BILESEN_KODU varchar, STHAR_GCMIK numeric) LANGUAGE plpgsql STABLE AS $$
           BEGIN
               IF p_fisno = 'U2' AND p_mamul = 'P2' THEN PERFORM 1 / (length(p_mamul) - 2); END IF;
               RETURN QUERY SELECT H.STOK_KODU, H.STHAR_GCMIK FROM STHAR H WHERE H.FISNO = p_fisno
                             AND H.STHAR_ACIKLAMA = p_mamul AND H.STHAR_HTUR = 'C' AND H.STHAR_GCKOD = 'C';
           END $$)");
    // For P2 of U2 the function now divides by length('P2') - 2, which is 0. The exception is
    // caught here directly because its Details are checked along with its Message; ADD_FAILURE
    // reports the case where nothing is thrown.
    try {
        ProcessKind(filter, vuk431detUretimRecete, records);
        ADD_FAILURE() << "gathered";
    } catch (const Exception& error) {
        // The whole message is compared this time: the server's text must not leak into it, and it
        // ends without a line break.
        EXPECT_EQ(error.Message, raised + "U2 fis no icerisinde \r\nP2 stok recete bilgileri tespit edilemedi.");
        EXPECT_TRUE(error.Details.contains("division by zero")) << error.Details.toStdString();
    }
    // Limited to a product the module reads, nothing fails.
    filter.CurrentStockCode = "P1";
    // An empty text means that nothing was thrown. The trace function still raises on P2, so this
    // holds only if the limit is applied before the module is asked about each product.
    EXPECT_EQ(Refusal([&] { ProcessKind(filter, vuk431detUretimReceteSeri, records); }), "");
}

// Without the parameter the default name is the fixed TEST. With it, each new TExportParam makes a
// name of its own, an underscore and 36 more characters, so the parameter must be set before the
// object is constructed.
TEST_F(UretimKayitlari, OnTheWebStyleDesktopEachWorkbookHasANameOfItsOwn)
{
    Session().GetCustomParams().AddPrgItem("INTERNAL_DESKTOP", "DESKTOP_WEB_STYLE");
    const QString first = TExportParam().DosyaAdi;
    EXPECT_EQ(first.size(), 37);
    EXPECT_TRUE(first.startsWith('_'));
    EXPECT_NE(TExportParam().DosyaAdi, first);
}

// Guards against a query for each document or card: the number of statements may depend on the
// kind but not on the amount of data. The same kinds are counted before and after the books grow,
// and the two lists must be equal.
TEST_F(UretimKayitlari, TheStatementsOfAKindAreAsManyForAnyNumberOfDocuments)
{
    // The count is the difference of a running counter around ProcessKind, so no other statement
    // may run between the two readings.
    const auto statements = [&](TVUK431DetayKayitTipi kind) {
        EKayitSet records;
        const qint64 before = StatementCount();
        ProcessKind(filter, kind, records);
        return StatementCount() - before;
    };
    const QList<TVUK431DetayKayitTipi> kinds{vuk431detSatisFat,    vuk431detIhracat,      vuk431detStok,
                                             vuk431detUretimGirdi, vuk431detUretimRecete, vuk431detUretimReceteSeri};
    // The first run also reads the parameters that the session keeps.
    for (const TVUK431DetayKayitTipi kind : kinds)
        statements(kind);
    QList<qint64> few;
    for (const TVUK431DetayKayitTipi kind : kinds)
        few << statements(kind);
    // Twenty more invoices, each of two lines, twenty more stock cards and twenty more production documents.
    Sql(R"(SELECT setval('TBLSTHAR_SEQ', 100);
           INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) SELECT 'K' || n, 'Kart ' || n FROM generate_series(1, 20) n;
           INSERT INTO TBLSTSABITEK (STOK_KODU, TUR) SELECT 'K' || n, 'T' FROM generate_series(1, 20) n;
           INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('120-01', 'Alıcı');
           INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, EXPORTREFNO)
             SELECT '1', 'A' || n, '120-01', '2025-03-05', 'E' || n FROM generate_series(1, 20) n;
           INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_GCMIK, STHAR_NF)
             SELECT 'H1', 'A' || n, '1', '120-01', m, 1 FROM generate_series(1, 20) n, generate_series(1, 2) m;
           INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_ACIKLAMA, STHAR_TARIH, STHAR_GCKOD, STHAR_HTUR, STHAR_BGTIP,
                                 STHAR_GCMIK)
             SELECT 'H2', 'V' || n, 'P2', '2025-03-20', 'C', 'C', 'V', 1 FROM generate_series(1, 20) n;
           INSERT INTO TBLSERITRA (SERI_NO, STOK_KODU, STRA_INC, GCKOD, BELGENO, BELGETIP, HARACIK, MIKTAR)
             SELECT 'S' || INCKEYNO, 'H2', INCKEYNO, 'C', FISNO, 'V', 'P2', 1 FROM TBLSTHAR WHERE FISNO LIKE 'V%')");
    // Shows that the added invoices really fall within the filter. If they were not gathered,
    // equal counts would prove nothing.
    EKayitSet more;
    ProcessKind(filter, vuk431detSatisFat, more);
    ASSERT_EQ(more.Pool(vuk431detSatisFat)->documents.size(), 20u);
    QList<qint64> many;
    for (const TVUK431DetayKayitTipi kind : kinds)
        many << statements(kind);
    EXPECT_EQ(many, few);
}

// Both serials point to the same movement 4 and to the same consumption. Each record shows the
// full 2 of S-H1: what the document took is not divided among the serials it made.
TEST_F(UretimKayitlari, EachSerialOfAProductMadeInOneDocumentIsARecordOfItsOwn)
{
    Sql(R"(INSERT INTO TBLSERITRA (SERI_NO, STOK_KODU, STRA_INC, GCKOD, BELGENO, BELGETIP, HARACIK, MIKTAR) VALUES
             ('S-P1a', 'P1', 4, 'G', 'U1', 'U', NULL, 1), ('S-P1b', 'P1', 4, 'G', 'U1', 'U', NULL, 1),
             ('S-H1', 'H1', 1, 'C', 'U1', 'U', 'P1', 2))");
    EXPECT_EQ(SerialRecipes(), "S-P1a/P1 1: S-H1/H1 2\nS-P1b/P1 1: S-H1/H1 2");
}

// ProcessKind fills the list it is given and moves the steps on as it gathers. Status 2 is
// completed, and 0 is a step that the gathering itself never touches.
TEST_F(UretimKayitlari, EachKindReportsItsFirstFourStepsAndRecipeSerialsNone)
{
    EKayitSet records;
    TVUK431ProgressDataList list;
    ProcessKind(filter, vuk431detUretimRecete, records, &list);
    QStringList states;
    for (const auto& step : list)
        states << QString::number(int(step->ProgressStatusType()));
    EXPECT_EQ(states.join(','), "2,2,2,2,0,0");
    // The three products are P1, Y1 and P2, each one record however many documents made it.
    EXPECT_EQ(records.Pool(vuk431detUretimRecete)->stocks.size(), 3u);

    TVUK431ProgressDataList none;
    // The same record set serves a second kind here, with a new list. For recipe serials no step
    // is added at all, so a caller cannot count on finding any in the list.
    ProcessKind(filter, vuk431detUretimReceteSeri, records, &none);
    EXPECT_EQ(none.ProgressCount(), 0);
}

} // namespace
} // namespace tavelmor
