/*
 * Carries a link, which is a target program plus values for its controls, between memory, JSON,
 * text and a file, and follows it. Following works on a copy that passes the link's own handler,
 * then the route registered for its action, and ends in SelfExecute or the FormLinkBridge service.
 * The routes sit in one map shared by all links. Each LinkLabel overload shares one object between
 * two label handlers: one fills it and the other follows the link, so the filling has to happen
 * first.
 */
#include "ui/links/form_link.h"

#include "core/db/record_json.h"
#include "core/lib/environment.h"
#include "core/lib/text_helpers.h"
#include "core/session/module_programs.h"
#include "platform/services.h"
#include "platform/turkish_text.h"
#include "ui/controls/link_label.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message BaglantiIcinTiklayin{-5416};
}

constexpr const char* lineEnd = "\r\n";

// The map is built at the first call, so a LinkRoute constructed during static initialisation
// elsewhere finds it ready.
std::map<TKovLinkAction, TOnKovLinkBeforeExecute>& Routes()
{
    static std::map<TKovLinkAction, TOnKovLinkBeforeExecute> routes;
    return routes;
}

// The blank survives reading back, so a stored empty value returns as " "; HasValue trims for that
// reason and still counts it as none.
QString WrittenValue(const TKovFormLinkControl& control)
{
    return control.CtrlValue.isEmpty() ? " " : control.CtrlValue;
}

QJsonArray WriteControls(const std::vector<TKovFormLinkControl>& controls)
{
    QJsonArray array;
    for (const TKovFormLinkControl& control : controls)
        array += QJsonObject{
            {"Value", WrittenValue(control)}, {"Name", control.CtrlName}, {"PropName", control.CtrlPropName}};
    return array;
}

// The key names are passed in because the two JSON forms spell them differently. A value that is
// no array gives no controls. Going through QVariant accepts numbers too: 5 becomes "5", where a
// direct toString would give an empty text.
std::vector<TKovFormLinkControl> ReadControls(const QJsonValue& array, const QString& name, const QString& value)
{
    std::vector<TKovFormLinkControl> controls;
    for (const QJsonValue entry : array.toArray())
        controls.push_back({entry[name].toString(), entry[value].toVariant().toString()});
    return controls;
}

bool HasValue(const TKovFormLinkControl& control)
{
    return !control.CtrlValue.trimmed().isEmpty();
}

} // namespace

std::optional<TKovFormLink> TKovFormLink::Deserilize(const QString& json)
{
    const QJsonValue link = ParseJSON(json);
    if (!link.isObject())
        return {};
    // A missing "Modul" or "Program" reads as 0 and not as -1, so such a link is not EmptyLink,
    // but isValid refuses it.
    return TKovFormLink{.ModulNo = link["Modul"].toVariant().toInt(),
                        .ProgramNo = link["Program"].toVariant().toInt(),
                        .Controls = ReadControls(link["Controls"], "Name", "Value"),
                        .Description = link["Description"].toString(),
                        .RaporHint = link["RaporHint"].toString()};
}

bool TKovFormLink::EmptyLink() const
{
    return ModulNo == -1 || ProgramNo == -1;
}

bool TKovFormLink::isInitialLink() const
{
    // A link without controls counts as initial as well, since none_of holds for an empty list.
    return EmptyLink() || std::ranges::none_of(Controls, HasValue);
}

bool TKovFormLink::isValid() const
{
    // Only the first control decides: values "12", "" pass, while "", "12" do not.
    return EmptyLink() || (ModulNo > 0 && ProgramNo > 0 && !Controls.empty() && HasValue(Controls.front()));
}

QString TKovFormLink::HashID() const
{
    // Property names, captions and handlers do not count. Module 2, program 5 and an empty control
    // KOD give the text "25 KOD" before the checksum.
    QString text = QString::number(ModulNo) + QString::number(ProgramNo);
    // As written, so that a link and its stored copy agree.
    for (const TKovFormLinkControl& control : Controls)
        text += WrittenValue(control) + control.CtrlName;
    return CRC32Str(text);
}

QString TKovFormLink::ToJson() const
{
    return AsciiJson({{"Controls", WriteControls(Controls)}});
}

QString TKovFormLink::ToJsonFull() const
{
    return AsciiJson({{"Modul", ModulNo},
                      {"Program", ProgramNo},
                      {"Description", Description},
                      {"RaporHint", RaporHint},
                      {"Controls", WriteControls(Controls)}});
}

QString TKovFormLink::ToString() const
{
    QString text;
    for (const TKovFormLinkControl& control : Controls)
        text += control.CtrlName + "=" + control.CtrlValue + lineEnd;
    return text;
}

QString TKovFormLink::Savetofile() const
{
    const QString file = GetTempDir() + "{" + NewGuidStr() + "}.kovrelLnk";
    // toLatin1 loses nothing here, because the JSON text is pure ASCII.
    WriteFileBytes(file, ToJsonFull().toLatin1() + lineEnd);
    return file;
}

TKovFormLink TKovFormLink::Clone() const
{
    // Dereferencing is sound because ToJsonFull writes an object, the one thing Deserilize asks
    // for. Handlers, property names and RefCtrlName do not survive.
    return *Deserilize(ToJsonFull());
}

void TKovFormLink::InitRaporHint(bool detail)
{
    if (!detail) {
        RaporHint = msg::BaglantiIcinTiklayin.Text();
        return;
    }
    RaporHint =
        GetModulNameStr(ModulNo) + lineEnd + TModulProgManager::Instance().ProgFindIt(ModulNo, ProgramNo) + lineEnd;
    for (const TKovFormLinkControl& control : Controls)
        RaporHint += "[ " + control.CtrlValue + " ]" + lineEnd;
}

void TKovFormLink::ReadRefControls()
{
    for (TKovFormLinkControl& control : Controls) {
        // A control without a reference keeps the value it has. The referenced control must still
        // exist at this moment.
        if (control.RefCtrlName)
            control.CtrlValue = control.RefCtrlName->Text();
    }
}

void TKovFormLink::LinkExecute() const
{
    TKovFormLink link = *this;
    if (OnLinkBeforeExecute)
        OnLinkBeforeExecute(link);
    // The action is looked up from the copy after its own handler ran, so a handler that changes
    // the target also changes the route. A route that changes the target does not lead to a second
    // one.
    if (const auto route = Routes().find(GetLinkAction(link.ModulNo, link.ProgramNo)); route != Routes().end())
        route->second(link);
    // Tested only after both handlers, since either may supply a target or cancel the link by
    // setting a number to -1.
    if (link.EmptyLink())
        return;
    if (link.SelfExecute)
        link.SelfExecute(link);
    else
        RequireService<FormLinkBridge>().DoExecuteKovrelForm(link.ModulNo, link.ProgramNo, link.ToJson());
}

std::optional<TKovFormLink> GetKovCustomLink(int module, int program, const QString& json)
{
    const QJsonValue link = ParseJSON(json);
    if (!link.isObject())
        return {};
    return TKovFormLink{module, program, ReadControls(link["Data"], "CtrlName", "CtrlValue")};
}

void CopyLink(const TKovFormLink& source, TKovFormLink& target)
{
    target.ModulNo = source.ModulNo;
    target.ProgramNo = source.ProgramNo;
    target.RaporHint = source.RaporHint;
    target.Controls = source.Controls;
}

LinkRoute::LinkRoute(TKovLinkAction action, TOnKovLinkBeforeExecute route)
{
    // A second registration for the same action replaces the first.
    Routes()[action] = std::move(route);
}

void OpenLink(TKovLinkAction action, const QStringList& values)
{
    GetKovLink(action, values).LinkExecute();
}

void LinkLabel(TKovLabel& label, TKovLinkAction action, const std::vector<const Component*>& keys)
{
    // Shared because both handlers outlive this call and must see the same link. It is built
    // without values, so optional keys have no control in it, and the given controls pair up by
    // position with those that remain.
    const auto link = std::make_shared<TKovFormLink>(GetKovLink(action));
    for (size_t key = 0; key < std::min(keys.size(), link->Controls.size()); ++key)
        link->Controls[key].RefCtrlName = keys[key];
    label.SetKovFormLinkEnabled(true);
    label.OnKovlinkExecute += [link] { link->ReadRefControls(); };
    label.KovFormLink = [link] { link->LinkExecute(); };
}

void LinkLabel(TKovLabel& label, TKovLinkAction action, std::function<QStringList()> keys)
{
    // The link itself is built at the click, so optional keys and the catalogue's special rules
    // see the real values.
    const auto values = std::make_shared<QStringList>();
    label.SetKovFormLinkEnabled(true);
    label.OnKovlinkExecute += [values, keys = std::move(keys)] { *values = keys(); };
    label.KovFormLink = [action, values] { OpenLink(action, *values); };
}

} // namespace tavelmor
