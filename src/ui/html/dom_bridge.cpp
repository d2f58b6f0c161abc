/*
 * Keeps a copy of a browser page's elements that have an id, and queues the commands that the page
 * sends. Read fills a DomPage with one script; its setters change the copy and log each change,
 * and Write replays that log on the live page in one more script. The other way, messages and
 * links to embedded addresses enter a queue in Received, and Dispatch hands them to OnCommand one
 * by one. Handled numbers are kept by page, so that Flush can compare them with the page's own
 * count of what it sent.
 */
#include "ui/html/dom_bridge.h"

#include "platform/widgets/nested_wait.h"
#include "ui/html/web_browser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace tavelmor {

namespace {

QString Key(const QString& id)
{
    // The map is filled and searched with this one form, so "TxtAd" and "TXTAD" meet in the same
    // entry. QString::toLower ignores the system's locale, as toLowerCase does in kFindScript.
    return id.toLower();
}

/// The page's elements by id in any case, as the script of a read or a write finds them.
constexpr const char* kFindScript = R"(
    const byId = new Map();
    for (const e of document.querySelectorAll('[id]'))
        if (!byId.has(e.id.toLowerCase())) byId.set(e.id.toLowerCase(), e);
    const find = id => byId.get(String(id).toLowerCase());
)";

QString JsonText(const QJsonValue& value)
{
    // A JSON document has an array or an object at its root, so a bare value is wrapped in an
    // array and the two brackets are cut off again: the id ad goes through ["ad"] and comes out as
    // "ad" with its quotes, a literal that can stand in a script.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

} // namespace

// The count and the page's name sit on the root element, so a newly loaded document starts again
// at 1 under a new name, even at the same address. Starting at 1 leaves 0 free for links, which
// are not counted.
const char* const DomBridge::kCommandScript = R"(function tavelmorCommand(text) {
    const counted = document.documentElement.dataset;
    counted.tavelmorSent = Number(counted.tavelmorSent || 0) + 1;
    counted.tavelmorPage = counted.tavelmorPage || String(Date.now()) + String(Math.random()).slice(2);
    window.tavelmor.postMessage({command: String(text), page: counted.tavelmorPage, number: Number(counted.tavelmorSent)});
})";

bool DomPage::Has(const QString& id) const
{
    return elements_.contains(Key(id));
}

// The pointer leads into this page's own map, so it must not outlive the DomPage.
const DomElement* DomPage::Find(const QString& id) const
{
    const auto found = elements_.constFind(Key(id));
    return found == elements_.cend() ? nullptr : &*found;
}

const DomElement& DomPage::Element(const QString& id) const
{
    if (const DomElement* element = Find(id))
        return *element;
    throw EDomElement(QString("Sayfada \"" + id + "\" öğesi yok."));
}

QString DomPage::Value(const QString& id) const
{
    return Element(id).value;
}

QStringList DomPage::Ids() const
{
    return order_;
}

DomElement* DomPage::Writable(const QString& id)
{
    const auto found = elements_.find(Key(id));
    if (found == elements_.end())
        throw EDomElement(QString("Sayfada \"" + id + "\" öğesi yok."));
    return &*found;
}

void DomPage::Change(const QString& what, const QString& id, const QJsonValue& value)
{
    // The id is logged as the page spells it. An unknown id raises while the entry is being built,
    // so the log stays as it was; for SetDisplayed this is the only check. Entries keep the order
    // of the calls, so of two values for one field the later wins on the page.
    changes_.append(QJsonArray{what, Writable(id)->id, value});
}

void DomPage::SetValue(const QString& id, const QString& value)
{
    Writable(id)->value = value;
    Change("value", id, value);
}

void DomPage::SetEditedValue(const QString& id, const QString& value)
{
    Writable(id)->value = value;
    // Differs from SetValue only in the kind that is logged: "edited" makes Write select the text
    // if the field is still the active one.
    Change("edited", id, value);
}

void DomPage::SetChecked(const QString& id, bool checked)
{
    Writable(id)->checked = checked;
    Change("checked", id, checked);
}

void DomPage::SetAttribute(const QString& id, const QString& name, const QString& value)
{
    // Keeps the copy in step with what Write does on the page: for "checked", an empty text or
    // "false" in any case clears the check, and any other text, such as "checked", sets it.
    if (name.compare("value", Qt::CaseInsensitive) == 0)
        Writable(id)->value = value;
    else if (name.compare("checked", Qt::CaseInsensitive) == 0)
        Writable(id)->checked = value.compare("false", Qt::CaseInsensitive) != 0 && !value.isEmpty();
    Change("attribute", id, QJsonArray{name, value});
}

void DomPage::SetTitle(const QString& id, const QString& title)
{
    Writable(id)->title = title;
    Change("title", id, title);
}

void DomPage::SetBorderColor(const QString& id, const QString& color)
{
    Writable(id)->borderColor = color;
    Change("border", id, color);
}

void DomPage::SetDisplayed(const QString& id, bool displayed)
{
    // DomElement has no field for this, so it goes to the log alone.
    Change("display", id, displayed);
}

void DomPage::Focus(const QString& id)
{
    // Takes the page's spelling of the id, as Read does, so ActiveId can be compared with Ids
    // whatever case the caller used.
    active_ = Writable(id)->id;
    Change("focus", id);
}

void DomPage::Select(const QString& id)
{
    active_ = Writable(id)->id;
    Change("select", id);
}

DomBridge::DomBridge(TKovWebBrowser& browser) : browser_(browser)
{
    browser_.OnWebMessageReceived += [this](const QString& json) {
        // Text that is not a JSON object gives an empty one, and without a string in "command" the
        // message is passed over. A missing number reads as 0, which is handled but not counted.
        const QJsonObject message = QJsonDocument::fromJson(json.toUtf8()).object();
        const QJsonValue command = message.value("command");
        if (command.isString())
            Received({command.toString(), message.value("page").toString(), message.value("number").toInt()});
    };
    browser_.OnBeforeNavigate2 += [this](const QUrl& url, bool& cancel) {
        if (url.scheme() != QUrl(kEmbeddedFiles).scheme())
            return;
        cancel = true;
        // "%EkAlan%Ek1" stays as the page wrote it.
        Received({QUrl::fromPercentEncoding(url.toString(QUrl::FullyEncoded).toUtf8())});
    };
}

void DomBridge::Received(Waiting command)
{
    waiting_.push_back(std::move(command));
    // The engine waits for the end of the call that brought the command before it runs a script on the page, and
    // the handler will read the page.
    QTimer::singleShot(0, &browser_, [this] { Dispatch(); });
}

void DomBridge::Dispatch()
{
    // Returning here loses no command: the loop of the outer Dispatch takes what came during a
    // handler, and the browser's Evaluate posts another Dispatch when its last script has
    // delivered.
    if (handling_ || browser_.Evaluating())
        return;
    handling_ = true;
    // Busy as a window is while it runs: a handler that reads the page waits in the event loop, where whoever drives
    // the window must not go on before the handler is done, nor before the window's work that called for it is.
    const bool busy = browser_.property("busy").toBool();
    browser_.setProperty("busy", true);
    while (!waiting_.empty()) {
        // Taken out of the queue before its handler runs, because the handler may call
        // DropWaiting, which empties the queue. It is counted only afterwards, so that Flush does
        // not go on before the work is done.
        const Waiting command = waiting_.front();
        waiting_.pop_front();
        Guarded([&] { OnCommand(command.command); });
        Counted(command);
    }
    handling_ = false;
    // Back to the earlier value rather than to false, as the window may have been busy with its
    // own work when this began.
    browser_.setProperty("busy", busy);
}

// Left uncounted, the dropped numbers could keep HandledOf below what the page says it sent, and
// the next Flush would wait out its whole time.
void DomBridge::DropWaiting()
{
    // They count as handled: nothing is left to do for them.
    for (const Waiting& command : waiting_)
        Counted(command);
    waiting_.clear();
}

void DomBridge::Counted(const Waiting& command)
{
    if (command.number == 0)
        return;
    // Keeps the table small: when a new page comes and 16 are held, only the one counted last
    // stays. A page forgotten here that sends again is simply entered with its new number, which
    // is higher than its old ones.
    if (!handled_.contains(command.page) && handled_.size() >= 16) {
        const int last = handled_.value(lastPage_);
        handled_.clear();
        handled_.insert(lastPage_, last);
    }
    int& handled = handled_[command.page];
    // The highest number stands. If command 3 drops 4 and 5 from the queue, these are counted
    // first, and 3, counted after its handler, must not take the 5 back.
    handled = std::max(handled, command.number);
    lastPage_ = command.page;
}

void DomBridge::Flush(bool leaveField)
{
    // Within a handler the wait would be in vain, as the handler's own command is not counted
    // until it returns.
    if (handling_ || browser_.Evaluating())
        return;
    // The page hears that its field was left for one of the window's controls later than the window may ask what it
    // sent, and the check of that field would come after the button's work. Left here, the field's own handlers run
    // at once and their commands are counted. A page that has heard of it already runs them no second time, as a
    // field left by a page without the focus tells nothing.
    const QWidget* focused = QApplication::focusWidget();
    if (leaveField || (focused && focused != &browser_ && !browser_.isAncestorOf(focused)))
        browser_.Evaluate(R"((() => {
            const e = document.activeElement;
            if (e && e !== document.body && e.blur) e.blur();
            return '';
        })())");
    // Asked after the field was left, so that the commands of its handlers are in the number. The
    // goal is then fixed: with 7 sent and 5 handled the loop ends at 7, whatever the page sends
    // later.
    const auto [page, sent] = SentByPage();
    const NestedWait wait;
    QElapsedTimer waited;
    waited.start();
    constexpr int longest = 2000;
    while (HandledOf(page) < sent && waited.elapsed() < longest) {
        // The time is checked between rounds, so a long handler is never cut short. User input is
        // held back, as a click let in here would start new work in the middle of the wait.
        Dispatch();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
}

int DomBridge::Sent()
{
    return SentByPage().second;
}

std::pair<QString, int> DomBridge::SentByPage()
{
    const QJsonArray sent = QJsonDocument::fromJson(browser_
                                                        .Evaluate(R"((() => {
        const counted = document.documentElement.dataset;
        return JSON.stringify([counted.tavelmorPage || '', Number(counted.tavelmorSent || 0)]);
    })())")
                                                        .toUtf8())
                                .array();
    // Without a page the reply is empty, and this gives an empty name and 0, so Flush has nothing
    // to wait for.
    return {sent.at(0).toString(), sent.at(1).toInt()};
}

DomPage DomBridge::Read()
{
    // Each element travels as an array without names, so the order in the script must match e[0]
    // to e[7] below. Where an id occurs twice, the first element in the document is the one read.
    const QString script = QString(R"((() => {%1
        const elements = [];
        for (const [, e] of byId)
            elements.push([e.id, e.tagName, e.tagName === 'INPUT' ? String(e.type).toLowerCase() : '',
                           e.value === undefined || e.value === null ? '' : String(e.value), e.title || '',
                           e.style ? e.style.borderColor : '', !!e.checked, !!e.disabled]);
        const active = document.activeElement;
        return JSON.stringify({active: active && active.id ? active.id : '', elements});
    })())")
                               .arg(kFindScript);
    const QJsonObject read = QJsonDocument::fromJson(browser_.Evaluate(script).toUtf8()).object();
    DomPage page;
    page.active_ = read.value("active").toString();
    for (const QJsonValue& item : read.value("elements").toArray()) {
        const QJsonArray e = item.toArray();
        DomElement element{e[0].toString(), e[1].toString(), e[2].toString(), e[3].toString(),
                           e[4].toString(), e[5].toString(), e[6].toBool(),   e[7].toBool()};
        // The map sorts by lower-case id; this list keeps the order of the document for Ids.
        page.order_ << element.id;
        page.elements_.insert(Key(element.id), element);
    }
    return page;
}

void DomBridge::Write(DomPage& page)
{
    if (page.changes_.isEmpty())
        return;
    // An element that has left the page since the read is skipped, and the other changes still
    // apply.
    const QString script = QString(R"((changes => {%1
        for (const [what, id, value] of changes) {
            const e = find(id);
            if (!e) continue;
            switch (what) {
            case 'value': e.value = value; break;
            case 'edited':
                e.value = value;
                if (e === document.activeElement && e.select) e.select();
                break;
            case 'checked': e.checked = value; break;
            case 'attribute': {
                const [name, text] = value;
                e.setAttribute(name, text);
                if (name.toLowerCase() === 'value') e.value = text;
                if (name.toLowerCase() === 'checked') e.checked = text !== '' && text.toLowerCase() !== 'false';
                break;
            }
            case 'title': e.title = value; break;
            case 'border': e.style.borderColor = value; break;
            case 'display': e.style.display = value ? '' : 'none'; break;
            case 'focus': e.focus(); break;
            case 'select': e.focus(); if (e.select) e.select(); break;
            }
        }
        return '';
    })(%2))")
                               .arg(kFindScript, JsonText(page.changes_));
    // The script text already holds the changes. Emptying the log before the call keeps a second
    // Write of this page from sending them again, even when this call raises.
    page.changes_ = {};
    browser_.Evaluate(script);
}

// Asks the live page, not a DomPage, and gives an empty text for an unknown id where
// DomPage::Value raises.
QString DomBridge::InnerHtml(const QString& id)
{
    return browser_.Evaluate(
        QString("(() => {%1 const e = find(%2); return e ? e.innerHTML : ''; })()").arg(kFindScript, JsonText(id)));
}

void DomBridge::SetInnerHtml(const QString& id, const QString& html)
{
    // A DomPage read earlier does not learn of this; elements inside the new markup need a new
    // Read. All texts go in with a single arg call, which replaces the markers in one pass, so a
    // "%3" inside the id or the markup stays as it is.
    browser_.Evaluate(QString("(() => {%1 const e = find(%2); if (e) e.innerHTML = %3; return ''; })()")
                          .arg(kFindScript, JsonText(id), JsonText(html)));
}

} // namespace tavelmor
