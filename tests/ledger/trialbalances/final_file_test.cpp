#include "ledger/trialbalances/final_file.h"

#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

class FinalFile : public CompanyTest {};

TEST_F(FinalFile, IsNamedAndEncodedAsTheAuthorityWants)
{
    Sql("INSERT INTO BFORMMAS (MVERGIDAIRESI, MVERGINUMARASI, MADI, HSVTIPI) VALUES ('034250', '123', 'İşğı', 'T')");
    const TKesinMizanXml file(dtGelir, 7, 2024);
    EXPECT_EQ(file.GetFileName(), "034250_123_KESINMIZAN_1__01012024-31122024");

    const QByteArray xml = file.KesinMizanXML({{"100", {0.125_d, 7}, {}}});
    for (const char* part :
         {"encoding=\"ISO-8859-9\"", "<adi>\xDD\xFE\xF0\xFD</adi>", "<tip>12aylikozel</tip>", "<yil>2024</yil>",
          "<ay>7</ay>", "<hsv sifat=\"temsilci\">", "<borcToplami>0.13<", "<alacakToplami>7<"})
        EXPECT_TRUE(xml.contains(part)) << part;
    EXPECT_FALSE(xml.contains("telNo"));
    EXPECT_FALSE(file.KesinMizanXML({}).contains("<ozel"));

    // A text that XML cannot hold is not left out of the file: the file is refused, naming the column that the text
    // comes from, by which the window finds the party and the field where it is typed.
    for (const char* column : {"YMMEPOSTA", "GEPOSTA", "OEPOSTA", "DMTADI", "GODASICILNO", "MVERGIDAIRESI"}) {
        SCOPED_TRACE(column);
        Sql("UPDATE BFORMMAS SET MVERGIDAIRESI = '034250', DMTADI = NULL, OEPOSTA = NULL, GEPOSTA = NULL, "
            "GODASICILNO = NULL, YMMEPOSTA = NULL");
        Sql(QString("UPDATE BFORMMAS SET %1 = E'a\\x02b'").arg(column));
        const TKesinMizanXml writer(dtGelir, 0, 2025);
        const auto place = [](const QString& source) { return "<" + source + ">"; };
        for (const bool named : {true, false}) {
            try {
                named ? writer.KesinMizanXML({}, place) : writer.KesinMizanXML({});
                ADD_FAILURE() << "written";
            } catch (const EKovrelWarning& error) {
                EXPECT_EQ(error.Message, Message(9748).Format(named ? place(column) : column).Text());
            }
        }
    }
}

TEST(FinalFileRows, AreRefusedForEachFaultInOrder)
{
    const struct {
        FinalRow row;
        QStringList faults;
    } cases[] = {
        {{"100", {0, 25}, {0, 25}}, {"100 hesabı alacak kalanı veremez."}},
        {{"690", {25, 0}, {25, 0}}, {}},
        {{"690", {0, 25}, {0, 25}}, {}},
        {{"100-01", {0, -1}, {1, 0}}, {"100-01, tekdüzen hesap planının ana hesaplarından biri değil."}},
        {{"100", {-5, 20}, {0, 25}},
         {"100 hesabının borç toplamı sıfırdan küçük olamaz.", "100 hesabı alacak kalanı veremez."}},
        {{"278", {10, 0}, {10, 0}}, {"278 hesabı borç kalanı veremez."}},
        {{"600", {0.004_d, 0}, {0.004_d, 0}}, {}},
    };
    for (const auto& [row, faults] : cases) {
        SCOPED_TRACE(row.account.toStdString());
        EXPECT_EQ(HesapKontrol({row}), faults);
    }
}

// Sections come one after another, each in the order of the codes: an account settled in one section and printed in
// another is filed with the turnover of both, one that no section files is left out, and the totals are rounded only
// when the trial balance asks. An account that the uniform chart lacks is filed, for the form to refuse, only where
// the file would lose some turnover of it.
TEST(FiledAccounts, AddEverySectionsTurnoverOfAFiledAccount)
{
    FiledAccounts accounts;
    accounts.Add("136", {100, 100});
    accounts.Add("320", {0, 0.004_d});
    accounts.Add("100", {50.404_d, 0});
    accounts.File("100");
    accounts.Add("136", {50.404_d, 0});
    accounts.File("136");
    accounts.File("770");
    accounts.Add("105", {0.004_d, 0});
    accounts.File("105");
    accounts.Add("106", {0, 0.005_d});
    accounts.File("106");

    const auto text = [](const FinalRows& rows) {
        QStringList lines;
        for (const FinalRow& row : rows)
            lines << QString("%1 %2/%3 %4/%5")
                         .arg(row.account, row.total.debit.ToString(), row.total.credit.ToString(),
                              row.balance.debit.ToString(), row.balance.credit.ToString());
        return lines;
    };
    EXPECT_EQ(text(accounts.Rows()),
              QStringList({"100 50.404/0 50.404/0", "106 0/0.005 0/0.005", "136 150.404/100 50.404/0", "770 0/0 0/0"}));
    EXPECT_EQ(text(accounts.Rows(2)),
              QStringList({"100 50.4/0 50.4/0", "106 0/0.01 0/0.01", "136 150.4/100 50.4/0", "770 0/0 0/0"}));
}

} // namespace
} // namespace tavelmor
