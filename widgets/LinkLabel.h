// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A text label that opens a web address when clicked: the hand-shaped
// pointer, no background of its own, sized to its caption, never takes the
// focus, and while the pointer is over it the caption is drawn in the
// highlight font. A click that the desktop cannot open is reported through
// the default error box.
//
// Addresses given once the owner has finished building its layout
// (SetLoaded) are tested for a known scheme; the layout's own address is
// taken as it stands.

#include <QColor>
#include <QFont>
#include <QLabel>

namespace movira {

// A font as the layout gives it: face, size and style plus its colour.
struct FontSpec {
    QFont font;
    QColor color;
};

class TLinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLinkLabel(QWidget* parent = nullptr);
    explicit TLinkLabel(const QString& caption, QWidget* parent = nullptr);

    // Sets the text and fits the label's size to it.
    void SetCaption(const QString& caption);

    // With CaptionIsURL on, the address is the caption itself.
    QString URL() const;
    // Once loaded and with ValidateURL on, an address that is not empty must
    // start with "http://", "https://", "mailto", "file:" or "ftp://" (any
    // letter case); otherwise movira::Exception is raised and the address
    // stays as it was.
    void SetURL(const QString& url);

    bool CaptionIsURL() const { return captionIsUrl_; }
    void SetCaptionIsURL(bool on);
    bool IsURL() const { return isUrl_; }
    void SetIsURL(bool on) { isUrl_ = on; }
    bool HighlightURL() const { return highlightUrl_; }
    void SetHighlightURL(bool on) { highlightUrl_ = on; }
    bool ValidateURL() const { return validateUrl_; }
    void SetValidateURL(bool on) { validateUrl_ = on; }

    // The font the caption is drawn in now (the highlight font while the
    // pointer is over the label).
    FontSpec LinkFont() const;
    void SetLinkFont(const FontSpec& spec);
    const FontSpec& HighlightFont() const { return highlightFont_; }
    void SetHighlightFont(const FontSpec& spec);

    // Called by the owner once its layout is built; from then on new
    // addresses are tested.
    void SetLoaded() { loaded_ = true; }
    bool IsLoaded() const { return loaded_; }

signals:
    // A click that did not open an address, or opened one successfully.
    void clicked();

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Click();
    void ApplyFont(const FontSpec& spec);

    QString url_;
    FontSpec highlightFont_;
    FontSpec savedFont_;
    bool captionIsUrl_ = false;
    bool isUrl_ = true;
    bool highlightUrl_ = true;
    bool validateUrl_ = true;
    bool loaded_ = false;
    bool highlighted_ = false;
};

} // namespace movira
