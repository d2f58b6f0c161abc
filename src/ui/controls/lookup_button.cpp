/*
 * Opens a lookup beside an edit and writes the chosen rows back into that edit. A click takes the
 * stored request or has one made at that moment, settles whether several rows may be chosen, runs
 * the lookup and passes the result on before the base class handles the click. A `LookupButton`
 * only carries a function that builds the button once its owner is known, and `PlaceInside` lays a
 * finished button over the end of a line edit.
 */
#include "ui/controls/lookup_button.h"

#include "core/lib/special_parameters.h"
#include "platform/widgets/focus.h"

#include <QEvent>
#include <QLineEdit>

namespace tavelmor {
namespace {

bool ChoosesSeveral(const LookupRequest& request)
{
    return request.MultipleChoice && !GetPrgParamBool("REHBER", "STANDART");
}

template <class Request>
std::function<LayoutItem(ComponentOwner&)> ButtonFor(Control& edit, Request request)
{
    // Holds the edit by reference and the request by value, so the edit must still exist when the
    // owner makes the button.
    return [&edit, request](ComponentOwner& owner) -> LayoutItem {
        return owner.Add<TRehberBtn>(edit.Name() + "_Rehber", edit, request);
    };
}

/// Keeps the button at the right end of its edit as the edit changes its size.
class InsideEdit : public QObject {
public:
    // As a child of the edit the filter is deleted with it. It places the button at once, without
    // waiting for a resize.
    InsideEdit(TRehberBtn& button, QLineEdit& edit) : QObject(&edit), button_(button), edit_(edit) { Place(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &edit_ && event->type() == QEvent::Resize)
            Place();
        // False lets the edit handle the resize itself as well.
        return false;
    }

private:
    void Place()
    {
        // An edit of 200 by 24 gets a square button of 24 at x = 176, and a right margin of 24
        // that keeps the text from running under it.
        const int side = edit_.height();
        button_.setGeometry(edit_.width() - side, 0, side, side);
        edit_.setTextMargins(0, 0, side, 0);
    }

    TRehberBtn& button_;
    QLineEdit& edit_;
};

} // namespace

void PlaceInside(TRehberBtn& button, QLineEdit& edit)
{
    button.setParent(&edit);
    // Without a cursor of its own the button would show the edit's text cursor.
    button.setCursor(Qt::ArrowCursor);
    // `setParent` hides a widget, so it has to be shown again.
    button.show();
    edit.installEventFilter(new InsideEdit(button, edit));
}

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
    // Both results are emptied first, so that a click that chooses nothing leaves no earlier
    // choice behind.
    LookupResultText().clear();
    ResultStr.clear();
    LookupRequest request = makeRequest_ ? makeRequest_() : Lookup;
    if (!request.Table.isEmpty() && !request.Columns.empty()) {
        request.MultipleChoice = ChoosesSeveral(request);
        request.ControlName = WindowNameOf(*this) + "." + Name();
        ResultStr = RehberCagir(request);
        // An empty result of a lookup for several rows empties the edit directly; any other result
        // goes through `SetControlText`.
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
