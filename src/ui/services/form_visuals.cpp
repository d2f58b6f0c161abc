/*
 * Runs the visuals and report drafts that the database attaches to a window's class name. ShowDV
 * loads them and, by the user's right and answer, passes the window's edits on for design or calls
 * Run. Run lets the user choose when there are several, starts the drafts one at a time, and
 * gathers the rest for a single dashboard. Restrictions are read for each visual as it runs, and
 * the control texts in them are those of that moment.
 */
#include "ui/services/form_visuals.h"

#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "core/session/session.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "ui/forms/base_form.h"
#include "ui/forms/form_extensions.h"
#include "ui/forms/unattended_report.h"
#include "ui/grid/grid_box.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message TasarimAcilsinMi{-7202};
constexpr Message GorselYok{-7203};
constexpr Message VeriGorseli{-7313};
constexpr Message RaporTaslagi{-7314};
constexpr Message VeriTipi{-7315};
constexpr Message GorselSecimi{-7204};
constexpr Message GorselKodu{-6646};
constexpr Message GorselAdi{-6552};
} // namespace msg

constexpr int designerModule = 22;
constexpr int designerProgram = 91;
constexpr int fromControl = 0;

// The id is a key of RAPORTASLAK when draft is set and of DWGORSEL otherwise, so it has a meaning
// only together with draft.
struct Visual {
    int id = 0;
    bool draft = false;
    QString code = {};
    QString name = {};
};

/// Lets the user tick the visuals to run. False when the user closed the box without a choice.
bool ChooseVisuals(TBasisKovForm& window, std::vector<Visual>& visuals)
{
    TKovGridBoxParams box{.AOwner = &window, .Caption = msg::GorselSecimi};
    box.KovrelProgramNo = Session().GetProgramNo();
    box.ReturnField = "ID";
    box.SelectionField = true;
    box.ShowButtons = true;
    box.FilterRow = false;
    box.ApplyBestFit = false;
    box.ColumnAutoWidth = false;
    box.Width = 600;
    box.Height = 300;
    // Every row may be ticked.
    box.SelectableInfoFieldName = "xx";
    box.SelectableInfoTrueValue = "1";
    box.SelectionFieldWidth = 60;
    box.Columns = {TableColumn("xx", "selectable", 60).Hidden(), TableColumn("GORSELKODU", msg::GorselKodu),
                   TableColumn("GORSELADI", msg::GorselAdi), TableColumn("ID", QString()).Hidden(),
                   TableColumn("DATATIP", msg::VeriTipi)};
    // The cells follow the order of box.Columns; a column added or moved there must be added or
    // moved here.
    for (const Visual& visual : visuals)
        box.ListSource.push_back(
            {"1", visual.code, visual.name, visual.id, (visual.draft ? msg::RaporTaslagi : msg::VeriGorseli).Text()});
    if (!ShowGridBox(box) || box.ReturnValue != 1)
        return false;
    const QStringList chosen = box.ResultValues();
    // Unticked visuals go first, so the sort below finds a position for each one left. With 4, 7
    // and 9 listed and "9", "4" returned, the result is 9, 4.
    std::erase_if(visuals, [&chosen](const Visual& visual) { return !chosen.contains(QString::number(visual.id)); });
    // In the order in which the box returns them.
    std::ranges::stable_sort(visuals, {},
                             [&chosen](const Visual& visual) { return chosen.indexOf(QString::number(visual.id)); });
    return true;
}

std::vector<Visual> VisualsOf(const TBasisKovForm& window)
{
    std::vector<Visual> visuals;
    // DISTINCT lists a visual once even when it is attached to the window several times;
    // RestrictionsOf then collects the restrictions of all those attachments.
    for (const DbRow& row : Select(R"(SELECT DISTINCT G.GORSELID, F.DATATIP, G.KOD, G.GORSELADI FROM FORMGORSEL F
                                      JOIN DWGORSELREH G ON G.GORSELID = F.GORSELID AND G.DATATIPI = F.DATATIP
                                      WHERE F.FORMNAME = :form ORDER BY G.KOD)",
                                   {{"form", window.ClassName()}}))
        visuals.push_back({row["GORSELID"].AsInteger(), row["DATATIP"].AsInteger() != 0, row["KOD"].AsString(),
                           row["GORSELADI"].AsString()});
    return visuals;
}

DbRows RestrictionsOf(const TBasisKovForm& window, const Visual& visual)
{
    return Select(R"(SELECT K.SAHA, K.OPERATOR, K.KAYNAK, K.KISITDEGERI
                     FROM FORMGORSEL F JOIN FORMGORSELKISIT K ON K.FORMGORSELID = F.INCKEYNO
                     WHERE F.FORMNAME = :form AND F.GORSELID = :no AND F.DATATIP = :tip AND K.SAHA <> ''
                     ORDER BY K.INCKEYNO)",
                  {{"form", window.ClassName()}, {"no", visual.id}, {"tip", int(visual.draft)}});
}

QString ControlText(const TBasisKovForm& window, const DbRow& restriction)
{
    // KISITDEGERI is taken as the name of a control. When the window has none of that name the
    // restriction is kept, with an empty text.
    const Component* control = window.FindComponent(restriction["KISITDEGERI"].AsString());
    return control ? control->Text() : QString();
}

void Design(TBasisKovForm& window)
{
    QStringList edits;
    for (const Component* each : window.AllComponents()) {
        // Neither Qt class derives from Component, so these are cross casts that succeed for
        // controls built on both.
        const bool edit = dynamic_cast<const QLineEdit*>(each) || dynamic_cast<const QPlainTextEdit*>(each);
        // An edit without a name could not be told apart in a "name|text" line. Those with "golge"
        // in the name, in whatever case, are left out.
        if (edit && !each->Name().isEmpty() && !each->Name().contains("golge", Qt::CaseInsensitive))
            edits += each->Name() + "|" + each->Text();
    }
    RequireService<Dashboards>().DesignVisuals(window, edits);
}

/// False when the draft is gone.
bool RunDraft(const TBasisKovForm& window, const Visual& visual)
{
    const Variant report =
        SelectValue("SELECT RAPFORDATA_SIRANO FROM RAPORTASLAK WHERE INCKEYNO = :no", {{"no", visual.id}});
    // False keeps the draft in the list of Run, so that ShowDashboard can report it when nothing
    // else is left to show.
    if (report.IsNull())
        return false;
    QJsonArray filters;
    for (const DbRow& row : RestrictionsOf(window, visual))
        filters += QJsonObject{{"FIELDNAME", row["SAHA"].AsString()},
                               {"OPR", row["OPERATOR"].AsString()},
                               {"VALUE", ControlText(window, row)}};
    RequireService<ReportDraftService>().SerbestRaporCalistir(report.AsInteger(), {{"FILTERS", filters}});
    return true;
}

void ShowDashboard(TBasisKovForm& window, const std::vector<Visual>& visuals)
{
    VisualRestrictions shown;
    for (const Visual& visual : visuals) {
        // A draft that gets this far could not be run. A visual is passed over too when its own
        // row or its data set no longer exists.
        if (visual.draft ||
            !Exists("SELECT 1 FROM DWGORSEL G JOIN DWVERISETI V ON V.INCKEYNO = G.VERISETIID WHERE G.INCKEYNO = :no",
                    {{"no", visual.id}}))
            continue;
        // The entry is made before its restrictions are read, so a visual without any is still
        // shown, with an empty list.
        QStringList& lines = shown[visual.id];
        for (const DbRow& row : RestrictionsOf(window, visual)) {
            QStringList fields{row["SAHA"].AsString(), row["OPERATOR"].AsString(), row["KAYNAK"].AsString(),
                               row["KISITDEGERI"].AsString()};
            // Source 0 adds the control's text as a fifth field: field KOD, operator =, source 0
            // and control edKod holding A1 give "KOD|=|0|edKod|A1". Other sources stop at four
            // fields.
            if (row["KAYNAK"].AsInteger() == fromControl)
                fields += ControlText(window, row);
            lines += fields.join(u'|');
        }
    }
    if (shown.isEmpty())
        Tell(msg::GorselYok);
    else
        RequireService<Dashboards>().ShowVisuals(window, shown);
}

void Run(TBasisKovForm& window, std::vector<Visual> visuals)
{
    // A single visual runs without a question. Closing the box, or ticking nothing that it
    // returns, must leave before any draft starts.
    if (visuals.size() > 1 && !ChooseVisuals(window, visuals))
        return;
    // Drafts start from the last to the first. The dashboard is not affected, since
    // VisualRestrictions is a map ordered by id.
    std::ranges::reverse(visuals);
    // The predicate does the work: it runs each draft once and removes those that ran. From draft
    // A, visual B and draft C, C runs first, then A, and B is left for the dashboard.
    std::erase_if(visuals, [&window](const Visual& visual) { return visual.draft && RunDraft(window, visual); });
    if (!visuals.empty())
        ShowDashboard(window, visuals);
}

// An object at namespace scope, so the button is bound during start-up without a call from
// elsewhere.
const FormCommandHandler visualsButton(FormCommand::Visuals, [](TBasisKovForm& window) { ShowDV(window); });

} // namespace

void ShowDV(TBasisKovForm& window)
{
    const std::vector<Visual> visuals = VisualsOf(window);
    const bool designs = HakVeTarihKilidiKontrol(designerModule, designerProgram, Access::Query, {}, false);
    // With nothing attached there is no choice to offer: a designer goes straight to the design,
    // others get the message.
    if (visuals.empty())
        return designs ? Design(window) : Tell(msg::GorselYok);
    // Without the right the question is skipped and counts as No. An answer other than Yes or No
    // does nothing.
    const Answer design = designs ? MesajGoster(msg::TasarimAcilsinMi, MessageKind::Question) : Answer::No;
    if (design == Answer::Yes)
        Design(window);
    else if (design == Answer::No)
        Run(window, visuals);
}

} // namespace tavelmor
