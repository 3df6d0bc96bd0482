#pragma once

#include <QJsonArray>
#include <QString>

class KDownloadInfo;

/// Where a kind of page keeps its history; by default the store page's.
struct HistoryLocation
{
    /// In the office data folder.
    QString folder = "bexilpage";
    /// Read while `folder` does not exist, and never written; may be empty.
    QString fallbackFolder;
    bool encrypted = false;
};

/// The records, newest first; none when the file is missing or damaged.
QJsonArray readDownloadHistory(const HistoryLocation &location);

/// A failure is silent and leaves the old history.
void writeDownloadHistory(const QJsonArray &records, const HistoryLocation &location);

/// Puts the task first. A history keeps at most ten records, and one for each resource.
void addDownloadHistoryRecord(const KDownloadInfo &task, const HistoryLocation &location);
