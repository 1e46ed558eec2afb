#pragma once

#include <QColor>
#include <QMouseEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "LabelLayout.h"
#include "TImageList.h"
#include "VirtualKeys.h"

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised };
enum TTextAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

// A light control that paints a caption and an optional picture from an image list, with its own
// one-pixel bevel and black border, a two-colour background (the upper-right triangle in SecondColor),
// a highlight colour mixed into the background, and exact placement rules (Layout, LayoutSecondary,
// Margin, Spacing). A "|" in the caption starts a new line. Grayed draws the picture from the list's
// embossed copy and the text embossed.
//
// A new label is 25 x 25, follows its parent's colour and is transparent unless it has a border, a
// bevel, a colour of its own, a second colour or a highlight colour. It raises the mouse events and
// OnDblClick but never OnClick by itself (TAStateButton does). The key router offers it key-downs
// (KeyDown); a plain label never takes them. The image list is not owned; when it is destroyed the
// label shows no picture. User-interface thread only.
class TALabel : public QWidget {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TALabel* sender)>;
    using TMouseEvent = std::function<void(TALabel* sender, QMouseEvent* event)>;

    explicit TALabel(QWidget* parent = nullptr);
    ~TALabel() override;

    QString Caption() const { return CaptionText; }
    void SetCaption(const QString& caption);
    TTextAlignment Alignment() const { return TextAlign; }
    void SetAlignment(TTextAlignment alignment);
    TBevelCut Bevel() const { return BevelCut; }
    void SetBevel(TBevelCut bevel);
    bool Border() const { return HasBorder; }
    void SetBorder(bool on);
    bool Shifted() const { return IsShifted; }
    void SetShifted(bool on);
    bool Grayed() const { return IsGrayed; }
    void SetGrayed(bool on);
    TButtonLayout Layout() const { return GlyphLayout; }
    void SetLayout(TButtonLayout layout);
    TLayoutSecondary LayoutSecondary() const { return Secondary; }
    void SetLayoutSecondary(TLayoutSecondary secondary);
    int32_t Margin() const { return MarginValue; }
    void SetMargin(int32_t margin);
    int32_t Spacing() const { return SpacingValue; }
    void SetSpacing(int32_t spacing);
    TImageList* ImageList() const { return Images; }
    void SetImageList(TImageList* list);
    int32_t ImageIndex() const { return Index; }
    void SetImageIndex(int32_t index);
    // The background colour (invalid: none), and whether the parent's colour is used instead.
    QColor Color() const;
    void SetColor(const QColor& color);
    bool ParentColor() const { return FollowsParent; }
    void SetParentColor(bool on);
    QColor SecondColor() const { return Second; }
    void SetSecondColor(const QColor& color);
    QColor HighlightColor() const { return Highlight; }
    void SetHighlightColor(const QColor& color);
    bool Opaque() const { return IsOpaque; }

    // The hint (tool tip). A state button appends its keys; SetHintRaw stores the text as it comes
    // (translated hints).
    QString Hint() const { return HintText; }
    virtual void SetHint(const QString& hint);
    void SetHintRaw(const QString& hint);
    bool ShowHint() const { return HintShown; }
    void SetShowHint(bool on);

    // A key-down offered by the window's key router (virtual-key code and modifier bits); true when
    // the control used it.
    virtual bool KeyDown(TVirtualKey key, TKeyModifiers mods);
    // Enter or Escape that the focused control of the window did not use; true when used.
    virtual bool DialogKey(TVirtualKey key, TKeyModifiers mods);

    // Raises OnClick.
    virtual void Click();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

    virtual void DblClick();
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void EnabledChanged();
    void UpdateOpaque();
    void SetHintText(const QString& hint);
    QString StoredHint() const { return HintText; }

private:
    QString CaptionText;
    TTextAlignment TextAlign = taCenter;
    TBevelCut BevelCut = bvNone;
    bool HasBorder = false;
    bool IsShifted = false;
    bool IsGrayed = false;
    TButtonLayout GlyphLayout = taGlyphLeft;
    TLayoutSecondary Secondary = talCenter;
    int32_t MarginValue = -1;
    int32_t SpacingValue = 4;
    QPointer<TImageList> Images;
    int32_t Index = 0;
    QColor OwnColor;
    bool FollowsParent = true;
    QColor Second;
    QColor Highlight;
    bool IsOpaque = false;
    QString HintText;
    bool HintShown = true;
};
