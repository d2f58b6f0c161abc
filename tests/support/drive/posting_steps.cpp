// Steps that post a document of another module to the books, as that module's save does: inside its own transaction,
// through the provider that the company's settings choose.

#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/posting/posting_line.h"
#include "ledger/posting/provider.h"
#include "platform/errors.h"
#include "support/document_lines.h"
#include "support/drive/scenario.h"

namespace tavelmor {
namespace {

/// `post KEY 2025-03-05 CB 600-01-001 1000 391-01-001 200`: the document's lines, each an account and an amount;
/// `12,34*2000` stands for 2.000 lines of 12,34. `post KEY 2025-03-05 CB currency 1 34,5 ...` posts a document in
/// currency 1 at the rate typed on it, 34,5, and `currency 1 daily` at the rate of its day, as the rates give it: as a
/// commercial document does, each line carries that currency and its amount divided by the rate, as the currency
/// amount. With `again`, the document was posted before, and its earlier
/// postings are replaced or reversed as the settings say; without lines, the document is cancelled. A refusal is
/// shown as the module's save shows it, for `told` to claim.
void Post(Scenario& scenario, QString rest, bool again)
{
    const QString key = TakeWord(rest);
    // An empty key names no document, so that the step would post and cancel nothing.
    if (key.isEmpty())
        scenario.Fail("post KEY DATE CODE ACCOUNT AMOUNT...");
    std::vector<Enteg_rec> lines;
    QDate date;
    QString code;
    if (!rest.isEmpty()) {
        date = QDate::fromString(TakeWord(rest), Qt::ISODate);
        code = TakeWord(rest);
        if (!date.isValid() || code.isEmpty())
            scenario.Fail("post KEY DATE CODE ACCOUNT AMOUNT...");
    }
    int currency = 0;
    Decimal rate;
    if (rest.startsWith(u"currency ")) {
        TakeWord(rest);
        bool number = false;
        currency = TakeWord(rest).toInt(&number);
        const QString typed = TakeWord(rest);
        const std::optional<Decimal> given =
            typed == "daily"
                ? SelectValue("SELECT KURBUL(:doviz, :tarih, 0, 0)", {{"doviz", currency}, {"tarih", date}}).AsDecimal()
            : typed.contains(u'.') ? std::nullopt
                                   : Decimal::Parse(QString(typed).replace(u',', u'.'));
        if (!number || currency < 1 || !given || *given <= Decimal())
            scenario.Fail("post KEY DATE CODE currency NUMBER RATE|daily ACCOUNT AMOUNT...: " + typed);
        rate = *given;
    }
    while (!rest.isEmpty()) {
        const QString account = TakeWord(rest);
        const QString figure = TakeWord(rest);
        // As typed into an amount's field, without the dots of thousands, which would read as a fraction here.
        const QString typed = figure.section(u'*', 0, 0);
        const std::optional<Decimal> amount =
            typed.contains(u'.') ? std::nullopt : Decimal::Parse(QString(typed).replace(u',', u'.'));
        const int count = figure.contains(u'*') ? figure.section(u'*', 1).toInt() : 1;
        if (!amount || count < 1)
            scenario.Fail("not an amount, as 1000 or 12,34*2000: " + figure);
        for (int index = 0; index < count; ++index) {
            Enteg_rec line = DocumentLine(code, key, date, account, *amount, "Belge " + key);
            if (currency != 0) {
                line.Doviz_Tipi = currency;
                line.DovTut = amount->Abs() / rate;
            }
            EntegRecTamamla(line);
            lines.push_back(line);
        }
    }
    // Only a document posted before may go without lines, as its cancellation.
    if (lines.empty() && !again)
        scenario.Fail("post KEY DATE CODE ACCOUNT AMOUNT...: a first posting has lines");
    try {
        Transaction transaction;
        const auto provider = TOrvantakProviderFactory::createARProvider({.InTransaction = true});
        if (again)
            provider->ProcessOldRecord(key);
        for (const Enteg_rec& line : lines)
            provider->AddToAccList(line);
        provider->ProcessNewRecord(Session().GetSubeKodu());
        transaction.Commit();
    } catch (const EAbort& abort) {
        scenario.Fail("the posting was stopped: " + abort.Message);
    } catch (const Exception& error) {
        // As the module's save shows it: a refusal that no `told` claims fails the run.
        ShowException(error);
    }
}

const Step steps[] = {
    {"post", [](Scenario& scenario, QString rest) { Post(scenario, rest, false); }},
    {"repost", [](Scenario& scenario, QString rest) { Post(scenario, rest, true); }},
};

} // namespace
} // namespace tavelmor
