/*
 * Drives the declaration window against a test database and checks what it shows, saves, refuses
 * and writes as XML. A fixture inserts one tax office and one declaration, hands the window a
 * version descriptor by address, and puts a recorder in the place of the file dialog. A test
 * changes rows, the descriptor or the dialog's answer first and opens the window afterwards,
 * because opening is what reads them. It then acts on the controls and compares the messages told,
 * the focused control, the database and the written file. The second half repeats this with a
 * window subclass that adds a page with a grid and two fields, whose behaviour comes from
 * descriptor rows of the same names.
 */
#include "core/db/sql.h"
#include "declarations/framework/declaration_form.h"
#include "declarations/framework/own_identity.h"
#include "declarations/framework/parameters/parameter_attachment.h"
#include "declarations/framework/parameters/parameter_buttons.h"
#include "declarations/framework/sample_head.h"
#include "platform/table/table_view.h"
#include "platform/turkish_text.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/pages.h"
#include "platform/widgets/user_input.h"
#include "support/company_fixture.h"
#include "support/dialog_script.h"
#include "support/printers.h"

#include <QApplication>
#include <QTemporaryDir>

namespace tavelmor {
namespace {

// The declaration that SetUp inserts. Numbers are fifteen digits with leading zeros, so the copy
// made by saving under another number is expected as 000000000000002.
constexpr char kFirst[] = "000000000000001";

// Windows hold the address of `descriptor`, a member here, so a window must not outlive its test.
// The tests keep theirs in local variables, which end before the fixture does.
class DeclarationForm : public CompanyTest {
protected:
    // The base comes first, since the statements after it need its database. The office 034251 is
    // inserted before the declaration that refers to it.
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql("INSERT INTO TBLBYNVERGIDAIRE (VDKOD, VDIL, VDAD) VALUES ('034251', 'İstanbul', 'Kadıköy')");
        AddDeclaration(kFirst);
        // Answers a request for a file name without a dialog: it notes the name proposed and
        // returns `answer`. The lambda holds `this`, which is why TearDown has to take it out
        // again.
        SetFilePresenter([this](const FileRequest& request) {
            proposed = request.FileName;
            return answer;
        });
    }
    // The presenter is dropped before the base is torn down, so that no later request reaches a
    // fixture that is gone.
    void TearDown() override
    {
        SetFilePresenter({});
        CompanyTest::TearDown();
    }

    // Inserts a declaration for February 2025 at office 034251, in version 1 and already carrying
    // the authority's id GIB-7. Chained `arg` calls fill the lowest marker left, so `number` lands
    // in %1 and `durum` in %2.
    void AddDeclaration(const QString& number, int durum = 0)
    {
        Sql(QString(R"(INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY,
                                                 VERGIDAIRENO, DURUM, BEYANNAMEID, GIB_DURUM)
                       VALUES ('%1', 7, '1', 2025, 2, 2025, 2, '034251', %2, 'GIB-7', 'Onaylandı'))")
                .arg(number)
                .arg(durum));
    }

    // Reads the declaration afresh from the database on each call, so rows changed by Sql
    // beforehand show in the window. A window that could not open is still returned; the caller
    // asks Showing() about it.
    std::unique_ptr<TFrmBeyannameBase> Open(const QString& number = kFirst)
    {
        auto window = std::make_unique<TFrmBeyannameBase>(ProgramContext{.caption = "XXX Beyannamesi"},
                                                          TBeyannameBaseData::Read(number), &descriptor);
        window->Show();
        return window;
    }

    // Passed to the window by address, not copied at the call. Rows are added or replaced before
    // Open, which is when a wrong one is expected to throw.
    VersionDescriptor descriptor = SampleHead();
    // Removed with its contents when the fixture ends, so files written into it need no clearing
    // up.
    QTemporaryDir folder;
    // The path that the presenter gives back; empty until a test sets it.
    QString answer;
    // The name from the last request. Tests clear it before an action to prove afterwards that no
    // name was asked for.
    QString proposed;
};

// Month 2 of the row appears as Şubat. A period that starts and ends in the same month selects
// item 0, Aylık.
TEST_F(DeclarationForm, ShowsTheDeclarationsAdministrativeData)
{
    const auto window = Open();
    EXPECT_EQ(window->GetCaption(), "000000000000001 - XXX Beyannamesi");
    EXPECT_EQ(window->txtVdKod.Text(), "034251");
    EXPECT_EQ(window->txtVDAd.Text(), "Kadıköy");
    EXPECT_EQ(window->txtAy.Text(), "Şubat");
    EXPECT_EQ(window->txtYil.Text(), "2025");
    EXPECT_EQ(window->rdGrpDonemTipi.Items(), QStringList({"Aylık", "Üç Aylık"}));
    EXPECT_EQ(window->rdGrpDonemTipi.ItemIndex(), 0);
    EXPECT_EQ(window->pgcBeyanname.ActivePage(), &window->tsGenelBilgiler);
    EXPECT_FALSE(window->tbbGonder.isEnabled());
    EXPECT_EQ(window->ActiveControl(), &window->txtTcKimlikNo);
}

TEST_F(DeclarationForm, AllItsPagesTabsStayInSightOnANarrowScreen)
{
    const auto window = Open();
    // Twenty average characters are too few for the tabs side by side, whatever font is in use.
    // The events are processed next so that the new width has taken effect before the tabs are
    // asked about.
    window->pgcBeyanname.setFixedWidth(window->pgcBeyanname.fontMetrics().averageCharWidth() * 20);
    QApplication::processEvents();
    EXPECT_TRUE(window->pgcBeyanname.ShowsAllTabs());
}

TEST_F(DeclarationForm, SavingWritesOneDraftWhichReopeningRestores)
{
    {
        // The window lives in a block of its own: it is gone before the reopening, so what is
        // shown then comes from the database and not from a window still open.
        const auto window = Open();
        FillOwnIdentity(*window);
        window->txtEposta.SetText("muhasebe@deniz.com.tr");
        window->chkBeyanEdilecekBilgimYok.SetChecked(true);
        window->Kaydet();
        EXPECT_TRUE(messages.Told(Message(3654, 16)));
        window->txtEposta.SetText("ikinci@deniz.com.tr");
        window->Kaydet();
        EXPECT_TRUE(messages.Told(Message(3654, 16)));
    }
    // Two saves leave one row, so the second replaced the first; the address read back below is
    // the second one. The declaration's DURUM has gone from 0 to 1.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLBEYANNAMETASLAK"), "1");
    EXPECT_EQ(Sql("SELECT DURUM FROM TBLBEYANNAME"), "1");

    const auto reopened = Open();
    EXPECT_EQ(reopened->txtEposta.Text(), "ikinci@deniz.com.tr");
    EXPECT_EQ(reopened->txtSoyadi.Text(), "Deniz Ticaret");
    EXPECT_TRUE(reopened->chkBeyanEdilecekBilgimYok.Checked());
    // What the register holds is shown from the register, not from the draft.
    EXPECT_EQ(reopened->txtVDAd.Text(), "Kadıköy");
}

TEST_F(DeclarationForm, APeriodChangedInTheRegisterAfterTheDraftShowsAsTheRegisterHoldsIt)
{
    // The second office must exist before the declaration is moved to it, because its name,
    // Çankaya, is shown from this table.
    Sql("INSERT INTO TBLBYNVERGIDAIRE (VDKOD, VDIL, VDAD) VALUES ('006251', 'Ankara', 'Çankaya')");
    {
        const auto window = Open();
        FillOwnIdentity(*window);
        window->Kaydet();
        EXPECT_TRUE(messages.Told(Message(3654, 16)));
    }
    // The draft keeps none of the administrative data, which the register holds.
    const QString draft = Sql("SELECT convert_from(FORMDATA, 'UTF8') FROM TBLBEYANNAMETASLAK");
    // The name is sought with its quotes, as a JSON key. Without them txtAy would also match
    // inside any longer name that begins with it.
    for (const char* control : {"txtVdKod", "txtVDAd", "rdGrpDonemTipi", "txtAy", "txtYil"})
        EXPECT_FALSE(draft.contains(QString("\"%1\"").arg(control))) << control;

    // Copied into the next year's January at another office, as the month before is taken for the next; a draft
    // that an earlier build saved with those controls shows the register's all the same.
    Sql(R"(UPDATE TBLBEYANNAMETASLAK SET FORMDATA = convert_to(
               '{"txtVdKod":"034251","txtVDAd":"Kadıköy","txtAy":"Şubat","txtYil":"2025","txtSoyadi":"Deniz Ticaret"}',
               'UTF8'))");
    Sql("UPDATE TBLBEYANNAME SET BAS_YIL = 2026, BAS_AY = 1, BIT_YIL = 2026, BIT_AY = 1, VERGIDAIRENO = '006251'");
    const auto reopened = Open();
    // The name comes from the draft while the period and the office below do not. Together they
    // prove that the draft was read and the register preferred for its own controls, not that the
    // draft was skipped.
    EXPECT_EQ(reopened->txtSoyadi.Text(), "Deniz Ticaret");
    EXPECT_EQ(reopened->txtAy.Text(), "Ocak");
    EXPECT_EQ(reopened->txtYil.Text(), "2026");
    EXPECT_EQ(reopened->txtVdKod.Text(), "006251");
    EXPECT_EQ(reopened->txtVDAd.Text(), "Çankaya");
}

TEST_F(DeclarationForm, SavingAsGivesACopyOfItsOwnThatTheAuthorityDoesNotKnow)
{
    Sql("UPDATE TBLBEYANNAME SET DURUM = 1");
    {
        const auto window = Open();
        window->txtSoyadi.SetText("Asıl");
        window->Kaydet();
        EXPECT_TRUE(messages.Told(Message(3654, 16)));
        window->txtSoyadi.SetText("Kopya");
        // Saving as a copy moves the open window on to the new number, as its caption shows. The
        // edit "Kopya" belongs to the copy alone; the first declaration keeps the "Asıl" saved
        // before.
        window->FarkliKaydet();
        EXPECT_TRUE(messages.Told(Message(3183).Format("000000000000002")));
        EXPECT_EQ(window->GetCaption(), "000000000000002 - XXX Beyannamesi");
    }
    // Sql joins columns with | and rows with "; ". The copy's row ends in two empty columns: it
    // takes neither the id GIB-7 nor the authority's status from its source.
    EXPECT_EQ(Sql("SELECT BEYANNAMENO, DURUM, BEYANNAMEID, GIB_DURUM FROM TBLBEYANNAME ORDER BY 1"),
              "000000000000001|1|GIB-7|Onaylandı; 000000000000002|1||");
    EXPECT_EQ(Open("000000000000001")->txtSoyadi.Text(), "Asıl");
    EXPECT_EQ(Open("000000000000002")->txtSoyadi.Text(), "Kopya");
}

TEST_F(DeclarationForm, SavingInAnotherVersionAsksForItAndKeepsTheEdits)
{
    const auto window = Open();
    window->txtSoyadi.SetText("Yeni Sürüm");
    QString proposedVersion;
    // The script is set before the call that opens the dialog, as the test gets no turn while the
    // dialog is up. It notes the version offered before typing over it.
    InNextDialog([&](TBasisKovForm& box) {
        proposedVersion = box.Find<Control>("edtInteger")->Text();
        EnterValue(*box.FindComponent("edtInteger"), "2");
        ClickComponent(*box.FindComponent("btnTamam"));
    });
    window->FarkliSurumdeKaydet();
    EXPECT_EQ(proposedVersion, "1");
    EXPECT_TRUE(messages.Told(Message(3654, 16)));
    // The new version goes into S_YEDEK1 while SURUM keeps 1 and DURUM becomes 3. The window
    // itself reports 2 from then on, so SURUM alone does not tell which version is in force.
    EXPECT_EQ(Sql("SELECT DURUM, SURUM, S_YEDEK1 FROM TBLBEYANNAME"), "3|1|2");
    EXPECT_EQ(window->GetSurum(), "2");

    // Cancelled, or confirmed without a version: nothing is saved and nothing told.
    window->txtSoyadi.SetText("Vazgeçildi");
    InNextDialog([](TBasisKovForm& box) { box.Close(); });
    window->FarkliSurumdeKaydet();
    QString prompt;
    InNextDialog([&](TBasisKovForm& box) {
        prompt = box.Find<Control>("lblPrompt")->Text();
        EnterValue(*box.FindComponent("edtInteger"), "");
        ClickComponent(*box.FindComponent("btnTamam"));
    });
    window->FarkliSurumdeKaydet();
    EXPECT_EQ(prompt, Message(3128).Text());
    // Neither way out of the dialog may leave a message behind, not even the one that a successful
    // save tells.
    EXPECT_TRUE(messages.unclaimed.isEmpty());
    EXPECT_EQ(Sql("SELECT DURUM, SURUM, S_YEDEK1 FROM TBLBEYANNAME"), "3|1|2");
    // The reopened window shows the text of the last successful save, so "Vazgeçildi" never
    // reached the draft.
    EXPECT_EQ(Open()->txtSoyadi.Text(), "Yeni Sürüm");
}

TEST_F(DeclarationForm, ASentDeclarationIsNotSavedButOffersToBeWithdrawn)
{
    Sql("UPDATE TBLBEYANNAME SET DURUM = 6");
    const auto window = Open();
    window->txtSoyadi.SetText("Değişik");
    // The answer is prepared before the save that asks the question. With No, the status stays 6
    // and no draft is written.
    messages.AnswerNext(Answer::No);
    window->Kaydet();
    EXPECT_EQ(messages.questions.size(), 1);
    EXPECT_TRUE(NoticeHolds(messages.questions.last(), Message(3442)));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLBEYANNAMETASLAK"), "0");
    EXPECT_EQ(Sql("SELECT DURUM FROM TBLBEYANNAME"), "6");
}

TEST_F(DeclarationForm, ADraftThatCannotBeReadOpensNoWindow)
{
    // Renaming the column makes reading the draft fail in the database itself, even though no
    // draft has been saved.
    Sql("ALTER TABLE TBLBEYANNAMETASLAK RENAME COLUMN FORMDATA TO ESKI");
    const auto window = Open();
    EXPECT_FALSE(window->Showing());
    // Some message must have been told, whichever it is. The test then empties the list itself, as
    // it claims none by its number.
    ASSERT_FALSE(messages.unclaimed.isEmpty());
    messages.unclaimed.clear();
}

TEST_F(DeclarationForm, TheFileIsProposedUnderItsNameAndWrittenAfterTheChecks)
{
    answer = folder.filePath("beyanname.xml");
    // The capacity is read by the place of its choice.
    descriptor.xml.Add({.path = "genel/hsv/@sifat", .source = "$sifat"});
    const auto window = Open();
    FillOwnIdentity(*window);
    window->chkBeyanEdilecekBilgimYok.SetChecked(true);
    window->XmlKaydet();
    // The proposal is built from the office 034251, an empty part between two underscores, the
    // version XXX_1, and the first and last day of the period: 01022025 and, as February 2025 has
    // 28 days, 28022025.
    EXPECT_EQ(proposed, "034251__XXX_1_01022025-28022025");
    // Compared byte for byte, so the encoding named in the heading, the indent of two spaces and
    // the closing line break are part of what must stay the same.
    EXPECT_EQ(ReadFileBytes(answer), QByteArray(R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname kodVer="XXX_1" paraBirimi="TL">
  <beyanimYok/>
  <genel>
    <mukellef>
      <vergiNo/>
    </mukellef>
    <hsv sifat="kendisi"/>
  </genel>
</beyanname>
)"));

    // The file and the noted name of the first run are cleared away. Otherwise the checks below
    // would find those leftovers and could not tell that the second run neither asked nor wrote.
    QFile::remove(answer);
    proposed.clear();
    window->txtVergiKimlikNo.SetText({});
    EXPECT_FALSE(Guarded([&] { window->XmlKaydet(); }));
    EXPECT_TRUE(messages.Told(Message(3221)));
    // The field emptied was txtVergiKimlikNo, yet the focus goes to txtTcKimlikNo, where the
    // message about a number not entered leads.
    EXPECT_EQ(window->ActiveControl(), &window->txtTcKimlikNo);
    EXPECT_TRUE(proposed.isEmpty());
    EXPECT_FALSE(QFile::exists(answer));
}

// A text that the file cannot hold names its field as the window shows it, before the file's name is asked, and takes
// the user there, on its page.
TEST_F(DeclarationForm, ATextThatTheFileCannotHoldIsToldByItsFieldBeforeTheNameIsAsked)
{
    answer = folder.filePath("beyanname.xml");
    // A field is put to this check through its row in the XML table, so the three controls tried
    // below are each given one.
    descriptor.xml.Add({.path = "genel/mukellef/soyadi", .source = "txtSoyadi"});
    descriptor.xml.Add({.path = "genel/mukellef/telNo", .source = "txtIrtibatTel__2"});
    descriptor.xml.Add({.path = "genel/duzenleyen/adi", .source = "txtDuzenlemeAdi"});
    // A place is worded by its section when the field stands in one («bölümündeki») and by its
    // page otherwise («sayfasındaki»). The page is listed too, because the focus can only reach a
    // field whose page is in front.
    const struct {
        const char* control;
        QString place;
        const char* page;
    } losses[] = {
        {"txtSoyadi", "«Mükellefin» bölümündeki «Soyadı (Ünvan)»", "tsGenelBilgiler"},
        // The number stands under its area code's caption.
        {"txtIrtibatTel__2", "«Mükellefin» bölümündeki «İrtibat Telefon No»", "tsGenelBilgiler"},
        {"txtDuzenlemeAdi", "«Düzenleme Bilgileri» sayfasındaki «Adı (Ünvanın Devamı)»", "tsDuzenlemeBilgileri"},
    };
    for (const auto& loss : losses) {
        SCOPED_TRACE(loss.control);
        // A new window for each field, so that the character left in the last one does not stop
        // the run first.
        const auto window = Open();
        FillOwnIdentity(*window);
        window->chkBeyanEdilecekBilgimYok.SetChecked(true);
        // As pasted from another program: the last character gives way to one that no XML holds.
        Control& field = *window->Find<Control>(loss.control);
        // Replacing the last character keeps a filled text at its length: "Deniz Ticaret" stays at
        // 13. The checks on length and digits count see no shorter text, and U+0001, which XML 1.0
        // forbids, is what stops the file.
        field.SetText(field.Text().chopped(1) + "\x01");
        proposed.clear();
        EXPECT_FALSE(Guarded([&] { window->XmlKaydet(); }));
        EXPECT_TRUE(messages.Told(Message(9748).Format(loss.place)));
        EXPECT_TRUE(proposed.isEmpty());
        EXPECT_FALSE(QFile::exists(answer));
        EXPECT_EQ(window->pgcBeyanname.ActivePage(), window->Find<TTabSheet>(loss.page));
        EXPECT_EQ(window->ActiveControl(), &field);
    }
}

TEST_F(DeclarationForm, AVersionsCheckRowLeadsToItsFieldOnItsPage)
{
    answer = folder.filePath("beyanname.xml");
    // Replaces the whole list of checks, leaving this row as the one that applies. Its target
    // stands on the second page, so the page has to change before the focus can.
    descriptor.checks = {
        {.id = "hazirlayan", .kind = CheckRow::Required, .target = "txtDuzenlemeAdi", .message = Message(3490)}};
    const auto window = Open();
    FillOwnIdentity(*window);
    // Called without Guarded, unlike the identity failures: a failed check row is told and the
    // call returns, and an exception let out here would fail the test.
    window->XmlKaydet();
    EXPECT_TRUE(messages.Told(Message(3490)));
    EXPECT_EQ(window->pgcBeyanname.ActivePage(), &window->tsDuzenlemeBilgileri);
    EXPECT_EQ(window->ActiveControl(), &window->txtDuzenlemeAdi);
    EXPECT_FALSE(QFile::exists(answer));
}

TEST_F(DeclarationForm, TheIdentityIsCheckedTabByTab)
{
    const auto window = Open();
    // One field is changed in an otherwise valid identity. `message` is what must be told, and
    // `focus` the control the user must be taken to, which need not be the one changed.
    struct Case {
        const char* control;
        const char* text;
        Caption message; // empty: passes
        // May stay null for a row that passes, since the loop goes on before using it. A row with
        // a message has to name a control.
        const char* focus = nullptr;
    };
    // Lengths count characters, not UTF-16 units: "😀" is two units but one character and fails
    // like "D", while "D😀" is three units, two characters, and passes. The long txtAdi holds 26 +
    // 5 = 31 letters. A name may not start with "12 ", yet "000 Ticaret" and "A1 Ticaret" pass, so
    // digits as such are not refused.
    const Case cases[] = {
        {"txtVergiKimlikNo", "", Message(3221), "txtTcKimlikNo"},
        {"txtTcKimlikNo", "1234567890", Message(3222), "txtTcKimlikNo"},
        {"txtVergiKimlikNo", "123", Message(3223), "txtVergiKimlikNo"},
        {"txtSoyadi", "D", Message(3406), "txtSoyadi"},
        // A character outside the basic plane is one character.
        {"txtSoyadi", "😀", Message(3406), "txtSoyadi"},
        {"txtSoyadi", "D😀", {}},
        {"txtSoyadi", "", Message(2801), "txtSoyadi"},
        {"txtSoyadi", "12 Ticaret", Message(3233), "txtSoyadi"},
        {"txtSoyadi", "XEROX", {}},
        {"txtSoyadi", "000 Ticaret", {}},
        {"txtSoyadi", "A1 Ticaret", {}},
        {"txtAdi", "Abcdefghijklmnopqrstuvwxyzabcde", Message(3218), "txtAdi"},
        {"txtEposta", "deniz.com.tr", Message(3232), "txtEposta"},
        {"txtIrtibatTel__1", "21", Message(2942), "txtIrtibatTel__1"},
        {"txtDuzenlemeVergiKNo", "9876543210", Message(3225), "txtDuzenlemeVergiKNo"},
    };
    for (const Case& each : cases) {
        // The one window serves the whole table, so the identity is filled in anew before a row
        // spoils its field; otherwise the error of the row before would be told first.
        FillOwnIdentity(*window);
        // Item 0 makes the taxpayer the preparer. That is what turns the 9876543210 of the last
        // row into an error, as it differs from the taxpayer's own number.
        window->rgDuzenlemeHSV.SetItemIndex(0);
        window->Find<Control>(each.control)->SetText(each.text);
        const bool passed = Guarded([&] { window->ValidateFormData(); });
        if (each.message.IsEmpty()) {
            EXPECT_TRUE(passed) << each.control << " " << each.text;
            continue;
        }
        EXPECT_FALSE(passed) << each.control << " " << each.text;
        EXPECT_TRUE(messages.Told(each.message)) << each.control << " " << each.text;
        EXPECT_EQ(window->ActiveControl(), window->Find<Control>(each.focus)) << each.control;
    }
    // Beyond the messages claimed row by row nothing else may have been told, in particular
    // nothing for the rows that pass.
    EXPECT_TRUE(messages.unclaimed.isEmpty());
}

TEST_F(DeclarationForm, ThePreparerIsTheTaxpayerOrSomeoneElseAsTheCapacitySays)
{
    const auto window = Open();
    FillOwnIdentity(*window);
    // Item 1 says that someone else prepares the declaration, so the identity as filled is
    // refused. The number 9876543210 set below satisfies it, the same number that item 0 refuses
    // in TheIdentityIsCheckedTabByTab.
    window->rgDuzenlemeHSV.SetItemIndex(1);
    EXPECT_FALSE(Guarded([&] { window->ValidateFormData(); }));
    EXPECT_TRUE(messages.Told(Message(3226)));
    EXPECT_EQ(window->pgcBeyanname.ActivePage(), &window->tsDuzenlemeBilgileri);

    window->txtDuzenlemeVergiKNo.SetText("9876543210");
    EXPECT_TRUE(Guarded([&] { window->ValidateFormData(); }));

    // With nothing to declare, the preparer's page is not checked.
    window->txtDuzenlemeSoyadi.SetText({});
    window->chkBeyanEdilecekBilgimYok.SetChecked(true);
    EXPECT_TRUE(Guarded([&] { window->ValidateFormData(); }));
}

TEST_F(DeclarationForm, ClearingEmptiesTheEntriesButKeepsTheAdministrativeData)
{
    const auto window = Open();
    FillOwnIdentity(*window);
    window->chkBeyanEdilecekBilgimYok.SetChecked(true);
    window->rgDuzenlemeHSV.SetItemIndex(1);
    window->FormuTemizle();
    EXPECT_EQ(window->txtVergiKimlikNo.Text(), "");
    EXPECT_EQ(window->txtDuzenlemeSoyadi.Text(), "");
    EXPECT_FALSE(window->chkBeyanEdilecekBilgimYok.Checked());
    // The capacity stays at the item chosen before, 1, instead of falling back to 0: clearing
    // empties texts and the check box, not this choice.
    EXPECT_EQ(window->rgDuzenlemeHSV.ItemIndex(), 1);
    EXPECT_EQ(window->txtVdKod.Text(), "034251");
    EXPECT_EQ(window->txtAy.Text(), "Şubat");
}

TEST_F(DeclarationForm, EmptyIdentityFieldsTakeTheCompanysValues)
{
    // The columns that begin with M supply the taxpayer's fields and those that begin with O the
    // preparer's, so the two numbers differ to show which was taken.
    Sql(R"(INSERT INTO TBLBFORMMAS (MVERGINUMARASI, MSOYADI, MALANKOD, MTELNO, OVERGINUMARASI, OTELNO, OALANKOD)
           VALUES ('1234567890', 'Deniz', '216', '5550000', '9876543210', '4440000', '312'))");
    const auto window = Open();
    window->txtSoyadi.SetText("Kendi");
    // An entry already made wins: "Kendi" stays although the company's row says "Deniz". Asking
    // for the number in txtIrtibatTel__2 also fills the area code beside it, giving 216 and
    // 5550000.
    for (const char* control : {"txtVergiKimlikNo", "txtSoyadi", "txtIrtibatTel__2"})
        window->FillFromCompany(control);
    EXPECT_EQ(window->txtVergiKimlikNo.Text(), "1234567890");
    EXPECT_EQ(window->txtSoyadi.Text(), "Kendi");
    EXPECT_EQ(window->txtIrtibatTel__1.Text(), "216");
    EXPECT_EQ(window->txtIrtibatTel__2.Text(), "5550000");

    window->rgDuzenlemeHSV.SetItemIndex(1);
    window->FillFromCompany("txtDuzenlemeVergiKNo");
    window->FillFromCompany("txtDuzenlemeTelNo__2");
    EXPECT_EQ(window->txtDuzenlemeVergiKNo.Text(), "9876543210");
    EXPECT_EQ(window->txtDuzenlemeTelNo__1.Text(), "312");
    EXPECT_EQ(window->txtDuzenlemeTelNo__2.Text(), "4440000");

    // A number of ten digits holds its area code; a shorter one stays.
    window->txtIrtibatTel__1.SetText({});
    // Ten digits are split three and seven: 2125550101 becomes 212 and 5550101.
    window->txtIrtibatTel__2.SetText("2125550101");
    window->FillFromCompany("txtIrtibatTel__2");
    EXPECT_EQ(window->txtIrtibatTel__1.Text(), "212");
    EXPECT_EQ(window->txtIrtibatTel__2.Text(), "5550101");
    // Nine digits are left whole. As the field is not empty, the company's number does not replace
    // them either.
    window->txtIrtibatTel__2.SetText("212555010");
    window->FillFromCompany("txtIrtibatTel__2");
    EXPECT_EQ(window->txtIrtibatTel__1.Text(), "212");
    EXPECT_EQ(window->txtIrtibatTel__2.Text(), "212555010");

    // Without a number the taxpayer's pair is the company's, area code included; the preparer's keeps its own.
    window->txtIrtibatTel__2.SetText({});
    // Here the area code 212 is overwritten with 216 although it is not empty, since 212 would not
    // belong to the company's number.
    window->FillFromCompany("txtIrtibatTel__2");
    EXPECT_EQ(window->txtIrtibatTel__1.Text(), "216");
    EXPECT_EQ(window->txtIrtibatTel__2.Text(), "5550000");
    // The preparer's pair behaves the other way: 232 stays beside the fetched 4440000, though the
    // company's row has 312.
    window->txtDuzenlemeTelNo__1.SetText("232");
    window->txtDuzenlemeTelNo__2.SetText({});
    window->FillFromCompany("txtDuzenlemeTelNo__2");
    EXPECT_EQ(window->txtDuzenlemeTelNo__1.Text(), "232");
    EXPECT_EQ(window->txtDuzenlemeTelNo__2.Text(), "4440000");
}

TEST_F(DeclarationForm, FieldsTakeTheKindLengthMaskAndLookupOfTheirRows)
{
    // The mask wants one to six digits, a hyphen and one digit, so 1234-5 passes and 12A does not.
    // The months in ayRehber are matched by their two-digit codes: 03 is found, 3 is not.
    descriptor.fields = {
        {.control = "txtTicSicilNo", .mask = R"(\d{1,6}-\d)"},
        {.control = "txtAdi", .maxLength = 5, .lookup = "ayRehber"},
        {.control = "txtEposta", .kind = ValueKind::Amount},
    };
    const auto window = Open();
    EXPECT_EQ(window->txtAdi.MaxLength(), 5);
    EXPECT_EQ(window->txtEposta.TypeOfField(), taDouble);

    // True only when the entry was not broken off and the focus has really left the control. A
    // refusal that keeps the user in the field without raising anything counts as false too.
    const auto enter = [&](Control& control, const QString& text) {
        return Guarded([&] { EnterValue(control, text); }) && !control.Focused();
    };
    EXPECT_FALSE(enter(window->txtTicSicilNo, "12A"));
    EXPECT_TRUE(messages.Told(Message(3633)));
    EXPECT_TRUE(enter(window->txtTicSicilNo, "1234-5"));
    EXPECT_FALSE(enter(window->txtAdi, "3"));
    EXPECT_TRUE(messages.Told(Message(3200)));
    EXPECT_TRUE(enter(window->txtAdi, "03"));

    // A field that refuses to be left keeps the save from running, from the toolbar's menu and from a family's
    // own handler too.
    window->txtTicSicilNo.SetFocus();
    // The text is set while the field has the focus, so its check is still to come and must be
    // brought on by the save itself.
    window->txtTicSicilNo.SetText("12A");
    Guarded([&] { ClickComponent(window->pmKaydet.Item("mniKaydet")); });
    EXPECT_TRUE(messages.Told(Message(3633)));
    window->txtTicSicilNo.SetFocus();
    Guarded([&] { window->Kaydet(); });
    EXPECT_TRUE(messages.Told(Message(3633)));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLBEYANNAMETASLAK"), "0");

    // A row for a control that the window lacks stops the opening instead of being passed over. It
    // is dropped again below, so that the next exception can only come from the unknown grid.
    descriptor.fields.Add({.control = "txtYok"});
    EXPECT_THROW(Open(), EDescriptorKey);
    descriptor.fields.Drop("txtYok");
    descriptor.grids = {{.name = "grdYok"}};
    EXPECT_THROW(Open(), EDescriptorKey);
}

TEST_F(DeclarationForm, AnAmountEditShowsItsAmountOnLeaving)
{
    const auto window = Open();
    // A comma marks the decimals and a point the thousands, so 1234,5 becomes 1.234,50; an empty
    // or unreadable text becomes zero. The first pair is written with its type so that the list's
    // type can be deduced from it.
    for (const auto& [typed, shown] : {std::pair{"1234,5", "1.234,50"}, {"", "0,00"}, {"abc", "0,00"}}) {
        window->txtAdi.SetText(typed);
        window->KovEditExit(window->txtAdi);
        EXPECT_EQ(window->txtAdi.Text(), shown) << typed;
    }
}

TEST_F(DeclarationForm, AmountsLeaveOutTrailingZerosForAUserWhoHidesThem)
{
    // The setting is stored before LoginAs and before the window opens, so whichever of the two
    // reads it finds it. With it 1234,50 is shown as 1.234,5, without it as 1.234,50.
    Sql(R"(INSERT INTO PRGOZELPRM (SIRKET_KODU, GRUPKOD, ANAHTAR, DEGER)
           VALUES ('DENEME', 'ONDALIK', 'SIFIRGOSTERME', 'E'))");
    LoginAs();
    const auto window = Open();
    EXPECT_EQ(window->GetFloatValueForText(Decimal::Parse(u"1234.5").value()), "1.234,5");
    EXPECT_EQ(window->FormatFloatText("1234,50"), "1.234,5");
}

TEST_F(DeclarationForm, APeriodRangeIsSplitIntoItsYearsAndMonths)
{
    const auto window = Open();
    // The parts are joined without separators: 2024, 01, 2024 and 02 give 202401202402. Either a
    // slash or a point may stand between year and month.
    EXPECT_EQ(ParseDonemFormat(*window, "2024/01-2024/02", DonemParcasi::Hepsi, true), "202401202402");
    EXPECT_EQ(ParseDonemFormat(*window, "2024/01-2024/02", DonemParcasi::Ay2, true), "02");
    EXPECT_EQ(ParseDonemFormat(*window, "2024.01-2025.03", DonemParcasi::Yil2, false), "2025");
    EXPECT_EQ(ParseDonemFormat(*window, "", DonemParcasi::Hepsi, true), "");
    EXPECT_EQ(ParseDonemFormat(*window, "2024/xx-2024/02", DonemParcasi::Ay1, false), "");
    // The last argument decides about a broken range: true tells message 3498 and raises EAbort,
    // false quietly gives an empty text. An empty range is not broken and gives an empty text even
    // with true.
    EXPECT_THROW(ParseDonemFormat(*window, "2024-01-2024/02", DonemParcasi::Hepsi, true), EAbort);
    EXPECT_TRUE(messages.Told(Message(3498)));
    // A part is its digits alone: a sign, a blank or a part cut short would reach the file as it stands.
    for (const char* broken : {"2024/ 1-2024/02", "2024/-1-2024/02", "+024/01-2024/02", "2024/01-2024/2"}) {
        EXPECT_THROW(ParseDonemFormat(*window, broken, DonemParcasi::Hepsi, true), EAbort) << broken;
        EXPECT_TRUE(messages.Told(Message(3498))) << broken;
    }
    EXPECT_EQ(ParseDonemFormat(*window, "2024/-1-2024/02", DonemParcasi::Ay1, false), "");
    // IsDigit asks for a whole number of any length, sign allowed; 24 digits are more than 64 bits
    // hold. Because it accepts "-12", it is not enough to check a part of a period, where a sign
    // must be refused.
    EXPECT_TRUE(IsDigit("2024"));
    EXPECT_TRUE(IsDigit("-12"));
    EXPECT_TRUE(IsDigit("123456789012345678901234"));
    EXPECT_FALSE(IsDigit("20.4"));
    EXPECT_FALSE(IsDigit("20,4"));
    EXPECT_FALSE(IsDigit("ab"));
    EXPECT_FALSE(IsDigit("inf"));
}

} // namespace
} // namespace tavelmor

namespace tavelmor {
namespace {

/// A family with a page of its own: a grid of two fixed rows and a column of months, its row buttons, made before
/// the window has its engine and its grids, and two fields made from their rows.
class TFrmTestFamily : public TFrmBeyannameBase {
public:
    // Passes the descriptor on by address, so it has to outlive the window. The caption is the
    // same as in DeclarationForm::Open.
    TFrmTestFamily(TBeyannameBaseData data, const VersionDescriptor& descriptor)
        : TFrmBeyannameBase({.caption = "XXX Beyannamesi"}, std::move(data), &descriptor)
    {
        // The base and then the four controls below are already made when this body runs, so it
        // only lays them out on the page. The controls must therefore not depend on anything done
        // here.
        Page{tsSatirlar, Grow{grdSatirlar}, MakeGridButtons(grdSatirlar), RowField(txtIndirim), RowField(txtToplam)}
            .AttachTo(*this);
        pgcBeyanname.AddPage(tsSatirlar);
    }

    // The names given to these controls are the keys of their descriptor rows: grdSatirlar in
    // `grids`, txtIndirim and txtToplam in `fields`. Renaming one side alone makes the opening
    // throw EDescriptorKey.
    TTabSheet& tsSatirlar = Add<TTabSheet>("tsSatirlar", Caption("Satırlar"));
    TableView& grdSatirlar = Add<TableView>("grdSatirlar");
    TKovEdit& txtIndirim = AddField("txtIndirim", {.Width = 18});
    TKovEdit& txtToplam = AddField("txtToplam");
};

/// A family that asks for its grid too early.
class TFrmEarlyGrid : public TFrmTestFamily {
public:
    using TFrmTestFamily::TFrmTestFamily;
    // Runs during construction, before Show, when there are no grids yet. Grid is expected to
    // throw std::logic_error then, unlike after opening, when an unknown name merely gives null.
    DeclarationGrid* grid = Grid("grdSatirlar");
};

class DeclarationFamily : public DeclarationForm {
protected:
    // Runs before SetUp and so before the database is ready; it touches nothing but the
    // descriptor.
    DeclarationFamily()
    {
        // Replaces the grids, whereas the two fields below are added to those of the sample. A
        // fixed row lists its values from the first column on, so A and B become the clAciklama of
        // rows 0 and 1.
        descriptor.grids = {{.name = "grdSatirlar",
                             .columns = {{.name = "clAciklama", .editable = false},
                                         {.name = "clTutar", .kind = ValueKind::Amount, .parameters = kTumParametreler},
                                         {.name = "clAy", .kind = ValueKind::Choice, .lookup = "ayRehber"}},
                             .fixedRows = {{"A"}, {"B"}}}};
        descriptor.fields.Add({.control = "txtIndirim",
                               .kind = ValueKind::Amount,
                               .caption = Message(3687),
                               .maxLength = 15,
                               .parameters = kSabitScriptSql});
        descriptor.fields.Add({.control = "txtToplam", .kind = ValueKind::Amount, .computed = true});
    }

    // Same steps as Open, but returns the family's own type so that tests can reach its page and
    // grid.
    std::unique_ptr<TFrmTestFamily> OpenFamily()
    {
        auto window = std::make_unique<TFrmTestFamily>(TBeyannameBaseData::Read(kFirst), descriptor);
        window->Show();
        return window;
    }

    // Stores a parameter for a field, or for a cell written as grid#row#column. Both places count
    // from 1: grdSatirlar#1#2 is the clTutar of row 0.
    void Define(const QString& field, const QString& value)
    {
        Sql(QString("INSERT INTO TBLBEYANNAMEPRMTANIM (BEYANNAMENO, ALANADI, TANIMTIPI, DEGER) VALUES ('%1', '%2', 0, "
                    "'%3')")
                .arg(kFirst, field, value));
    }
};

TEST_F(DeclarationFamily, GridsOpenWithTheirFixedRowsAndTheRowsTheirParametersName)
{
    EXPECT_EQ(OpenFamily()->grdSatirlar.RecordCount(), 2);
    // A parameter for row 4 makes the grid open with four rows, the two fixed ones and two added,
    // although row 3 has no parameter.
    Define("grdSatirlar#4#2", "10");
    const auto window = OpenFamily();
    EXPECT_EQ(window->grdSatirlar.RecordCount(), 4);
    EXPECT_EQ(window->grdSatirlar.ValueAt("clAciklama", 1), Variant("B"));
    ASSERT_NE(window->Grid("grdSatirlar"), nullptr);
    EXPECT_EQ(window->Grid("grdYok"), nullptr);
}

TEST_F(DeclarationFamily, TheRowsParametersNameAreAddedAsTheUserAddsARow)
{
    Define("grdSatirlar#5#2", "10");
    // Built by hand instead of through OpenFamily, because the handlers have to be attached before
    // Show, which adds the rows.
    auto window = std::make_unique<TFrmTestFamily>(TBeyannameBaseData::Read(kFirst), descriptor);
    TKovBeyannameGridButtons& buttons = *window->Find<TKovBeyannameGridButtons>("bgbgrdSatirlar");
    TableView& rows = window->grdSatirlar;
    // The parameter asks for five rows. The first addition finds 2 and goes ahead; the second
    // finds 3 and is aborted, which ends the adding but not the opening.
    buttons.OnAddRowButton.Before += [&rows] {
        if (rows.RecordCount() >= 3)
            Abort();
    };
    // Runs once the row is there, so the last place, 3 - 1 = 2, is the new row.
    buttons.OnAddRowButton.After += [&rows] { rows.SetValueAt("clAciklama", rows.RecordCount() - 1, "yeni"); };
    window->Show();
    // The fixed rows, then one added row with what the family put into it, and no more once it refused one.
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(rows.RecordCount(), 3);
    EXPECT_EQ(rows.ValueAt("clAciklama", 2), Variant("yeni"));
}

TEST_F(DeclarationFamily, FetchingAllValuesPressesEveryValueButton)
{
    Define("txtSoyadi", "Deniz Ticaret");
    Define("grdSatirlar#1#2", "150");
    const auto window = OpenFamily();
    window->TumVerileriGetir();
    // The values are read after the run has ended; TumVerileriGetir may return before that.
    window->WaitForRun();
    EXPECT_EQ(window->txtSoyadi.Text(), "Deniz Ticaret");
    EXPECT_EQ(window->grdSatirlar.ValueAt("clTutar", 0).AsDecimal(), Decimal(150));
    EXPECT_EQ(window->txtAdi.Text(), "");

    // A script before or after the values cannot run yet: the fetch says so instead of going on without it.
    Sql("UPDATE TBLBEYANNAME SET VERIONCESISCRIPT = 'x = 1'");
    // Emptied so that a value left by the first fetch cannot pass for one brought by the second.
    window->txtSoyadi.SetText({});
    EXPECT_FALSE(Guarded([&] { window->TumVerileriGetir(); }));
    EXPECT_TRUE(messages.Told(Message(3631)));
    EXPECT_EQ(window->txtSoyadi.Text(), "");
}

TEST_F(DeclarationFamily, ClearingEmptiesTheGridsToo)
{
    const auto window = OpenFamily();
    window->grdSatirlar.SetValueAt("clTutar", 0, Decimal(5));
    window->FormuTemizle();
    // A grid of fixed rows keeps them, with their values emptied.
    EXPECT_EQ(window->grdSatirlar.RecordCount(), 2);
    EXPECT_EQ(window->grdSatirlar.ValueAt("clAciklama", 1), Variant("B"));
    // An emptied amount is null and not zero, so a cleared cell can be told from an entered 0.
    EXPECT_TRUE(window->grdSatirlar.ValueAt("clTutar", 0).IsNull());
}

TEST_F(DeclarationFamily, AFieldIsMadeFromItsRowAlone)
{
    const auto window = OpenFamily();
    EXPECT_EQ(window->txtIndirim.TypeOfField(), taDouble);
    EXPECT_EQ(window->txtIndirim.MaxLength(), 15);
    EXPECT_TRUE(window->txtIndirim.isEnabled());
    // The buttons are found through the control they serve, so txtToplam, which has none, raises
    // an exception instead of giving an empty result.
    EXPECT_EQ(window->FieldButtons(window->txtIndirim).OwnedControl(), &window->txtIndirim);
    // A computed field is shown, never entered, and has no parameter.
    EXPECT_FALSE(window->txtToplam.isEnabled());
    EXPECT_THROW(window->FieldButtons(window->txtToplam), EDescriptorKey);

    // A field that the version's rows lack is a fault of the family.
    descriptor.fields.Drop("txtToplam");
    EXPECT_THROW(OpenFamily(), EDescriptorKey);
}

TEST_F(DeclarationFamily, ACellThatTheFileCannotHoldTakesTheUserToItsRowAndColumn)
{
    answer = folder.filePath("beyanname.xml");
    // The [] marks an element repeated for the grid's rows; the two paths beneath it take their
    // values from columns of that grid.
    descriptor.xml.Add({.path = "genel/satirlar/satir[]", .source = "grdSatirlar"});
    descriptor.xml.Add({.path = "genel/satirlar/satir[]/tutar", .source = "clTutar"});
    descriptor.xml.Add({.path = "genel/satirlar/satir[]/aciklama", .source = "clAciklama"});
    const auto window = OpenFamily();
    FillOwnIdentity(*window);
    window->chkBeyanEdilecekBilgimYok.SetChecked(true);
    window->grdSatirlar.SetValueAt("clAciklama", 1, "B\x02");
    EXPECT_FALSE(Guarded([&] { window->XmlKaydet(); }));
    // The message counts rows from 1 and CurrentRow from 0, so the same row is 2 here and 1 below.
    EXPECT_TRUE(messages.Told(Message(9748).Format(Message(9756).Format("grdSatirlar", 2, "clAciklama").Text())));
    EXPECT_FALSE(QFile::exists(answer));
    EXPECT_EQ(window->pgcBeyanname.ActivePage(), &window->tsSatirlar);
    EXPECT_EQ(window->ActiveControl(), &window->grdSatirlar);
    EXPECT_EQ(window->grdSatirlar.CurrentRow(), 1);
    EXPECT_EQ(window->grdSatirlar.CurrentColumn(), window->grdSatirlar.FindColumn("clAciklama"));
}

TEST_F(DeclarationFamily, AGridAskedForBeforeTheWindowIsMadeIsAFaultNotACrash)
{
    EXPECT_THROW(TFrmEarlyGrid(TBeyannameBaseData::Read(kFirst), descriptor), std::logic_error);
}

} // namespace
} // namespace tavelmor
