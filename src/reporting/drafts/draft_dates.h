#pragma once

// The parameter window's side of dynamic dates: which of its criteria are dates, and putting computed dates in them.

#include <QString>

namespace tavelmor {

class Component;
class TBasisKovForm;
class TOnSorguForm;
class TRaporTaslakBilgi;

/// The parameter window whose draft is being edited, while the draft's information is shown; else null.
extern TOnSorguForm* TaslakOnSorguFormu;

/// Gives a draft without rules one rule for each of the window's date controls and date restrictions; a range gets one
/// for each bound.
void FillDateRules(TOnSorguForm& form, TRaporTaslakBilgi& draft);

/// Puts today's dates of the draft's rules into the window. A restriction whose caption changed since is left alone.
void UpdateDinamikTarihFields(TOnSorguForm& form, const TRaporTaslakBilgi& draft);

/// The caption of the control's label, and the part of its name after "__" for one of a range.
QString GetControlCaption(const TBasisKovForm& form, const Component& control);

} // namespace tavelmor
