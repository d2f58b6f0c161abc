#pragma once

#include "core/lib/lookup.h"
#include "ui/controls/combo_box.h"

#include <optional>

namespace tavelmor {

/// A free-text field whose list offers the values that its column holds already. They are read when the list first
/// opens. Ctrl+Right repeats the last value; Ctrl+Down opens the quick view.
class TDBDistCombo : public TKovComboBox {
public:
    explicit TDBDistCombo(TDataSource& source, const Options& options = {});

    /// The next opening of the list reads the values again.
    void ClearItems();
    /// An SQL condition on the rows that are read.
    void SetFilter(const QString& filter);

    /// By default the table of the bound query.
    QString TableName;
    /// 0 for no limit.
    int MaxDistincts = 0;
    QuickViewRequest QuickView;

protected:
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(KeyStroke& key) override;

private:
    void ReadValues();
    void Offer(const QStringList& values);

    QString filter_;
    std::optional<QString> lastValue_;
    bool listUpdated_ = false;
};

} // namespace tavelmor
