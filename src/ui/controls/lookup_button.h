#pragma once

#include "core/lib/lookup.h"
#include "ui/controls/buttons.h"

class QLineEdit;

namespace tavelmor {

/// The button beside an edit that opens a lookup and writes the choice into the edit. `OnClick` fires afterwards; a
/// button without a request leaves everything to it.
class TRehberBtn : public TKovSpeedButton {
public:
    /// For a request that depends on what the window holds at the moment of the click.
    using RequestMaker = std::function<LookupRequest()>;
    using Options = LookupRequest;

    explicit TRehberBtn(const Caption& hint = {});
    TRehberBtn(Control& edit, const LookupRequest& request);
    TRehberBtn(Control& edit, RequestMaker makeRequest);

    /// Takes the hint of the request's title, and shows whether it chooses several rows; a button whose request is
    /// made at the click is told so once the window can make one.
    void ShowRequest(const LookupRequest& request);

    /// Several rows can be chosen only while the special parameter REHBER/STANDART is off.
    LookupRequest Lookup;
    /// Receives the choice.
    Control* LUCustomEdit = nullptr;
    /// The last choice.
    QString ResultStr;

protected:
    void Pressed() override;

private:
    RequestMaker makeRequest_;
};

/// Lays the button inside the edit, at its right end, so that it goes wherever the edit goes, as over a grid's cell.
/// The focus stays in the edit.
void PlaceInside(TRehberBtn& button, QLineEdit& edit);

/// Places a lookup button for `edit`, named "<edit>_Rehber": `Field{503, HesapKodu, LookupButton{HesapKodu, request}}`.
struct LookupButton : MadeItem {
    LookupButton(Control& edit, const LookupRequest& request);
    LookupButton(Control& edit, TRehberBtn::RequestMaker makeRequest);
};

} // namespace tavelmor
