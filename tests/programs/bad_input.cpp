// tavelmor-bad-input [full|declarations [K/N]]: opens every program of the program table that has a window, types a bad
// value into every text field it offers (edits of every kind, memos, editable lists, the editable cells of its grids
// and the text fields of its HTML page), makes the value count as a user would (the navigator's save, the report's run
// button, or the window's OK), answers yes, closes, and does it again for the next value. It fails when the program
// crashed, showed an error that is not a clear message, changed a row that holds nothing of what was typed, or saved a
// field's text other than as it was typed.
//
// By default the walk is made on empty books, with every value but the second long one; "full" makes it on the sample
// books, with the settings that open more of the menu, with all of them, and walks the declarations' windows too;
// "declarations" walks only those, on empty books. For them it stores a declaration of each family and version that the
// register offers and opens each from the register, as a user does, with its version and period; a grid without rows is
// given one by its own button first, so that its cells are typed into too; its draft, once saved, is opened again from
// the register, and each field that the draft keeps must show what it showed as it was saved. Then the field-parameter
// window, in each of its kinds. "declarations K/N" walks the K-th of N shares of them (every N-th declaration and kind
// of the field-parameter window, from the K-th on), so that the walk can run in parts side by side.
//
// As in the program walk, each program is named on standard error as it starts, and the walk is a scenario: for each
// program and value "bad-open" opens it, "bad-fill" queues a "bad-field" step for each field that it finds, so that a
// window opened by a field has the next step in its own loop, "bad-commit" saves or runs, "bad-close" closes what is
// open, "bad-compare" reads the tables again once the program has returned, and for a declaration "bad-reopen"
// opens its saved draft again.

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
#include "support/drive/page_steps.h"
#include "support/drive/scenario.h"
#include "support/test_home.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/custom_edit.h"
#include "ui/controls/data_aware.h"
#include "ui/controls/memo.h"
#include "ui/forms/base_form.h"
#include "ui/forms/data_module.h"
#include "ui/html/dom_bridge.h"
#include "ui/html/web_browser.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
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

/// With `tables`, also the name of every table of the books, lower case, without its schema, empty or not.
Fingerprint Take(Scenario& scenario, std::set<QString>* tables = nullptr)
{
    AdminConnection& admin = scenario.database.Admin();
    const TextRows names =
        admin.Execute("SELECT table_schema, table_name FROM information_schema.tables WHERE table_type = 'BASE TABLE' "
                      "AND table_schema NOT IN ('pg_catalog', 'information_schema') ORDER BY 1, 2");
    QStringList parts;
    for (const QStringList& table : names) {
        const QString name = table[0] + '.' + table[1];
        if (tables)
            tables->insert(table[1].toLower());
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
    /// For a field of an HTML page, its element's id; the widget is the page's browser.
    QString element;
    QString before;
    QString shown;
    bool stored = false;
    /// The table of the record that it edits, lower case, and the same with the prefix of its table; empty for a field
    /// that edits none, or none that the walk can name.
    std::set<QString> table;
    /// Its place among the window's components, by which the same field is found in the window opened again.
    int place = -1;
    /// Whether the field refused the value and was given back what it held.
    bool refused = false;
    /// What it showed as the draft was saved; null for a field that the draft does not keep.
    std::optional<QString> atSave;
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

/// The declarations that the walk opens, each of a family and version that the register offers.
QList<StoredDeclaration>& Declarations()
{
    static QList<StoredDeclaration> declarations;
    return declarations;
}

/// The outcomes of the declarations are kept apart from those of the programs by a number no program has.
constexpr int kDeclarationOutcomes = 100000;

/// Stores one declaration of March of each version that the register offers, as its lists offer them, and queues
/// the walk of each one's window, of those of the share asked for: "bad-declarations VALUES [K N]".
void StoreDeclarations(Scenario& scenario, QString rest)
{
    const int values = TakeWord(rest).toInt();
    const int share = std::max(1, TakeWord(rest).toInt());
    const int shares = std::max(share, TakeWord(rest).toInt());
    const auto ours = [&](int index) { return index % shares == share - 1; };
    Heard heard;
    Declarations() = StoreOfferedDeclarations(scenario, heard);
    QStringList steps;
    for (int index = 0; index < Declarations().size(); ++index) {
        if (!ours(index))
            continue;
        for (int value = kAsItStands; value < values; ++value)
            steps << QString("bad-declaration %1 %2").arg(kDeclarationOutcomes + index).arg(value) << "bad-fill"
                  << "bad-commit"
                  << "bad-close"
                  << "bad-compare"
                  << "bad-reopen";
    }
    if (Declarations().isEmpty())
        scenario.Fail("the register offers no declaration");
    // The field parameters' window, in each of its four kinds, over the first declaration.
    for (int kind = 0; kind < 4; ++kind) {
        if (!ours(Declarations().size() + kind))
            continue;
        for (int value = kAsItStands; value < values; ++value)
            steps << QString("bad-parameter %1 %2").arg(kind).arg(value) << "bad-fill"
                  << "bad-commit"
                  << "bad-close"
                  << "bad-compare";
    }
    scenario.Queue(steps);
}

/// Opens a stored declaration through the register's "Beyanname Görüntüle", as a user opens it.
void OpenDeclaration(Scenario& scenario, QString rest)
{
    walk = {};
    walk.program = TakeWord(rest).toInt();
    walk.value = TakeWord(rest).toInt();
    const StoredDeclaration& declaration = Declarations().at(walk.program - kDeclarationOutcomes);
    Current().window = declaration.name;
    std::fprintf(stderr, "declaration %s, value %s\n", qUtf8Printable(declaration.name), ValueName());
    ArmAnswers(scenario, Answer::Yes);
    scenario.files = {};
    if (!OpenStoredDeclaration(scenario, declaration.number))
        Current().faults << "the register does not open it";
}

/// The outcomes of the field-parameter window, one for each of its kinds.
constexpr int kParameterOutcomes = 200000;

/// Opens the parameter definition of the first field of the first declaration that offers one, by the field's "P",
/// with the kind of that index chosen, so that the kind's value, script, account code or statement is typed into.
void OpenParameter(Scenario& scenario, QString rest)
{
    const int kind = TakeWord(rest).toInt();
    const int value = TakeWord(rest).toInt();
    OpenDeclaration(scenario, QString("%1 %2").arg(kDeclarationOutcomes).arg(value));
    walk.program = kParameterOutcomes + kind;
    Current().window = "field parameter, kind " + QString::number(kind);
    if (!TBasisKovForm::Active())
        return;
    // Where the window is modal the steps that follow run in its loop, so the kind is chosen by a step of its own.
    if (!DefineFieldParameter({}, [&] { scenario.Queue({QString("bad-parameter-kind %1").arg(kind)}); }))
        Current().faults << "no field of the declaration offers a parameter";
}

void ChooseKind(Scenario& scenario, QString rest)
{
    scenario.WaitUntil([] { return !AnyBusy(); }, "the parameter definition to open");
    auto* owner = dynamic_cast<ComponentOwner*>(ParameterDefinition());
    auto* kinds = owner ? dynamic_cast<TKovComboBox*>(owner->FindComponent("cmbTanimTipi")) : nullptr;
    if (!kinds) {
        Current().faults << "the field's \"P\" opens no parameter definition";
        return;
    }
    const int kind = rest.toInt();
    if (kind < kinds->Count())
        Guarded([&] { EnterValue(*kinds, kinds->Items().value(kind)); });
    Hear(scenario);
}

/// Shows the HTML page of a declaration page's window, for the period that its tab offers first with March ticked,
/// as a user turns to it; false when the window has no such page or the page shows no field. A page whose period
/// tab names its tax office, as the provisional tax's does, shows for an office that exists: the walk's, typed first.
bool ShowPage(Scenario& scenario, ComponentOwner& owner)
{
    auto* browser = dynamic_cast<TKovWebBrowser*>(owner.FindComponent("Wb"));
    Component* page = owner.FindComponent("TsBeyanHtml");
    if (!browser || !page)
        return false;
    if (auto* office = dynamic_cast<Control*>(owner.FindComponent("txtVdKod"));
        office && office->Enabled() && office->Text().trimmed().isEmpty()) {
        StoreTaxOffice(scenario);
        Guarded([&] { EnterValue(*office, kTaxOffice); });
    }
    if (Component* march = owner.FindComponent("ChbAy3"); march && march->Enabled() && march->Text() != "on")
        Guarded([&] { march->Input("on"); });
    Guarded([&] { ClickComponent(*page); });
    QElapsedTimer waited;
    waited.start();
    while (browser->Dom().Read().Ids().isEmpty() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !browser->Dom().Read().Ids().isEmpty();
}

/// Gives each grid of the window that has no row one, by its own add-row button, so that its cells can be typed
/// into.
void AddFirstRows(ComponentOwner& owner)
{
    for (Component* component : owner.AllComponents()) {
        auto* grid = dynamic_cast<TableView*>(component);
        if (!grid || grid->RecordCount() > 0 || !grid->Visible() || !OnOfferedPages(*grid))
            continue;
        Component* add = owner.FindComponent("bgb" + grid->Name() + ".btnAddRow");
        if (add && add->Enabled() && add->Visible() && Reveal(*grid))
            Guarded([&] { ClickComponent(*add); });
    }
}

QList<Field> FieldsOf(QWidget& window)
{
    QList<Field> fields;
    auto* owner = dynamic_cast<ComponentOwner*>(&window);
    if (!owner)
        return fields;
    int place = -1;
    for (Component* component : owner->AllComponents()) {
        ++place;
        auto* control = dynamic_cast<Control*>(component);
        if (!control || !control->Enabled() || !control->Visible() || !OnOfferedPages(*control))
            continue;
        if (auto* browser = dynamic_cast<TKovWebBrowser*>(control)) {
            // The page's own fields, as its window last read them: its text inputs and text areas.
            const DomPage page = browser->Dom().Read();
            for (const QString& id : page.Ids()) {
                const DomElement& element = page.Element(id);
                const bool text = (element.tag.compare("INPUT", Qt::CaseInsensitive) == 0 &&
                                   (element.type.isEmpty() || element.type == "text")) ||
                                  element.tag.compare("TEXTAREA", Qt::CaseInsensitive) == 0;
                if (text && !element.disabled)
                    fields.append({&control->Widget(), control->Name() + '#' + id, -1, id});
            }
        } else if (auto* grid = dynamic_cast<TableView*>(control)) {
            if (grid->RecordCount() == 0)
                continue;
            const int record = grid->RecordOfRow(0);
            for (const int column : grid->VisibleColumns()) {
                if (grid->CanEditCell(column, record))
                    fields.append({.widget = &control->Widget(),
                                   .name = control->Name() + '.' + grid->ColumnAt(column).DataField,
                                   .column = column,
                                   .place = place});
            }
        } else if (IsEditable(*control)) {
            fields.append({.widget = &control->Widget(), .name = control->Name(), .place = place});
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
    if (auto* owner = dynamic_cast<ComponentOwner*>(window)) {
        AddFirstRows(*owner);
        ShowPage(scenario, *owner);
        Hear(scenario);
    }
    walk.fields = FieldsOf(*window);
    for (Field& field : walk.fields) {
        const auto* aware = dynamic_cast<const DataAware*>(Control::Of(field.widget));
        const auto* query =
            aware && aware->DataSource() ? dynamic_cast<TXQuery*>(aware->DataSource()->DataSet()) : nullptr;
        if (query && !query->IUDTableName().isEmpty()) {
            field.table = {query->IUDTableName().toLower(), "tbl" + query->IUDTableName().toLower()};
            walk.bound.insert(field.table.begin(), field.table.end());
        }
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
    if (auto* browser = dynamic_cast<TKovWebBrowser*>(control); browser && !field.element.isEmpty()) {
        const QString text = walk.value == kAsItStands ? browser->Dom().Read().Value(field.element) : Typed();
        Guarded([&] { TypeIntoPageField(scenario, *browser, field.element, text); });
        Hear(scenario);
        return;
    }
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
        field.refused = walk.value != kAsItStands;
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
    // A declaration's window keeps its draft by its menu's save, a declaration page its values by its own button.
    for (const char* name : {"btnTamam", "tamambtn", "tamam", "OKBtn", "btnTavTamam", "ButtonTamam", "BitBtnTamam",
                             "mniKaydet", "btnkaydet", "BtnSakla"}) {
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

/// Whether the walk is in a declaration's own window, whose draft is kept as one record that only the window reads.
bool InDeclaration()
{
    return walk.program >= kDeclarationOutcomes && walk.program < kParameterOutcomes;
}

/// What the field shows: a grid's cell of its first row, or the control's text.
QString ShownBy(Control& control, const Field& field)
{
    if (auto* grid = dynamic_cast<TableView*>(&control))
        return grid->RecordCount() > 0 ? grid->TextAt(field.column, grid->RecordOfRow(0)) : QString();
    return control.Text();
}

/// Takes what each field of a declaration's window shows as its draft is saved, of the fields that the draft keeps:
/// not those that the window leaves out of it, nor those of a group it leaves out, nor those of its HTML page.
void TakeDraftFields(TBasisKovForm& form)
{
    const QStringList unsaved = form.property("unsavedControls").toStringList();
    for (Field& field : walk.fields) {
        Control* control = field.widget && field.element.isEmpty() ? Control::Of(field.widget) : nullptr;
        bool kept = control != nullptr;
        for (QWidget* level = kept ? field.widget.data() : nullptr; level && level != &form;
             level = level->parentWidget()) {
            if (const Control* of = Control::Of(level); of && unsaved.contains(of->Name(), Qt::CaseInsensitive))
                kept = false;
        }
        if (kept)
            field.atSave = ShownBy(*control, field);
    }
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
        // A field parameter's preview runs what was typed, as its save does not.
        if (Component* preview = form->FindComponent("btnOnizleme");
            preview && preview->Enabled() && preview->Visible()) {
            Guarded([&] { ClickComponent(*preview); });
            CloseForeign(scenario);
            Hear(scenario);
        }
        if (InDeclaration())
            TakeDraftFields(*form);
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
    std::set<QString> books;
    const Fingerprint after = Take(scenario, &books);
    const QString& typed = Typed();
    QStringList added;
    // By table, without its schema, lower case.
    std::map<QString, QStringList> addedTo;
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
        addedTo[table.section('.', 1).toLower()] += gained;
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
            Current().faults
                << QString("value %1: a row of %2 was changed or removed: %3").arg(ValueName(), table, row.left(300));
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
        // A field is held by the record of its own table. Where that table gained none, its record was not saved,
        // as when the window's checks cancel its save without a word, and another table's record is no measure of it.
        // A field whose table the walk cannot name among the books' is measured by every record saved.
        QStringList records;
        bool named = false;
        for (const QString& table : field.table) {
            if (!books.contains(table))
                continue;
            named = true;
            if (const auto rows = addedTo.find(table); rows != addedTo.end())
                records += rows->second;
        }
        if (!named)
            records = added;
        if (field.stored && !field.shown.trimmed().isEmpty() && !records.isEmpty() &&
            std::ranges::none_of(records, [&](const QString& row) { return Holds(row, field.shown); }))
            Current().faults << QString("%1: the saved record does not hold \"%2\" as it was shown")
                                    .arg(Where(field), field.shown.left(60));
    }
}

/// Opens the declaration that was saved again from the register, as a user opens it, so that the window reads its
/// draft, and compares what each field shows with what it showed as the draft was saved; a value that a field
/// refused must not be in it.
void Reopen(Scenario& scenario, QString)
{
    if (!InDeclaration() || !walk.posted ||
        std::ranges::none_of(walk.fields, [](const Field& field) { return field.atSave.has_value(); }))
        return;
    const StoredDeclaration& declaration = Declarations().at(walk.program - kDeclarationOutcomes);
    ArmAnswers(scenario, Answer::No);
    if (!OpenStoredDeclaration(scenario, declaration.number)) {
        Current().faults << QString("value %1: the saved declaration does not open again").arg(ValueName());
        CloseAll(scenario, Current(), false);
        return;
    }
    scenario.WaitUntil([] { return !AnyBusy(); }, "the declaration to open again");
    Hear(scenario);
    TBasisKovForm* form = TBasisKovForm::Active();
    if (!form) {
        Current().faults << QString("value %1: the saved declaration does not open again").arg(ValueName());
        CloseAll(scenario, Current(), false);
        return;
    }
    const std::vector<Component*> components = form->AllComponents();
    int matched = 0;
    for (const Field& field : walk.fields) {
        if (!field.atSave)
            continue;
        Component* component = field.place < int(components.size()) ? components[field.place] : nullptr;
        auto* control = dynamic_cast<Control*>(component);
        if (!control || control->Name() != field.name.section('.', 0, 0) || !control->Visible())
            continue;
        ++matched;
        const QString reopened = ShownBy(*control, field);
        if (reopened != *field.atSave)
            Current().faults << QString(
                                    "%1: the draft opened again shows \"%2\" where it showed \"%3\" as it was saved")
                                    .arg(Where(field), reopened.left(60), field.atSave->left(60));
        else if (field.refused && !Typed().trimmed().isEmpty() && reopened == Typed() && reopened != field.before)
            Current().faults << QString("%1: the draft holds the value that the field refused").arg(Where(field));
    }
    // A window opened again that offers none of the fields as they were is no check of its draft.
    if (matched == 0)
        Current().faults << QString("value %1: the declaration opened again offers none of its fields where it did")
                                .arg(ValueName());
    ++Current().saved;
    CloseAll(scenario, Current(), false);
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
    {"bad-open", Open},
    {"bad-fill", Fill},
    {"bad-field", TypeInto},
    {"bad-commit", Commit},
    {"bad-close", Close},
    {"bad-compare", Compare},
    {"bad-reopen", Reopen},
    {"bad-summary", Summary},
    {"bad-declarations", StoreDeclarations},
    {"bad-declaration", OpenDeclaration},
    {"bad-parameter", OpenParameter},
    {"bad-parameter-kind", ChooseKind},
};

/// The steps of the walk; a share of the declarations' walk is given as "K N", or empty for all of it.
QString Plan(bool full, bool programs, bool declarations, const QString& share)
{
    QStringList steps;
    if (full)
        steps << "samples" << Switches("all");
    const int values = full ? Values().size() : Values().size() - 1;
    for (const auto& [program, window] : programs ? Programs() : QList<std::pair<int, QString>>()) {
        for (int value = kAsItStands; value < values; ++value)
            steps << QString("bad-open %1 %2 %3").arg(program).arg(value).arg(window) << "bad-fill"
                  << "bad-commit"
                  << "bad-close"
                  << "bad-compare";
    }
    // The declarations' windows open from the register, each with its version and period.
    if (declarations)
        steps << QString("bad-declarations %1 %2").arg(values).arg(share).trimmed();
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
    // "K/N": the K-th of N shares of the declarations' walk.
    const QRegularExpression shareForm("^([1-9][0-9]*)/([1-9][0-9]*)$");
    const QRegularExpressionMatch share = shareForm.match(arguments.value(1));
    const bool shared = arguments.size() == 2 && arguments[0] == "declarations" && share.hasMatch() &&
                        share.captured(1).toInt() <= share.captured(2).toInt();
    if ((arguments.size() > 1 && !shared) ||
        (arguments.size() == 1 && arguments[0] != "full" && arguments[0] != "declarations")) {
        std::fputs("Usage: tavelmor-bad-input [full|declarations [K/N]]\n", stderr);
        return 2;
    }
    if (Programs().isEmpty()) {
        std::fputs("tavelmor-bad-input: the program table cannot be read; run it in the project's root\n", stderr);
        return 2;
    }
    const QString part = arguments.value(0);
    const QString plan = Plan(part == "full", part != "declarations", part != "",
                              shared ? share.captured(1) + ' ' + share.captured(2) : QString());
    // A report saves its result under the file name typed into it, which is one of the values; not in the tree.
    const QTemporaryDir results;
    QDir::setCurrent(results.path());
    return RunSteps(plan, "tavelmor-bad-input");
}
