/*
 * Gives the printed books their common text cutting, page setup and announcement. A book sets up
 * its pages before it writes rows, and the announcement sends its messages one after another, each
 * under its own conditions.
 */
#include "ledger/books/book_printing.h"

#include "core/lib/operation_notices.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/services.h"
#include "platform/whole_characters.h"
#include "reporting/result/report_writer.h"
#include "ui/controls/controls.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Sirket{-192};
constexpr Message SayfaBoyuKisa{14901};
} // namespace msg

constexpr int kBookFontSize = 7;

} // namespace

QString TextChoice::Cut(const QString& text, int usualLength, int extra) const
{
    if (!shown)
        return {};
    // `extra` lengthens only a length the user typed: 10 with an extra of 5 keeps 15 characters,
    // while the usual length is used as it is.
    if (length > 0)
        return FirstCharacters(text, length + extra);
    return usualLength > 0 ? FirstCharacters(text, usualLength) : text;
}

QString TextChoice::Whole(const QString& text) const
{
    return shown ? text : QString();
}

void TieLengthToBox(TKovCheckBox& shown, TKovEdit& length)
{
    length.SetEnabled(shown.Checked());
    // The handler holds references to both controls, so they must live as long as it can be
    // called.
    shown.OnClick += [&shown, &length] { length.SetEnabled(shown.Checked()); };
}

void BeginBookPages(ReportWriter& report, int pageLength, std::function<void()> endPage)
{
    // A length of 3 is refused, while 4 leaves one line for the book; a page of 62 carries over
    // after 59.
    if (pageLength <= kPageEndLines)
        throw EPageTooShort(msg::SayfaBoyuKisa);
    if (!report.Layout.Taslak)
        report.Book.DefaultFontSize = kBookFontSize;
    report.Book.Page.PrintTitleRows = 0;
    // A spreadsheet program that fits a sheet to the page drops its page breaks, and a book's pages are its own.
    report.Book.Page.PrintScaleFitToPage = false;
    report.CarryOver(pageLength - kPageEndLines, std::move(endPage));
}

void AnnounceBook(const BookPrintedNotice& notice, Message title, QList<std::pair<Caption, QString>> facts)
{
    if (Session().SMSSistemiVar)
        notice.DefterBasimSMSGonder();
    notice.DefterBasimBildirimGonder();

    auto* notices = FindService<OperationNotices>();
    // The SMS and the notification have already gone out here, so the returns from this point skip
    // only the mail.
    if (!notices || !Session().EPostaSistemiVar)
        return;
    const NoticeRecipients recipients = notices->GetIslemAlicilari(NoticeOperation::BookPrinted);
    if (recipients.mail.isEmpty())
        return;
    facts.prepend({msg::Sirket, Session().GetSirketAdi()});
    QString rows;
    for (const auto& [label, value] : facts) {
        rows += QString(R"(<TR><TH ALIGN="Left">%1  </TH><TD>%2</TD></TR>)")
                    .arg(label.Text().toHtmlEscaped(), value.toHtmlEscaped());
    }
    // Both texts are filled in by one `arg` call, which does not search what it has inserted: a
    // "%1" within a company name or fact stays as it is.
    notices->SendMail(recipients, title.Text(),
                      QString(R"(<HTML><HEAD><TITLE>%1</TITLE></HEAD><BODY>)"
                              R"(<CENTER><TABLE Width="100%">%2</TABLE></CENTER></BODY></HTML>)")
                          .arg(title.Text().toHtmlEscaped(), rows));
}

} // namespace tavelmor
