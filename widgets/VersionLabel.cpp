// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/VersionLabel.h"

#include "widgets/VersionRecord.h"

#include <vector>

namespace movira {

TVersionLabel::TVersionLabel(QWidget* parent) : QLabel(parent) { }

TVersionLabel::TVersionLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { }

void TVersionLabel::ShowVersion()
{
    const QString caption = text();
    const QString version = VersionText();
    setText(caption + version);
}

QString TVersionLabel::VersionText()
{
    const std::size_t size = VersionRecordSize();
    if (size == 0) {
        if (m_onNoInfoAvailable)
            m_onNoInfoAvailable(this);
        return {};
    }
    // The vector gives the buffer back on every way out, an exception from a
    // handler included.
    std::vector<std::byte> record(size);
    if (!ReadVersionRecord(record)) {
        if (m_onError)
            m_onError(this);
        return {};
    }
    const std::optional<FixedFileInfo> info = QueryRootBlock(record);
    if (!info) {
        if (m_onError)
            m_onError(this);
        return {};
    }
    return QStringLiteral("%1.%2.%3.%4")
        .arg(info->fileVersionMS >> 16)
        .arg(info->fileVersionMS & 0xFFFFu)
        .arg(info->fileVersionLS >> 16)
        .arg(info->fileVersionLS & 0xFFFFu);
}

} // namespace movira
