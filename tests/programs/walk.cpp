// tavelmor-programs empty|samples [SWITCHES]: opens every program of the program table that has a window, on empty
// books or on the sample books, runs each report window with its defaults, saves its result in every kind of file,
// and fails on any error that is not a clear message. The switches turn on settings that open more of the menu: "all"
// (foreign currency and inflation books, branch books, projects, references and their hierarchy, kept deleted
// documents), the same at a branch ("branch"), "inflation" or "ifrs"; or "unentitled" walks as a user who has been
// given no rights.
//
// Each program is named on standard error as it starts, so that a crash names the one that crashed. The walk is a
// scenario that this program writes and the scenario driver takes: for each program a "program" step opens it,
// "program-run" presses a report's run button, saves the result and runs it again, and "program-end" closes what is
// open. A modal window's loop takes the steps after the one that opened it, as it does for a scenario file.
//
// With "--pictures FOLDER" it also leaves there a picture of every window it opens, of each page of its tabs, and of
// every result, beside the result as PDF, for a reader to look at them; TAVELMOR_TEST_SCREEN=1366x768 sets the screen.
// "declarations" looks instead at the window of each declaration version that the register offers, at each page
// of it and of its annexes, and at the field-parameter window in each of its kinds.
// On every page of every window it fails on a layout that does not come to rest, a button that says nothing, a caption
// cut short, amounts that do not stand right, a Tab that goes back up and to the left, a control against the window's
// edge and, but in the declarations, tabs that scroll out of sight; in every result, on an amount that stands on the
// left. For the keyboard it also fails where the focus is lost as the window opens, where Tab passes by a field, stops
// at a label or at a read-only field, or once pressed round the page does not leave a control, and where one Alt letter
// leads to two things; the control that the focus first lands on is named in the summary.

#include "platform/table/table_view.h"
#include "platform/widgets/application.h"
#include "platform/widgets/pages.h"
#include "platform/widgets/tab_order.h"
#include "platform/widgets/user_input.h"
#include "programs/program_walk.h"
#include "reporting/result/result_form.h"
#include "reporting/result/sheet_view.h"
#include "support/caption_checks.h"
#include "support/drive/scenario.h"
#include "support/keyboard_checks.h"
#include "support/test_home.h"
#include "support/window_picture.h"
#include "ui/controls/combo_box.h"
#include "ui/forms/base_form.h"
#include "ui/workbook/workbook.h"
#include "ui/workbook/workbook_file.h"
#include "ui/workbook/worksheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace tavelmor {
namespace {

/// What each program of the walk came to.
struct Outcome : Heard {
    QString window;
    /// The title of the window it opened, if any.
    QString shown;
    /// The control that had the focus as the window opened.
    QString focus;
    /// Where a control's rules sent Tab elsewhere than the order of its page.
    QStringList turns;
    bool reported = false;
    /// A report window whose run button its defaults leave disabled.
    bool incomplete = false;
};

std::map<int, Outcome>& Outcomes()
{
    static std::map<int, Outcome> outcomes;
    return outcomes;
}

int current = 0;
/// Whether the walk looks at the declarations' windows only, rather than at the programs'.
bool declarationsOnly = false;
constexpr int kRegister = 319;
/// Whether the walk is made by a user without rights, whom no program may show a window.
bool unentitled = false;
/// Where the pictures go, if anywhere.
QString pictures;

void Sort(Scenario& scenario)
{
    Sort(scenario, Outcomes()[current]);
}

/// The place and size of each control of the window.
using Geometry = QHash<const QWidget*, QRect>;
Geometry Geometries(const QWidget& window)
{
    Geometry geometries;
    for (const QWidget* widget : window.findChildren<QWidget*>())
        geometries.insert(widget, widget->geometry());
    return geometries;
}

QString Placed(const QRect& place)
{
    return QString("%1,%2 %3x%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
}

/// A control by its name, or a part of one, as a grid's header, by its kind and the name of the control it is part of.
QString NameInWindow(const QWidget& widget)
{
    // Qt names some parts of its own controls, as a scroll area's bars.
    const auto named = [](const QWidget& each) {
        return !each.objectName().isEmpty() && !each.objectName().startsWith("qt_");
    };
    if (named(widget))
        return widget.objectName();
    const QWidget* owner = widget.parentWidget();
    while (owner && !named(*owner) && !owner->isWindow())
        owner = owner->parentWidget();
    const QString kind = widget.metaObject()->className();
    return owner && named(*owner) ? kind + " of " + owner->objectName() : kind;
}

/// The controls that one pass of the layout moved, made or removed, by name, the first few in the order of their
/// names.
QString Moved(const Geometry& before, const Geometry& after)
{
    constexpr int kMostNamed = 5;
    QStringList moved;
    for (auto at = after.cbegin(); at != after.cend(); ++at) {
        const auto was = before.constFind(at.key());
        if (was != before.cend() && *was == at.value())
            continue;
        const QString name = NameInWindow(*at.key());
        moved << (was == before.cend() ? QString("%1 made at %2").arg(name, Placed(at.value()))
                                       : QString("%1 from %2 to %3").arg(name, Placed(*was), Placed(at.value())));
    }
    moved.sort();
    const qsizetype removed =
        std::ranges::count_if(before.keys(), [&](const QWidget* widget) { return !after.contains(widget); });
    const qsizetype more = moved.size() - kMostNamed;
    if (more > 0)
        moved = moved.mid(0, kMostNamed) << QString("%1 more").arg(more);
    if (removed > 0)
        moved << QString("%1 removed").arg(removed);
    return moved.join("; ");
}

/// Lets the window's layout come to rest before it is looked at. One pass of a layout may ask for another, as a caption
/// broken into lines has the captions aligned with it measured again, and one turn of the event loop takes only the
/// first: the page would be judged as it stands between the two, which no user sees. A layout that is still moving
/// after the last pass allowed is named with its page and what the last pass moved, since what is judged of the page
/// then holds for a moment of it alone.
void Settle(QWidget& window, int page)
{
    constexpr int kMostPasses = 8;
    const QPointer<QWidget> alive = &window;
    QCoreApplication::processEvents();
    Geometry before;
    Geometry after;
    for (int pass = 0; pass < kMostPasses; ++pass) {
        if (!alive)
            return;
        before = pass == 0 ? Geometries(window) : after;
        QCoreApplication::processEvents();
        if (!alive)
            return;
        after = Geometries(window);
        if (after == before)
            return;
    }
    Outcomes()[current].faults << QString("its layout on page %1 still moves after %2 passes: %3")
                                      .arg(page)
                                      .arg(kMostPasses)
                                      .arg(Moved(before, after));
}

/// Shows the window as it stands and then each further page of each of its tabs, and looks at each.
/// Turns to each page of the tab widgets under `area` that show, and of those that its pages bring into view.
void EachPageUnder(QWidget& area, const std::function<void()>& look, QSet<QTabWidget*>& seen)
{
    // What is looked at may change the window, as a field left by Tab can.
    const QList<QTabWidget*> found = area.findChildren<QTabWidget*>();
    for (const QPointer<QTabWidget>& tabs : std::vector<QPointer<QTabWidget>>(found.begin(), found.end())) {
        if (!tabs || !tabs->isVisible() || seen.contains(tabs))
            continue;
        seen.insert(tabs);
        const int shown = tabs->currentIndex();
        for (int index = 0; index < tabs->count(); ++index) {
            if (!tabs->isTabEnabled(index) || !tabs->isTabVisible(index))
                continue;
            if (index != shown) {
                // Turned as a user turns it, so that the page's own handlers see the focus leave: a page that takes
                // the focus from code at once can send it on to another page. Where the field left refuses, as an
                // empty key does, the page is turned from code.
                auto* pages = dynamic_cast<TPageControl*>(tabs.data());
                if (TTabSheet* sheet = pages ? pages->PageAt(index) : nullptr)
                    Guarded([&] { pages->SelectPage(*sheet); });
                if (tabs->currentIndex() != index)
                    tabs->setCurrentIndex(index);
                QCoreApplication::processEvents();
                look();
                if (!tabs)
                    return;
            }
            // The tabs of a page are looked at too, whichever page of them shows first.
            if (QWidget* page = tabs->widget(index); page && page->isVisible())
                EachPageUnder(*page, look, seen);
        }
        tabs->setCurrentIndex(shown);
    }
}

void EachPage(QWidget& window, const std::function<void(int page)>& look)
{
    const QPointer<QWidget> alive = &window;
    Settle(window, 0);
    if (!alive)
        return;
    look(0);
    if (!alive)
        return;
    int page = 0;
    QSet<QTabWidget*> seen;
    const std::function<void()> next = [&] {
        if (alive)
            Settle(*alive, page + 1);
        look(++page);
    };
    EachPageUnder(window, next, seen);
}

/// What a reader of the window would find wanting without running it: a button that says nothing, neither by its
/// caption, nor by an icon with a tip. A check box or radio button may take its caption from a label beside it.
QStringList Unreadable(QWidget& window)
{
    QStringList found;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button) ||
            qobject_cast<QTabBar*>(button->parentWidget()) || button->parentWidget()->inherits("QAbstractScrollArea"))
            continue;
        const bool captioned = !button->text().remove('&').trimmed().isEmpty();
        const bool tipped = !button->icon().isNull() && !button->toolTip().trimmed().isEmpty();
        if (!captioned && !tipped)
            found << QString("the button %1 says nothing").arg(button->objectName());
    }
    return found;
}

/// The columns of the window's grids that show amounts, as 1.234,50 is written, but do not line them up on the right.
QStringList RaggedAmounts(QWidget& window)
{
    static const QRegularExpression amount(R"(^-?\d{1,3}(\.\d{3})*,\d+$)");
    QStringList found;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        auto* grid = dynamic_cast<TableView*>(widget);
        if (!grid || !grid->isVisibleTo(&window))
            continue;
        for (const int column : grid->VisibleColumns()) {
            for (int record = 0; record < std::min(grid->RecordCount(), 20); ++record) {
                if (amount.match(grid->TextAt(column, record).trimmed()).hasMatch() &&
                    !(grid->FormatOf(column).Alignment(grid->ValueAt(column, record)) & Qt::AlignRight)) {
                    found << QString("the amounts of the column \"%1\" of %2 are not right-aligned")
                                 .arg(grid->ColumnAt(column).Title.Text(), grid->objectName());
                    break;
                }
            }
        }
    }
    return found;
}

/// Amounts that a result puts on the left, or keeps as text, so that their column does not line up.
QStringList LeftAmounts(const TRaporForm& result)
{
    static const QRegularExpression amount(R"(^-?\d{1,3}(\.\d{3})*,\d{2,}$)");
    const Worksheet* shown = result.View().Sheet();
    if (!shown)
        return {};
    const TRaporBook& book = shown->Book();
    for (int number = 1; number <= book.NumSheets(); ++number) {
        const Worksheet& sheet = book.Sheet(number);
        for (int row = 1; row <= sheet.LastRow(); ++row) {
            for (int col = 1; col <= sheet.LastColOfRow(row); ++col) {
                const CellKind kind = sheet.KindRC(row, col);
                const HAlign align = book.ResolvedFormat(sheet.StyleRC(row, col)).AlignHorizontal;
                const bool left = align == HAlign::Left || (align == HAlign::General && kind == CellKind::Text);
                if (left && (kind == CellKind::Number || amount.match(sheet.FormattedTextRC(row, col)).hasMatch()))
                    return {QString("its result puts the amount %1 of sheet %2, row %3, column %4 on the left")
                                .arg(sheet.FormattedTextRC(row, col))
                                .arg(number)
                                .arg(row)
                                .arg(col)};
            }
        }
    }
    return {};
}

/// The page controls of the window whose tabs do not all show, so that the user must scroll them to find a page.
QStringList ScrolledTabs(QWidget& window)
{
    QStringList found;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (auto* pages = dynamic_cast<TPageControl*>(widget);
            pages && pages->isVisibleTo(&window) && !pages->ShowsAllTabs())
            found << QString("the tabs of %1 scroll").arg(pages->objectName());
    }
    return found;
}

/// The controls that stand against an edge of the window, where its layout gives them no margin. A status bar and
/// the bar of the navigator's buttons belong there.
QStringList EdgeControls(QWidget& window)
{
    QStringList found;
    const QRect inside = window.rect().adjusted(2, 2, -2, -2);
    const QWidget* bar = window.layout() ? window.layout()->menuBar() : nullptr;
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisibleTo(&window) || child->isWindow() || child == bar || qobject_cast<QStatusBar*>(child))
            continue;
        if (!inside.contains(child->geometry()))
            found << QString("%1 %2 stands against the window's edge")
                         .arg(child->metaObject()->className(), child->objectName());
    }
    return found;
}

/// Looks at each page of the window and, if asked, leaves a picture of it; first at the focus, as the window opened.
void Inspect(Scenario& scenario, QWidget& window, const QString& name)
{
    const QPointer<QWidget> alive = &window;
    if (Outcomes()[current].focus.isEmpty())
        Outcomes()[current].focus = FocusOnOpening(window);
    Outcomes()[current].faults << LostFocus(window);
    EachPage(window, [&](int page) {
        if (!alive)
            return;
        if (!pictures.isEmpty())
            WindowPicture(window).save(page == 0 ? QString("%1/%2.png").arg(pictures, name)
                                                 : QString("%1/%2-%3.png").arg(pictures, name).arg(page));
        Outcome& outcome = Outcomes()[current];
        outcome.faults << Unreadable(window) << RaggedAmounts(window) << CutCaptions(window) << TabJumps(window)
                       << EdgeControls(window) << OffTabControls(window) << AcceleratorFaults(window);
        // Some declarations have more annexes than one row of tabs holds; their walk does not ask this yet.
        if (!declarationsOnly)
            outcome.faults << ScrolledTabs(window);
        // Last, since leaving a field may change the page; what was told before is no answer to a Tab.
        Sort(scenario);
        const TabRound round = RoundOfTab(window, [&] {
            const bool told = !scenario.messages.unclaimed.isEmpty() || !scenario.messages.questions.isEmpty();
            Sort(scenario);
            return told;
        });
        outcome.faults << round.faults;
        outcome.turns << round.turns;
    });
    Outcomes()[current].faults.removeDuplicates();
    Outcomes()[current].turns.removeDuplicates();
}

void Begin(Scenario& scenario, QString rest)
{
    current = TakeWord(rest).toInt();
    Outcomes()[current].window = rest;
    std::fprintf(stderr, "program %d %s\n", current, qUtf8Printable(rest));
    ArmAnswers(scenario, Answer::Yes);
    scenario.files = {};
    scenario.OpenProgram(current);
}

/// Saves the result in each of the kinds of file that its window offers.
void Save(TRaporForm& result, const QString& folder, Outcome& outcome)
{
    for (const BookFile kind : {BookFile::Pdf, BookFile::Xlsx, BookFile::Html, BookFile::Csv}) {
        const QString file = QString("%1/%2%3").arg(folder).arg(current).arg(ExtensionOf(kind));
        if (Guarded([&] { result.SaveAs(file, kind); }) && QFileInfo(file).size() == 0)
            outcome.faults << QString("its result saves an empty %1 file").arg(ExtensionOf(kind).mid(1));
    }
}

void RunReport(Scenario& scenario, QString folder)
{
    scenario.WaitUntil([] { return !AnyBusy(); }, "the window to open");
    Sort(scenario);
    ArmAnswers(scenario, Answer::No);
    QPointer<QWidget> window = QApplication::activeModalWidget();
    if (!window)
        window = TBasisKovForm::Active();
    if (window) {
        Outcomes()[current].shown = window->windowTitle();
        Inspect(scenario, *window, QString::number(current));
        if (unentitled)
            Outcomes()[current].faults << "it opens for a user without rights";
        if (!window || !window->isVisible())
            Outcomes()[current].faults << "it closes as Tab goes round it";
    }
    auto* owner = dynamic_cast<ComponentOwner*>(window.data());
    Component* run = owner && window->isVisible() ? owner->FindComponent("RaporBtn1") : nullptr;
    auto* button = dynamic_cast<QWidget*>(run);
    if (!button || !button->isVisible())
        return;
    Outcome& outcome = Outcomes()[current];
    if (!button->isEnabled()) {
        outcome.incomplete = true;
        return;
    }
    ClickComponent(*run);
    scenario.WaitUntil([] { return !AnyBusy(); }, "the report");
    auto* result = dynamic_cast<TRaporForm*>(TBasisKovForm::Active());
    outcome.reported = result && result->Finished();
    if (outcome.reported) {
        Save(*result, folder, outcome);
        outcome.faults << LeftAmounts(*result);
        Inspect(scenario, *result, QString("%1-result").arg(current));
        if (!pictures.isEmpty())
            QFile::copy(QString("%1/%2.pdf").arg(folder).arg(current), QString("%1/%2.pdf").arg(pictures).arg(current));
    }
    Sort(scenario);
    // A user who closes the result and runs the report again from the same criteria sees it again.
    if (outcome.reported) {
        const QPointer<QWidget> criteria = button;
        result->Close();
        scenario.WaitUntil([] { return !AnyBusy(); }, "the result to close");
        Sort(scenario);
        if (!criteria || !criteria->isVisible() || !criteria->isEnabled()) {
            outcome.faults << "its run button is gone once the result is closed";
            return;
        }
        ClickComponent(*run);
        scenario.WaitUntil([] { return !AnyBusy(); }, "the report to run again");
        const auto* again = dynamic_cast<TRaporForm*>(TBasisKovForm::Active());
        if (!again || !again->Finished())
            outcome.faults << "a second run shows no result";
        Sort(scenario);
    }
    if (!outcome.reported && outcome.told.isEmpty() && outcome.faults.isEmpty() && !outcome.unavailable)
        outcome.faults << "the run button showed neither a result nor a message";
}

/// The outcomes of the declarations are kept apart from those of the programs by a number no program has.
constexpr int kDeclarationOutcomes = 100000;
/// Those of the field-parameter window, one for each of its kinds: fixed value, script, account codes, SQL.
constexpr int kParameterOutcomes = 200000;
constexpr int kParameterKinds = 4;

QList<StoredDeclaration>& Declarations()
{
    static QList<StoredDeclaration> declarations;
    return declarations;
}

/// Stores a declaration of each family and version that the register offers, and queues the look at each one's
/// window as the register's "Beyanname Görüntüle" opens it.
void StoreDeclarations(Scenario& scenario, QString)
{
    current = kRegister;
    Declarations() = StoreOfferedDeclarations(scenario, Outcomes()[current]);
    if (Declarations().isEmpty())
        scenario.Fail("the register offers no declaration");
    QStringList steps;
    for (int index = 0; index < Declarations().size(); ++index)
        steps << QString("program-declaration %1").arg(kDeclarationOutcomes + index) << "program-end";
    // The field parameters' window, in each of its kinds, over the first declaration.
    for (int kind = 0; kind < kParameterKinds; ++kind)
        steps << QString("program-parameter %1").arg(kind) << "program-end";
    scenario.Queue(steps);
}

/// An amount of the first declaration (the VAT return's), which offers every kind of parameter.
constexpr char kParameterField[] = "txtSonHesKreKartTahBed";

/// Opens the parameter definition of a field of the first declaration by the field's "P".
void DefineParameter(Scenario& scenario, QString rest)
{
    const int kind = rest.toInt();
    current = kDeclarationOutcomes;
    ArmAnswers(scenario, Answer::No);
    if (!OpenStoredDeclaration(scenario, Declarations().value(0).number))
        return;
    scenario.WaitUntil([] { return !AnyBusy(); }, "the declaration to open");
    Sort(scenario);
    current = kParameterOutcomes + kind;
    Outcomes()[current].window = QString("field parameter, kind %1").arg(kind);
    // Where the window is modal the steps that follow run in its loop, so the kind is chosen by a step of its own.
    if (!DefineFieldParameter(kParameterField,
                              [&] { scenario.Queue({QString("program-parameter-kind %1").arg(kind)}); }))
        Outcomes()[current].faults << "no field of the declaration offers a parameter";
}

/// Chooses the kind in the parameter definition, and looks at the window.
void LookAtParameter(Scenario& scenario, QString rest)
{
    scenario.WaitUntil([] { return !AnyBusy(); }, "the parameter definition to open");
    QWidget* window = ParameterDefinition();
    auto* kinds =
        window ? dynamic_cast<TKovComboBox*>(dynamic_cast<ComponentOwner*>(window)->FindComponent("cmbTanimTipi"))
               : nullptr;
    if (!kinds) {
        Outcomes()[current].faults << "the field's \"P\" opens no parameter definition";
        return;
    }
    const int kind = rest.toInt();
    if (kind < kinds->Count())
        Guarded([&] { EnterValue(*kinds, kinds->Items().value(kind)); });
    Sort(scenario);
    Outcomes()[current].shown = window->windowTitle();
    Inspect(scenario, *window, QString("parameter-%1").arg(kind));
    Sort(scenario);
}

/// Opens a stored declaration from the register, and looks at each page of its window.
void LookAtDeclaration(Scenario& scenario, QString rest)
{
    current = rest.toInt();
    const StoredDeclaration& declaration = Declarations().at(current - kDeclarationOutcomes);
    Outcome& outcome = Outcomes()[current];
    outcome.window = declaration.name;
    std::fprintf(stderr, "declaration %s\n", qUtf8Printable(declaration.name));
    ArmAnswers(scenario, Answer::No);
    scenario.files = {};
    if (!OpenStoredDeclaration(scenario, declaration.number)) {
        outcome.faults << "the register does not open it";
        return;
    }
    scenario.WaitUntil([] { return !AnyBusy(); }, "the declaration to open");
    Sort(scenario);
    auto* window = dynamic_cast<TBasisKovForm*>(TBasisKovForm::Active());
    if (!window || window->ClassName() == "TfBeyannameKayit") {
        outcome.faults << "the register's \"Beyanname Görüntüle\" opens no window";
        return;
    }
    outcome.shown = window->windowTitle();
    Inspect(scenario, *window,
            "declaration-" +
                QString(declaration.name)
                    .replace(QRegularExpression("\\W+", QRegularExpression::UseUnicodePropertiesOption), "-"));
    Sort(scenario);
}

void End(Scenario& scenario, QString)
{
    CloseAll(scenario, Outcomes()[current]);
}

void Summary(Scenario& scenario, QString)
{
    int opened = 0, shown = 0, unavailable = 0, hidden = 0, reported = 0, incomplete = 0;
    QStringList faults;
    for (const auto& [program, outcome] : Outcomes()) {
        ++opened;
        unavailable += outcome.unavailable;
        hidden += outcome.hidden;
        shown += !outcome.shown.isEmpty();
        reported += outcome.reported;
        incomplete += outcome.incomplete;
        QStringList states;
        if (!outcome.shown.isEmpty())
            states << '"' + outcome.shown + '"';
        if (!outcome.focus.isEmpty())
            states << "focus on " + outcome.focus;
        if (outcome.hidden)
            states << "hidden from the menu";
        if (outcome.unavailable)
            states << "unavailable";
        if (outcome.reported)
            states << "report shown";
        if (outcome.incomplete)
            states << "run button disabled";
        states << outcome.told;
        std::printf("%4d %-32s %s\n", program, qUtf8Printable(outcome.window), qUtf8Printable(states.join("; ")));
        for (const QString& turn : outcome.turns)
            std::printf("         %s\n", qUtf8Printable(turn));
        for (const QString& fault : outcome.faults)
            faults << QString("program %1 (%2): %3").arg(program).arg(outcome.window, fault);
    }
    std::printf("%d programs opened: %d showed a window, %d are unavailable, %d are hidden from the menu; %d reports "
                "run, %d whose defaults leave the run button disabled\n",
                opened, shown, unavailable, hidden, reported, incomplete);
    // A walk that reaches no report proves nothing about them.
    if (!unentitled && !declarationsOnly && reported == 0)
        faults << "no report ran";
    std::fflush(stdout);
    if (!faults.isEmpty())
        scenario.Fail(faults.join("\n    "));
}

const Step steps[] = {
    {"program", Begin},
    {"program-run", RunReport},
    {"program-end", End},
    {"program-summary", Summary},
    {"program-declarations", StoreDeclarations},
    {"program-declaration", LookAtDeclaration},
    {"program-parameter", DefineParameter},
    {"program-parameter-kind", LookAtParameter},
};

QString Plan(bool samples, const QString& switched)
{
    QStringList steps;
    if (samples)
        steps << "samples";
    steps << Switches(switched);
    if (declarationsOnly)
        steps << "program-declarations";
    for (const auto& [program, window] : declarationsOnly ? decltype(Programs()){} : Programs())
        steps << QString("program %1 %2").arg(program).arg(window) << "program-run $TMP"
              << "program-end";
    steps << "program-summary";
    return steps.join('\n') + '\n';
}

} // namespace
} // namespace tavelmor

int main(int argc, char** argv)
{
    using namespace tavelmor;
    const TestHome home;
    const Application application(argc, argv);

    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (const int at = arguments.indexOf("--pictures"); at >= 0 && at + 1 < arguments.size()) {
        pictures = arguments.takeAt(at + 1);
        arguments.removeAt(at);
        QDir().mkpath(pictures);
    }
    unentitled = arguments.value(1) == "unentitled";
    declarationsOnly = arguments.value(1) == "declarations";
    const QString switched = declarationsOnly ? QString() : arguments.value(1);
    if (arguments.size() > 2 || !QStringList{"empty", "samples"}.contains(arguments.value(0)) ||
        !switchNames.contains(switched)) {
        std::fputs("Usage: tavelmor-programs empty|samples [all|branch|inflation|ifrs|unentitled|declarations] "
                   "[--pictures FOLDER]\n",
                   stderr);
        return 2;
    }
    if (Programs().isEmpty()) {
        std::fputs("tavelmor-programs: the program table cannot be read; run it in the project's root\n", stderr);
        return 2;
    }
    return RunSteps(Plan(arguments[0] == "samples", switched), "tavelmor-programs");
}
