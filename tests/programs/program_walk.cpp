#include "programs/program_walk.h"

#include "host/administration.h"
#include "ui/forms/base_form.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace tavelmor {

QList<std::pair<int, QString>> Programs()
{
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
        if (program == 0 || words.value(1) == "-" || seen.contains(program))
            continue;
        seen << program;
        // Of several lines the first whose condition holds is taken; the program itself decides, so each is opened
        // once.
        programs.append({program, words.value(1)});
    }
    return programs;
}

void Sort(Scenario& scenario, Heard& heard, bool numbered)
{
    for (const Notice& notice : scenario.messages.unclaimed) {
        const QString text = notice.text.simplified();
        if (text.startsWith("Bu işlev bu kurulumda kullanılamıyor"))
            heard.unavailable = true;
        else if (text.endsWith("isimli MenuItem Bulunamadı ."))
            heard.hidden = true;
        // Under a message of the catalogue, the folded details are where a server's own words belong.
        else if (IsRaw(text) || (notice.source.number == 0 && IsRaw(notice.details.section("File Name=", 0, 0))))
            heard.faults << "raw error: " + Describe(notice);
        else if (numbered && notice.kind == MessageKind::Error && notice.source.number == 0)
            heard.faults << "error without a message of the catalogue: " + Describe(notice);
        else
            heard.told << Describe(notice);
    }
    scenario.messages.unclaimed.clear();
    scenario.messages.questions.clear();
}

bool AnyBusy()
{
    const QWidgetList widgets = QApplication::allWidgets();
    return std::ranges::any_of(
        widgets, [](const QWidget* widget) { return widget->isVisible() && widget->property("busy").toBool(); });
}

void ArmAnswers(Scenario& scenario, Answer answer)
{
    scenario.messages.answers.clear();
    for (int count = 0; count < 50; ++count)
        scenario.messages.AnswerNext(answer);
}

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
