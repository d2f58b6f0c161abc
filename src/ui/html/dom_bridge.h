#pragma once

#include "platform/errors.h"
#include "platform/event.h"

#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QString>

#include <deque>

namespace tavelmor {

class TKovWebBrowser;

/// One element of a page that has an id, as it stood when the page was read.
struct DomElement {
    QString id;
    /// "INPUT", "SELECT", "TD" ...
    QString tag;
    /// An input's kind: "text", "checkbox", "radio"; empty for other elements.
    QString type;
    QString value;
    QString title;
    QString borderColor;
    bool checked = false;
    bool disabled = false;
};

/// The elements of a page by id, found in any case, as one read gave them. What is set here shows at once in what
/// this page reads, and reaches the browser with `DomBridge::Write`, all in one call.
class DomPage {
public:
    bool Has(const QString& id) const;
    /// Null for an id that the page lacks.
    const DomElement* Find(const QString& id) const;
    /// The element, or `EDomElement` naming the id.
    const DomElement& Element(const QString& id) const;
    QString Value(const QString& id) const;
    /// The element that held the keyboard, empty when none or one without an id.
    const QString& ActiveId() const { return active_; }
    QStringList Ids() const;

    void SetValue(const QString& id, const QString& value);
    /// The value of a field that the user has just entered, in the form it is edited in. Where the field still holds
    /// the keyboard as the value reaches it, all of it is chosen, as Tab into a field chooses it, so that what is typed
    /// next takes its place rather than going after it.
    void SetEditedValue(const QString& id, const QString& value);
    void SetChecked(const QString& id, bool checked);
    /// Also the value or the check of a field, as the markup's attribute of that name would give them.
    void SetAttribute(const QString& id, const QString& name, const QString& value);
    void SetTitle(const QString& id, const QString& title);
    void SetBorderColor(const QString& id, const QString& color);
    /// Shows the element or takes it off the page, whatever its display was.
    void SetDisplayed(const QString& id, bool displayed);
    void Focus(const QString& id);
    /// Focuses the field and selects its text.
    void Select(const QString& id);

    bool HasChanges() const { return !changes_.isEmpty(); }

private:
    friend class DomBridge;
    DomElement* Writable(const QString& id);
    void Change(const QString& what, const QString& id, const QJsonValue& value = {});

    QMap<QString, DomElement> elements_;
    QStringList order_;
    QString active_;
    QJsonArray changes_;
};

/// A page was asked for an element it does not have.
class EDomElement : public Exception {
public:
    using Exception::Exception;
};

/// Reads and writes a page's elements by id, and hands the window the page's commands one at a time, in the order
/// they were sent. A page sends one with the script function `tavelmorCommand(text)` (`kCommandScript`); a link or a
/// form of a page based at `kEmbeddedFiles` is a command too, its address the text. A command that comes while
/// another is being handled (a handler that reads the page or asks the user runs the event loop) waits for it.
class DomBridge {
public:
    explicit DomBridge(TKovWebBrowser& browser);

    /// Every element of the page that has an id, in one call.
    DomPage Read();
    /// Writes what was set on the page since it was read or last written, in one call.
    void Write(DomPage& page);
    QString InnerHtml(const QString& id);
    void SetInnerHtml(const QString& id, const QString& html);

    /// The text of the page's command, or the address that its link or form went to.
    Event<const QString&> OnCommand;

    /// How many of the page script's commands have been handled, of those that the page showing now sent; the page
    /// counts those it sent in the attribute "data-tavelmor-sent" of its root and names itself in "data-tavelmor-page"
    /// (`Sent`), so that a test can wait for the window to catch up. Each command carries its page and number, so that
    /// a page that sends before its engine tells that it has loaded is counted as well as one that sends later.
    int Handled() const { return HandledOf(lastPage_); }
    int HandledOf(const QString& page) const { return handled_.value(page); }
    /// The highest number handled of each page that the bridge still counts, what waits to be handled and whether a
    /// command is being handled: what a test that waited in vain tells.
    const QHash<QString, int>& HandledByPage() const { return handled_; }
    qsizetype WaitingCount() const { return qsizetype(waiting_.size()); }
    bool Handling() const { return handling_; }
    int Sent();
    /// Handles what the page has sent and not yet delivered, as the edit that a click on a window's button ends: for
    /// at most two seconds, and not from within a command's own handling. With `leaveField` the page's field is left
    /// even where the keyboard stays in the page, as a window that closes from a key typed there leaves it.
    void Flush(bool leaveField = false);
    /// Forgets the commands that wait: they came from a state of the page that the handler has just undone.
    void DropWaiting();
    /// Handles what waits, when nothing else is being handled.
    void Dispatch();

    /// Defines `tavelmorCommand(text)` for a page's script.
    static const char* const kCommandScript;

private:
    /// A command of the page's script is counted, by its page and its number there; a link's address (number 0) is not.
    struct Waiting {
        QString command;
        QString page;
        int number = 0;
    };
    void Received(Waiting command);
    void Counted(const Waiting& command);
    /// The page showing now and how many commands it sent.
    std::pair<QString, int> SentByPage();

    TKovWebBrowser& browser_;
    std::deque<Waiting> waiting_;
    bool handling_ = false;
    /// The highest number handled of each page lately shown: a handler that drops what waits counts those commands
    /// before its own, and a page that has gone may still be heard after the next.
    QHash<QString, int> handled_;
    QString lastPage_;
};

} // namespace tavelmor
