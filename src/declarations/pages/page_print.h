#pragma once

#include "declarations/pages/definition.h"

#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>

class QPainter;

namespace tavelmor {
class PrintJob;
}

namespace tavelmor::pages {

/// One text of a printed page, in millimetres from the paper's corner.
struct PrintedBox {
    QRectF box;
    QString text;
    Qt::Alignment alignment;
};

/// What a page of the definition puts on the authority's printed form: each input, check box and list that may be
/// printed, at its position shifted by the margins, 4 mm high. A text is centred ("Int"), on the left ("Str",
/// "DtTm", "Year") or on the right ("Dbl"); an amount whose lira and kuruş have boxes of their own ("YkrSupport")
/// is split into them, and an empty or zero one leaves them empty. The values are those the definition's cells hold,
/// as a save leaves them. Pages count from 1; raises with "Basım yapılırken hata oluştu." and the cause.
QList<PrintedBox> PagePrint(const Definition& definition, int sayfaNo, int leftMargin, int topMargin);
/// The type the boxes are printed in.
QFont PagePrintFont();
/// The paper the boxes are placed on.
QPageLayout PagePrintPaper();
/// Draws the boxes with a painter whose origin is the paper's corner.
void PaintPagePrint(QPainter& painter, const QList<PrintedBox>& boxes);
/// Prints the page's boxes in the job; raises as `PagePrint` does, the printer's failure too, and prints nothing then.
void PrintDefinitionPage(const Definition& definition, int sayfaNo, int leftMargin, int topMargin, PrintJob& job);

} // namespace tavelmor::pages
