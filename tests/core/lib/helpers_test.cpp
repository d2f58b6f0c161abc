/*
 * Pins down what the core helpers answer: number, date and colour texts, joining and splitting,
 * address and card checks, fiscal and Farsi dates, messages, ciphers, hashes and a few small
 * containers. Tests on the fixture run inside a session of their own, because session values such
 * as the custom parameters or the integration date change what the free functions return. A value
 * set halfway through a test holds for the lines after it, so the order of statements matters
 * there. The plain tests set up no session.
 */
#include "core/db/catalogue_text.h"
#include "core/lib/cipher.h"
#include "core/lib/conversions.h"
#include "core/lib/date_helpers.h"
#include "core/lib/desktop.h"
#include "core/lib/local_calendar.h"
#include "core/lib/password_hash.h"
#include "core/lib/record_tree.h"
#include "core/lib/report_list.h"
#include "core/lib/stop_watch.h"
#include "core/lib/text_helpers.h"
#include "core/lib/version.h"
#include "core/lib/visible_text.h"
#include "core/session/commercial_session.h"
#include "core/session/custom_parameters.h"
#include "core/session/host.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/settings.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QThread>

namespace tavelmor {
namespace {

// Members are built in the order written and destroyed in reverse, so the scope, which refers to
// the session, must stay below it.
class Helpers : public testing::Test {
protected:
    TG_VClass session;
    SessionScope scope{session};
};

TEST_F(Helpers, FixedPlacesAreWrittenAsTheirMaskWritesThem)
{
    // The values sit on rounding edges: halves of either sign at two places, a small negative that
    // rounds to zero, and 999.995, where rounding can carry into a new group of thousands.
    const Decimal values[] = {
        0, -0.004_d, 0.005_d, -0.005_d, 7, 999.995_d, 1234.5_d, -1234567.891_d, 123456789012.12345678_d};
    for (const Decimal value : values) {
        EXPECT_EQ(FormatFloatMask(0, true, true, value), FormatFloat("#,##0", value)) << value.ToString().toStdString();
        // Twenty places are compared with a mask of fifteen, so a larger count must give the same
        // text as fifteen.
        for (const int places : {1, 2, 3, 8, 15, 20}) {
            const QString mask = "#,##0." + QString(std::min(places, 15), u'0');
            EXPECT_EQ(FormatFloatMask(places, false, true, value), FormatFloat(mask, value))
                << value.ToString().toStdString() << " " << places;
        }
    }
    EXPECT_EQ(FormatFloatMask(2, true, true, -1234567.891_d), "-1.234.567,89");
}

TEST_F(Helpers, WriteAndForgivinglyReadNumbers)
{
    EXPECT_EQ(FloatToNumberStr(2, false, 1234.5_d), "1.234,50");
    EXPECT_EQ(FloatToNumberStr(2, true, 1000), "1.000");
    // A count of -2 is not an error here; it gives eight places.
    EXPECT_EQ(FloatToNumberStr(-2, false, 1), "1,00000000");
    // With no places and the second flag false a zero is left blank. The comparison with the masks
    // passes true for no places, where the zero is written.
    EXPECT_EQ(FormatFloatMask(0, false, true, 0), "");
    // The third flag false drops the zeros at the end: 1234.5 at three places gives "1.234,5" and
    // not "1.234,500".
    EXPECT_EQ(FormatFloatMask(3, false, false, 1234.5_d), "1.234,5");
    EXPECT_EQ(SafeStrToFloat(" 1.234,56 "), 1234.56_d);
    // Unreadable text counts as zero and does not throw, so a caller cannot tell "abc" from "0" by
    // the result.
    EXPECT_EQ(SafeStrToFloat("abc"), 0);
    EXPECT_EQ(SafeStrToInt("1.234"), 1234);
    // A fraction is not cut down to 1; it yields 0. The date without a time on the next line
    // likewise yields the empty date.
    EXPECT_EQ(VarToInt(1.5_d), 0);
    EXPECT_EQ(VarToDateTimeDef(QDate(2001, 5, 5)).date(), EmptyDate());
    // The number holds blue in its high byte and red in its low one, the reverse of the text:
    // "0000FF" becomes 0xFF0000, which is 16711680.
    EXPECT_EQ(HexRGBToColor("0000FF"), 16711680U);
    EXPECT_EQ(HexRGBToColor("XYZ"), kDefaultColor);
    EXPECT_EQ(ColorToHexRGB(kHighlightColor), "7C3532");
    // Well-formed speaks of the shape alone: a date with its month left out passes here and still
    // fails as a date.
    EXPECT_TRUE(DataCheck::IsWellFormedDate("1..2024"));
    EXPECT_FALSE(DataCheck::IsDate("1..2024"));
    EXPECT_FALSE(DataCheck::IsDate("1.2."));
}

TEST(Conversions, ReadATruthAsTheProgramWritesIt)
{
    // A number is true when it is not zero, whatever its size: 4294967296 is 2 to the 32nd and
    // would be zero if cut to 32 bits. Text that is neither a whole number nor one of the two
    // words gives no value, which differs from false.
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"True", true}, {" FALSE ", false}, {"-1", true}, {"0", false},   {"4294967296", true},
        {"", {}},       {"E", {}},          {"1,5", {}},  {"truely", {}}, {"1 0", {}}};
    for (const auto& [text, truth] : cases)
        EXPECT_EQ(TextToBool(text), truth) << text;
}

TEST_F(Helpers, JoinAndSplitTexts)
{
    // The blank at the front leaves nothing behind while the one at the end leaves its separator,
    // so four values come back as three.
    EXPECT_EQ(KeyValuesToStr({"", 12, "A;B", ""}), "12#$$#A;B#$$#");
    EXPECT_EQ(StrToKeyValues("12#$$#A;B#$$#"), (QStringList{"12", "A;B", ""}));
    // The separator is "|#|". One at the very end closes the last item and adds no blank item,
    // unlike in StrToKeyValues above.
    EXPECT_EQ(DelimitedToStrArray("a|#||#|b|#|"), (QStringList{"a", "", "b"}));
    // Blanks separate as semicolons do, and " ; " counts as one separator. Inside quotes a
    // semicolon is text and a doubled quote stands for one. The two semicolons after the quoted
    // item leave two blank items.
    EXPECT_EQ(ParseScriptParams(R"({<-a b ; "c;""d";;->})"), (QStringList{"a", "b", "c;\"d", "", ""}));
    // Blanks, line breaks and a stray "=" in the middle are skipped, so "QUJDRA" is what gets
    // decoded. A lone character carries six bits, too few for a byte, and gives empty text.
    EXPECT_EQ(Base64Decode("Q U\nJD=RA"), "ABCD");
    EXPECT_EQ(Base64Decode("Q"), "");
    // The checksum is written as an unsigned decimal; as a signed 32-bit number this one would be
    // negative.
    EXPECT_EQ(CRC32Str("123456789"), "3421780262");
    // Text in the Turkish code page that was read as Latin-1 shows "Ý" for "İ" and "þ" for "ş".
    // These are put right and the outer blanks are cut.
    EXPECT_EQ(TurkceKarakterDuzelt(" Ýþçi "), "İşçi");
    EXPECT_TRUE(ParseJSON("1, 2").isUndefined());
}

// Control and format characters are what a field does not show; blanks, Turkish letters and characters outside the
// basic plane are seen, and half a pair of surrogates is not a character at all.
TEST(VisibleText, LeavesOutWhatCannotBeSeen)
{
    const QString face = "\U0001F600";
    // A tab is removed, not turned into a blank, so "Alfa" and "Ltd" on either side of it run
    // together. The zero width space and the soft hyphen go as format characters.
    const struct {
        QString text;
        QString seen;
    } texts[] = {
        {"Alfa Ltd", "Alfa Ltd"},
        {"Çağ Işık " + face, "Çağ Işık " + face},
        {"Alfa\x01 Ltd", "Alfa Ltd"},
        {"Alfa\tLtd\x1f", "AlfaLtd"},
        {"Alfa\u200b Ltd\u00ad", "Alfa Ltd"},
        {QString(QChar(0xD83D)) + "ab", "ab"},
        {"", ""},
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.text.toStdString());
        EXPECT_EQ(WithoutInvisibleCharacters(text.text), text.seen);
        // The two functions must agree: the check is true exactly when the removal would change
        // the text.
        EXPECT_EQ(HoldsInvisibleCharacters(text.text), text.seen != text.text);
    }
}

// A cut counts a character outside the basic plane once, or by its two units where the limit is of units, and never
// splits it.
TEST(TextCuts, KeepCharactersOutsideTheBasicPlaneWhole)
{
    const QString face = "\U0001F600";
    const struct {
        QString text;
        qsizetype count;
        // For "ab", a face and "c" cut at 3, the first three characters include the face. Three
        // units would end in the middle of its pair, so the cut by units stops at "ab".
        QString first, from, units;
    } cuts[] = {
        {"şapka", 3, "şap", "ka", "şap"},
        {"ab" + face + "c", 3, "ab" + face, "c", "ab"},
        {face + face, 1, face, face, ""},
        {"ab", 5, "ab", "", "ab"},
        {"ab", 0, "", "ab", ""},
        // Half a pair at hand is a unit like any other.
        {QString(QChar(0xD83D)) + "ab", 1, QString(QChar(0xD83D)), "ab", QString(QChar(0xD83D))},
    };
    for (const auto& cut : cuts) {
        EXPECT_EQ(FirstCharacters(cut.text, cut.count), cut.first) << cut.text.toStdString() << " " << cut.count;
        EXPECT_EQ(CharactersFrom(cut.text, cut.count), cut.from) << cut.text.toStdString() << " " << cut.count;
        EXPECT_EQ(FirstUnits(cut.text, cut.count), cut.units) << cut.text.toStdString() << " " << cut.count;
    }
}

TEST_F(Helpers, CheckAddressesAndCardNumbers)
{
    for (const char* good : {"a.b+c@ornek.com.tr", "Ali Veli <ali@x-y.org>", R"("a b"@[10.0.0.255])", "a@[IPv6:::1]"})
        EXPECT_TRUE(IsValidEMail(good)) << good;
    // Among the refusals: dots at the start or doubled, domain labels with a hyphen at an end, a
    // last label of one letter, an angle bracket without its partner, 256 in an address literal,
    // and a line break at the end.
    for (const char* bad : {"", "a..b@x.org", ".a@x.org", "a@-x.org", "a@x-.org", "a@x.o", "Ali <a@x.org", "a@x.org>",
                            "a@[256.0.0.1]", "a@x.org\n", "ş@x.org"})
        EXPECT_FALSE(IsValidEMail(bad)) << bad;
    EXPECT_TRUE(KrediKartiNoKontrol("4012888888881881"));
    EXPECT_FALSE(KrediKartiNoKontrol("4012888888881882"));
    // The two numbers differ in their last digit alone. Once this parameter is set, the number
    // refused just above is accepted.
    session.GetCustomParams().AddPrgItem("BANKA", "KREDIKARTIKONTROLETME");
    EXPECT_TRUE(KrediKartiNoKontrol("4012888888881882"));
}

TEST_F(Helpers, FindTheFiscalYear)
{
    // With a year that starts in April, 10 May 2024 lies in the one ending in March 2025. A June
    // start puts it in the year ending that same May, and a start month of 0 means the calendar
    // year.
    session.SetEntegrasyonTarihi(QDate(2024, 5, 10));
    EXPECT_EQ(MaliBitisTarihi(4), QDate(2025, 3, 31));
    EXPECT_EQ(MaliBitisTarihi(6), QDate(2024, 5, 31));
    EXPECT_EQ(MaliBitisTarihi(0), QDate(2024, 12, 31));
    EXPECT_EQ(MaliBaslangicTarihi(4, QDate(2024, 3, 1)), QDate(2023, 4, 1));
    // Without the parameter set below, the 2025 passed in does not move the result: it is the July
    // year around the integration date, from 2023 into 2024.
    EXPECT_EQ(RaporMaliYili(2025, 7).baslangic, QDate(2023, 7, 1));
    EXPECT_EQ(RaporMaliYili(2025, 7).bitis, QDate(2024, 6, 30));
    session.GetCustomParams().AddPrgItem("TAVELMOR", "RAPORDASIRKETYILIKULLAN");
    // 29 February has no counterpart in 2025 and falls back to the 28th.
    EXPECT_EQ(SirketYiliTarihi(2025, QDate(2024, 2, 29)), QDate(2025, 2, 28));
    // The year that the company's year begins, its end in the year after; one from March ends on a leap day.
    EXPECT_EQ(RaporMaliYili(2025, 7).baslangic, QDate(2025, 7, 1));
    EXPECT_EQ(RaporMaliYili(2025, 7).bitis, QDate(2026, 6, 30));
    EXPECT_EQ(RaporMaliYili(2027, 3).bitis, QDate(2028, 2, 29));
    EXPECT_EQ(RaporMaliYili(2025, 1).bitis, QDate(2025, 12, 31));
}

TEST_F(Helpers, CountInTheFarsiCalendar)
{
    using namespace LocalizationConvert;
    session.KulturNo = cultureFarsi;
    const QDate day(2025, 1, 1);
    EXPECT_EQ(DateToLocalStr(day), "12.10.1403");
    EXPECT_EQ(EnCodeToLocalDate("1403", "10", "12"), day);
    // The seventh Farsi month has 30 days.
    EXPECT_FALSE(IsItTrueLocalDate("1403", "7", "31"));
    // The stored month is not the Farsi one: 1 January lies in Farsi month 10 and is stored as 1,
    // and a stored 3 reads as 12, nine later.
    EXPECT_EQ(DateToDBMonth(day), 1);
    EXPECT_EQ(DBMonthToFarsiMonth(3), 12);
    EXPECT_THROW(DBMonthToFarsiMonth(13), EKovrelWarning);
    EXPECT_EQ(GetFirstDayDateofYear(day), QDate(2024, 3, 20));
    // A term is three months, so the second ends with month six: six months of 31 days from 20
    // March reach 21 September.
    EXPECT_EQ(GetLastDayOfTerm(2, day), QDate(2024, 9, 21));
}

TEST_F(Helpers, FindAMessageByItsModule)
{
    const ProgramScope program(kGeneralMessageModule, 1);
    // In the general module a positive number finds the message kept under its negative. A number
    // already negative finds the same one whatever module is passed.
    EXPECT_EQ(GetMesaj(1885), Message(-1885).Text());
    EXPECT_EQ(GetModulMesaj(-1885, 4), Message(-1885).Text());
    EXPECT_THROW(GetModulMesaj(1, 777), Exception);
}

TEST_F(Helpers, ACaptionMayNameItsMessage)
{
    const ProgramScope program(12, 1);
    EXPECT_EQ(ResolveCaptionMessage("#624", true), "Hesap Planı Detay İzleme");
    // The message text carries an ampersand for its shortcut, which the flag removes. A caption
    // that is no reference keeps its own ampersand even with the flag, as the next case shows.
    EXPECT_EQ(ResolveCaptionMessage("#624"), "Hesap Planı &Detay İzleme");
    EXPECT_EQ(ResolveCaptionMessage("&Kaydet", true), "&Kaydet");
    EXPECT_THROW(ResolveCaptionMessage("#x"), EConvertError);
}

TEST_F(Helpers, GateOnTheApprovedVersion)
{
    session.OnayliVer = {9, 0, 100};
    // Parts are compared from the left and the first difference decides: 8.9.200 passes against
    // 9.0.100 although both of its later parts are larger.
    EXPECT_TRUE(IsVersionAtLeast(9, 0, 99) && IsVersionAtLeast(9, 0, 100) && IsVersionAtLeast(8, 9, 200));
    EXPECT_FALSE(IsVersionAtLeast(9, 0, 101) || IsVersionAtLeast(10, 0, 0));
}

TEST_F(Helpers, TheShellReportsAMissingFileAndTheWebDesktopGetsADownload)
{
    EXPECT_THROW(ShellCalistir("open", "/no/such/file.pdf"), EKovrelWarning);
    // Stands in for the web client and notes the name of each file handed to it.
    struct WebHost : IHost {
        void WebAction(const TWebActionData& action) override { files += action.LocalFileName; }
        QStringList files;
    } host;
    session.SetHost(&host);
    session.GetCustomParams().AddPrgItem("INTERNAL_DESKTOP", "DESKTOP_WEB_STYLE");
    // Printing hands nothing to the host. The verb to open does, in capitals too, so one name is
    // expected after two calls.
    ShellCalistir("print", "CMakeLists.txt");
    ShellCalistir("OPEN", "CMakeLists.txt");
    EXPECT_EQ(host.files, QStringList{"CMakeLists.txt"});
}

TEST(Cipher, SpeaksAesAsOthersDo)
{
    // printf 'Tavelmor deneme!' | openssl enc -aes-N-cbc -base64, with these keys and this vector in hexadecimal.
    const QByteArray vector = "0123456789abcdef";
    // The text is exactly one block of 16 bytes, so the padding fills a second. AES takes keys of
    // 16, 24 or 32 bytes, so the one of twenty has to be brought to such a length.
    for (const auto& [key, cipher] : {std::pair{"sixteen byte key", "uZH6I3oDvgG2QtE5lCGXN/NPMijbYvOcjbWv1Go8RiM="},
                                      {"a key of twenty byte", "EQfWAzrsEt8sPp5GeYqv5bLCnyL6D/qxibgQjQOYHLM="}}) {
        EXPECT_EQ(VyraEncrypt("Tavelmor deneme!", key, vector), cipher);
        EXPECT_EQ(VyraDecrypt(cipher, key, vector), "Tavelmor deneme!");
    }
    // Blanks at the end are lost on reading, as they cannot be told from a block filled up with
    // blanks.
    EXPECT_EQ(VyraDecrypt(VyraEncrypt("Şifre  ")), "Şifre");
    // Four Base64 characters hold three bytes, which is no whole block.
    EXPECT_THROW(VyraDecrypt("QUJD"), EConvertError);
    // Writers that fill the last block with zeros (none where the text ends on a block's end) or with blanks are read.
    EXPECT_EQ(VyraDecrypt("vPnb5tm3AjaGfvmCTwGX9w==", "sixteen byte key", vector), "Tavelmor");
    EXPECT_EQ(VyraDecrypt("uZH6I3oDvgG2QtE5lCGXNw==", "sixteen byte key", vector), "Tavelmor deneme!");
    EXPECT_EQ(VyraDecrypt("pxGjA6a2aFZ8nynpiDFxPw==", "sixteen byte key", vector), "Tavelmor");
}

TEST(Cipher, AProtectedTextNeedsTheInstallationsKey)
{
    // Unlike VyraDecrypt, this pair keeps the blanks around a text.
    const QString stored = ProtectText(" Şifre€ ");
    EXPECT_EQ(UnprotectText(stored), " Şifre€ ");
    // Text that was never protected comes back as it is.
    EXPECT_EQ(UnprotectText("ADMIN"), "ADMIN");
    Settings::Secrets().Remove("Cipher");
    // With the key gone, the result is empty and not the stored text.
    EXPECT_EQ(UnprotectText(stored), "");
}

TEST(Cipher, ScramblesByItsSeed)
{
    QByteArray everyByte;
    // 256 leaves 1 when divided by 3, so over the three rounds each byte value falls on each
    // position within a group of three bytes, the size that fits four characters of six bits.
    for (int i = 0; i < 3 * 256; ++i)
        everyByte += static_cast<char>(i);
    EXPECT_EQ(Decode6BitText(Encode6BitText(everyByte)), everyByte);
    for (const quint32 seed : {0, 4711})
        EXPECT_EQ(ScrambleText(ScrambleText("Gizli iş", Scramble::Protect, seed), Scramble::Restore, seed), "Gizli iş");
    // A wrong seed is not reported; it merely yields other text.
    EXPECT_NE(ScrambleText(ScrambleText("Gizli iş", Scramble::Protect, 4711), Scramble::Restore, 815), "Gizli iş");
}

TEST(PasswordHash, DependsOnUserAndKeyApart)
{
    const QString password = TKovrelHashObj::DBPassWord("ab", "c");
    EXPECT_EQ(TKovrelHashObj::DBPassWord("ab", "c"), password);
    EXPECT_TRUE(QRegularExpression("^K[0-9a-f]{29}$").match(password).hasMatch()) << password.toStdString();
    // "a" with "bc" joins to the same "abc" as "ab" with "c", so hashing the two simply joined
    // would fail here. Swapping them or changing the case must matter too.
    for (const auto& [user, key] : {std::pair("a", "bc"), {"c", "ab"}, {"ab", "C"}})
        EXPECT_NE(TKovrelHashObj::DBPassWord(user, key), password) << user << key;
    EXPECT_NE(TKovrelHashObj::HashValue("abc"), TKovrelHashObj::HashValue("abd"));
    EXPECT_EQ(TKovrelHashObj::HashValue("abc").size(), 64);
}

TEST(RecordTree, KeepsBothOrders)
{
    TBinaryTree tree;
    for (const char* key : {"B", "a", "A", "C"})
        tree.Add(key, "first");
    // Adding a key that is present returns the value it already had.
    EXPECT_EQ(tree.Add("B", "second"), "first");
    // The search goes by key order, A, B, C, a, but the index returned is the place in order of
    // adding. "BB" falls back to "B", which was added first and so is 0. Nothing lies below "0",
    // hence -1.
    EXPECT_EQ(tree.FindLessOrEqualIndex("BB"), 0);
    EXPECT_EQ(tree.FindLessOrEqualIndex("0"), -1);
    tree.RemoveIf([](const QString& key, const QString&) { return key == u"B"; });
    // Removing "B" closes the gap: "a", "A" and "C" now stand at 0, 1 and 2.
    EXPECT_EQ(tree.FindIndex("C"), 2);
    QString keys;
    tree.AscendingLoop([&](const QString& key, QString&) { keys += key; });
    tree.DescendingLoop([&](const QString& key, QString&) { keys += key; });
    EXPECT_EQ(keys, "ACaaCA");
}

TEST(StopWatch, MeasuresFromStartToStop)
{
    TStopWatch watch(true);
    EXPECT_TRUE(watch.IsRunning());
    QThread::msleep(60);
    watch.Stop();
    EXPECT_FALSE(watch.IsRunning());
    // A loaded machine may sleep longer, never shorter.
    EXPECT_GE(watch.ElapsedMiliseconds(), 60);
    EXPECT_LT(watch.ElapsedMiliseconds(), 5'000);
    EXPECT_EQ(watch.Elapsed(), QString::number(watch.ElapsedMiliseconds()) + " ms");
    watch.Reset();
    EXPECT_EQ(watch.ElapsedTicks(), 0);

    // Without a stop the values are those of a stop at the clock's start.
    TStopWatch unstopped(true);
    EXPECT_LT(unstopped.ElapsedTicks(), 0);
}

TEST(ReportList, WritesItsDocumentAndKeepsItWhenALoadFails)
{
    TReportList list;
    EXPECT_EQ(list.XMLData(), "<RaporListesi/>");
    list.Add().SetModul(12);
    // Goes in front of the report added before it. Fields that were not set are left out of the
    // document, so each report writes a single element.
    list.Insert(0).SetBaslik("Kâr & zarar");
    const QString xml = "<RaporListesi><Raporlar><Rapor><Baslik>Kâr &amp; zarar</Baslik></Rapor>"
                        "<Rapor><Modul>12</Modul></Rapor></Raporlar></RaporListesi>";
    EXPECT_EQ(list.XMLData(), xml);
    list.SetXMLData(xml);
    EXPECT_THROW(list.SetXMLData("<RaporListesi>"), EConvertError);
    // The failed load above left the earlier reports in place. The first of them has no module,
    // and asking for it throws where a default might be expected.
    EXPECT_EQ(list.Items().at(1).Modul(), 12);
    EXPECT_THROW(list.Items().at(0).Modul(), EConvertError);
    list.ClearReportList();
    EXPECT_TRUE(list.Items().isEmpty());
    EXPECT_EQ(list.XMLData(), "<RaporListesi/>");
}

} // namespace
} // namespace tavelmor
