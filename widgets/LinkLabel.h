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

    bool CaptionIsURL() const { return m_captionIsUrl; }
    void SetCaptionIsURL(bool on);
    bool IsURL() const { return m_isUrl; }
    void SetIsURL(bool on) { m_isUrl = on; }
    bool HighlightURL() const { return m_highlightUrl; }
    void SetHighlightURL(bool on) { m_highlightUrl = on; }
    bool ValidateURL() const { return m_validateUrl; }
    void SetValidateURL(bool on) { m_validateUrl = on; }

    // The font the caption is drawn in now (the highlight font while the
    // pointer is over the label).
    FontSpec LinkFont() const;
    void SetLinkFont(const FontSpec& spec);
    const FontSpec& HighlightFont() const { return m_highlightFont; }
    void SetHighlightFont(const FontSpec& spec);

    // Called by the owner once its layout is built; from then on new
    // addresses are tested.
    void SetLoaded() { m_loaded = true; }
    bool IsLoaded() const { return m_loaded; }

    // What a left click does: opens the address (raising movira::Exception
    // when the desktop cannot, now or once its opener has reported), then
    // raises clicked().
    void Click();

signals:
    // A click that did not open an address, or handed it to the desktop.
    void clicked();

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplyFont(const FontSpec& spec);

    QString m_url;
    FontSpec m_highlightFont;
    FontSpec m_savedFont;
    bool m_captionIsUrl = false;
    bool m_isUrl = true;
    bool m_highlightUrl = true;
    bool m_validateUrl = true;
    bool m_loaded = false;
    bool m_highlighted = false;
};

} // namespace movira
