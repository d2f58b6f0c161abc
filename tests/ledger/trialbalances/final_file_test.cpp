#include "ledger/trialbalances/final_file.h"

#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

class FinalFile : public CompanyTest {};

TEST_F(FinalFile, IsNamedAndEncodedAsTheAuthorityWants)
{
    Sql("INSERT INTO BFORMMAS (MVERGIDAIRESI, MVERGINUMARASI, MADI, HSVTIPI) VALUES ('034250', '123', 'İşğı', 'T')");
    const TKesinMizanXml file(dtGelir, 7);
    EXPECT_EQ(file.GetFileName(), "034250_123_KESINMIZAN_1__01012025-31122025");

    const QByteArray xml = file.KesinMizanXML({{"100", {0.125_d, 7}, {}}});
    for (const char* part : {"encoding=\"ISO-8859-9\"", "<adi>\xDD\xFE\xF0\xFD</adi>", "<tip>12aylikozel</tip>",
                             "<ay>7</ay>", "<hsv sifat=\"temsilci\">", "<borcToplami>0.13<", "<alacakToplami>7<"})
        EXPECT_TRUE(xml.contains(part)) << part;
    EXPECT_FALSE(xml.contains("telNo"));
    EXPECT_FALSE(file.KesinMizanXML({}).contains("<ozel"));

    // A text that XML cannot hold is not left out of the file: the file is refused, naming the element, as a text
    // for the user to mend.
    Sql("UPDATE BFORMMAS SET YMMEPOSTA = E'ymm\\x02@ornek.com.tr'");
    try {
        TKesinMizanXml(dtGelir, 0).KesinMizanXML({});
        ADD_FAILURE() << "written";
    } catch (const EKovrelWarning& error) {
        EXPECT_EQ(error.Message, Message(9748).Format("eposta").Text());
    }
}

} // namespace
} // namespace tavelmor
