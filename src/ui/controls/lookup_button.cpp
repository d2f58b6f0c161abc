#include "ui/controls/lookup_button.h"

#include "core/lib/special_parameters.h"
#include "platform/widgets/focus.h"

namespace tavelmor {
namespace {

bool ChoosesSeveral(const LookupRequest& request)
{
    return request.MultipleChoice && !GetPrgParamBool("REHBER", "STANDART");
}

template <class Request>
std::function<LayoutItem(ComponentOwner&)> ButtonFor(Control& edit, Request request)
{
    return [&edit, request](ComponentOwner& owner) -> LayoutItem {
        return owner.Add<TRehberBtn>(edit.Name() + "_Rehber", edit, request);
    };
}

} // namespace

TRehberBtn::TRehberBtn(const Caption& hint) : TKovSpeedButton(hint, nbtnRehber)
{
    setAutoRaise(false);
}

TRehberBtn::TRehberBtn(Control& edit, const LookupRequest& request) : TRehberBtn(request.Title)
{
    Lookup = request;
    LUCustomEdit = &edit;
    ShowRequest(request);
}

void TRehberBtn::ShowRequest(const LookupRequest& request)
{
    SetCaption(request.Title);
    if (ChoosesSeveral(request))
        setIcon(ThemeIcon("view-more-horizontal-symbolic"));
}

TRehberBtn::TRehberBtn(Control& edit, RequestMaker makeRequest) : TRehberBtn()
{
    LUCustomEdit = &edit;
    makeRequest_ = std::move(makeRequest);
}

void TRehberBtn::Pressed()
{
    LookupResultText().clear();
    ResultStr.clear();
    LookupRequest request = makeRequest_ ? makeRequest_() : Lookup;
    if (!request.Table.isEmpty() && !request.Columns.empty()) {
        request.MultipleChoice = ChoosesSeveral(request);
        request.ControlName = WindowNameOf(*this) + "." + Name();
        ResultStr = RehberCagir(request);
        if (request.MultipleChoice && ResultStr.isEmpty() && LUCustomEdit)
            LUCustomEdit->SetText({});
        else
            SetControlText(LUCustomEdit, ResultStr);
    }
    TKovSpeedButton::Pressed();
}

LookupButton::LookupButton(Control& edit, const LookupRequest& request) : MadeItem(ButtonFor(edit, request)) {}

LookupButton::LookupButton(Control& edit, TRehberBtn::RequestMaker makeRequest)
    : MadeItem(ButtonFor(edit, std::move(makeRequest)))
{
}

} // namespace tavelmor
