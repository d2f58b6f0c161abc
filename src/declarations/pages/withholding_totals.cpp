/*
 * Recomputes the return's totals on the page that holds its lines. ChangesWithholdingTotals tells
 * from a field's id whether the totals depend on it, and WorkOutWithholdingTotals reads all lines
 * and deductions anew and writes the results back, so nothing is kept between calls. A field that
 * the page lacks reads as 0 and is not written.
 */
#include "declarations/pages/withholding_totals.h"

#include "core/lib/conversions.h"
#include "declarations/pages/page_text.h"
#include "ui/html/dom_bridge.h"

#include <QStringList>

namespace tavelmor::pages {

namespace {

const QStringList kDeductions{"txt5225", "txt4691", "txt5746"};

Decimal Amount(const DomPage& page, const QString& id)
{
    return page.Has(id) ? SafeStrToFloat(page.Value(id)) : Decimal();
}

void Write(DomPage& page, const QString& id, Decimal value)
{
    if (page.Has(id))
        page.SetValue(id, FormatAmount(value));
}

} // namespace

int WithholdingLineOf(const QString& id)
{
    const QString field = id.toLower();
    if (!field.startsWith("txt"))
        return 0;
    QString number = field.mid(3);
    if (number.endsWith(u'a') || number.endsWith(u'b'))
        number.chop(1);
    bool ok = false;
    const int line = number.toInt(&ok);
    return ok && number == QString::number(line) && line >= kFirstWithholdingLine && line <= kLastWithholdingLine ? line
                                                                                                                  : 0;
}

bool WithholdingLineCounts(const DomPage& page, int line)
{
    const QString id = QString("txt%1").arg(line);
    const QString code = page.Has(id) ? page.Value(id).trimmed() : QString();
    if (code.isEmpty())
        return false;
    bool number = false;
    const int value = code.toInt(&number);
    // A payment type that is no number counts as well.
    return !number || value < 301 || value > 303;
}

bool ChangesWithholdingTotals(const QString& id)
{
    return WithholdingLineOf(id) != 0 || kDeductions.contains(id.toLower());
}

void WorkOutWithholdingTotals(DomPage& page)
{
    Decimal gross;
    Decimal tax;
    for (int line = kFirstWithholdingLine; line <= kLastWithholdingLine; ++line) {
        if (!WithholdingLineCounts(page, line))
            continue;
        gross += Amount(page, QString("txt%1a").arg(line));
        tax += Amount(page, QString("txt%1b").arg(line));
    }
    Write(page, "txt17a", gross);
    Write(page, "txt17b", tax);
    Decimal deductions;
    for (const QString& id : kDeductions)
        deductions += Amount(page, id);
    Write(page, "txt19", tax > deductions ? tax - deductions : Decimal());
}

} // namespace tavelmor::pages
