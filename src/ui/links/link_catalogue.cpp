// GetKovLink and GetLinkAction, from the table in catalogue.txt.

#include "core/lib/parameter_cache.h"
#include "core/lib/version.h"
#include "core/session/modules.h"
#include "platform/turkish_text.h"
#include "ui/links/form_link.h"

#include <QHash>
#include <QRegularExpression>

namespace tavelmor {
namespace {

using ProgramKey = std::pair<int, int>;

constexpr ProgramKey workOrders{nmUretim, 12};

// One control of the target window, and which of the caller's values goes into it.
struct KeyControl {
    QString name;
    QString property;
    // Index into the values given to GetKovLink, counted from 0; two controls may share one.
    int value = 0;
    // An optional control is left out of the link when its value is empty.
    bool optional = false;
};

struct CatalogueRow {
    QString name;
    ProgramKey target;
    std::vector<KeyControl> controls;
};

// The rows are indexed by action; the hash leads the other way, from a program to its action.
struct Catalogue {
    std::vector<CatalogueRow> rows;
    QHash<ProgramKey, TKovLinkAction> actions;
};

// "3#12" gives module 3, program 12. Blanks around the numbers do no harm, and text that is no
// number gives 0.
ProgramKey ParseProgram(const QString& text)
{
    return {text.section('#', 0, 0).toInt(), text.section('#', 1).toInt()};
}

std::vector<KeyControl> ParseControls(const QString& text)
{
    // Reads name, ":property", "=index" and "?", the last three optional: "yil:Text=2?" is control
    // yil, property Text, value 2, left out when empty.
    static const QRegularExpression syntax(R"(([\w.]+)(?::(\w+))?(?:=(\d+))?(\?)?)");
    std::vector<KeyControl> controls;
    for (const QRegularExpressionMatch& part : syntax.globalMatch(text)) {
        // Without "=" a control takes the value at its own position: "a b=0 c" uses the values 0,
        // 0 and 2.
        const int value = part.hasCaptured(3) ? part.captured(3).toInt() : int(controls.size());
        controls.push_back({part.captured(1), part.captured(2), value, part.hasCaptured(4)});
    }
    return controls;
}

const Catalogue& TheCatalogue()
{
    static const Catalogue catalogue = [] {
        Catalogue read;
        for (const QString& line : ReadTextFile(":/ui/links/catalogue.txt").split('\n', Qt::SkipEmptyParts)) {
            if (line.startsWith('#'))
                continue;
            // Each line that is no comment needs four columns: name, target, the programs that
            // lead to the action, and controls.
            const QStringList columns = line.split('|');
            // The row is not yet added, so the size is its future index; adding it first would
            // shift each action by one. A program listed twice belongs to the later row.
            for (const QString& program : columns[2].split(' ', Qt::SkipEmptyParts))
                read.actions[ParseProgram(program)] = TKovLinkAction(read.rows.size());
            read.rows.push_back({columns[0].trimmed(), ParseProgram(columns[1]), ParseControls(columns[3])});
        }
        return read;
    }();
    return catalogue;
}

/// What the table cannot say.
void ApplyOwnRule(TKovLinkAction action, const QStringList& values, std::vector<TKovFormLinkControl>& controls)
{
    switch (action) {
    case ActFiktif: // Only carries the values to the link's handler.
        for (const QString& value : values)
            controls.push_back({.CtrlValue = value});
        break;
    case ActDepoKodu:
        if (values.value(0) == "0")
            controls.front().CtrlValue.clear();
        break;
    case ActKasaKayit:
        // Before 9.0.18 the table's controls are dropped in favour of a single cfisno with the
        // first value.
        if (!IsVersionAtLeast(9, 0, 18))
            controls = {{"cfisno", values.value(0)}};
        break;
    case ActDinDepoHucreToplama: controls.emplace_back(); break;
    default: break;
    }
}

} // namespace

QString LinkActionName(TKovLinkAction action)
{
    const std::vector<CatalogueRow>& rows = TheCatalogue().rows;
    // A negative action becomes a huge size_t, so one comparison covers both ends.
    return size_t(action) < rows.size() ? rows[action].name : QString();
}

TKovFormLink GetKovLink(TKovLinkAction action, const QStringList& values, TOnKovLinkBeforeExecute before)
{
    TKovFormLink link{.OnLinkBeforeExecute = std::move(before)};
    const std::vector<CatalogueRow>& rows = TheCatalogue().rows;
    // An unknown action gives a link without a target that still carries its handler.
    if (size_t(action) >= rows.size())
        return link;
    std::tie(link.ModulNo, link.ProgramNo) = rows[action].target;
    for (const KeyControl& key : rows[action].controls) {
        // Beyond the end of the list the value is empty: a required key then stays with an empty
        // value, and an optional one is skipped.
        if (const QString value = values.value(key.value); !key.optional || !value.isEmpty())
            link.Controls.push_back({key.name, value, key.property});
    }
    ApplyOwnRule(action, values, link.Controls);
    return link;
}

TKovLinkAction GetLinkAction(int module, int program)
{
    // Asked before the table, because the hash can hold only one action for a program and here a
    // parameter decides.
    if (ProgramKey(module, program) == workOrders)
        return OpenCachedQuery(PRM_URETIM)["USTISEMRIKULLANIMI"].AsString() == "E" ? ActIsEmriUstIEAcik
                                                                                   : ActIsEmriUstIEKapali;
    return TheCatalogue().actions.value({module, program}, ActNone);
}

} // namespace tavelmor
