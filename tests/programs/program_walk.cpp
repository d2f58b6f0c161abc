/*
 * Reads the program table and, through a Scenario, opens, listens to and closes the windows that a
 * walk visits. Messages gather in scenario.messages until Sort moves them into a Heard and empties
 * the list, so one program's messages must be sorted before the next one's arrive. CloseAll
 * repeats waiting, sorting, arming answers and closing one window until none is left. The
 * declaration functions work through the register's own controls, found by component name on the
 * active form, and StoreOfferedDeclarations must supply the rows before OpenStoredDeclaration can
 * find them.
 */
#include "programs/program_walk.h"

#include "host/administration.h"
#include "platform/widgets/user_input.h"
#include "ui/controls/combo_box.h"
#include "ui/forms/base_form.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace tavelmor {

QList<std::pair<int, QString>> Programs()
{
    // The path is relative to the working directory. A file that cannot be opened gives the same
    // empty list as a table without a usable line.
    QFile table("src/entry/programs.txt");
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<std::pair<int, QString>> programs;
    QList<int> seen;
    static const QRegularExpression blanks("\\s+");
    while (!table.atEnd()) {
        const QString line = QString::fromUtf8(table.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList words = line.split(blanks);
        const int program = words.value(0).toInt();
        // A first word that is no number reads as 0 and drops the line. A "-" line is skipped
        // before its number is noted, so "12 -" followed by "12 frmA" still yields frmA, while a
        // later "12 frmB" is ignored.
        if (program == 0 || words.value(1) == "-" || seen.contains(program))
            continue;
        seen << program;
        // Of several lines the first whose condition holds is taken; the program itself decides, so each is opened
        // once.
        programs.append({program, words.value(1)});
    }
    return programs;
}

// Lists are appended to and flags are only ever set, so several calls for one program add up in
// the same Heard.
void Sort(Scenario& scenario, Heard& heard, bool numbered)
{
    for (const Notice& notice : scenario.messages.unclaimed) {
        // Collapsing line breaks and runs of blanks lets the fixed wordings below match however
        // the message was wrapped. The first test that matches decides, so an unavailable or
        // hidden program is not also a fault.
        const QString text = notice.text.simplified();
        if (text.startsWith("Bu işlev bu kurulumda kullanılamıyor"))
            heard.unavailable = true;
        else if (text.endsWith("isimli MenuItem Bulunamadı ."))
            heard.hidden = true;
        // Under a message of the catalogue, the folded details are where a server's own words belong.
        else if (IsRaw(text) || (notice.source.number == 0 && IsRaw(notice.details.section("File Name=", 0, 0))) ||
                 ShowsStatement(notice))
            heard.faults << "raw error: " + Describe(notice);
        else if (numbered && notice.kind == MessageKind::Error && notice.source.number == 0)
            heard.faults << "error without a message of the catalogue: " + Describe(notice);
        else
            heard.told << Describe(notice);
    }
    scenario.messages.unclaimed.clear();
    scenario.messages.questions.clear();
}

void ArmAnswers(Scenario& scenario, Answer answer)
{
    // Dropping what is left of an earlier arming keeps a change from Yes to No from being mixed
    // with old answers.
    scenario.messages.answers.clear();
    for (int count = 0; count < 50; ++count)
        scenario.messages.AnswerNext(answer);
}

// True means that a window was asked to close, not that it went; CloseAll finds that out by
// calling again.
bool CloseOne()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* form = dynamic_cast<TBasisKovForm*>(modal))
            form->Close();
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return true;
    }
    // Qt lists hidden top-level widgets too, hence the test for visibility; windows that are not
    // forms are passed over here.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* form = dynamic_cast<TBasisKovForm*>(widget);
        if (form && form->isVisible()) {
            form->Close();
            return true;
        }
    }
    return false;
}

void CloseAll(Scenario& scenario, Heard& heard, bool numbered)
{
    // A window that will not close after a few tries is left to the next program's step, and named.
    for (int tries = 0;; ++tries) {
        // Sorting at the head of each round also catches what the previous close set off,
        // including the last one. Answers are armed afresh because closing may use some up. The
        // limit counts closes over all windows together: tries 0 to 9 may each close one.
        scenario.WaitUntil([] { return !AnyBusy(); }, "the program to settle");
        Sort(scenario, heard, numbered);
        ArmAnswers(scenario, Answer::No);
        if (tries == 10) {
            heard.faults << "its windows do not close";
            break;
        }
        if (!CloseOne())
            break;
    }
}

namespace {
constexpr int kRegister = 319;
} // namespace

void StoreTaxOffice(Scenario& scenario)
{
    scenario.database.AsSession().Execute(
        QString("INSERT INTO TBLBYNVERGIDAIRE (VDKOD, VDIL, VDAD) VALUES ('%1', 'ISTANBUL', 'BESIKTAS') "
                "ON CONFLICT DO NOTHING")
            .arg(kTaxOffice));
}

QList<StoredDeclaration> StoreOfferedDeclarations(Scenario& scenario, Heard& heard)
{
    ArmAnswers(scenario, Answer::No);
    scenario.OpenProgram(kRegister);
    auto* owner = dynamic_cast<ComponentOwner*>(TBasisKovForm::Active());
    auto* tipi = owner ? dynamic_cast<TKovComboBox*>(owner->FindComponent("BEYANNAMETIPI_C")) : nullptr;
    auto* surum = owner ? dynamic_cast<TKovComboBox*>(owner->FindComponent("SURUM_C")) : nullptr;
    auto* donemTipi = owner ? dynamic_cast<TKovComboBox*>(owner->FindComponent("DonemTipi_C")) : nullptr;
    // All three lists are dereferenced below, so this relies on Fail not returning.
    if (!tipi || !surum || !donemTipi)
        scenario.Fail("the register shows no list of families and versions");
    struct Offered {
        QString tipi, caption, surum, donemTipi;
    };
    // The offers are copied out first because the lists belong to the register's window, which is
    // closed before any row is written.
    QList<Offered> offered;
    for (int index = 0; index < tipi->Count(); ++index) {
        const QString caption = tipi->Items().value(index);
        // The family is entered before the versions and period kinds are read, so that they are
        // those shown for it. A family without versions adds nothing.
        Guarded([&] { EnterValue(*tipi, caption); });
        for (const QString& version : surum->Values())
            offered.append({tipi->Value(), caption, version, donemTipi->Values().value(0)});
    }
    CloseAll(scenario, heard);
    StoreTaxOffice(scenario);
    QList<StoredDeclaration> stored;
    for (const Offered& one : offered) {
        // The count of rows stored so far keeps numbers distinct: the first is 000000000090000,
        // the next 000000000090001.
        const QString number = QString::number(90000 + stored.size()).rightJustified(15, u'0');
        // A quarter, where the family's first period kind is one, starts in January.
        const bool quarterly = one.donemTipi == "1";
        // Each arg call fills the lowest markers still open, so the order of the calls matters.
        // Period kind "1" gives months 1 to 3, any other 3 to 3; a family without a period kind
        // stores 0.
        scenario.database.AsSession().Execute(
            QString("INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY, "
                    "DONEM, DONEMTIPI, VERGIDAIRENO, DURUM) VALUES ('%1', %2, '%3', 2025, %4, 2025, 3, 1, %5, "
                    "'%6', 0)")
                .arg(number, one.tipi, one.surum)
                .arg(quarterly ? 1 : 3)
                .arg(one.donemTipi.toInt())
                .arg(kTaxOffice));
        stored.append({number, one.caption + ' ' + one.surum});
    }
    return stored;
}

bool OpenStoredDeclaration(Scenario& scenario, const QString& number, const std::function<void()>& before)
{
    scenario.OpenProgram(kRegister);
    auto* owner = dynamic_cast<ComponentOwner*>(TBasisKovForm::Active());
    Component* field = owner ? owner->FindComponent("BEYANNAMENO") : nullptr;
    Component* open = owner ? owner->FindComponent("BynGoruntule") : nullptr;
    // The number is entered as part of this test, so a refused entry returns before `before` has
    // run.
    if (!field || !open || !EnterValue(*field, number))
        return false;
    if (before)
        before();
    return ClickComponent(*open);
}

bool DefineFieldParameter(const QString& field, const std::function<void()>& before)
{
    auto* declaration = dynamic_cast<ComponentOwner*>(TBasisKovForm::Active());
    if (!declaration)
        return false;
    // The button is found by a composed name: the field txtSonHesKreKartTahBed gives
    // "nbpsbtxtSonHesKreKartTahBed.btnP".
    Component* define = field.isEmpty() ? nullptr : declaration->FindComponent("nbpsb" + field + ".btnP");
    for (Component* component : field.isEmpty() ? declaration->AllComponents() : std::vector<Component*>{}) {
        // The assignment is intended: the search stops at the first component whose button exists,
        // and `define` is null again after each miss.
        if (component->Name().startsWith("nbpsb") && (define = declaration->FindComponent(component->Name() + ".btnP")))
            break;
    }
    if (!define)
        return false;
    // Unlike in OpenStoredDeclaration, `before` is called untested, so it must not be empty.
    before();
    Guarded([&] {
        if (auto* control = dynamic_cast<Control*>(define); control && Reveal(*control))
            ClickComponent(*define);
    });
    // True says that the button was found, even if it could not be revealed and pressed;
    // ParameterDefinition tells whether the window came up.
    return true;
}

QWidget* ParameterDefinition()
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = TBasisKovForm::Active();
    auto* owner = dynamic_cast<ComponentOwner*>(window);
    // The window is recognised by its "cmbTanimTipi" component. Another modal window in front
    // gives null, even if a definition is open behind it.
    return owner && owner->FindComponent("cmbTanimTipi") ? window : nullptr;
}

// The walk checks its argument against this list, so a new switch needs both a name here and a
// branch in Switches; without the branch it yields no steps, as the empty name does.
const QStringList switchNames{"", "all", "branch", "inflation", "ifrs", "unentitled"};

QStringList Switches(const QString& name)
{
    const QString administrator = QString("login %1 %2").arg(firstAdministrator).arg(headOfficeBranch);
    const QStringList all{"sql UPDATE TBLTAVAPRM SET DOVIZLI_TAVELMOR = 'E', YEDEK8 = 'E', YEDEK4 = 'E', REF = 'E', "
                          "REFHIYERARSIKULLAN = 'E'",
                          "sql UPDATE TBLPARAM SET YEDEK11 = 'E'",
                          "sql UPDATE TBLSILINENKAYITLARPARAM SET GERI_ALINABILSIN = 'E'"};
    if (name == "all")
        return all + QStringList{administrator};
    // The branch step precedes the login that names branch 1.
    if (name == "branch")
        return all + QStringList{"branch 1 İzmir", QString("login %1 1").arg(firstAdministrator)};
    if (name == "inflation")
        return {"sql UPDATE TBLTAVAPRM SET DOVIZLI_TAVELMOR = 'I'", administrator};
    if (name == "ifrs")
        return {"sql UPDATE TBLTAVAPRM SET DOVIZLI_TAVELMOR = 'U'", administrator};
    if (name == "unentitled") {
        constexpr auto user = "YETKISIZ";
        return {QString("user %1 %2").arg(user).arg(headOfficeBranch),
                QString("login %1 %2").arg(user).arg(headOfficeBranch)};
    }
    return {};
}

} // namespace tavelmor
