#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>

#include "PanelLayout.h"
#include "TALabel.h"

class QTabWidget;

// The container every window is laid out from: a panel (outer and inner bevel, border, background,
// optional caption) that arranges its children itself. Each child keeps to a side, fills the rest or
// stays where it is, by its own alignment (ControlAlign) or, when it has none, by the panel's
// ForceAlign; Spacing is left after every child stacked against a side; Center centres the children
// that remain unaligned. A Tight panel computes the size its content needs (PreferredWidth and
// PreferredHeight, see Measure) and fits itself, or the window, tab page or other container it sits in,
// to it. Nested panels pass the request up, so the outermost panel decides.
//
// A panel whose parent is not a panel (a window without a layout, a tab page, a group box) keeps to its
// own alignment inside that parent. A window is fitted from the event loop, after Qt's own layout of
// the containers in it has settled. Children are arranged again whenever one is added, moved, resized,
// shown, hidden or re-aligned, and when the panel is resized; Arrange can also be called directly.
// Defaults differ from a plain panel: inner bevel lowered, no outer bevel, bevel width 1, border 0,
// no caption. User-interface thread only.
class TAPanel : public QWidget {
    Q_OBJECT

public:
    explicit TAPanel(QWidget* parent = nullptr);

    QString Caption() const { return CaptionText; }
    void SetCaption(const QString& caption);
    TBevelCut BevelInner() const { return Inner; }
    void SetBevelInner(TBevelCut bevel);
    TBevelCut BevelOuter() const { return Outer; }
    void SetBevelOuter(TBevelCut bevel);
    int32_t BevelWidth() const { return BevelPixels; }
    void SetBevelWidth(int32_t width);
    int32_t BorderWidth() const { return BorderPixels; }
    void SetBorderWidth(int32_t width);
    // The background (invalid: the parent's, nothing is filled).
    QColor Color() const { return Background; }
    void SetColor(const QColor& color);

    TAlign ForceAlign() const { return Force; }
    void SetForceAlign(TAlign align);
    int32_t Spacing() const { return Gap; }
    void SetSpacing(int32_t spacing);
    bool Tight() const { return IsTight; }
    void SetTight(bool on);
    bool Center() const { return IsCenter; }
    void SetCenter(bool on);

    // The size the content needs, 0 for no preference; as computed by the last Measure.
    int32_t PreferredWidth() const { return PrefWidth; }
    int32_t PreferredHeight() const { return PrefHeight; }
    // BorderWidth plus BevelWidth for each bevel that is not bvNone: the inset of the children.
    int32_t Border() const;
    // A child's own alignment, or ForceAlign when it has none.
    TAlign EffectiveAlign(const QWidget* child) const;

    // Fits (unless a fit of this panel is running) and places the children; trigger is the child that
    // caused it (null: none) and wins ties of position.
    void Arrange(QWidget* trigger = nullptr);
    // Computes PreferredWidth and PreferredHeight from the shown children; a Tight panel then takes
    // that size along its own alignment's free dimensions. Called after the window was scaled.
    void Measure();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Changed();
    void Fit(QWidget* trigger);
    void FitContainer();
    void FitWindowLater();
    void FitWindow();
    void ResizeContainer(QWidget* container);
    void PlaceInParent();
    void ArrangeLater();
    // What a child asks of this panel through its content (0: no preference in that dimension).
    PanelSize ContentPreference(const QWidget* child) const;
    static PanelSize InnerPanelPreference(const QWidget* container, const QWidget* frame);
    static TAPanel* SinglePanelOf(const QWidget* container);
    static QTabWidget* PageControlOf(const QWidget* page);

    QString CaptionText;
    TBevelCut Inner = bvLowered;
    TBevelCut Outer = bvNone;
    int32_t BevelPixels = 1;
    int32_t BorderPixels = 0;
    QColor Background;
    TAlign Force = alNone;
    int32_t Gap = 0;
    bool IsTight = false;
    bool IsCenter = false;
    int32_t PrefWidth = 0;
    int32_t PrefHeight = 0;
    int32_t Fitting = 0;
    bool Arranging = false;
    bool PageLaidOut = false;
    bool ArrangePending = false;
    bool WindowFitPending = false;
    QWidget* WatchedParent = nullptr;
};
