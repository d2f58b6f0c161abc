#pragma once

#include "core/lib/lookup_definition.h"
#include "ui/controls/buttons.h"

#include <deque>

namespace tavelmor {

/// One list of a `TKovLookupEx`.
struct TLUExItem : TRehberType {
    /// Keeps only the statement's SELECT, FROM and WHERE. Write `SQL` itself to keep it as it is.
    void SetSQLText(const QString& text);

    bool Enabled = true;
};

/// A lookup button whose lists have SQL of their own:
///
///     Rehber.AddList({.SQL = "SELECT ...", .Kolonlar = {{{"HESAP_KODU", "Kod"}, {"HS_ADI", "Ad"}}, "HESAP_KODU"}});
///
/// `OnClick` fires only after a choice.
class TKovLookupEx : public TKovSpeedButton {
public:
    explicit TKovLookupEx(Control* edit = nullptr);

    /// A list without a name of its own gets the first free "KovrelRehber_<n>", which is also the default title.
    TLUExItem& AddList(const TRehberType& list = {});
    /// Does nothing when a list has that name.
    void RenameList(TLUExItem& list, const QString& name);

    /// The document of the enabled lists.
    QString BuildXML() const;
    /// That of one list; empty when there is no such list.
    QString BuildXMLFromID(int index) const;
    QString BuildXMLFromName(const QString& name) const;

    QString FormCaption;
    std::deque<TLUExItem> LUpList;
    Control* LUCustomEdit;
    /// The last choice; several rows are separated by ";".
    QString ResultStr;
    /// The moment to adjust the lists.
    Event<> OnBeforeLaunch;

protected:
    void Pressed() override;

private:
    bool HasList(const QString& name) const;
    QString DocumentOf(int first, int count) const;
};

} // namespace tavelmor
