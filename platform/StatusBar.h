#pragma once
#include <QWidget>
#include <vector>

#include "Controls.h"

struct TStatusPanel {
    int Width = 50;
    String Text;
};

// A status bar along the bottom edge of its parent: one text across the whole bar
// (SimplePanel) or panels of fixed widths, left to right.
class TStatusBar : public QWidget, public TWinControl {
public:
    explicit TStatusBar(QWidget* parent);

    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool v);
    const String& SimpleText() const { return simpleText_; }
    void SetSimpleText(const String& text);

    void AddPanel(int width);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    const TStatusPanel& Panel(int index) const { return panels_.at(static_cast<size_t>(index)); }
    void SetPanelText(int index, const String& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowParent();

    bool simplePanel_ = false;
    String simpleText_;
    std::vector<TStatusPanel> panels_;
};
