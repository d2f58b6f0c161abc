/*
 * Settles what the user sees and may click in the program menu. `ApplyMenuGates` first sets
 * visibility from versions and parameters, then walks each category to enable items by rights and
 * settings, and under the Farsi culture narrows visibility further. `AddGeneratedMenus` then adds
 * report drafts and user-defined programs, which do not pass through those gates. Both change the
 * given menu in place and need the designed items they look up by name.
 */
#include "entry/menu_gates.h"

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/menu_rights.h"
#include "core/lib/rights.h"
#include "core/lib/version.h"
#include "core/session/modules.h"
#include "core/session/user_programs.h"
#include "entry/program_table.h"
#include "platform/services.h"
#include "ui/forms/unattended_report.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message KullaniciRaporlari{-6625};
}

/// The product that has no project codes.
constexpr int integratedProduct = 2;

// One answer for several programs. A program named in no gate is left to the caller's default.
struct Gate {
    QList<int> programs;
    bool open;
};

bool UsesProjects()
{
    // Only the low byte tells the product: 258 & 0xFF is 2, so that number has no projects
    // whatever the parameter says.
    return (Session().UrunNumarasi & 0xFF) != integratedProduct && Session().ProjeUygulamasi;
}

bool KeepsDeletedDocuments()
{
    return SelectValue("SELECT GERI_ALINABILSIN FROM SILINENKAYITLARPARAM").AsString() == "E";
}

QList<Gate> VisibilityGates(const AccountingSettings& settings)
{
    // The constant rows override the designed visibility: 244 is hidden and 279 shown on every
    // version. For 299 the version is tested first, so the database is not queried below 9.0.33.
    return {
        {{244, 246, 285, 286}, false},
        {{279, 280, 319}, true},
        {{234, 235, 247}, UsesProjects()},
        {{237, 241}, !IsVersionAtLeast(3, 0, 4)},
        {{249}, IsVersionAtLeast(3, 0, 6)},
        {{267, 268}, IsVersionAtLeast(4, 0, 14)},
        {{269, 270}, IsVersionAtLeast(5, 0, 10)},
        {{271}, IsVersionAtLeast(5, 0, 12)},
        {{277, 278}, IsVersionAtLeast(7, 0, 4)},
        {{291, 292}, IsVersionAtLeast(9, 0, 24)},
        {{295, 296}, IsVersionAtLeast(9, 0, 28)},
        {{223, 224, 225, 227}, IsVersionAtLeast(9, 0, 31)},
        {{299}, IsVersionAtLeast(9, 0, 33) && KeepsDeletedDocuments()},
        {{304}, IsVersionAtLeast(9, 0, 41) && settings.Is("REFHIYERARSIKULLAN")},
        {{309}, IsVersionAtLeast(9, 0, 43)},
        {{320}, IsVersionAtLeast(9, 0, 55)},
    };
}

QList<Gate> SettingGates(const AccountingSettings& settings)
{
    const QChar kind = settings.TavDovizliKod;
    const bool both = settings.TavDovizliTavelmor == "E";
    // With kind T and "E" stored, both 22 and 242 are open while 274 to 276 are closed. With kind
    // U and "E" stored, all five are open.
    return {
        {{22}, kind == u'T' || both},
        {{242}, kind == u'I' || both},
        {{274, 275, 276}, kind == u'U' || kind == u'A'},
    };
}

std::optional<bool> GateOf(const QList<Gate>& gates, const ProgramMenuItem& item)
{
    const int program = ParseMenuItemName(item.Name).program;
    // Matches by program number alone, whatever the module, and the first gate that lists it
    // decides.
    const auto found = std::ranges::find_if(gates, [&](const Gate& gate) { return gate.programs.contains(program); });
    return found == gates.end() ? std::nullopt : std::optional(found->open);
}

/// A program is enabled when both its right and its setting allow; a submenu when anything in it is.
void Enable(ProgramMenuItem& item, const QList<Gate>& settings, bool underOperations)
{
    if (!item.Items.empty()) {
        // The flag passes down to every depth below the operations menu, because the right check
        // of a program there is told so.
        for (ProgramMenuItem& child : item.Items)
            Enable(child, settings, underOperations || item.Name == "Islemler_Mi");
        // A submenu's own right is not asked. Separators must not count, or a submenu with nothing
        // else enabled would stay open.
        item.Enabled =
            std::ranges::any_of(item.Items, [](const auto& each) { return each.Enabled && !each.IsSeparator(); });
        return;
    }
    switch (GetMenuItemProgramLevel(item.Name)) {
    case 0: item.Enabled = true; return;
    // An item that names a whole module needs some right in that module.
    case 1: item.Enabled = (GetKullaniciProgramHakki(GetMenuItemModulNo(item.Name), -1) & rightAll) != 0; return;
    default: break;
    }
    const ProgramNumber number = ParseMenuItemName(item.Name);
    const auto allows = [&](int program) { return ProgramMenuHakkiVarMi(number.module, program, underOperations); };
    // The project report runs as program 264, and goes by the rights of that.
    constexpr int projectReport = 252;
    // Item 252 takes its right from the first table entry's program, but its setting gate is still
    // looked up under 252.
    const int rightsOf =
        number.program == projectReport ? ProgramEntries(projectReport).first().context.program : number.program;
    item.Enabled = allows(rightsOf) && GateOf(settings, item).value_or(true);
}

/// Under the Farsi culture only some programs are offered, and a submenu goes with the last of its programs.
void HideForFarsiCulture(ProgramMenuItem& item)
{
    static const QSet<int> offered{1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  12,  13,  15,  16,
                                   17,  18,  20,  21,  22,  23,  25,  26,  30,  35,  36,  100, 104, 106,
                                   110, 112, 114, 116, 122, 124, 140, 146, 148, 208, 220, 222, 228, 230,
                                   232, 234, 235, 247, 248, 249, 257, 258, 259, 260, 261, 262, 263, 264};
    // The children are settled first, since the submenu's visibility is worked out from theirs.
    for (ProgramMenuItem& child : item.Items)
        HideForFarsiCulture(child);
    if (!item.Items.empty())
        item.Visible &=
            std::ranges::any_of(item.Items, [](const auto& each) { return each.Visible && !each.IsSeparator(); });
    else if (GetMenuItemProgramLevel(item.Name) == 2)
        item.Visible &= offered.contains(GetMenuItemProgramNo(item.Name));
}

/// A text that users typed, as a menu shows it: the menu would take its "&" for the mark of a key.
QString UsersText(const QString& text)
{
    return QString(text).replace(u'&', "&&");
}

void AddUserReports(ProgramMenuItem& reports, int module)
{
    auto* drafts = FindService<ReportDraftService>();
    ProgramMenuItem submenu{.Name = "mnUserReports", .Caption = msg::KullaniciRaporlari.Text(), .Hint = "0213"};
    // Without a draft service the list is empty and no submenu is added.
    for (const MenuReportDraft& draft : drafts ? drafts->GetModulRaporTaslaklari(module) : QList<MenuReportDraft>()) {
        submenu.Items.push_back({
            .Name = QString("S3RRAPOR%1__%2__%3").arg(draft.FormDataNo).arg(draft.Module).arg(draft.Program),
            .Caption = UsersText(draft.Description),
            .OnClick = [number = draft.FormDataNo]() -> TBasisKovForm* {
                // The service is looked up again at the click, so the item holds only the draft's
                // number.
                RequireService<ReportDraftService>().SerbestRaporCalistir(number);
                return nullptr;
            },
        });
    }
    if (submenu.Items.empty())
        return;
    // The gates may have disabled the reports menu because no standard report was allowed; the
    // drafts must still be reachable.
    reports.Enabled = true;
    reports.Items.insert(reports.Items.begin(), submenu);
}

// Finds the group's submenu or makes it; an empty group means the menu itself. Use the returned
// reference at once, since adding another item to the menu may move it.
ProgramMenuItem& GroupOf(ProgramMenuItem& menu, const QString& group)
{
    constexpr int groupImage = 34;
    if (group.isEmpty())
        return menu;
    for (ProgramMenuItem& item : menu.Items) {
        // A program may bear the same caption as a group; its click handler tells it apart.
        if (!item.OnClick && item.Caption == group)
            return item;
    }
    // The number is the count of items before this one: after two items the group is named
    // KDIGrup2.
    return menu.Items.emplace_back(ProgramMenuItem{
        .Name = QString("KDIGrup%1").arg(menu.Items.size()), .Caption = group, .ImageIndex = groupImage});
}

void AddUserPrograms(ProgramMenuItem& menu, int module)
{
    constexpr int programImage = 35;
    const int package = Session().GetKDIPaketNo();
    ProgramMenuItem submenu{.Name = "nmKDI_Mi", .Caption = "KDI Uygulamaları"};
    for (const UserProgram& program : Session().Owned<TKDIPrgObj>().Programs) {
        // A program with modul -1 belongs to every module. An empty refusal means that the user
        // may query it.
        if (program.typeFlag || (program.modul != module && program.modul != -1) ||
            !RightsRefusal(package, program.number, Access::Query).isEmpty())
            continue;
        const QString caption = program.caption.isEmpty() ? program.objectCode : program.caption;
        // The group is trimmed and escaped before the search, because the captions it is compared
        // with are already escaped. "Stok" and "Stok " thus share one submenu.
        GroupOf(submenu, UsersText(program.group.trimmed()))
            .Items.push_back({
                .Name = QString("KDI__%1__%2").arg(package).arg(program.number),
                .Caption = UsersText(caption),
                .ImageIndex = programImage,
                .OnClick = [caption]() -> TBasisKovForm* { RaiseUnavailable(caption); },
            });
    }
    if (!submenu.Items.empty())
        menu.Items.push_back(submenu);
}

} // namespace

void ApplyMenuGates(ProgramMenuItem& menu)
{
    const AccountingSettings settings = TavSettings();
    const QList<Gate> visibility = VisibilityGates(settings);
    // An item without a gate keeps its designed visibility.
    menu.ForEach([&](ProgramMenuItem& item) { item.Visible = GateOf(visibility, item).value_or(item.Visible); });
    // Set after the general pass, so these two lines have the last word on their items.
    menu.Find("ProjeTakip")->Visible = UsesProjects();
    menu.Find("mnEDefter")->Visible = true;

    const QList<Gate> allowed = SettingGates(settings);
    for (ProgramMenuItem& category : menu.Items) {
        // Must come before the generated menus are added, or their items would be judged by
        // program rights too.
        Enable(category, allowed, false);
        if (Session().KulturNo == cultureFarsi)
            HideForFarsiCulture(category);
    }
}

void AddGeneratedMenus(ProgramMenuItem& menu, int module)
{
    AddUserReports(*menu.Find("StandartRaporlar_Mi"), module);
    if (CheckKDI(true))
        AddUserPrograms(menu, module);
}

} // namespace tavelmor
