/*
 * Loads the uniform chart of accounts once from an embedded tab-separated resource and lists it as
 * a report, with one map serving both lookups and rows.
 */
#include "ledger/trialbalances/uniform_chart.h"

#include "platform/turkish_text.h"
#include "reporting/result/report_writer.h"
#include "ui/links/link_action.h"

namespace tavelmor {

const QMap<QString, THesapBilgi>& UniformChart()
{
    static const auto chart = [] {
        QMap<QString, THesapBilgi> accounts;
        for (const QString& line : ReadTextFile(":/ledger/trialbalances/uniform_chart.tsv").split('\n')) {
            // The fields are code, allowed sides and name. A line with another number of fields,
            // such as an empty last one, is skipped, and a repeated code keeps its last line.
            if (const QStringList fields = line.split('\t'); fields.size() == 3)
                accounts[fields[0]] = {fields[2], fields[1].contains('B'), fields[1].contains('A')};
        }
        return accounts;
    }();
    return chart;
}

void WriteUniformChart(ReportWriter& report)
{
    const auto mark = [](bool allowed) { return ReportCell(allowed ? "" : "X").With(look::Center); };
    report.SetColumns({TextColumn(503).Linked(ActMuplan), TextColumn(706), TextColumn(2313), TextColumn(2314)});
    report.Titles();
    for (const auto& [code, account] : UniformChart().asKeyValueRange())
        report.Line({code, account.HesapAdi, mark(account.BorcBakiye), mark(account.AlacakBakiye)});
}

} // namespace tavelmor
