/*
 * Lets the user choose a program and then one of its records, and makes a link of the answer
 * through GetKovLink. Only programs whose action has a line in lookups.txt are offered, and
 * LinkLookup turns that same line into the request for the record list. Cancelling the first
 * choice gives no link, while leaving the second unanswered gives one with empty keys. The
 * selection window changes the session's module and program, which ShowLinkFormSelection puts
 * back.
 */
#include "ui/links/link_wizard.h"

#include "core/lib/program_choices.h"
#include "core/session/session.h"
#include "platform/table/list_source.h"
#include "platform/table/table_view.h"
#include "platform/turkish_text.h"
#include "platform/widgets/menu.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Modul{-547};
constexpr Message Program{-557};
constexpr Message ProgramNo{-579};
constexpr Message TumunuAc{-4710};
constexpr Message TumunuKapat{-4711};
constexpr Message ProgramSecimi{-6149};
} // namespace msg

/// The parts of the action's line in lookups.txt; none when it has no line.
QStringList Definition(TKovLinkAction action)
{
    static const QStringList lines = ReadTextFile(":/ui/links/lookups.txt").split('\n');
    // The bar ends the name, so that ActUAK does not find the line of ActUAKAriza.
    const QString start = LinkActionName(action) + " |";
    const auto line =
        std::find_if(lines.begin(), lines.end(), [&start](const QString& text) { return text.startsWith(start); });
    // The separator includes its blanks, so an empty part is written as two blanks between the
    // bars.
    return line == lines.end() ? QStringList() : line->split(" | ");
}

// The two numbers change places: "7/-557" becomes Message{-557, 7}.
Message ParseMessage(const QString& text)
{
    return {text.section('/', 1).toInt(), text.section('/', 0, 0).toInt()};
}

// The answer's parts, split at ";", become the key values in order. Without a lookup or an answer
// the link still has its target, but its required keys are empty.
TKovFormLink LinkToChosenRecord(TKovLinkAction action)
{
    const std::optional<LookupRequest> lookup = LinkLookup(action);
    const QString answer = lookup ? RehberCagir(*lookup) : QString();
    return GetKovLink(action, answer.isEmpty() ? QStringList() : answer.split(';'));
}

class TfrmLinkFormSelection : public TKovForm {
public:
    TfrmLinkFormSelection()
    {
        SetCaption(msg::ProgramSecimi);
        Form{Ara, grdModules, OkCancel{[this] { Accept(); }}}.AttachTo(*this);
        SetDesignedSize(80, 22);
        Ara.setPlaceholderText("Buradan arama yapabilirsiniz...");

        // The module's column holds its number, so that 9 sorts before 10.
        BindList(grdModules, engine_.List,
                 {{&TWidgetRights::ModNo, TableColumn("ModInfo", msg::Modul).Aligned(Qt::AlignLeft)},
                  {&TWidgetRights::ProgNo, {"ProgNo", msg::ProgramNo}},
                  {&TWidgetRights::ProgName, {"ProgName", msg::Program}}});
        grdModules.OnGetDisplayText += [this](int column, int record, QString& text) {
            if (column == 0)
                text = engine_.List[record].ModInfo();
        };
        grdModules.SetGroupColumns({0});
        grdModules.SetPopupMenu(&PopupMenu2);
        grdModules.OnDblClick += [this] { Accept(); };
        Ara.OnChange += [this] { Search(); };
        // The first run makes an initial record current before the user types.
        Search();
    }

    // Needs a current record, which Accept ensures before it closes with Ok. The reference is into
    // the window's own list, so the caller has to copy it while the window lives.
    const TWidgetRights& Chosen() const { return engine_.List[grdModules.CurrentRecord()]; }

protected:
    void FormActivate() override
    {
        Session().SetModulNo(-1);
        Session().SetProgramNo(-1);
    }

private:
    void Search()
    {
        // The filter keeps its own copy of the trimmed text. Module, number and name are joined
        // with blanks, so one search may span them: "12 Fis" finds program 12 whose name begins
        // with Fis.
        grdModules.SetRecordFilter([this, wanted = Ara.Text().trimmed()](int record) {
            const TWidgetRights& item = engine_.List[record];
            return TurkishContains(QString("%1 %2 %3").arg(item.ModInfo()).arg(item.ProgNo).arg(item.ProgName), wanted);
        });
        // Moves to the first match, so that OK takes what the search found; with no match the
        // current record is not touched.
        if (const std::vector<int> shown = grdModules.ShownRecords(); !shown.empty())
            grdModules.SetCurrentRecord(shown.front());
    }

    void Accept()
    {
        // Without a current record, OK and a double click leave the window open.
        if (grdModules.CurrentRecord() >= 0)
            Close(ModalResult::Ok);
    }

    // A program is kept only when its action has a lookup, as no record could be chosen for it
    // otherwise.
    TModuleEngine engine_{
        false, [](int module, int program) { return !Definition(GetLinkAction(module, program)).isEmpty(); }};
    TKovEdit& Ara = Add<TKovEdit>("Ara", {.MaxLength = 100});
    TableView& grdModules = Add<TableView>("grdModules");
    TPopupMenu& PopupMenu2 = Add<TPopupMenu>(
        "PopupMenu2", {{"miExpand1", msg::TumunuAc, [this] { grdModules.ExpandAllGroups(true); }},
                       {"miCollapse1", msg::TumunuKapat, [this] { grdModules.ExpandAllGroups(false); }}});
};

std::optional<TWidgetRights> ShowLinkFormSelection()
{
    // The window belongs to no program, but its caller goes on under its own.
    const auto restore = qScopeGuard([module = Session().GetModulNo(), program = Session().GetProgramNo()] {
        Session().SetModulNo(module);
        Session().SetProgramNo(program);
    });
    // Declared after the guard and so destroyed before it: the session's numbers are restored
    // last, after anything the window does while closing. The chosen record is copied out before
    // that.
    TfrmLinkFormSelection selection;
    return selection.ShowModal() == ModalResult::Ok ? std::optional(selection.Chosen()) : std::nullopt;
}

} // namespace

std::optional<LookupRequest> LinkLookup(TKovLinkAction action)
{
    // The order of the parts in a line of lookups.txt. A line must have all six, since they are
    // read by position.
    enum Part { Action, Table, Title, Condition, OwnBranch, Columns };
    const QStringList parts = Definition(action);
    if (parts.isEmpty())
        return {};
    LookupRequest request{.Table = parts[Table], .Title = ParseMessage(parts[Title]), .Restriction = parts[Condition]};
    // "E" adds the session's own condition to that of the line, with AND only when the line has
    // one.
    if (parts[OwnBranch] == "E")
        request.Restriction += (request.Restriction.isEmpty() ? "" : " AND") + Session().WhereXValue();
    // "KOD:7/-557, AD:7/-558" gives two columns, each with its own title.
    for (const QString& column : parts[Columns].split(", "))
        request.Columns.push_back({column.section(':', 0, 0), ParseMessage(column.section(':', 1))});
    // All columns are returned, so their order in lookups.txt has to follow that of the
    // catalogue's key values.
    request.ReturnedValues = int(request.Columns.size());
    return request;
}

std::optional<TKovFormLink> ShowLinkWizard()
{
    const std::optional<TWidgetRights> program = ShowLinkFormSelection();
    if (!program)
        return {};
    TKovFormLink link = LinkToChosenRecord(GetLinkAction(program->ModNo, program->ProgNo));
    // The description joins the first key and the program's name, as in "120 - Kasa".
    if (link.isValid())
        link.Description = link.Controls.front().CtrlValue + " - " + program->ProgName;
    return link;
}

std::optional<TKovFormLink> GetKovLinkWithLookup(int module, int program)
{
    const TKovLinkAction action = GetLinkAction(module, program);
    // An action without a lookup still gives a link, with its required keys empty.
    return action == ActNone ? std::nullopt : std::optional(LinkToChosenRecord(action));
}

} // namespace tavelmor
