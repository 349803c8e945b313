// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/VersionLabel.h"

#include "desktop/VersionRecord.h"

#include <utility>
#include <vector>

namespace movira {

TVersionLabel::TVersionLabel(const QString& text, std::string recordOwner, QWidget* parent)
    : QLabel(text, parent),
      m_recordOwner(std::move(recordOwner))
{
}

void TVersionLabel::ShowVersion()
{
    const QString caption = text();
    const QString version = VersionText();
    setText(caption + version);
}

QString TVersionLabel::VersionText()
{
    const std::size_t size = VersionRecordSize(m_recordOwner);
    if (size == 0) {
        emit noInfoAvailable();
        return {};
    }
    std::vector<std::byte> record(size);
    if (!ReadVersionRecord(m_recordOwner, record)) {
        emit errorOccurred();
        return {};
    }
    const std::optional<FixedFileInfo> info = QueryRootBlock(record, m_recordOwner);
    if (!info) {
        emit errorOccurred();
        return {};
    }
    return QStringLiteral("%1.%2.%3.%4")
        .arg(info->fileVersionMS >> 16)
        .arg(info->fileVersionMS & 0xFFFFu)
        .arg(info->fileVersionLS >> 16)
        .arg(info->fileVersionLS & 0xFFFFu);
}

} // namespace movira
