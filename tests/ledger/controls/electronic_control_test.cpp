#include "core/session/custom_parameters.h"
#include "core/session/session.h"
#include "ledger/controls/account_tree.h"
#include "ledger/controls/cash_balance.h"
#include "ledger/controls/electronic_control.h"
#include "reporting/result/report_writer.h"
#include "support/company_fixture.h"
#include "support/loopback_server.h"
#include "support/workbook_text.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

QStringList Missing(const QStringList& numbers, size_t limit = 100)
{
    SequentialNumberWalker walker(dtEInvoice);
    std::vector<MissingNumber> missing;
    for (const QString& number : numbers)
        if (!walker.Add(number, "1", missing, limit))
            break;
    QStringList listed;
    for (const MissingNumber& number : missing)
        listed << number.number;
    return listed;
}

TEST(SequentialNumberWalkerTest, ListsTheGapsOfEachSeriesAtTheWidthOfTheNumberAfterThem)
{
    struct Case {
        QStringList numbers;
        QStringList missing;
    };
    const Case cases[] = {
        {{"ABC2024000000001", "ABC2024000000002", "ABC2024000000005"}, {"ABC2024000000003", "ABC2024000000004"}},
        // A new series starts the comparison anew, and one number on two rows is read once.
        {{"ABC2024000000009", "XYZ2024000000001", "XYZ2024000000001", "XYZ2024000000002"}, {}},
        // A shorter number that sorts after the series is below the one expected: nothing is invented.
        {{"ABC202400000009", "ABC20240000001", "ABC20240000003"}, {"ABC20240000002"}},
        // A number with no whole number in it is passed over.
        {{"ABC1", "ABCDEF", "ABC3"}, {"ABC2"}},
        {{"ABC-000001", "ABC-000002", "ABC-000005"}, {"ABC-000003", "ABC-000004"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Missing(c.numbers), c.missing) << c.numbers.join(",").toStdString();
}

TEST(SequentialNumberWalkerTest, StopsAtTheLimit)
{
    EXPECT_EQ(Missing({"ABC1", "ABC9"}, 3), (QStringList{"ABC2", "ABC3", "ABC4"}));
}

} // namespace
} // namespace tavelmor

namespace tavelmor {
namespace {

TEST(CashDataTest, AMovementAtTheLimitPassesAndOneCentBeyondFailsButMovesTheBalance)
{
    struct Case {
        bool dovizli;
        const char* io;
        Decimal local, currency;
        bool within;
        Decimal balance;
    };
    const Case cases[] = {
        {false, "G", Decimal(500), Decimal(), true, Decimal(1000)},
        {false, "G", *Decimal::Parse("500.01"), Decimal(), false, *Decimal::Parse("1000.01")},
        {false, "C", Decimal(400), Decimal(), true, Decimal(100)},
        {false, "C", *Decimal::Parse("400.01"), Decimal(), false, *Decimal::Parse("99.99")},
        // A currency register is judged on its own currency.
        {true, "G", Decimal(5000), Decimal(600), false, Decimal(1100)},
        {false, "X", Decimal(5000), Decimal(), true, Decimal(500)},
    };
    for (const Case& c : cases) {
        TCashData cash{.Dovizli = c.dovizli,
                       .GelirLimTutar = Decimal(1000),
                       .GiderLimTutar = Decimal(100),
                       .KasaBakiye = Decimal(500)};
        EXPECT_EQ(cash.CheckCashBalanceStatus(c.io, c.local, c.currency), c.within) << c.io;
        EXPECT_EQ(cash.KasaBakiye, c.balance) << c.io;
    }
}

// In a chart of four levels a group stands under its upper group, so that choosing that group chooses the accounts
// below both; a group whose upper group the chart lacks stands under its main account.
TEST(AccountTreeTest, ChoosingAGroupChoosesTheGroupsAndAccountsBelowIt)
{
    TAccountManager chart;
    for (const auto& [code, agm] : std::initializer_list<std::pair<const char*, char16_t>>{{"120", u'A'},
                                                                                           {"120-01", u'G'},
                                                                                           {"120-01-05", u'G'},
                                                                                           {"120-01-05-001", u'M'},
                                                                                           {"120-01-05-002", u'M'},
                                                                                           {"120-02", u'G'},
                                                                                           {"120-02-001", u'M'},
                                                                                           {"120-03-07", u'G'},
                                                                                           {"120-03-07-001", u'M'}})
        ASSERT_NE(chart.AddAccountData(code, {}, agm, u'B'), nullptr) << code;
    const auto chosen = [&](const char* code) { return chart.Find(code)->Secim(); };

    chart.Find("120-01")->SetSecim(true);
    EXPECT_TRUE(chosen("120-01-05"));
    EXPECT_TRUE(chosen("120-01-05-001"));
    EXPECT_TRUE(chosen("120-01-05-002"));
    EXPECT_FALSE(chosen("120-02-001"));
    EXPECT_FALSE(chosen("120-03-07-001"));

    chart.Find("120-01-05-002")->SetSecim(false);
    EXPECT_FALSE(chosen("120-01-05"));
    EXPECT_FALSE(chosen("120-01"));

    chart.Find("120")->SetSecim(true);
    EXPECT_TRUE(chosen("120-02-001"));
    EXPECT_TRUE(chosen("120-03-07-001"));
    EXPECT_TRUE(chosen("120-01"));
}

using CashMovementLinks = CompanyTest;

// A movement of an invoice opens the invoice's program on the invoice's own number and current account, which the
// key pads with blanks.
TEST_F(CashMovementLinks, OpenTheInvoiceOfTheirKeyByItsOwnNumber)
{
    const auto describe = [](const std::optional<TKovFormLink>& link) {
        QStringList parts;
        if (link)
            for (const TKovFormLinkControl& control : link->Controls)
                parts += control.CtrlValue;
        return parts.join(u'|').toStdString();
    };
    const std::pair<const char*, TKovLinkAction> cases[] = {
        {"011A1             C1", ActSatFat},
        {"012A1             C1", ActAlisFat},
        {"019A1             C1", ActAmbarGiris},
    };
    for (const auto& [key, action] : cases)
        EXPECT_EQ(describe(MovementLink({.ENTEGREFKEY = key, .FISNO = "A1"})),
                  describe(GetKovLink(action, {"A1", "C1"})))
            << key;
    EXPECT_EQ(describe(MovementLink({.ENTEGREFKEY = "011A00000000000123C1"})),
              describe(GetKovLink(ActSatFat, {"A00000000000123", "C1"})));
}

} // namespace
} // namespace tavelmor

namespace tavelmor {
namespace {

using CashBalanceCheck = CompanyTest;

// A movement whose key names no document is listed with its number plain; one without a key opens the cash entry.
TEST_F(CashBalanceCheck, AMovementWhoseKeyNamesNoDocumentHasNoLink)
{
    Sql(R"(INSERT INTO TBLKASAMAS (KSMAS_KOD, KSMAS_NAME, KONTROLTURU, GELIRLIMTUTAR, GIDERLIMTUTAR)
           VALUES ('K1', 'Merkez Kasası', 'E', 100, 0);
           INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, TIP, FISNO, ACIKLAMA, TUTAR, ENTEGREFKEY) VALUES
           ('K1', '2025-03-05', 'G', 1, 'N', 'KS-01', 'Aktarım', 150, 'XX0000000000000001'),
           ('K1', '2025-03-06', 'G', 2, 'N', 'KS-02', 'Tahsilat', 10, ''),
           ('K1', '2025-03-07', 'G', 3, 'N', 'KS-03', 'Fatura', 10, '013A00000000000123C1'))");
    TReportParams params;
    params.CashBalanceParams =
        TCashBalanceParams{.StartDate = QDate(2025, 3, 1), .EndDate = QDate(2025, 3, 31), .SelectedCashList = {"K1"}};
    ReportWriter report;
    WriteElektronikDenetleme(params, report);
    const Worksheet& sheet = report.Book.Sheet(2);
    QStringList linked;
    for (int row = 3; row <= 5; ++row)
        linked << sheet.TextRC(row, 7) + (sheet.LinkRC(row, 7).target != 0 ? "=link" : "=plain");
    EXPECT_EQ(linked.join(' ').toStdString(), "KS-01=plain KS-02=link KS-03=plain");
}

using UserDefinedCheck = CompanyTest;

// A column of times of day shows each time, midnight too, where a time read as a moment of no day would be taken for
// an empty date; a date of no day stays empty.
TEST_F(UserDefinedCheck, ShowsATimeOfDayAsItsTime)
{
    Sql(R"(CREATE VIEW KULTANIMDENETLEME AS SELECT 'K1'::varchar AS KOD, '14:30'::time AS SAAT, '00:00'::time AS GECE,
           NULL::time AS BOS, '1900-01-01'::date AS TARIH, '2025-03-05 09:15'::timestamp AS ZAMAN)");
    TReportParams params;
    params.userDefined = true;
    ReportWriter report;
    WriteElektronikDenetleme(params, report);
    EXPECT_EQ(WrittenRowTexts(report.Book.Sheet(2)).join("; ").toStdString(),
              "Kullanıcı Tanımlı Kontrol; KOD|SAAT|GECE|BOS|TARIH|ZAMAN; K1|14:30:00|00:00:00|05.03.2025 09:15:00");
}

// Findings that fill more rows than a sheet takes go on to a sheet that the workbook adds, and the summary counts them
// all.
TEST_F(UserDefinedCheck, FindingsBeyondASheetGoOnToTheNextAndAreAllCounted)
{
    Sql("CREATE VIEW KULTANIMDENETLEME AS SELECT n AS SIRA FROM generate_series(1, 7) n ORDER BY n");
    TReportParams params;
    params.userDefined = true;
    ReportWriter report;
    report.Book.MaxRow = 5;
    WriteElektronikDenetleme(params, report);
    ASSERT_EQ(report.Book.NumSheets(), 3);
    EXPECT_EQ(WrittenRowTexts(report.Book.Sheet(1)).join("; ").toStdString(),
              "Kod|Açıklama|Kayıt Sayısı; 7|Kullanıcı Tanımlı Kontrol|7");
    QStringList rest;
    for (int sheet = 2; sheet <= report.Book.NumSheets(); ++sheet)
        rest << report.Book.Sheet(sheet).SheetName + ": " + WrittenRowTexts(report.Book.Sheet(sheet)).join("; ");
    EXPECT_EQ(rest.join(" / ").toStdString(),
              "Kontrol7: Kullanıcı Tanımlı Kontrol; SIRA; 1; 2; 3 / Sayfa3: 4; 5; 6; 7");
}

class OutlierCheck : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Session().GetCustomParams().AddPrgItem("AISERVICE", "SERVER", "127.0.0.1");
        Session().GetCustomParams().AddPrgItem("AISERVICE", "PORT", QString::number(server.Port()));
        server.answers["/api/AI/HealthCheck"] = {.body = "true"};
        // One line that stands out among many alike; the service decides which, the check lists what it names.
        server.otherwise = LoopbackServer::Reply{.body = R"({"fIsSuccess":true,"fErrorCode":0,"fResultObject":[
            {"fAY_KODU":3,"fYIL_KODU":2025,"fFISNO":"000000000000007","fSIRA":2,"fHES_KOD":"632-01-001",
             "fREF_KOD":"R1","fPROJE_KODU":"P1","fTUTAR":98765.43}]})"};
    }

    /// Writes the check of March, with the columns of the bases asked for.
    static void WriteMarch(ReportWriter& report, bool projects = false, bool references = false)
    {
        TReportParams params;
        params.outlierDetectionParams = TOutlierDetectionParams{.startDate = QDate(2025, 3, 1),
                                                                .endDate = QDate(2025, 3, 31),
                                                                .projectCodeControl = projects,
                                                                .refCodeControl = references};
        WriteElektronikDenetleme(params, report);
    }

    /// The rows of the check's sheet, its empty cells left out, and the link of the first line's voucher.
    std::string Run(bool projects, bool references, StoredLink* link = nullptr)
    {
        ReportWriter report;
        WriteMarch(report, projects, references);
        const Worksheet& sheet = report.Book.Sheet(2);
        if (link)
            *link = sheet.LinkRC(3, 3);
        const QStringList rows = WrittenRowTexts(sheet);
        return rows.join("; ").toStdString();
    }

    LoopbackServer server;
};

TEST_F(OutlierCheck, ListsTheMarkedLinesWithTheColumnsOfTheBasesAskedFor)
{
    StoredLink voucher;
    EXPECT_EQ(Run(true, true, &voucher), "Yevmiye Aykırı Tutar Kontrolü; "
                                         "Ay Kodu|Yıl Kodu|Fiş No|Satır No|Hesap Kodu|Proje Kodu|Referans Kodu|Tutar; "
                                         "3|2025|000000000000007|2|632-01-001|P1|R1|98.765,43");
    EXPECT_NE(voucher.target, 0);
    EXPECT_EQ(voucher.keys, (QStringList{"2025", "3", "000000000000007"}));
    EXPECT_EQ(Run(false, false), "Yevmiye Aykırı Tutar Kontrolü; Ay Kodu|Yıl Kodu|Fiş No|Satır No|Hesap Kodu|Tutar; "
                                 "3|2025|000000000000007|2|632-01-001|98.765,43");
    EXPECT_TRUE(Run(false, true).ends_with("; 3|2025|000000000000007|2|632-01-001|R1|98.765,43"));
}

/// The summary marks a check that found something, in the look of the header, and lists one that found nothing plain.
TEST_F(OutlierCheck, TheSummaryMarksTheChecksThatFoundSomething)
{
    const auto summaryRow = [] {
        ReportWriter report;
        WriteMarch(report);
        const Worksheet& summary = report.Book.Sheet(1);
        const TCellFormat& header = summary.GetCellFormat(1, 2);
        QStringList looks;
        for (int col = 1; col <= 3; ++col) {
            const TCellFormat& cell = summary.GetCellFormat(2, col);
            looks << summary.TextRC(2, col) + (cell.FontBold == header.FontBold && cell.FontColor == header.FontColor
                                                   ? "=marked"
                                               : cell.FontBold ? "=bold"
                                                               : "=plain");
        }
        return looks.join(' ').toStdString();
    };
    EXPECT_EQ(summaryRow(), "8=marked Yevmiye Aykırı Tutar Kontrolü=marked 1=marked");
    server.otherwise = LoopbackServer::Reply{.body = R"({"fIsSuccess":true,"fErrorCode":0,"fResultObject":[]})"};
    EXPECT_EQ(summaryRow(), "8=plain Yevmiye Aykırı Tutar Kontrolü=plain 0=plain");
}

/// The service is asked about the check's days and bases, for the session's own branch; its lines are listed in the
/// order of its answer, not resorted, each amount to the kuruş.
TEST_F(OutlierCheck, AsksAboutTheDaysOfTheCheckAndListsTheLinesAsTheServiceGaveThem)
{
    server.otherwise = LoopbackServer::Reply{.body = R"({"fIsSuccess":true,"fErrorCode":0,"fResultObject":[
        {"fAY_KODU":4,"fYIL_KODU":2025,"fFISNO":"000000000000006","fSIRA":1,"fHES_KOD":"632-01-001","fTUTAR":38000},
        {"fAY_KODU":4,"fYIL_KODU":2025,"fFISNO":"000000000000002","fSIRA":2,"fHES_KOD":"102-01-001",
         "fTUTAR":450.005}]})"};
    TReportParams params;
    params.outlierDetectionParams =
        TOutlierDetectionParams{.startDate = QDate(2025, 4, 1), .endDate = QDate(2025, 4, 30), .refCodeControl = true};
    ReportWriter report;
    WriteElektronikDenetleme(params, report);
    EXPECT_EQ(WrittenRowTexts(report.Book.Sheet(2)).mid(2).join("; ").toStdString(),
              "4|2025|000000000000006|1|632-01-001|38.000,00; 4|2025|000000000000002|2|102-01-001|450,01");

    const QByteArray path = server.requests.last().path;
    const QJsonObject sent =
        QJsonDocument::fromJson(
            QByteArray::fromBase64(QUrl::fromPercentEncoding(path.mid(path.indexOf('=') + 1)).toLatin1()))
            .object();
    EXPECT_EQ(sent["fBastar"].toString(), "2025-04-01 00:00:00");
    EXPECT_EQ(sent["fBittar"].toString(), "2025-04-30 00:00:00");
    EXPECT_EQ(sent["fRefKodBazinda"], true);
    EXPECT_EQ(sent["fProjeKodBazinda"], false);
    EXPECT_EQ(sent["fSubelerDahil"], false);
    EXPECT_EQ(sent["fMerkezIsletme"], false);
}

/// A service that answers without having done the work has found nothing: the user is told why, as of a service that
/// does not answer, and the check counts no line and leaves no sheet.
TEST_F(OutlierCheck, AnAnswerWithoutTheWorkDoneIsToldAndListsNothing)
{
    const struct {
        LoopbackServer::Reply reply;
        const char* told;
    } cases[] = {
        {{.body = R"({"fIsSuccess":false,"fErrorCode":4,"fErrorMessage":"Dönemin satırları okunamadı"})"},
         "Dönemin satırları okunamadı"},
        {{.body = R"({"fIsSuccess":false,"fErrorCode":0,"fErrorMessage":"","fResultObject":[{"fFISNO":"1"}]})"},
         "hata kodu 0"},
        {{.body = "<html><body>Bakımdayız</body></html>", .contentType = "text/html"}, "yanıtı okunamadı"},
        {{.body = R"(["fIsSuccess"])"}, "yanıtı okunamadı"},
    };
    for (const auto& c : cases) {
        server.otherwise = c.reply;
        ReportWriter report;
        WriteMarch(report);
        EXPECT_EQ(report.Book.NumSheets(), 1) << c.reply.body.toStdString();
        EXPECT_EQ(WrittenRowTexts(report.Book.Sheet(1)).join("; ").toStdString(),
                  "Kod|Açıklama|Kayıt Sayısı; 8|Yevmiye Aykırı Tutar Kontrolü|0");
        ASSERT_EQ(messages.unclaimed.size(), 1) << c.reply.body.toStdString();
        EXPECT_TRUE(messages.unclaimed.first().text.contains(QString::fromUtf8(c.told)))
            << Describe(messages.unclaimed.first()).toStdString();
        EXPECT_EQ(messages.unclaimed.first().kind, MessageKind::Warning) << c.reply.body.toStdString();
        messages.unclaimed.clear();
    }
}

/// A service that cannot be reached is a warning: the check did not run, and its count of 0 is no clean period.
TEST_F(OutlierCheck, AServiceThatCannotBeReachedIsWarnedOf)
{
    server.answers["/api/AI/HealthCheck"] = {.body = "false"};
    ReportWriter report;
    WriteMarch(report);
    EXPECT_EQ(report.Book.NumSheets(), 1);
    ASSERT_EQ(messages.unclaimed.size(), 1);
    EXPECT_TRUE(messages.unclaimed.first().Holds(Message{6498, 14}))
        << Describe(messages.unclaimed.first()).toStdString();
    EXPECT_EQ(messages.unclaimed.first().kind, MessageKind::Warning);
    messages.unclaimed.clear();
}

} // namespace
} // namespace tavelmor
