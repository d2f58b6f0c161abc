#pragma once

#include <QMap>
#include <QString>

namespace tavelmor {

class ReportWriter;

/// A main account of the uniform chart, and the sides on which it may close the year.
struct THesapBilgi {
    QString HesapAdi;
    bool BorcBakiye = false;
    bool AlacakBakiye = false;
};

/// By code.
const QMap<QString, THesapBilgi>& UniformChart();
/// Lists it, marking the sides that an account may not close on.
void WriteUniformChart(ReportWriter& report);

} // namespace tavelmor
