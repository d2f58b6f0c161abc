/*
 * Drives the module's entry points against a company database: the menu is made and stored,
 * programs and report drafts are started from it, and the module is closed again. The tests change
 * the session, the parameter tables or a user's rights, then look at what is offered, what runs
 * and which messages appear. Many windows are replaced by registrations that record the context
 * handed to them, so a test can read it without a real window. The data module lives on between
 * calls until ModulKapat, so the helpers close it or rebuild the list after a change.
 */
#include "core/session/module_exports.h"

#include "core/lib/accounting_settings.h"
#include "core/lib/desktop_settings.h"
#include "core/lib/version.h"
#include "core/session/login.h"
#include "core/session/user_programs.h"
#include "entry/menu_gates.h"
#include "entry/program_table.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/widgets/component.h"
#include "platform/widgets/mnemonics.h"
#include "support/company_fixture.h"
#include "support/printers.h"
#include "ui/forms/data_module.h"
#include "ui/forms/kov_form.h"
#include "ui/forms/unattended_report.h"

#include <list>

namespace tavelmor {
namespace {

// Holds the recorder and the helpers that rebuild the menu. The recorded context is static and
// outlives a test, so a check on it needs a reset or a fresh run first.
class Exports : public CompanyTest {
protected:
    // Closing here, in the derived destructor, ends the module while the registrations below and
    // the company of the base class still exist.
    ~Exports() override { ModulKapat(); }

    /// Puts a recorder in place of the program's windows.
    void Record(int program)
    {
        // A program can have several lines in the table; the recorder is registered for the window
        // of each, so whichever one is chosen is caught.
        for (const ProgramEntry& entry : ProgramEntries(program)) {
            // The registration is given a bare character pointer, so the string must stay where it
            // is. A std::list does not move its elements when it grows, whereas a vector could
            // move them and leave the pointer dangling.
            const char* name = names.emplace_back(entry.window.toStdString()).c_str();
            // The plus turns the lambda into a plain function pointer. That rules out captures,
            // which is why the context is stored in a static member.
            registrations.emplace_back(
                name, +[](const ProgramContext& context) { opened = context; });
        }
    }

    /// Whether the program ran, with a menu made afresh.
    bool Runs(int program)
    {
        // The recorder goes in before the program starts, and the old context is dropped so that
        // an earlier run cannot pass for this one. Closing the module makes ProgramCalistir work
        // with a menu that reflects the present session and parameters.
        Record(program);
        opened.reset();
        ModulKapat();
        ProgramCalistir(&Session(), 12, program, false);
        return opened.has_value();
    }

    // Whether the stored menu holds the program. The list is made anew at each call, so a test may
    // change the session or the tables between two calls and see the effect.
    static bool Offered(int program)
    {
        EXPECT_EQ(GetProgramList(&Session(), 12), 1);
        return FindProgramMenuItem(LoadProgramList(12), {12, program}) != nullptr;
    }

    // Sets the two places that hold the currency kind: `kind` goes to the session, `stored` to the
    // parameter table. They are separate because a disagreement is a case of its own: for program
    // 233, 'T' with 'T' does not open, but 'T' with 'H' does after a question.
    void SetCurrency(char kind, char stored, char method = 'H')
    {
        Sql(QString("UPDATE TBLTAVAPRM SET DOVIZLI_TAVELMOR = '%1', YEDEK8 = '%2'").arg(stored).arg(method));
        Session().DovizliTavelmorVar = QLatin1Char(kind);
    }

    // Empty means that no recorded window was asked for since the last reset.
    static inline std::optional<ProgramContext> opened;
    // Declared before the registrations, so that it is destroyed after them and their name
    // pointers stay valid to the end.
    std::list<std::string> names;
    std::list<ProgramRegistration> registrations;
};

TEST_F(Exports, EveryItemHasACaptionAndEveryProgramALineOfTheTable)
{
    // Items without a positive program number, and number 999, need a caption but no line in the
    // table.
    GetProgramList(&Session(), 12);
    int programs = 0;
    LoadProgramList(12).ForEach([&](const ProgramMenuItem& item) {
        EXPECT_FALSE(item.Caption.isEmpty() || item.Caption.startsWith(u'[')) << item.Name.toStdString();
        const int program = ParseMenuItemName(item.Name).program;
        if (program > 0 && program != 999) {
            EXPECT_FALSE(ProgramEntries(program).isEmpty()) << program;
            ++programs;
        }
    });
    // Guards the loop itself: with an empty list it would check nothing and still pass.
    EXPECT_GT(programs, 120);

    // A second list replaces the first, and the version that wrote it.
    GetProgramList(&Session(), 12);
    // Two calls leave one row per key, not two; the hash row carries the file version, which the
    // last check compares.
    EXPECT_EQ(Sql("SELECT REGNAME FROM KOVRELREGISTRY ORDER BY REGNAME"), "DESKTOP_HASH_0_12; DESKTOP_MENU_0_12");
    EXPECT_FALSE(GetFileVersionStr().isEmpty());
    EXPECT_EQ(GetDesktopSetting(dskHash, GetDesktopHashName(12)).RegData, GetFileVersionStr());
}

TEST_F(Exports, TheVersionAndTheParametersDecideWhatIsOffered)
{
    EXPECT_TRUE(Offered(320));
    // Which programs are offered depends on the approved version in the session; the list is
    // rebuilt for each pair.
    Session().OnayliVer = {9, 0, 30};
    for (const auto& [program, offered] : {std::pair{320, false},
                                           {223, false},
                                           {291, true},
                                           {237, false},
                                           {304, false},
                                           {299, false},
                                           {247, false},
                                           {274, false},
                                           {22, true},
                                           {280, true}})
        EXPECT_EQ(Offered(program), offered) << program;
    // Running a program that is not offered ends in a message naming the missing item, not in an
    // exception.
    ProgramCalistir(&Session(), 12, 320, false);
    EXPECT_TRUE(messages.Told("TavMainForm.TuzoMenu üzerinde  __12__320 isimli MenuItem Bulunamadı ."));
    // With the last argument true the item is looked up under 5000 instead of the module's number,
    // hence __5000__3 for program 3.
    ProgramCalistir(&Session(), 12, 3, true);
    EXPECT_TRUE(messages.Told("__5000__3 isimli"));

    // The version gates are not a plain minimum: 237 is withheld at 9.0.30 but offered at this
    // lower version.
    Session().OnayliVer = {3, 0, 3};
    for (const int program : {237, 241})
        EXPECT_TRUE(Offered(program)) << program;

    Session().OnayliVer = {9, 0, 70};
    // The gates hold, but the settings do not ask for these.
    for (const int program : {304, 299, 234, 274})
        EXPECT_FALSE(Offered(program)) << program;
    // From here the version stays the same and the settings change, so a program that appears now,
    // such as 304, does so because of them.
    Session().ProjeUygulamasi = true;
    SetCurrency('A', 'A');
    Sql("UPDATE TBLTAVAPRM SET REFHIYERARSIKULLAN = 'E', YEDEK10 = 'E';"
        "UPDATE TBLSILINENKAYITLARPARAM SET GERI_ALINABILSIN = 'E'");
    for (const int program : {320, 304, 299, 247, 274, 275, 276})
        EXPECT_TRUE(Offered(program)) << program;
    // This one goes the other way: it was offered at 9.0.30 and disappears under the present
    // version and settings.
    EXPECT_FALSE(Offered(22));
    EXPECT_FALSE(TavSettings().TavKurusVar);

    // The integrated product has no project codes, whatever the parameter says.
    Session().UrunNumarasi = 2;
    for (const int program : {234, 235, 247})
        EXPECT_FALSE(Offered(program)) << program;
    // Put back, so that the culture check below is not mixed up with the product number.
    Session().UrunNumarasi = 1;

    // The culture takes away 275, which was offered a moment ago, and leaves 4 alone.
    Session().KulturNo = cultureFarsi;
    EXPECT_FALSE(Offered(275));
    EXPECT_TRUE(Offered(4));
}

TEST_F(Exports, AProgramNeedsBothItsRightAndItsSetting)
{
    // Program 8 is granted but its setting is missing; 4 has no grant. 252 has no grant of its own
    // either, but it opens as program 264, which has one.
    const UserKey user = AddUser("AYSE");
    for (const int program : {3, 8, 259, 264})
        Books().Grant(user, program, rightQuery);
    Books().Grant(user, 12, rightQuery | rightChange);
    LoginAs("AYSE").ProjeUygulamasi = true;
    for (const auto& [program, offered] :
         {std::pair{3, true}, {4, false}, {8, false}, {12, true}, {22, false}, {233, false}, {252, true}})
        EXPECT_EQ(Offered(program), offered) << program;

    // Being offered is not yet being allowed to run: 12 was offered above, and running it is still
    // refused with message -20.
    EXPECT_FALSE(Runs(12));
    EXPECT_TRUE(messages.Told(-20));
    // The right to one item of the projects submenu is not the right to the program that the submenu carries.
    EXPECT_FALSE(Runs(234));
    EXPECT_TRUE(messages.Told("__12__234 isimli"));
    EXPECT_THROW(OpenModulProgram("ProjeKoduGirii1__12__234"), EKovrelWarning);
    // The recorder is needed for the check to mean anything: `opened` was emptied by the last
    // Runs, and would be filled if the card opened.
    Record(2);
    SabitKartAc("100", nullptr);
    EXPECT_FALSE(opened);
}

TEST_F(Exports, TheParametersButtonOpensTheParametersAndMayWhatTheirItemMay)
{
    const UserKey user = AddUser("AYSE");
    Books().Grant(user, 3, rightQuery);
    // The module is closed and started again so that the button is built for the user now logged
    // in. The lambda returns a copy, which outlasts the data module it came from.
    const auto button = [] {
        ModulKapat();
        InitDll(&Session(), 12);
        return TBasGFrmDM::Current()->parbtn;
    };
    const TBasGFrmDM::ToolButton administrator = button();
    EXPECT_EQ(administrator.Item, "ParametreKaytlar1__12__1");
    EXPECT_EQ(administrator.Caption, TBasGFrmDM::Current()->TuzoMenu.Find(administrator.Item)->Caption);
    EXPECT_FALSE(administrator.Caption.isEmpty());
    EXPECT_TRUE(administrator.Enabled);

    LoginAs("AYSE");
    EXPECT_FALSE(button().Enabled);
    Books().Grant(user, 1, rightQuery | rightChange);
    LoginAs("AYSE");
    EXPECT_TRUE(button().Enabled);
}

TEST_F(Exports, AnItemThatNamesAModuleNeedsSomeRightInThatModule)
{
    const UserKey user = AddUser("AYSE");
    // Adds an item of the given name to the last group of the designed menu and applies the gates.
    // The result of Find is dereferenced, so the gates must disable such an item and not remove
    // it.
    const auto enabled = [&](const QString& name) {
        ReloadTavSettings();
        ProgramMenuItem menu{.Items = DesignedMenu()};
        menu.Items.back().Items.push_back({.Name = name, .Caption = "Modül"});
        ApplyMenuGates(menu);
        return menu.Find(name)->Enabled;
    };
    LoginAs("AYSE");
    EXPECT_FALSE(enabled("ModulKayitlari__12"));
    // Any right in one of the module's programs is a right in the module, and in no other.
    Books().Grant(user, 3, rightQuery);
    LoginAs("AYSE");
    EXPECT_TRUE(enabled("ModulKayitlari__12"));
    EXPECT_FALSE(enabled("BaskaModul__13"));
    // The default login has rights in module 13 too, so the same item that was disabled for the
    // user is enabled here.
    LoginAs();
    EXPECT_TRUE(enabled("BaskaModul__13"));
}

TEST_F(Exports, TheCurrencySettingsDecideWhatOpensAndWhatIsAsked)
{
    // One run of a program: the session's kind, the stored kind and the method, the number of the
    // question expected (0 for none), and whether the program opens in the end.
    struct Case {
        int program;
        char kind, stored, method;
        int question;
        bool opens;
    };
    // Rows for one program differ in the value that decides: 33 opens with method 'I' and not with
    // 'E'; 114 with session kind 'T' opens when the stored kind is 'E' and not when it is 'T'.
    const Case cases[] = {
        {233, 'T', 'T', 'H', 0, false}, {233, 'E', 'E', 'H', 0, true}, {233, 'T', 'H', 'H', 1227, true},
        {33, 'I', 'I', 'E', 0, false},  {33, 'I', 'I', 'I', 0, true},  {34, 'I', 'I', 'I', 1406, true},
        {34, 'E', 'E', 'I', 0, false},  {31, 'N', 'N', 'H', 0, true},  {276, 'U', 'U', 'H', 1227, true},
        {114, 'I', 'I', 'H', 0, true},  {245, 'I', 'I', 'H', 0, true}, {28, 'T', 'T', 'H', 447, true},
        {114, 'T', 'T', 'H', 0, false}, {114, 'T', 'E', 'H', 0, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.program);
        SetCurrency(each.kind, each.stored, each.method);
        if (each.question) {
            // The answer is queued before the run because the question comes up during it. No must
            // keep the window shut; Yes is then queued for the second run below, which must open
            // it.
            messages.AnswerNext(Answer::No);
            EXPECT_FALSE(Runs(each.program));
            EXPECT_TRUE(messages.questions.last().Holds(each.question));
            messages.AnswerNext(Answer::Yes);
        }
        EXPECT_EQ(Runs(each.program), each.opens);
    }
}

TEST_F(Exports, AWindowIsToldWhatItWasOpenedFor)
{
    Session().ProjeUygulamasi = true;
    ASSERT_TRUE(Runs(252));
    // The menu number and the program that the window receives can differ: 252 arrives as 264,
    // with a report identifier and a caption of its own.
    EXPECT_EQ(opened->program, 264);
    EXPECT_EQ(opened->reportId, "323052D0-18FA-46DE-B0FA-A0C41A6558CD");
    EXPECT_EQ(opened->caption, Message(1843).Text());

    ASSERT_TRUE(Runs(236));
    EXPECT_EQ(opened->argument, "1");
    // The VAT return is printed from its one item; no second item offers it.
    ASSERT_TRUE(Runs(240));
    EXPECT_EQ(opened->argument, "0");
    EXPECT_FALSE(Offered(2401));
    // The argument depends on the version too: 236 gets "1" before this line and an empty argument
    // after it.
    Session().OnayliVer = {3, 0, 3};
    ASSERT_TRUE(Runs(236));
    EXPECT_EQ(opened->argument, "");
    EXPECT_FALSE(Runs(250));

    Record(2);
    SabitKartAc("100-01", nullptr);
    EXPECT_EQ(opened->argument, "100-01");
}

TEST_F(Exports, OneDataModuleServesUntilTheModuleIsClosed)
{
    // A plain child window takes the place of the group window, so that a real window opens and
    // its lifetime can be followed.
    const ProgramRegistration plain(
        "Ttavgrupform", +[](const ProgramContext& context) -> TBasisKovForm* { return new TFormChild(context); });
    // A program of the user-defined platform is in the module's menu, but the host lists those itself.
    Session().KDIAktif = true;
    Settings::User().Write("KDI/Paket", "1");
    // The user's program is set up before InitDll, which builds the menu that it must appear in.
    Session().Owned<TKDIPrgObj>().Programs = {{.number = 7, .caption = "Kasa sayımı", .modul = 12}};
    InitDll(&Session(), 12);
    EXPECT_TRUE(TBasGFrmDM::Current()->TuzoMenu.Find("nmKDI_Mi"));
    TBasGFrmDM* module = TBasGFrmDM::Current();
    OpenModulProgram("GrupKaytlar1__12__3");
    // A QPointer becomes null when its object is destroyed, so the same variable shows that the
    // second InitDll spared the window and that ModulKapat destroyed it.
    const QPointer window = TBasisKovForm::Active();
    InitDll(&Session(), 12);
    GetProgramList(&Session(), 12);
    EXPECT_EQ(TBasGFrmDM::Current(), module);
    EXPECT_TRUE(window);

    QString list;
    GetActiveProgramList(&list);
    // A line of the list is the caption, an equals sign, the item's name and a line break.
    EXPECT_TRUE(list.contains("Mizan=Mizan__12__104\r\n"));
    EXPECT_FALSE(list.contains("HzlBilgiDeiiklii1"));
    EXPECT_FALSE(list.contains("Kasa sayımı"));
    // An unknown item name given to OpenModulProgram throws, whereas ProgramCalistir only tells a
    // message.
    EXPECT_THROW(OpenModulProgram("Yok"), EKovrelWarning);

    ModulKapat();
    EXPECT_FALSE(window);
    EXPECT_EQ(TBasGFrmDM::Current(), nullptr);
}

/// A save is checked against the rights of the window that it is made in: a program of another module, which this
/// module does not hold, leaves the session on the open window's module and program, not on that module's.
TEST_F(Exports, AProgramOfAnotherModuleLeavesTheSessionOnTheOpenWindow)
{
    const ProgramRegistration plain(
        "Ttavgrupform", +[](const ProgramContext& context) -> TBasisKovForm* { return new TFormChild(context); });
    // Puts the session on module 12, program 3, which both refused calls below must leave as it
    // is.
    ProgramCalistir(&Session(), 12, 3, false);
    ASSERT_TRUE(TBasisKovForm::Active());
    for (const bool unattended : {false, true}) {
        SCOPED_TRACE(unattended ? "a report's draft" : "a program");
        if (unattended) {
            QString result;
            RaporCalistir(&Session(), 13, 104, 7, int(ReportOutput::Xlsx), HomePath("rapor.xlsx"), result);
        } else {
            ProgramCalistir(&Session(), 13, 104, false);
        }
        EXPECT_TRUE(messages.Told("__13__104 isimli"));
        EXPECT_EQ(Session().GetModulNo(), 12);
        EXPECT_EQ(Session().GetProgramNo(), 3);
    }
}

// A report window that is its own result: starting the draft returns the window itself, and the
// caller then waits, saves or reads the text through it.
class TDraftForm : public TFormChild, public IReportDraftForm, public IReportResult {
public:
    using TFormChild::TFormChild;

    IReportResult* RaporTaslagiBaslat(int draftId) override
    {
        // Checked at the moment the draft starts, since both conditions are undone by the time the
        // run returns. Draft 0 returns null, which is how a test makes a run fail.
        EXPECT_FALSE(isVisible() || Session().ScriptSystemActive);
        return draftId == 0 ? nullptr : this;
    }
    void WaitForReport() override {}
    void SaveWorkbook(const QString&, int format) override { savedFormat = format; }
    QString ResultText() override { return "{}"; }

    // Static because the window is gone when the test reads the format.
    static inline int savedFormat = 0;
};

// Offers one draft, number 41, whatever the module, and notes which draft was run. The navigator
// update succeeds for draft 7 alone, so any other number makes that kind of run fail.
struct OneDraft : ReportDraftService {
    QList<MenuReportDraft> GetModulRaporTaslaklari(int) override { return {{41, 12, 104, "Aylık mizan"}}; }
    void SerbestRaporCalistir(int formDataNo, const QJsonObject&) override { ran = formDataNo; }
    bool UpdateNavigatorReport(int draftId, const QJsonObject&) override { return draftId == 7; }

    int ran = 0;
};

TEST_F(Exports, ADraftRunsUnseenAndLeavesNothingBehind)
{
    const ProgramRegistration report(
        "TmhMizan", +[](const ProgramContext& context) -> TBasisKovForm* { return new TDraftForm(context); });
    OneDraft drafts;
    // Declared after the service it installs, so it is taken out before the service is destroyed.
    const ScopedService<ReportDraftService> service(drafts);
    Session().ScriptSystemActive = true;
    // The home folder is the test program's: an earlier run of this test in it left the file of its last report.
    const QString file = HomePath("rapor.json");
    QFile::remove(file);
    // The result starts with a text of its own, so a run that does not touch it can be told from
    // one that clears it.
    const auto run = [&](int program, int draft, ReportOutput output) {
        QString result = "dokunulmadı";
        RaporCalistir(&Session(), 12, program, draft, int(output), file, result);
        return result;
    };

    EXPECT_EQ(run(104, 7, ReportOutput::Xlsx), file);
    EXPECT_EQ(TDraftForm::savedFormat, 10);
    EXPECT_THROW(run(104, 0, ReportOutput::Xls), EKovrelWarning);
    // A failed run too gives the scripts back, and later windows are seen again.
    EXPECT_TRUE(Session().ScriptSystemActive);
    // The flag that keeps windows unseen must be cleared after the failure, or later windows would
    // stay hidden.
    EXPECT_FALSE(TBasGFrmDM::Current()->FromRaporCalistir);
    // Draft 8 is refused by the service, and no file may appear; draft 7 then writes one to the
    // same path.
    EXPECT_THROW(run(104, 8, ReportOutput::NavigatorReport), EKovrelWarning);
    EXPECT_FALSE(QFile::exists(file));
    run(104, 7, ReportOutput::NavigatorReport);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(Session().ScriptSystemActive);
    EXPECT_TRUE(TBasGFrmDM::Current()->OpenFormList().isEmpty());

    // A report window that the user has open is not the one that was asked for.
    EXPECT_TRUE(OpenProgram(104)->isVisible());
    // Program 104 is open at this point, and 998 has no menu item: the result stays untouched
    // instead of being taken from the open window.
    EXPECT_EQ(run(998, 7, ReportOutput::Xls), "dokunulmadı");
    EXPECT_TRUE(messages.Told("__12__998"));

    // The item's name carries the draft's number before the module and program: S3RRAPOR41 runs
    // draft 41.
    OpenModulProgram("S3RRAPOR41__12__104");
    EXPECT_EQ(drafts.ran, 41);
}

TEST_F(Exports, ADraftIsOfferedUnderTheDescriptionTypedForIt)
{
    struct Drafts : OneDraft {
        QList<MenuReportDraft> GetModulRaporTaslaklari(int) override { return {{41, 12, 104, "Kasa & Banka"}}; }
    } drafts;
    const ScopedService<ReportDraftService> service(drafts);
    GetProgramList(&Session(), 12);
    // Kept in a variable because `item` points into it.
    ProgramMenuItem menu = LoadProgramList(12);
    const ProgramMenuItem* item = menu.Find("S3RRAPOR41__12__104");
    ASSERT_TRUE(item);
    // A menu takes "&" for the mark of a key: the user's text marks none and shows whole.
    EXPECT_EQ(WithoutAccelerator(item->Caption), "Kasa & Banka");
    EXPECT_TRUE(MnemonicKey(item->Caption).isNull());
}

TEST_F(Exports, AUserProgramIsOfferedUnderTheCaptionAndGroupTypedForIt)
{
    Session().KDIAktif = true;
    Settings::User().Write("KDI/Paket", "1");
    Session().Owned<TKDIPrgObj>().Programs = {
        {.number = 7, .caption = "Kasa & Banka", .group = "Sayım & Kontrol", .modul = 12},
        {.number = 8, .caption = "Stok", .group = "Sayım & Kontrol", .modul = 12}};
    // The platform's programs are read into the menu here, so they have to be in place beforehand.
    InitDll(&Session(), 12);
    const ProgramMenuItem* platform = TBasGFrmDM::Current()->TuzoMenu.Find("nmKDI_Mi");
    ASSERT_TRUE(platform);
    // Both programs go under one group; the group and the program show as they were typed, marking no key.
    ASSERT_EQ(platform->Items.size(), 1u);
    // Two programs with the same group text share one group item, so the platform has one child
    // and that child has two.
    const ProgramMenuItem& group = platform->Items.front();
    ASSERT_EQ(group.Items.size(), 2u);
    for (const QString& caption : {group.Caption, group.Items.front().Caption})
        EXPECT_TRUE(MnemonicKey(caption).isNull()) << caption.toStdString();
    EXPECT_EQ(WithoutAccelerator(group.Items.front().Caption), "Kasa & Banka");
    EXPECT_EQ(WithoutAccelerator(group.Caption), "Sayım & Kontrol");
}

} // namespace
} // namespace tavelmor
