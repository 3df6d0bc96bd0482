#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

/// Small Office Open XML documents, for the sample store to offer and for tests to work on.
namespace sample {

enum class DocumentKind { Docx, Xlsx, Pptx };

/// The entries of a ZIP package by name.
using PackageParts = QMap<QString, QByteArray>;

/// The bytes of a one-page document that shows the title. They are the same on every call, so their
/// size and MD5 may be announced before they are served.
QByteArray makeDocument(DocumentKind kind, const QString &title = "Sample");

// The two steps of makeDocument, for a caller that wants to change something in between.
PackageParts documentParts(DocumentKind kind, const QString &title = "Sample");
QByteArray packParts(const PackageParts &parts);

} // namespace sample
