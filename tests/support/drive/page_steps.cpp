// Steps on a window's HTML page, whose fields are elements of the page rather than controls.

#include "support/drive/page_steps.h"
#include "support/drive/scenario.h"
#include "ui/html/dom_bridge.h"
#include "ui/html/web_browser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace tavelmor {
namespace {

/// Notes that a window or dialog has shown since it was made.
class WindowShown : public QObject {
public:
    WindowShown() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        const auto* widget = object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
        if (event->type() == QEvent::Show && widget &&
            (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog))
            seen = true;
        return false;
    }
    bool seen = false;
};

TKovWebBrowser& PageOf(Scenario& scenario)
{
    return scenario.Find<TKovWebBrowser>("Wb");
}

QString Json(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

/// What the bridge counted, for a wait in vain for `number` commands of `page`.
QString PageCommandsSeen(const QPointer<TKovWebBrowser>& browser, const QString& page, int number)
{
    QString seen = QString("asked for %1 of page %2").arg(number).arg(page);
    if (!browser)
        return seen + "; the browser is gone";
    DomBridge& bridge = browser->Dom();
    QStringList pages;
    for (auto each = bridge.HandledByPage().cbegin(); each != bridge.HandledByPage().cend(); ++each)
        pages << QString("%1=%2").arg(each.key()).arg(each.value());
    pages.sort();
    seen += QString("; handled %1 of it; handled by page: %2; %3 waiting%4%5; browser %6")
                .arg(bridge.HandledOf(page))
                .arg(pages.isEmpty() ? "none" : pages.join(' '))
                .arg(bridge.WaitingCount())
                .arg(bridge.Handling() ? ", handling one" : "", browser->Evaluating() ? ", evaluating" : "",
                     browser->isVisible() ? "shown" : "hidden");
    if (browser->Evaluating())
        return seen;
    const QString showing = browser->Evaluate(R"((() => {
        const counted = document.documentElement.dataset;
        return (counted.tavelmorPage || '') + ' ' + (counted.tavelmorSent || '0');
    })())");
    const QString showingPage = showing.section(' ', 0, 0);
    return seen + QString("; the page showing is %1, which sent %2; the page asked for %3")
                      .arg(showingPage.isEmpty() ? "unnamed" : showingPage, showing.section(' ', 1, 1),
                           showingPage == page ? "still shows" : "is gone");
}

} // namespace

QString OnPageElement(Scenario& scenario, TKovWebBrowser& browser, const QString& id, const QString& body)
{
    const QString answer = browser.Evaluate(QString(R"((() => {
        let e = null;
        for (const each of document.querySelectorAll('[id]'))
            if (!e && each.id.toLowerCase() === %1.toLowerCase()) e = each;
        if (!e) return 'none';
        if (e.disabled) return 'disabled';
        const on = kind => e.dispatchEvent(new FocusEvent(kind, {bubbles: kind === 'focusin'}));
        %2
        const counted = document.documentElement.dataset;
        return 'sent ' + (counted.tavelmorSent || '0') + ' ' + (counted.tavelmorPage || '');
    })())")
                                                .arg(Json(id), body));
    if (answer.startsWith("sent ")) {
        const QStringList sent = answer.mid(5).split(' ');
        const int number = sent.value(0).toInt();
        const QString page = sent.value(1);
        // A command may close the page's window, and its browser with it.
        const QPointer<TKovWebBrowser> alive(&browser);
        scenario.WaitUntil([&] { return !alive || alive->Dom().HandledOf(page) >= number; }, "the page's commands",
                           [&] { return PageCommandsSeen(alive, page, number); });
    }
    return answer;
}

void AwaitPageKeyboard(Scenario& scenario, TKovWebBrowser& browser)
{
    // Only a page that its window gives the keyboard to, in the window that has it: a page whose window keeps the
    // keyboard on a control of its own hears nothing, nor does one whose window has not been given it back since
    // another window closed.
    QWidget* window = browser.window();
    const QWidget* focus = window->focusWidget();
    if (!browser.isVisible() || !window->isActiveWindow() || !focus ||
        (focus != &browser && !browser.isAncestorOf(focus)))
        return;
    const QPointer<TKovWebBrowser> alive(&browser);
    const QString look = R"((() => {
        const counted = document.documentElement.dataset;
        return JSON.stringify([document.hasFocus(), counted.tavelmorPage || '', Number(counted.tavelmorSent || 0)]);
    })())";
    QString page;
    int sent = 0;
    scenario.WaitUntil(
        [&] {
            if (!alive)
                return true;
            if (alive->Evaluating())
                return false;
            const QJsonArray state = QJsonDocument::fromJson(alive->Evaluate(look).toUtf8()).array();
            page = state.at(1).toString();
            sent = state.at(2).toInt();
            return state.at(0).toBool();
        },
        "the page to have the keyboard that its window gave it");
    scenario.WaitUntil([&] { return !alive || alive->Dom().HandledOf(page) >= sent; }, "the page's commands",
                       [&] { return PageCommandsSeen(alive, page, sent); });
}

QString TypeIntoPageField(Scenario& scenario, TKovWebBrowser& browser, const QString& id, const QString& text)
{
    return OnPageElement(
        scenario, browser, id,
        QString("e.focus(); on('focusin'); e.value = %1; e.dispatchEvent(new Event('input')); on('blur');")
            .arg(Json(text)));
}

namespace {

/// Runs the script's body with `e`, the page's element of that id in any case; 'none' when there is none.
QString OnFoundElement(TKovWebBrowser& browser, const QString& id, const QString& body)
{
    return browser.Evaluate(QString(R"((() => {
        const e = [...document.querySelectorAll('[id]')].find(each => each.id.toLowerCase() === %1.toLowerCase());
        if (!e) return 'none';
        %2
    })())")
                                .arg(Json(id), body));
}

/// Whether the element, where it is a button, is drawn faded: one drawn as usual draws clicks that do nothing.
bool Faded(TKovWebBrowser& browser, const QString& id)
{
    return OnFoundElement(
               browser, id,
               "return e.tagName !== 'BUTTON' || parseFloat(getComputedStyle(e).opacity) < 1 ? 'yes' : 'no';") == "yes";
}

void OnElement(Scenario& scenario, const QString& id, const QString& body)
{
    const QString answer = OnPageElement(scenario, PageOf(scenario), id, body);
    if (answer == "none")
        scenario.Fail("the page has no " + id);
    if (answer == "disabled")
        scenario.Fail(id + " is disabled");
}

/// The boxes in which the authority's form takes a field of a page's definition, in millimetres from the paper's
/// corner: one box, or the lira's and the kuruş's of an amount written in two. Read from the definition itself, so
/// that a print is held to where the form has its boxes rather than to where the program thinks it puts them.
QList<QRectF> PrintedBoxes(Scenario& scenario, const QString& form, const QString& field)
{
    QFile file(":/declarations/pages/definitions/" + form + ".xml");
    if (!file.open(QIODevice::ReadOnly))
        scenario.Fail("no definition " + form);
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"Col")
            continue;
        const QXmlStreamAttributes col = reader.attributes();
        if (col.value("Id").compare(field, Qt::CaseInsensitive) != 0)
            continue;
        const auto number = [&](const char* name) { return col.value(name).toDouble(); };
        const double x = number("PosX") + number("PosDecX") / 1000, y = number("PosY") + number("PosDecY") / 1000;
        const double width = number("PosLen");
        const QString split = col.value("YkrSupport").toString().toLower();
        if (col.value("DataTyp") == u"Dbl" && (split == "true" || split == "1"))
            return {QRectF(x, y, width - 10, 4), QRectF(x + width - 10, y, 9, 4)};
        return {QRectF(x, y, width, 4)};
    }
    scenario.Fail(form + " has no field " + field);
    return {};
}

/// The words of a PDF's first page with their places in millimetres, as a reader of the file finds them.
QList<std::pair<QRectF, QString>> PrintedWords(Scenario& scenario, const QString& pdf)
{
    QProcess reader;
    reader.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    if (!reader.waitForFinished() || reader.exitCode() != 0)
        scenario.Fail("pdftotext cannot read " + pdf);
    const QString page = QString::fromUtf8(reader.readAllStandardOutput());
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    constexpr double millimetre = 72 / 25.4;
    QList<std::pair<QRectF, QString>> words;
    for (auto match = word.globalMatch(page); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const auto at = [&](int index) { return found.captured(index).toDouble() / millimetre; };
        QString text = found.captured(5);
        text.replace("&lt;", "<")
            .replace("&gt;", ">")
            .replace("&quot;", "\"")
            .replace("&#39;", "'")
            .replace("&amp;", "&");
        words.append({QRectF(QPointF(at(1), at(2)), QPointF(at(3), at(4))), text});
    }
    return words;
}

/// What the page's field shows; a check box shows "on" or "off".
QString ShownValue(Scenario& scenario, const QString& id)
{
    AwaitPageKeyboard(scenario, PageOf(scenario));
    const DomPage page = PageOf(scenario).Dom().Read();
    const DomElement* element = page.Find(id);
    if (!element)
        scenario.Fail("the page has no " + id);
    return element->type == "checkbox" ? QString(element->checked ? "on" : "off") : element->value;
}

const Step steps[] = {
    // Enters the page's field, types the value and leaves it, as a user does.
    {"pageset",
     [](Scenario& scenario, QString rest) {
         const QString id = TakeWord(rest);
         AwaitPageKeyboard(scenario, PageOf(scenario));
         const QString answer = TypeIntoPageField(scenario, PageOf(scenario), id, Unquoted(rest));
         if (answer == "none")
             scenario.Fail("the page has no " + id);
         if (answer == "disabled")
             scenario.Fail(id + " is disabled");
     }},
    {"pageclick", [](Scenario& scenario, QString rest) { OnElement(scenario, TakeWord(rest), "e.click();"); }},
    // The field hears that it was left, as the engine tells it late that the keyboard went to a control of the window
    // after the window's own leave gave the field the focus back; waits for the window to handle what it sent.
    {"pageleft", [](Scenario& scenario, QString rest) { OnElement(scenario, TakeWord(rest), "on('blur');"); }},
    // The field takes the keyboard, as a click into it gives it, and the window has handled what its entry sent:
    // Tab pressed through a page may still be on its way when the next step looks.
    {"pageenter",
     [](Scenario& scenario, QString rest) { OnElement(scenario, TakeWord(rest), "e.focus(); on('focusin');"); }},
    // Follows the link inside the element, as a click on an annex's line does, and waits for the window that it opens,
    // but not for it to close: the check of the field that the click leaves may come first.
    {"pagelink",
     [](Scenario& scenario, QString rest) {
         const QString id = TakeWord(rest);
         const WindowShown shown;
         const QString answer = OnFoundElement(PageOf(scenario), id, R"(
             const link = e.querySelector('a[href]');
             if (!link) return 'none';
             link.click();
             return 'done';)");
         if (answer != "done")
             scenario.Fail("the page has no link in " + id);
         scenario.WaitUntil([&] { return shown.seen; }, "the window that the link opens");
     }},
    // Scrolls the page until the element is at its top (or that many pixels down), and gives the page a moment to
    // paint it, for a picture.
    {"pagescroll",
     [](Scenario& scenario, QString rest) {
         const QString id = TakeWord(rest);
         bool pixels = false;
         const int down = id.toInt(&pixels);
         const QString answer =
             pixels ? PageOf(scenario).Evaluate(QString("window.scrollTo(0, %1); 'done'").arg(down))
                    : OnFoundElement(PageOf(scenario), id, "e.scrollIntoView({block: 'start'}); return 'done';");
         if (answer != "done")
             scenario.Fail("the page has no " + id);
         QElapsedTimer painted;
         painted.start();
         scenario.WaitUntil([&] { return painted.elapsed() > 400; }, "the page to be painted");
     }},
    // "pagewidth": the page has nothing to scroll to sideways; the parts that run past its right edge are told.
    {"pagewidth",
     [](Scenario& scenario, QString) {
         const QString past = PageOf(scenario).Evaluate(R"((function() {
             const room = document.documentElement.clientWidth;
             if (document.documentElement.scrollWidth <= room)
                 return '';
             const parts = [];
             for (const table of document.querySelectorAll('body > table, body > form > table'))
                 if (table.getBoundingClientRect().right > room)
                     parts.push((table.id || 'a table') + ' to ' + Math.round(table.getBoundingClientRect().right));
             return 'the page takes ' + document.documentElement.scrollWidth + ' pixels in ' + room + ': ' +
                    parts.join(', ');
         })())");
         if (!past.isEmpty())
             scenario.Fail(past);
     }},
    // The page's element that has the focus, as the page's script sees it.
    {"pagefocused",
     [](Scenario& scenario, QString rest) {
         AwaitPageKeyboard(scenario, PageOf(scenario));
         // Keys typed into the page move its focus when its engine gets to them, which may be after their step.
         const QString wanted = Unquoted(rest.trimmed());
         const auto active = [&] { return PageOf(scenario).Dom().Read().ActiveId(); };
         if (active() != wanted)
             HandleEventsUntil([&] { return active() == wanted; }, 5000);
         AwaitPageKeyboard(scenario, PageOf(scenario));
         scenario.Expect(active(), wanted);
     }},
    // "pagedisabled ID...": each of the page's elements is there and takes neither typing nor a click; a button shows
    // it faded, as the user would otherwise take it for one to press.
    {"pagedisabled",
     [](Scenario& scenario, QString rest) {
         const DomPage page = PageOf(scenario).Dom().Read();
         for (const QString& id : rest.split(u' ', Qt::SkipEmptyParts)) {
             const DomElement* element = page.Find(id);
             if (!element)
                 scenario.Fail("the page has no " + id);
             else if (!element->disabled)
                 scenario.Fail(id + " is enabled");
             else if (!Faded(PageOf(scenario), id))
                 scenario.Fail(id + " is disabled, but looks like a button to press");
         }
     }},
    // The value that the page's field shows; a check box shows "on" or "off".
    {"pageshows",
     [](Scenario& scenario, QString rest) {
         const QString id = TakeWord(rest);
         scenario.Expect(ShownValue(scenario, id), Unquoted(rest));
     }},
    // "pagefigure ID 7.500": the figure that the page's field shows, with its thousands' points or without them: the
    // field that holds the keyboard shows an amount as typed, 7500, and grouped once it is left, and which it shows
    // after a button was clicked depends on whether the page's word that the field was left came before the click's
    // work or after it.
    {"pagefigure",
     [](Scenario& scenario, QString rest) {
         const QString id = TakeWord(rest);
         scenario.Expect(ShownValue(scenario, id).remove(u'.'), Unquoted(rest).remove(u'.'));
     }},
    // "pagealign ID left" (or "right", "center"): where the field's text stands within it.
    {"pagealign",
     [](Scenario& scenario, QString rest) {
         const QString id = TakeWord(rest);
         const QString answer = OnFoundElement(PageOf(scenario), id, R"(
             const align = getComputedStyle(e).textAlign;
             return align === 'start' ? 'left' : align === 'end' ? 'right' : align;)");
         if (answer == "none")
             scenario.Fail("the page has no " + id);
         scenario.Expect(answer, rest.trimmed());
     }},
    // "pagecolumn ID ID...": the elements' left edges stand at one x, as the fields of a column of the form do.
    {"pagecolumn",
     [](Scenario& scenario, QString rest) {
         const QStringList ids = rest.split(u' ', Qt::SkipEmptyParts);
         QStringList edges;
         for (const QString& id : ids) {
             const QString left =
                 OnFoundElement(PageOf(scenario), id, "return String(Math.round(e.getBoundingClientRect().left));");
             if (left == "none")
                 scenario.Fail("the page has no " + id);
             edges << left;
         }
         for (int index = 1; index < ids.size(); ++index) {
             if (edges[index] != edges[0])
                 scenario.Fail(ids[index] + " stands at " + edges[index] + ", " + ids[0] + " at " + edges[0]);
         }
     }},
    // "pagebutton ID...": the lookup button that follows each field stands at its right, a few pixels away at most,
    // and alongside it rather than under it.
    {"pagebutton",
     [](Scenario& scenario, QString rest) {
         for (const QString& id : rest.split(u' ', Qt::SkipEmptyParts)) {
             const QString answer = OnFoundElement(PageOf(scenario), id, R"(
                 const button = e.nextElementSibling;
                 if (!button || button.tagName !== 'BUTTON') return 'no button';
                 const field = e.getBoundingClientRect();
                 const place = button.getBoundingClientRect();
                 const gap = place.left - field.right;
                 if (gap >= -0.5 && gap <= 8 && place.top < field.bottom && place.bottom > field.top) return 'beside';
                 return 'at ' + Math.round(place.left) + ',' + Math.round(place.top) + ', the field at ' +
                        Math.round(field.left) + ',' + Math.round(field.top) + ' to ' + Math.round(field.right) + ',' +
                        Math.round(field.bottom);)");
             if (answer == "none")
                 scenario.Fail("the page has no " + id);
             else if (answer == "no button")
                 scenario.Fail("no button follows " + id);
             else if (answer != "beside")
                 scenario.Fail("the button of " + id + " stands " + answer);
         }
     }},
    // "printed FILE FORM FIELD TEXT": what the printed page FILE shows in the boxes that the definition FORM gives
    // FIELD on the authority's form (printed without margins): the words of each box joined by a space, an amount's
    // lira and kuruş as "1.234 56", "" for nothing.
    {"printed",
     [](Scenario& scenario, QString rest) {
         const QString pdf = TakeWord(rest);
         const QString form = TakeWord(rest);
         const QString field = TakeWord(rest);
         const QList<std::pair<QRectF, QString>> words = PrintedWords(scenario, pdf);
         QStringList shown;
         for (const QRectF& box : PrintedBoxes(scenario, form, field)) {
             // A word stands in a box when its top is in the box's line and it lies within the box's width.
             const QRectF within = box.adjusted(-0.3, -0.3, 0.3, 0);
             QStringList inBox;
             for (const auto& [place, text] : words) {
                 if (place.top() >= within.top() && place.top() < within.bottom() && place.left() >= within.left() &&
                     place.right() <= within.right())
                     inBox << text;
             }
             if (!inBox.isEmpty())
                 shown << inBox.join(' ');
         }
         scenario.Expect(shown.join(' '), Unquoted(rest.trimmed()));
     }},
    // "pagerows NAME => a|b; c|d": the rows of the named view's page that hold no table of their own, each cell's
    // text as it shows, a row of a class led by its class and a colon, as "toplam:||Fiş Toplamı|1.200,00|".
    {"pagerows",
     [](Scenario& scenario, QString rest) {
         if (!rest.contains("=>"))
             scenario.Fail("pagerows NAME => a|b; c|d");
         TKovWebBrowser& browser = scenario.Find<TKovWebBrowser>(rest.section("=>", 0, 0).trimmed());
         const QString rows = browser.Evaluate(R"((() => [...document.querySelectorAll('tr')]
             .filter(row => !row.querySelector('table'))
             .map(row => (row.className ? row.className + ':' : '') +
                         [...row.cells].map(cell => cell.innerText.trim()).join('|'))
             .join('; '))())");
         scenario.Expect(rows, rest.section("=>", 1).trimmed());
     }},
    // "pagelost NAME": the process that draws the named view's page ends, as one that ran out of memory does.
    {"pagelost",
     [](Scenario& scenario, QString name) {
         TKovWebBrowser& browser = scenario.Find<TKovWebBrowser>(name.trimmed());
         browser.NavigateUrl("chrome://crash");
     }},
};

} // namespace
} // namespace tavelmor
