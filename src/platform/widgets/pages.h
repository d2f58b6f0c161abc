#pragma once

#include "platform/widgets/control.h"

#include <QIcon>
#include <QTabWidget>

namespace tavelmor {

class TPageControl;

/// One page of a page control.
class TTabSheet : public QWidget, public Control {
public:
    explicit TTabSheet(const Caption& caption = {});

    TPageControl* PageControl() const;
    QString GetCaption() const override;
    void SetCaption(const Caption& caption) override;
    /// Whether the page is on offer, not whether it is in front.
    bool Visible() const override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    /// Turns to the page as the user does.
    void Click() override;
    bool IsContainer() const override;
    /// Shown on the tab before its caption; a null icon shows none.
    void SetIcon(const QIcon& icon);
    QIcon Icon() const { return icon_; }

    /// The page came to the front, by the user or by code.
    Event<> OnShow;

private:
    friend class TPageControl;
    void UpdateTab();

    QString caption_;
    QIcon icon_;
    bool tabVisible_ = true;
};

/// Pages behind tabs. Its text is the caption of the page in front.
class TPageControl : public QTabWidget, public Control {
public:
    TPageControl();

    /// Appends the page, or puts it at `index`.
    void AddPage(TTabSheet& page, int index = -1);
    int PageCount() const;
    TTabSheet* PageAt(int index) const;
    TTabSheet* ActivePage() const;
    int ActivePageIndex() const;
    /// From code: neither `OnChanging` nor `OnChange` fires.
    void SetActivePage(TTabSheet& page);
    /// As the user does: the active control is left, `OnChanging` may refuse, `OnChange` follows. False when refused.
    bool SelectPage(TTabSheet& page);
    /// As Ctrl+Tab and Ctrl+Shift+Tab.
    bool SelectNextPage(bool forward = true);
    /// Ctrl+Tab and Ctrl+Shift+Tab from a control: the innermost page control with tabs around it turns to its next
    /// page; past its last page, or before its first, the one around it turns instead, so that the keyboard reaches
    /// every page of the window, and past the window's last the outermost begins again. The pages within the page
    /// turned to begin at their first (at their last going back). False when no page control with tabs holds the
    /// control.
    static bool TurnPages(QWidget& from, bool forward);
    /// Without tabs the pages are the steps of a wizard.
    void SetTabsVisible(bool visible);
    /// Tabs that do not fit in one row go on in further rows, the row of the page in front next to it, instead of
    /// scrolling out of sight.
    void SetMultiLine(bool multiLine);
    bool MultiLine() const;
    /// Whether every tab on offer shows whole, none of them scrolled away or cut short.
    bool ShowsAllTabs() const;
    /// Where the tab of the page at `index` stands on the tab bar; empty for a hidden page.
    QRect TabRect(int index) const;

    QString Text() const override;
    void SetText(const QString& caption) override;
    void Input(const QString& caption) override;
    bool IsContainer() const override;

    /// Before the user leaves the page in front; set the argument to false to refuse.
    Event<bool&> OnChanging;
    Event<> OnChange;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TTabSheet& PageCalled(const QString& caption) const;
    /// Whether a page that may be turned to stands after the one in front, or before it, without going round.
    bool HasPageAhead(bool forward) const;
    /// After a turn by Ctrl+Tab, the page controls within the new page that hold the keyboard begin at their first
    /// page, or at their last going back: the keys walk every page in turn, each time round.
    void EnterPagesWithin(bool forward);
    int TabAt(const QPoint& position) const;
};

} // namespace tavelmor
