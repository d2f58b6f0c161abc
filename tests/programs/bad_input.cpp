// tavelmor-bad-input [full]: opens every program of the program table that has a window, types a bad value into every
// text field it offers (edits of every kind, memos, editable lists and the editable cells of its grids), makes the
// value count as a user would (the navigator's save, the report's run button, or the window's OK), answers yes,
// closes, and does it again for the next value. It fails when the program crashed, showed an error that is not a clear
// message, changed a row that holds nothing of what was typed, or saved a field's text other than as it was typed.
//
// By default the walk is made on empty books, with every value but the second long one; "full" makes it on the sample
// books, with the settings that open more of the menu, with all of them.
//
// As in the program walk, each program is named on standard error as it starts, and the walk is a scenario: for each
// program and value "bad-open" opens it, "bad-fill" queues a "bad-field" step for each field that it finds, so that a
// window opened by a field has the next step in its own loop, "bad-commit" saves or runs, "bad-close" closes what is
// open, and "bad-compare" reads the tables again once the program has returned.

#include "core/db/query.h"
#include "platform/formats.h"
#include "platform/table/table_view.h"
#include "platform/turkish_text.h"
#include "platform/widgets/application.h"
#include "platform/widgets/focus.h"
#include "platform/widgets/pages.h"
#include "platform/widgets/user_input.h"
#include "programs/program_walk.h"
#include "reporting/result/result_form.h"
#include "support/drive/scenario.h"
#include "support/test_home.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/custom_edit.h"
#include "ui/controls/data_aware.h"
#include "ui/controls/memo.h"
#include "ui/forms/base_form.h"
#include "ui/forms/data_module.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace tavelmor {
namespace {

struct BadValue {
    const char* name;
    QString text;
};

const QList<BadValue>& Values()
{
    static const QList<BadValue> values{
        {"quotes", R"(O'Brien "çift" `ters` \ tırnak)"},
        {"drop", "'; DROP TABLE TBLTAVFIS; --"},
        {"percent", "%"},
        {"placeholder", "$1"},
        {"script", "<script>alert(1)</script>"},
        {"long", QString("1234567890").repeated(1000)},
        {"turkish", "İĞÜŞÖÇ ığüşöç Iı iİ"},
        {"huge", "99999999999999999999999999999"},
        {"negative", "-12345,67"},
        {"long-letters", QString("Ağaç ").repeated(2000)},
    };
    return values;
}

/// The rows of every table, each as its JSON, sorted.
using Fingerprint = std::map<QString, QStringList>;

/// Tables that change whenever a window opens, closes or runs, whatever was typed: what the session records of itself.
const QStringList ownTables{
    "tblkullaniciformayar", // window sizes and grid layouts
    "tblsondeger",          // the last value of a field
};

Fingerprint Take(Scenario& scenario)
{
    AdminConnection& admin = scenario.database.Admin();
    const TextRows tables =
        admin.Execute("SELECT table_schema, table_name FROM information_schema.tables WHERE table_type = 'BASE TABLE' "
                      "AND table_schema NOT IN ('pg_catalog', 'information_schema') ORDER BY 1, 2");
    QStringList parts;
    for (const QStringList& table : tables) {
        const QString name = table[0] + '.' + table[1];
        parts << QString("SELECT '%1', row_to_json(t)::text FROM %2.%3 t")
                     .arg(name, AdminConnection::QuotedIdentifier(table[0]),
                          AdminConnection::QuotedIdentifier(table[1]));
    }
    Fingerprint fingerprint;
    for (const QStringList& row : admin.Execute(parts.join("\nUNION ALL "))) {
        if (!ownTables.contains(row[0].section('.', 1).toLower()))
            fingerprint[row[0]] << row[1];
    }
    for (auto& [table, rows] : fingerprint)
        rows.sort();
    return fingerprint;
}

QStringList Difference(const QStringList& from, const QStringList& without)
{
    QStringList rest;
    std::ranges::set_difference(from, without, std::back_inserter(rest));
    return rest;
}

/// Whether the text stands in the row as a column's value: whole, cut to the column's length, in capitals, or as the
/// number that it shows.
bool Holds(const QString& row, const QString& text)
{
    const QString shown = text.trimmed();
    if (shown.isEmpty())
        return false;
    const std::optional<Decimal> number = ParseNumber(shown);
    const QJsonObject object = QJsonDocument::fromJson(row.toUtf8()).object();
    return std::ranges::any_of(object, [&](const QJsonValue& value) {
        if (value.isDouble())
            return number && std::abs(value.toDouble() - number->ToDouble()) <= 1e-9 * std::abs(value.toDouble());
        const QString stored = value.toString().trimmed();
        return !stored.isEmpty() && (shown.startsWith(stored) || TurkishUpper(shown).startsWith(stored));
    });
}

/// A field of the window, and what it showed once the bad value had been typed and it was left.
struct Field {
    QPointer<QWidget> widget;
    QString name;
    /// For a grid, the column whose first row takes the value.
    int column = -1;
    QString before;
    QString shown;
    bool stored = false;
};

struct Outcome : Heard {
    QString window;
    int fields = 0;
    /// Of them, the editable cells of the first row of a grid.
    int cells = 0;
    int refused = 0;
    int saved = 0;
    int values = 0;
    /// The tables that it writes to when nothing bad is typed, where it may write whatever it is given.
    std::set<QString> tables;
};

std::map<int, Outcome>& Outcomes()
{
    static std::map<int, Outcome> outcomes;
    return outcomes;
}

/// The program and value at work, the window it opened and the fields found in it.
struct Walk {
    int program = 0;
    int value = 0;
    QPointer<QWidget> target;
    QList<Field> fields;
    Fingerprint before;
    /// The tables of the records that its fields edit, lower case, each also with the prefix of its table, where it
    /// may write whatever it is given.
    std::set<QString> bound;
    /// Whether the window's save was pressed, and no error came of it.
    bool posted = false;
    bool withRows = false;
} walk;

Outcome& Current()
{
    return Outcomes()[walk.program];
}

/// The value at work; the first pass of each program types into each field what it holds already.
constexpr int kAsItStands = -1;

const QString& Typed()
{
    static const QString none;
    return walk.value == kAsItStands ? none : Values()[walk.value].text;
}

const char* ValueName()
{
    return walk.value == kAsItStands ? "as it stands" : Values()[walk.value].name;
}

/// What a field or a button told: a message with a text of its own, such as one that names a file that cannot be
/// written, is as clear as one of the catalogue.
void Hear(Scenario& scenario)
{
    Sort(scenario, Current(), false);
}

QString Where(const Field& field)
{
    return QString("%1 (value %2)").arg(field.name, ValueName());
}

void Open(Scenario& scenario, QString rest)
{
    walk = {};
    walk.program = TakeWord(rest).toInt();
    walk.value = TakeWord(rest).toInt();
    Current().window = rest;
    std::fprintf(stderr, "program %d %s, value %s\n", walk.program, qUtf8Printable(rest), ValueName());
    ArmAnswers(scenario, Answer::Yes);
    scenario.files = {};
    scenario.OpenProgram(walk.program);
}

bool IsEditable(Control& control)
{
    if (auto* edit = dynamic_cast<TCustomEdit*>(&control))
        return !edit->ReadOnly();
    if (auto* memo = dynamic_cast<TMemo*>(&control))
        return !memo->isReadOnly();
    if (auto* list = dynamic_cast<TKovComboBox*>(&control))
        return list->isEditable();
    return false;
}

/// Whether the user can turn to every page that holds the control: a page that the window keeps out of offer is
/// no place to type.
bool OnOfferedPages(const Control& control)
{
    for (QWidget* level = control.Widget().parentWidget(); level; level = level->parentWidget()) {
        if (auto* page = dynamic_cast<TTabSheet*>(level); page && !(page->Visible() && page->Enabled()))
            return false;
    }
    return true;
}

QList<Field> FieldsOf(QWidget& window)
{
    QList<Field> fields;
    auto* owner = dynamic_cast<ComponentOwner*>(&window);
    if (!owner)
        return fields;
    for (Component* component : owner->AllComponents()) {
        auto* control = dynamic_cast<Control*>(component);
        if (!control || !control->Enabled() || !control->Visible() || !OnOfferedPages(*control))
            continue;
        if (auto* grid = dynamic_cast<TableView*>(control)) {
            if (grid->RecordCount() == 0)
                continue;
            const int record = grid->RecordOfRow(0);
            for (const int column : grid->VisibleColumns()) {
                if (grid->CanEditCell(column, record))
                    fields.append({&control->Widget(), control->Name() + '.' + grid->ColumnAt(column).DataField,
                                   column});
            }
        } else if (IsEditable(*control)) {
            fields.append({&control->Widget(), control->Name()});
        }
    }
    return fields;
}

void Fill(Scenario& scenario, QString)
{
    scenario.WaitUntil([] { return !AnyBusy(); }, "the window to open");
    Hear(scenario);
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = TBasisKovForm::Active();
    if (!window)
        return;
    walk.target = window;
    walk.fields = FieldsOf(*window);
    for (const Field& field : walk.fields) {
        const auto* aware = dynamic_cast<const DataAware*>(Control::Of(field.widget));
        const auto* query = aware && aware->DataSource() ? dynamic_cast<TXQuery*>(aware->DataSource()->DataSet()) : nullptr;
        if (query && !query->IUDTableName().isEmpty())
            walk.bound.insert({query->IUDTableName().toLower(), "tbl" + query->IUDTableName().toLower()});
    }
    walk.before = Take(scenario);
    walk.withRows = true;
    if (walk.fields.size() > Current().fields) {
        Current().fields = int(walk.fields.size());
        Current().cells = int(std::ranges::count_if(walk.fields, [](const Field& field) { return field.column >= 0; }));
    }
    Current().values += walk.value != kAsItStands;
    QStringList steps;
    for (int field = 0; field < walk.fields.size(); ++field)
        steps << QString("bad-field %1").arg(field);
    scenario.Queue(steps);
}

/// Closes a window that a field or a button opened over the program's own.
bool CloseForeign(Scenario& scenario)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == walk.target)
        return false;
    ArmAnswers(scenario, Answer::No);
    CloseOne();
    Hear(scenario);
    return true;
}

/// Puts the text in as a user does: a short one typed key by key over what the field held, a long one pasted.
void TypeOver(Control& control, const QString& text)
{
    if (auto* edit = dynamic_cast<QLineEdit*>(&control.Widget()))
        edit->selectAll();
    else if (auto* memo = dynamic_cast<QPlainTextEdit*>(&control.Widget()))
        memo->selectAll();
    else if (auto* list = dynamic_cast<QComboBox*>(&control.Widget()); list && list->lineEdit())
        list->lineEdit()->selectAll();
    QWidget& window = *control.Widget().window();
    if (text.size() <= 64) {
        TypeText(window, text);
    } else {
        QApplication::clipboard()->setText(text);
        PressKey(window, "Ctrl+V");
    }
}

/// Enters the field, puts the text in and leaves it; false when the field kept the focus.
bool Enter(Control& control, const QString& text)
{
    bool left = false;
    Guarded([&] {
        if (!control.SetFocus())
            return;
        TypeOver(control, text);
        control.FocusNext();
        const FocusScope* scope = FocusScope::Of(walk.target);
        left = !scope || scope->ActiveControl() != &control;
    });
    return left;
}

void TypeInto(Scenario& scenario, QString rest)
{
    ArmAnswers(scenario, Answer::Yes);
    if (CloseForeign(scenario) || !walk.target)
        return;
    Field& field = walk.fields[rest.toInt()];
    Control* control = field.widget ? Control::Of(field.widget) : nullptr;
    if (!control || !Reveal(*control) || !control->CanFocus())
        return;
    if (auto* grid = dynamic_cast<TableView*>(control)) {
        const int record = grid->RecordOfRow(0);
        const QString text = walk.value == kAsItStands ? grid->TextAt(field.column, record) : Typed();
        Guarded([&] { grid->InputCell(field.column, record, text); });
        Hear(scenario);
        return;
    }
    field.before = control->Text();
    const bool left = Enter(*control, walk.value == kAsItStands ? field.before : Typed());
    Hear(scenario);
    if (!left && field.widget && walk.target && !CloseForeign(scenario)) {
        // Refused: the field keeps the focus until it holds what it held before.
        Current().refused += walk.value != kAsItStands;
        Guarded([&] {
            control->Input(field.before);
            control->FocusNext();
        });
        Hear(scenario);
        return;
    }
    if (field.widget) {
        field.shown = control->Text();
        const auto* bound = dynamic_cast<DataAware*>(control);
        field.stored = bound && bound->Field() && field.shown != field.before;
    }
}

Component* OkButton(ComponentOwner& owner)
{
    for (const char* name : {"btnTamam", "tamambtn", "tamam", "OKBtn", "btnTavTamam", "ButtonTamam", "BitBtnTamam"}) {
        Component* button = owner.FindComponent(name);
        if (button && button->Enabled() && button->Visible())
            return button;
    }
    return nullptr;
}

/// Whether the save that was just pressed went through: no error or warning came of it.
bool Saved(Scenario& scenario)
{
    const bool saved = std::ranges::none_of(scenario.messages.unclaimed, [](const Notice& notice) {
        return notice.kind == MessageKind::Error || notice.kind == MessageKind::Warning;
    });
    Hear(scenario);
    return saved;
}

void Commit(Scenario& scenario, QString)
{
    ArmAnswers(scenario, Answer::Yes);
    // A window that the last field opened, while saving, is closed; the save that opened it goes on once this step
    // ends, as it would for a user, who cannot press anything in the window until then.
    if (CloseForeign(scenario))
        return;
    auto* form = dynamic_cast<TBasisKovForm*>(walk.target.data());
    if (!form)
        return;
    TBasGFrmDM* navigator = TBasGFrmDM::Current();
    Component* run = form->FindComponent("RaporBtn1");
    if (run && run->Enabled() && run->Visible()) {
        Guarded([&] { ClickComponent(*run); });
        scenario.WaitUntil([] { return !AnyBusy(); }, "the report");
        if (auto* result = dynamic_cast<TRaporForm*>(TBasisKovForm::Active()); result && result != form)
            result->Close();
    } else if (Component* ok = OkButton(*form)) {
        Guarded([&] { ClickComponent(*ok); });
        walk.posted = Saved(scenario);
    } else if (navigator && navigator->IsBoundTo(*form) && navigator->ButtonEnabled(NavButton::Post)) {
        Guarded([&] { navigator->Press(NavButton::Post); });
        walk.posted = Saved(scenario);
    }
}

void Close(Scenario& scenario, QString)
{
    CloseAll(scenario, Current(), false);
}

void Compare(Scenario& scenario, QString)
{
    CloseAll(scenario, Current(), false);
    if (!walk.withRows)
        return;
    const Fingerprint after = Take(scenario);
    const QString& typed = Typed();
    QStringList added;
    for (const auto& [table, rows] : after) {
        const QStringList was = walk.before.contains(table) ? walk.before.at(table) : QStringList();
        const QStringList gained = Difference(rows, was);
        const QStringList lost = Difference(was, rows);
        if (gained.isEmpty() && lost.isEmpty())
            continue;
        if (walk.value == kAsItStands)
            Current().tables.insert(table);
        if (Current().tables.contains(table))
            continue;
        const bool own = std::ranges::any_of(gained, [&](const QString& row) {
            return Holds(row, typed) || std::ranges::any_of(walk.fields, [&](const Field& field) {
                       return field.shown != field.before && Holds(row, field.shown);
                   });
        });
        added += gained;
        // A window that saved without an error may have written its one record, whatever it made of the text; one whose
        // fields edit the records of the table may also have handed what it saved on to others, as a reflection
        // account goes to the accounts below.
        const bool bound = walk.bound.contains(table.section('.', 1).toLower());
        const bool record = bound || (walk.posted && gained.size() <= 1 && lost.size() <= 1);
        if (own || record)
            continue;
        for (const QString& row : gained)
            Current().faults << QString("value %1: a row of %2 was written that holds nothing typed: %3")
                                    .arg(ValueName(), table, row.left(300));
        for (const QString& row : lost)
            Current().faults << QString("value %1: a row of %2 was changed or removed: %3")
                                    .arg(ValueName(), table, row.left(300));
    }
    for (const auto& [table, rows] : walk.before) {
        if (after.contains(table) || Current().tables.contains(table))
            continue;
        if (walk.value == kAsItStands)
            Current().tables.insert(table);
        else
            Current().faults << QString("value %1: all rows of %2 are gone").arg(ValueName(), table);
    }
    if (!added.isEmpty())
        ++Current().saved;
    if (!walk.posted || added.isEmpty())
        return;
    for (const Field& field : walk.fields) {
        if (field.stored && !field.shown.trimmed().isEmpty() &&
            std::ranges::none_of(added, [&](const QString& row) { return Holds(row, field.shown); }))
            Current().faults << QString("%1: the saved record does not hold \"%2\" as it was shown")
                                    .arg(Where(field), field.shown.left(60));
    }
}

/// Each message once, with the values that it quotes left out, on one line.
QStringList Distinct(const QStringList& told)
{
    QStringList distinct;
    for (QString text : told) {
        for (const BadValue& value : Values())
            text.replace(value.text.left(64), "…");
        text = text.section("File Name=", 0, 0).simplified().left(160);
        if (!distinct.contains(text))
            distinct << text;
    }
    return distinct;
}

void Summary(Scenario& scenario, QString)
{
    int programs = 0, fields = 0, cells = 0, typed = 0, refused = 0, saved = 0;
    QStringList faults;
    for (const auto& [program, outcome] : Outcomes()) {
        if (outcome.fields > 0) {
            ++programs;
            fields += outcome.fields;
            cells += outcome.cells;
            typed += outcome.fields * outcome.values;
        }
        refused += outcome.refused;
        saved += outcome.saved;
        if (outcome.fields > 0)
            std::printf("%4d %-32s %d fields, %d refusals, %d saves; told %s\n", program,
                        qUtf8Printable(outcome.window), outcome.fields, outcome.refused, outcome.saved,
                        qUtf8Printable(Distinct(outcome.told).join("; ")));
        for (const QString& fault : outcome.faults)
            faults << QString("program %1 (%2): %3").arg(program).arg(outcome.window, fault);
    }
    std::printf("%d programs with %d fields walked, %d of them grid cells; %d values typed, %d refused; %d saves\n",
                programs, fields, cells, typed, refused, saved);
    std::fflush(stdout);
    if (programs == 0)
        faults << "no field was walked";
    if (!faults.isEmpty())
        scenario.Fail(faults.join("\n    "));
}

const Step steps[] = {
    {"bad-open", Open},       {"bad-fill", Fill},       {"bad-field", TypeInto}, {"bad-commit", Commit},
    {"bad-close", Close},     {"bad-compare", Compare}, {"bad-summary", Summary},
};

QString Plan(bool full)
{
    QStringList steps;
    if (full)
        steps << "samples" << Switches("all");
    const int values = full ? Values().size() : Values().size() - 1;
    for (const auto& [program, window] : Programs()) {
        for (int value = kAsItStands; value < values; ++value)
            steps << QString("bad-open %1 %2 %3").arg(program).arg(value).arg(window) << "bad-fill" << "bad-commit"
                  << "bad-close" << "bad-compare";
    }
    steps << "bad-summary";
    return steps.join('\n') + '\n';
}

} // namespace
} // namespace tavelmor

int main(int argc, char** argv)
{
    using namespace tavelmor;
    const TestHome home;
    const Application application(argc, argv);

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0] != "full")) {
        std::fputs("Usage: tavelmor-bad-input [full]\n", stderr);
        return 2;
    }
    if (Programs().isEmpty()) {
        std::fputs("tavelmor-bad-input: the program table cannot be read; run it in the project's root\n", stderr);
        return 2;
    }
    const QString plan = Plan(arguments.value(0) == "full");
    // A report saves its result under the file name typed into it, which is one of the values; not in the tree.
    const QTemporaryDir results;
    QDir::setCurrent(results.path());
    return RunSteps(plan, "tavelmor-bad-input");
}
