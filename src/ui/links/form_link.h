#pragma once

// Links that open a program on a record. See docs/guide/links.md.

#include "ui/links/link_action.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tavelmor {

class Component;
class TKovFormLink;
class TKovLabel;

/// A value for one control of the linked window.
struct TKovFormLinkControl {
    QString CtrlName = {};
    QString CtrlValue = {};
    /// The property that takes the value; empty for the control's ordinary one.
    QString CtrlPropName = {};
    /// The control of the calling window that `ReadRefControls` takes the value from.
    const Component* RefCtrlName = nullptr;
};

using TOnKovLinkExecute = std::function<void(const TKovFormLink&)>;
using TOnKovLinkBeforeExecute = std::function<void(TKovFormLink&)>;

/// A program of any module, and what to put into its controls.
class TKovFormLink {
public:
    /// Reads `ToJsonFull`'s text, without the properties. Nothing for a text that is no JSON object.
    static std::optional<TKovFormLink> Deserilize(const QString& json);

    /// It has no target.
    bool EmptyLink() const;
    /// It has no target, or none but blank values.
    bool isInitialLink() const;
    /// It is empty, or has a real target and a first value.
    bool isValid() const;
    /// The same for links to the same record.
    QString HashID() const;

    /// {"Controls": [...]}, as `TBasisKovForm::ApplyLink` takes it. All JSON forms are ASCII, and have a blank for an
    /// empty value.
    QString ToJson() const;
    /// With the target and the captions, for storing.
    QString ToJsonFull() const;
    /// A line "name=value" for each control.
    QString ToString() const;
    /// Writes a new ".kovrelLnk" file in the temporary folder, and returns its name.
    QString Savetofile() const;
    /// What storing and reading back leaves of it.
    TKovFormLink Clone() const;

    /// With `detail` the hint names the program and the values; otherwise it only says that there is a link.
    void InitRaporHint(bool detail);
    void ReadRefControls();
    /// Opens the program. `OnLinkBeforeExecute` works on a copy, so a link can be followed again and again.
    void LinkExecute() const;

    int ModulNo = -1;
    int ProgramNo = -1;
    std::vector<TKovFormLinkControl> Controls = {};
    QString Description = {};
    QString RaporHint = {};
    /// Runs in place of opening the program.
    TOnKovLinkExecute SelfExecute = {};
    /// May change the link, or put another in its place.
    TOnKovLinkBeforeExecute OnLinkBeforeExecute = {};
};

/// The catalogue's link to the record with these keys; a key that is not given is empty.
TKovFormLink GetKovLink(TKovLinkAction action, const QStringList& values = {}, TOnKovLinkBeforeExecute before = {});
/// `ActNone` for a program that the catalogue does not know.
TKovLinkAction GetLinkAction(int module, int program);
/// From {"Data": [{"CtrlName", "CtrlValue"}]}; nothing for a text that is no JSON object.
std::optional<TKovFormLink> GetKovCustomLink(int module, int program, const QString& json);
/// Gives `target` the other's program, hint and controls; it keeps its description and handlers.
void CopyLink(const TKovFormLink& source, TKovFormLink& target);

/// `OpenLink(ActYevmiyeFis, {yil, ay, fisNo})`.
void OpenLink(TKovLinkAction action, const QStringList& values = {});
/// Makes a label lead to the record whose keys these controls hold when it is clicked.
void LinkLabel(TKovLabel& label, TKovLinkAction action, const std::vector<const Component*>& keys);
/// The same with keys that are worked out when it is clicked.
void LinkLabel(TKovLabel& label, TKovLinkAction action, std::function<QStringList()> keys);

/// Where the links of an action lead may hang on the record, which only a higher layer knows: a link to a voucher
/// leads to the window of the ledger that holds it. The route runs as such a link is followed, after the link's own
/// handler, and may change the link. Registered once, at start, as `const LinkRoute route{ActYevmiyeFis, ...};`.
struct LinkRoute {
    LinkRoute(TKovLinkAction action, TOnKovLinkBeforeExecute route);
};

/// Opens a program of whatever module, and fills its controls. It tells the user itself what went wrong.
struct FormLinkBridge {
    static constexpr const char* kServiceName = "Form bağlantıları";
    virtual ~FormLinkBridge() = default;
    virtual void DoExecuteKovrelForm(int module, int program, const QString& json) = 0;
};

} // namespace tavelmor
