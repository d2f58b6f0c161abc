#pragma once

// The tax office of a declaration, as its code is typed or chosen from the offices' list.

#include "platform/messages.h"
#include "platform/widgets/layout.h"

#include <QString>

#include <optional>

namespace tavelmor {
class TKovEdit;
class TRehberBtn;
} // namespace tavelmor

namespace tavelmor::pages {

class TFrmBeyanHtml;

/// The office's name; none when no office has that code.
std::optional<QString> TaxOfficeName(const QString& code);
/// The code of the office chosen from the list of offices; empty when none was chosen.
QString ChooseTaxOffice();

/// The tax office on a window's period tab: its code ("txtVdKod"), the button of the offices' list ("NRtxtVdKod")
/// and its name ("txtVDAd"). A code left shows its office's name and becomes the window's office; a code that no
/// office has is told, takes the focus back and changes nothing; an emptied code leaves the window without an office.
class TaxOfficeChoice {
public:
    explicit TaxOfficeChoice(TFrmBeyanHtml& window);

    /// The row of the period tab: the caption, the code, the button and the name.
    LayoutItem Row(Caption caption);
    void SetVisible(bool visible);
    TKovEdit& Code() { return code_; }
    /// The office's name as it shows; empty before a code was accepted.
    QString Name() const;
    /// True when the code typed names no office: the period cannot be left for it. The user is told so, unless the
    /// code field was refused for it just now, and the code takes the focus to be corrected.
    bool RefusesCode();
    /// Whether the window may go on from its period tab: not while the code is shown and empty, which is then said,
    /// and the cursor put there.
    bool Given() const;

private:
    void txtVdKodExit();
    void NRtxtVdKodClick();
    void Refuse(const QString& code);

    TFrmBeyanHtml& window_;
    TKovEdit& code_;
    TRehberBtn& list_;
    TKovEdit& name_;
    /// The unknown code last told, so that leaving the field and the tab change it set off tell it once.
    QString told_;
};

} // namespace tavelmor::pages
