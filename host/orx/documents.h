#pragma once

#include <QString>

namespace orx::documents {

/// The suite's editors, numbered as the host's file filter numbers its kinds.
enum class Editor { None = 0, Writer = 1, Presentation = 2, Spreadsheet = 3, Pdf = 4 };

/// Which of the suite's editors opens files with the suffix (no point, any case). The one list of
/// the documents that the suite opens: what the desktop or the suite may be handed, and which
/// editor's tab shows a file.
Editor editorFor(const QString &suffix);

} // namespace orx::documents
