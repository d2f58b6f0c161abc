/*
 * Checks links that open a program with values in its controls: building them from the catalogue,
 * writing and reading them as JSON, following them, and choosing their target in the wizard.
 * Following a link ends in a bridge service, for which a recorder stands in here. The wizard tests
 * run on the company fixture and set the answer to the first dialog before the call that opens it.
 */
#include "platform/services.h"
#include "platform/turkish_text.h"
#include "support/company_fixture.h"
#include "support/dialog_script.h"
#include "support/printers.h"
#include "ui/controls/controls.h"
#include "ui/links/link_wizard.h"

namespace tavelmor {
namespace {

// Puts module/program and the name=value pairs on one line. Trimming drops the last line break and
// the space of a blank last value, hence the bare CARIKOD= in the cases.
QString Summary(const TKovFormLink& link)
{
    return QString("%1/%2 %3")
        .arg(link.ModulNo)
        .arg(link.ProgramNo)
        .arg(link.ToString().replace("\r\n", " "))
        .trimmed();
}

struct RecordingBridge : FormLinkBridge {
    void DoExecuteKovrelForm(int module, int program, const QString& json) override
    {
        TKovFormLink link = *TKovFormLink::Deserilize(json);
        // The target comes in the arguments and replaces whatever the JSON gave.
        std::tie(link.ModulNo, link.ProgramNo) = std::pair(module, program);
        opened += Summary(link);
    }

    QStringList opened;
    // Declared after opened, so it is destroyed first and the list outlives it.
    ScopedService<FormLinkBridge> scope{*this};
};

TEST(FormLink, TheCataloguePutsEachValueIntoItsControl)
{
    const std::tuple<TKovLinkAction, QStringList, const char*> cases[] = {
        {ActYevmiyeFis, {"2025", "3", "7", "extra"}, "12/4 yilkodu=2025 aykodu=3 MAS_FISNO=7"},
        {ActSatFat, {"F1"}, "1/1 NUMARA=F1 CARIKOD="},
        {ActDepoKodu, {"0"}, "4/70 DEPO="},
        {ActLocalDepo, {"0"}, "4/70 DEPO=0"},
        {ActSıraNo, {"5", "01.02.2025"}, "11/30 Tarih=01.02.2025 sirano=5"},
        {ActLogRaporu,
         {"a", "b", "c", "d", "e", "", "g"},
         "27/3 TarihBas__1=a TarihBit__1=b cbDetayBas=c neModul__1=d neProgram__1=e txtKey2=g"},
        {ActFiktif, {"a", "b"}, "-1/-1 =a =b"},
        {ActOnlineTalep, {"9"}, "40/34 edtOnlineRequestNo=9"},
        {TKovLinkAction(500), {"9"}, "-1/-1"},
    };
    // Surplus values are dropped, as "extra" is, while a control without a value stays, as
    // CARIKOD= does. A "0" is blanked for ActDepoKodu but kept for ActLocalDepo.
    for (const auto& [action, values, expected] : cases)
        EXPECT_EQ(Summary(GetKovLink(action, values)), expected);
    EXPECT_EQ(GetKovLink(ActLogRaporu).Controls[2].CtrlPropName, "Checked");
    EXPECT_EQ(GetLinkAction(37, 59), ActBankaHesapKayitlari);
    EXPECT_EQ(GetLinkAction(12, 999), ActNone);
}

TEST(FormLink, SurvivesItsFileAsAscii)
{
    TKovFormLink link = GetKovLink(ActSatFat, {"Ş\"1"});
    link.Description = "İlk";
    const QString file = link.Savetofile();
    const QByteArray bytes = ReadFileBytes(file);
    QFile::remove(file);
    // The cast matters where char is signed: a byte above 127 would be negative there and pass the
    // comparison.
    EXPECT_TRUE(std::ranges::all_of(bytes, [](char byte) { return uchar(byte) < 128; }));

    const TKovFormLink read = TKovFormLink::Deserilize(bytes).value();
    EXPECT_EQ(read.ToString(), "NUMARA=Ş\"1\r\nCARIKOD= \r\n");
    EXPECT_EQ(read.Description, "İlk");
    EXPECT_EQ(read.HashID(), link.HashID());
    // Broken JSON gives no link at all; an empty object gives one that is not valid.
    EXPECT_FALSE(TKovFormLink::Deserilize("{"));
    EXPECT_FALSE(TKovFormLink::Deserilize("{}")->isValid());
    EXPECT_EQ(Summary(*GetKovCustomLink(12, 2, R"({"Data": [{"CtrlName": "a", "CtrlValue": "b"}]})")), "12/2 a=b");
}

TEST(FormLink, ValuesAreReadWhenTheLinkIsFollowed)
{
    RecordingBridge bridge;
    // The function runs when the link is followed: it reads 100 from the first control and fills
    // in the ActMuplan link for 100-01. The second run gives 100-01 again, not 100-01-01, so
    // following must not alter the deferred link.
    const TKovFormLink deferred = GetKovLink(ActFiktif, {"100"}, [](TKovFormLink& link) {
        CopyLink(GetKovLink(ActMuplan, {link.Controls[0].CtrlValue + "-01"}), link);
    });
    deferred.LinkExecute();
    deferred.LinkExecute();
    OpenLink(ActNone);

    TKovEdit code;
    TKovLabel label;
    LinkLabel(label, ActReferans, {&code});
    // Set after the label was linked, so the click must read the edit at that moment.
    code.SetText("R1");
    label.Click();
    EXPECT_EQ(bridge.opened.join(", "), "12/2 HESAP_KODU=100-01, 12/2 HESAP_KODU=100-01, 12/6 grup_kod=R1");
}

using LinkWizard = CompanyTest;

TEST_F(LinkWizard, LinksToTheChosenVoucher)
{
    Sql("INSERT INTO TAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '000000000000007')");
    InNextDialog([](TBasisKovForm& programs) {
        ClickComponent(*programs.FindComponent("btnTamam"));
        // Set within the first handler, so it answers the voucher list that follows the program
        // list.
        InNextDialog([](TBasisKovForm& vouchers) { PressKeys(vouchers, "Enter"); });
    });
    const TKovFormLink link = ShowLinkWizard().value();
    EXPECT_EQ(Summary(link), "12/4 yilkodu=2025 aykodu=3 MAS_FISNO=000000000000007");
    EXPECT_TRUE(link.Description.startsWith("2025 - "));

    InNextDialog([](TBasisKovForm& programs) { PressKeys(programs, "Escape"); });
    EXPECT_FALSE(ShowLinkWizard());
    EXPECT_FALSE(GetKovLinkWithLookup(12, 2)->isValid());
}

TEST_F(LinkWizard, EveryLookupHasItsCaptions)
{
    int lookups = 0;
    for (int action = ActNone; action <= ActOnlineTalep; ++action) {
        if (const std::optional<LookupRequest> request = LinkLookup(TKovLinkAction(action))) {
            ++lookups;
            EXPECT_TRUE(request->Title.Source().Exists()) << action;
            for (const LookupColumn& column : request->Columns)
                EXPECT_TRUE(column.Title.Source().Exists()) << action;
        }
    }
    // The loop passes over actions without a lookup, so this count is what notices one that goes
    // missing.
    EXPECT_EQ(lookups, 47);
    EXPECT_EQ(LinkLookup(ActSatFat)->Restriction.simplified(), "FTIRSIP='1' AND (SUBE_KODU = 0)");
}

} // namespace
} // namespace tavelmor
