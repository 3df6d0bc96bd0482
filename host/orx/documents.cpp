#include "documents.h"

#include <QStringList>

namespace orx::documents {
namespace {

struct EditorSuffixes
{
    Editor editor;
    const char *suffixes;
};

// Web pages (htm, html, mht, mhtml, xml) are not among them although the writer reads them: the
// desktop would hand them to a browser, which runs their scripts.
constexpr EditorSuffixes kEditors[] = {
    {Editor::Writer, "doc docm docx dot dotx qlx qlxs qxt rtf txt uof"},
    {Editor::Presentation, "pot potm potx pps ppsm ppsx ppt pptm pptx wpd zvd zvds zvt"},
    {Editor::Spreadsheet,
     "csv dbf odc prn sq sqs sqt uxdc xla xlam xls xlsb xlsm xlsx xlt xltm xltx xlw"},
    {Editor::Pdf, "pdf"},
};

} // namespace

Editor editorFor(const QString &suffix)
{
    for (const EditorSuffixes &entry : kEditors) {
        if (QString(entry.suffixes).split(' ').contains(suffix, Qt::CaseInsensitive))
            return entry.editor;
    }
    return Editor::None;
}

} // namespace orx::documents
