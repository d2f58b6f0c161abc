#pragma once

// What the steps on a window's HTML page do, for walks that type into its fields themselves.

#include <QString>

namespace tavelmor {

class Scenario;
class TKovWebBrowser;

/// Runs the script `body` on the element `e` of that id, found in any case, and waits until the window has handled
/// what the page sent: "none" when the page has no such element, "disabled" when it is disabled, else "sent" and the
/// count of what the page sent.
QString OnPageElement(Scenario& scenario, TKovWebBrowser& browser, const QString& id, const QString& body);

/// Waits, when the page's window gives it the keyboard, until the page has it and the window has handled what the
/// page's focused field sent on being entered: the page hears of the keyboard later than the window moves it there,
/// the more so on a loaded machine, and until then its field shows what it showed before it was entered.
void AwaitPageKeyboard(Scenario& scenario, TKovWebBrowser& browser);

/// Enters the page's field, types the text and leaves it, as a user does; answers as `OnPageElement`.
QString TypeIntoPageField(Scenario& scenario, TKovWebBrowser& browser, const QString& id, const QString& text);

} // namespace tavelmor
