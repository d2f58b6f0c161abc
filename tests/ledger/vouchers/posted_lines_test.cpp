#include "ledger/vouchers/source_documents.h"
#include "ledger/vouchers/voucher_history.h"
#include "platform/errors.h"
#include "support/ledger_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

using PostedLines = LedgerTest;

QString Describe(const std::optional<TKovFormLink>& link)
{
    if (!link)
        return "none";
    QStringList parts{QString("%1/%2").arg(link->ModulNo).arg(link->ProgramNo)};
    for (const TKovFormLinkControl& control : link->Controls)
        parts += control.CtrlValue;
    return parts.join(u' ');
}

TEST_F(PostedLines, NameTheirDocuments)
{
    Sql("INSERT INTO CEKSENDEK (SC_NO, CEKSENTIP) VALUES ('S1', 3)");
    const std::pair<PostedLine, const char*> cases[] = {
        {{"011A00000000000123C1"}, "1/1 A00000000000123 C1"},
        {{"018A00000000000123C1", "", "TALEP FISI"}, "1/11 A00000000000123 C1"},
        {{"11000000DK00000042S1"}, "7/2 S1"},
        {{"11000000DK00000042S2"}, "11/2 DK 42"},
        {{"37047R1"}, "37/48 R1"},
        {{"99"}, "none"},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(Describe(DocumentNumberLink(line)), expected);
    EXPECT_FALSE(BelgeLinkiOlustur({"37019R1", "1"}));
    try {
        ShowSourceDocument({"011A00000000000123C1", "123"});
        ADD_FAILURE();
    } catch (const EUnavailable& error) {
        EXPECT_TRUE(error.Message.contains("Fatura A00000000000123"));
    }
}

TEST_F(PostedLines, AreShownWithRunningTotalsAndTakenBackLastFirst)
{
    Sql("INSERT INTO TAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, MASACIK1) VALUES (2025, 1, '1', '<i>'), (2025, 2, '1', '')");
    Sql(R"(INSERT INTO TAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, TUTAR, GUID, ISLEMSIRANO, KAYITSEKLI)
           VALUES (2025, 1, '1', 1, '100-01-001', '2025-01-05', 10, 'G', 1, 'D'),
                  (2025, 1, '1', 2, '100-01-001', '2025-01-05', 1, '', 0, 'D'),
                  (2025, 2, '1', 1, '100-01-001', '2025-02-05', 7, 'G', 2, 'T'))");
    const QString page = VoucherHistoryPage("G");
    EXPECT_TRUE(page.contains("&lt;i&gt;"));
    EXPECT_EQ(page.count(R"(class="FisNoTr")"), 2);
    EXPECT_EQ(page.count(R"(<tr class="TersFis">)"), 1);
    EXPECT_EQ(page.count(">17,00<"), 1);

    EXPECT_TRUE(DeleteLastPosting("G"));
    EXPECT_EQ(Sql("SELECT AY_KODU FROM TAVMAS"), "1");
    EXPECT_TRUE(DeleteLastPosting("G"));
    EXPECT_FALSE(DeleteLastPosting(""));
    EXPECT_EQ(Sql("SELECT SIRA FROM TAVFIS"), "2");
    EXPECT_EQ(VoucherHistoryPage("G"), "");
}

} // namespace
} // namespace tavelmor
